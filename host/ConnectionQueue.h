// ConnectionQueue: the threads that serve a server's connections, a fixed number of workers with
// a bounded line of connections waiting for one.
//
// Add hands a task (one connection's service) to an idle worker, or puts it in line; while the
// line is full it waits for room, so the thread that accepts connections stops accepting and
// further connections wait in the system's listen queue instead of taking threads and memory
// here. Tasks run in the order they were added. Stop, and the destructor, let the workers finish
// every task already added and join them; a task added after Stop runs on the calling thread.
// Every method may be called from any thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ConnectionQueue {
 public:
  ConnectionQueue(size_t workers, size_t waiting);
  ~ConnectionQueue();
  ConnectionQueue(const ConnectionQueue&) = delete;
  ConnectionQueue& operator=(const ConnectionQueue&) = delete;

  void Add(std::function<void()> task);
  void Stop();
  // The tasks in line, not yet taken by a worker.
  size_t Waiting() const;

 private:
  void Work();

  const size_t waiting_;
  mutable std::mutex mutex_;
  std::condition_variable work_;  // a task was added, or the queue stops
  std::condition_variable room_;  // a task was taken from the line
  std::deque<std::function<void()>> line_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
