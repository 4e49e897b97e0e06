// ConnectionQueue: the workers' loop and the line's bound.
#include "host/ConnectionQueue.h"

// Each worker runs Work until Stop. The lambda captures `this`, and the destructor joins every
// worker through Stop before the members go away.
ConnectionQueue::ConnectionQueue(size_t workers, size_t waiting) : waiting_(waiting) {
  workers_.reserve(workers);
  for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

ConnectionQueue::~ConnectionQueue() { Stop(); }

void ConnectionQueue::Add(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  // This blocks the accepting thread while the line holds `waiting` tasks. With `waiting` zero,
  // the size can never be below it, so Add waits until Stop and then runs the task itself.
  room_.wait(lock, [this] { return stopping_ || line_.size() < waiting_; });
  if (stopping_) {
    lock.unlock();
    task();
    return;
  }
  line_.push_back(std::move(task));
  lock.unlock();
  work_.notify_one();
}

void ConnectionQueue::Stop() {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  work_.notify_all();
  room_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

size_t ConnectionQueue::Waiting() const {
  const std::lock_guard lock(mutex_);
  return line_.size();
}

void ConnectionQueue::Work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return stopping_ || !line_.empty(); });
      if (line_.empty()) return;  // stopping, and nothing left to do
      task = std::move(line_.front());
      line_.pop_front();
    }
    // The notify comes after the pop and outside the lock, so an Add blocked on a full line can
    // queue its task while this one runs.
    room_.notify_one();
    task();
  }
}
