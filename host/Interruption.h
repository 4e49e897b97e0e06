// Interruption: waiting for Ctrl+C or a termination request, for a program that serves until the
// user stops it (the portal stand-in). While an Interruption lives, such a request does not end
// the process at once: it ends Wait, so the program can stop its servers and say so. Make it
// before any thread starts (on Linux the signals are held back for every thread made after it).
#pragma once

#include <memory>

class Interruption {
 public:
  Interruption();
  ~Interruption();
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  // Returns once the user asked the program to stop.
  void Wait();

 private:
  struct Platform;
  std::unique_ptr<Platform> platform_;
};
