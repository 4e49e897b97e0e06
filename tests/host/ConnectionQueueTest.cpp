// The workers of the portal's stand-in: connections are served in order by a fixed number of
// threads, and while the line of waiting ones is full the accepting thread waits instead of
// taking more.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "host/ConnectionQueue.h"

namespace {

using namespace std::chrono_literals;

// Tasks that stay busy until they are let go, one at a time or all.
class Gate {
 public:
  std::function<void()> Task(int id) {
    return [this, id] {
      std::unique_lock lock(mutex_);
      started_.push_back(id);
      changed_.notify_all();
      changed_.wait(lock, [&] { return released_ > finished_ || all_; });
      ++finished_;
    };
  }
  void ReleaseOne() {
    const std::lock_guard lock(mutex_);
    ++released_;
    changed_.notify_all();
  }
  void ReleaseAll() {
    const std::lock_guard lock(mutex_);
    all_ = true;
    changed_.notify_all();
  }
  // Waits until `count` tasks have started; their ids in the order they started.
  std::vector<int> Started(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return started_.size() >= count; });
    return started_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> started_;
  int released_ = 0;
  int finished_ = 0;
  bool all_ = false;
};

TEST(ConnectionQueue, ServesInOrderAndMakesTheAccepterWaitWhileTheLineIsFull) {
  Gate gate;
  ConnectionQueue queue(2, 2);
  for (int id = 1; id <= 4; ++id) queue.Add(gate.Task(id));  // two served, two in line
  EXPECT_THAT(gate.Started(2), ::testing::UnorderedElementsAre(1, 2));
  EXPECT_EQ(queue.Waiting(), 2u);

  std::atomic<bool> added = false;
  std::thread accepter([&] {
    queue.Add(gate.Task(5));
    added = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(added) << "a fifth connection was taken while two are served and two wait";
  gate.ReleaseOne();
  accepter.join();
  EXPECT_TRUE(added);
  const std::vector<int> started = gate.Started(3);
  ASSERT_GE(started.size(), 3u);
  EXPECT_EQ(started[2], 3);
  gate.ReleaseAll();
  queue.Stop();
  EXPECT_THAT(gate.Started(5), ::testing::ElementsAre(::testing::_, ::testing::_, 3, 4, 5));
}

TEST(ConnectionQueue, StopFinishesEveryTaskAdded) {
  std::atomic<int> done = 0;
  {
    ConnectionQueue queue(1, 8);
    for (int i = 0; i < 8; ++i) queue.Add([&] {
        std::this_thread::sleep_for(1ms);
        ++done;
      });
  }
  EXPECT_EQ(done, 8);
}

}  // namespace
