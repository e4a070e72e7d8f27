#include "core/deferred_wake.h"

#include <gtest/gtest.h>

#include <future>

#include "core/background_job.h"

namespace glimm {
namespace {

TEST(DeferredWake, AConditionIsListedOnceAndLeavesTheListWhenWokenOrCancelled) {
  WaitCondition first, second;
  DeferWake(first);
  DeferWake(first);
  DeferWake(second);
  EXPECT_TRUE(CancelDeferredWake(first));
  EXPECT_FALSE(CancelDeferredWake(first));  // asked twice, listed once
  WakeDeferred();
  EXPECT_FALSE(CancelDeferredWake(second));  // woken: off the list
}

TEST(DeferredWake, EachThreadHasItsOwnList) {
  WaitCondition condition;
  DeferWake(condition);
  bool otherSawIt = true;
  std::thread([&] { otherSawIt = CancelDeferredWake(condition); }).join();
  EXPECT_FALSE(otherSawIt);
  EXPECT_TRUE(CancelDeferredWake(condition));
}

// A job handed over in the middle of a message starts when the loop has handled it, or when its
// owner waits for it; without either it would never run (the test would hang).
TEST(DeferredWake, AJobStartsAtTheLoopsWakeOrAtTheOwnersWait) {
  BackgroundJob job;
  std::promise<void> ran;
  job.Start([&] { ran.set_value(); });
  WakeDeferred();
  ran.get_future().wait();
  job.Wait();

  int value = 0;
  job.Start([&] { value = 42; });
  job.Wait();  // no loop ran: the wait itself wakes the helper
  EXPECT_EQ(value, 42);
}

}  // namespace
}  // namespace glimm
