// TsqlTransport: the byte stream between a test program and the checker process it started
// (internal to the T-SQL check's client). How the checker is started and reached differs by
// platform: on Linux it is a child process on a pair of sockets (posix/); a Windows test program
// under Wine starts it as a Unix process, which takes no standard streams from it, and lets it
// connect back over TCP on the loopback (win32/). The protocol above it is TsqlCheck.cpp's.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TsqlTransport {
 public:
  virtual ~TsqlTransport() = default;
  // Sends all of `data`; false when the checker has gone.
  virtual bool Send(std::string_view data) = 0;
  // Waits for bytes and copies at most `size` of them; 0 when the checker has gone.
  virtual std::size_t Receive(char* buffer, std::size_t size) = 0;
};

// Starts `dotnet program` as a checker server and connects to it. Throws TsqlCheckUnavailable
// (TsqlCheck.h) when either file is missing or the checker cannot be started or reached.
std::unique_ptr<TsqlTransport> StartTsqlChecker(const std::string& dotnet, const std::string& program);
