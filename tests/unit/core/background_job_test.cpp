#include "core/background_job.h"

#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace glimm
