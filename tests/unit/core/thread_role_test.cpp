#include "core/thread_role.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/background_job.h"
#include "core/deferred_wake.h"
#include "core/tick_gate.h"

namespace glimm {
namespace {

// Runs `call` on a new thread that says it has `role`.
template <typename Call>
void OnThreadOf(ThreadRole role, Call call) {
  std::thread([&] {
    NoteThisThreadRole(role);
    call();
  }).join();
}

class ThreadRoleDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kThreadChecks) GTEST_SKIP() << "this build does not check threads";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(ThreadRoleDeathTest, ACallOnItsOwnThreadPasses) {
  EXPECT_EQ(ThisThreadRole(), ThreadRole::Window);  // a thread that said nothing
  TickGate gate;
  gate.BeginTick();
  EXPECT_TRUE(gate.EndTick());
  OnThreadOf(ThreadRole::Worker, [&] { EXPECT_EQ(gate.WaitOutTick(), 0); });
  OnThreadOf(ThreadRole::Helper, [] { EXPECT_EQ(ThisThreadRole(), ThreadRole::Helper); });
  EXPECT_EQ(ThisThreadRole(), ThreadRole::Window);  // each thread its own
}

// A call from the wrong thread stops the program, naming the function and both threads.
TEST_F(ThreadRoleDeathTest, ACallFromTheWrongThreadStopsTheProgram) {
  EXPECT_DEATH(
      {
        TickGate gate;
        gate.WaitOutTick();
      },
      "wrong thread: .*WaitOutTick.* belongs to the worker thread, called on the window's thread");
  EXPECT_DEATH(
      {
        TickGate gate;
        OnThreadOf(ThreadRole::Worker, [&] { gate.BeginTick(); });
      },
      "BeginTick.* belongs to the window's thread, called on the worker thread");
  EXPECT_DEATH(
      {
        BackgroundJob job;
        OnThreadOf(ThreadRole::Helper, [&] { job.Start([] {}); });
      },
      "Start.* belongs to the window's thread, called on the effects' helper thread");
  EXPECT_DEATH(OnThreadOf(ThreadRole::Worker, [] { WakeDeferred(); }),
               "WakeDeferred.* belongs to the window's thread, called on the worker thread");
}

}  // namespace
}  // namespace glimm
