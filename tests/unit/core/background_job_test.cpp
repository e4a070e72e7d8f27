#include "core/background_job.h"
#include "core/wait_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <chrono>
#include <thread>
#include <vector>

namespace glimm {
namespace {

TEST(BackgroundJob, RunsOnAnotherThreadAndWaitReturnsOnlyAfterTheWork) {
  BackgroundJob job;
  std::thread::id ranOn;
  std::atomic<bool> finished{false};
  job.Start([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ranOn = std::this_thread::get_id();
    finished = true;
  });
  EXPECT_TRUE(job.Pending());
  job.Wait();
  EXPECT_TRUE(finished);
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(job.Pending());
}

TEST(BackgroundJob, JobsRunOneAfterAnotherInTheirOrder) {
  std::vector<int> order;
  {
    BackgroundJob job;
    for (int i = 0; i < 5; ++i)
      job.Start([&order, i] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        order.push_back(i);
      });
  }  // the object ends after the job in hand
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(BackgroundJob, AnExceptionOfAJobIsThrownByTheOwnersWaitAndTheHelperGoesOn) {
  BackgroundJob job;
  job.Start([] { throw std::bad_alloc(); });
  EXPECT_THROW(job.Wait(), std::bad_alloc);
  EXPECT_FALSE(job.Pending());
  job.Wait();  // thrown once only
  int ran = 0;
  job.Start([&ran] { ++ran; });
  job.Wait();
  EXPECT_EQ(ran, 1);
  // Start waits for the job in hand first, and so throws what it threw.
  job.Start([] { throw std::runtime_error("second"); });
  EXPECT_THROW(job.Start([&ran] { ++ran; }), std::runtime_error);
  EXPECT_EQ(ran, 1);
  job.Start([] { throw std::runtime_error("left for the destructor"); });
}  // the destructor neither throws nor ends the program

// Many hand-overs one after another, each waited for: every job runs once and none is lost
// between a wake-up and the sleep that follows it.
TEST(BackgroundJob, ManyHandOversEachRunOnce) {
  BackgroundJob job;
  std::atomic<int> ran{0};
  for (int i = 0; i < 2000; ++i) {
    job.Start([&ran] { ran.fetch_add(1); });
    if (i % 3 == 0) job.Wait();
  }
  job.Wait();
  EXPECT_EQ(ran.load(), 2000);
}

TEST(WaitCondition, ASleeperWakesForEachChangeItWaitsFor) {
  WaitLock lock;
  WaitCondition changed;
  int turn = 0;  // even: the test's turn, odd: the other thread's
  std::thread other([&] {
    for (int i = 0; i < 500; ++i) {
      std::unique_lock<WaitLock> held(lock);
      changed.Wait(held, [&] { return turn % 2 == 1; });
      ++turn;
      changed.WakeAll();
    }
  });
  for (int i = 0; i < 500; ++i) {
    std::unique_lock<WaitLock> held(lock);
    ++turn;
    changed.WakeAll();
    changed.Wait(held, [&] { return turn % 2 == 0; });
  }
  other.join();
  EXPECT_EQ(turn, 1000);
}

}  // namespace
}  // namespace glimm
