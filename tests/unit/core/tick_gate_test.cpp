#include "core/tick_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/thread_role.h"

namespace glimm {
namespace {

// Runs `work` on a thread of the worker's role and returns what it returned.
template <typename Work>
auto OnWorker(Work work) {
  decltype(work()) result{};
  std::thread([&] {
    NoteThisThreadRole(ThreadRole::Worker);
    result = work();
  }).join();
  return result;
}

// Runs `wait` on another thread; Finish ends the gate's busy spell once that thread sleeps in the
// wait, and tells whether the thread was still held at that moment.
class HeldThread {
 public:
  template <typename Wait>
  HeldThread(TickGate& gate, Wait wait)
      : gate_(gate), thread_([this, wait] {
          NoteThisThreadRole(ThreadRole::Worker);
          wait();
          passed_ = true;
        }) {}
  ~HeldThread() {
    if (thread_.joinable()) thread_.join();
  }
  void WaitUntilAsleep() {
    while (!gate_.WorkerWaiting()) std::this_thread::yield();
  }
  bool Passed() const { return passed_; }
  void Join() { thread_.join(); }

 private:
  TickGate& gate_;
  std::atomic<bool> passed_{false};
  std::thread thread_;
};

TEST(TickGate, WaitsPassAtOnceWhenNothingIsDrawnAndOutsideAScope) {
  TickGate gate;
  EXPECT_EQ(OnWorker([&] { return gate.WaitOutTick(); }), 0);
  EXPECT_EQ(OnWorker([&] { return gate.WaitOutDrawingMuch(); }), 0);
  // No scope on this thread: the show's drawing does not hold it.
  gate.BeginDrawingMuch();
  GiveWayToTicks();
  gate.EndDrawingMuch();
  // A tick that draws strips only does not pause long work.
  TickGateScope scope(gate);
  gate.BeginTick();
  GiveWayToTicks();
  EXPECT_TRUE(gate.EndTick());
}

TEST(TickGate, AWorkerStartsNoWorkUntilTheLastNestedTickIsOver) {
  TickGate gate;
  gate.BeginTick();
  gate.BeginTick();  // a second show's tick on the same thread
  HeldThread worker(gate, [&] { gate.WaitOutTick(); });
  worker.WaitUntilAsleep();
  EXPECT_FALSE(gate.EndTick());
  EXPECT_FALSE(worker.Passed());
  EXPECT_TRUE(gate.EndTick());
  worker.Join();
  EXPECT_TRUE(worker.Passed());
}

TEST(TickGate, LongWorkPausesWhileAStepDrawsTheWholePicture) {
  TickGate gate;
  gate.BeginTick();
  gate.BeginDrawingMuch();
  HeldThread worker(gate, [&] {
    TickGateScope scope(gate);
    GiveWayToTicks();
  });
  worker.WaitUntilAsleep();
  EXPECT_FALSE(worker.Passed());
  gate.EndDrawingMuch();  // the rest of the tick does not hold it
  worker.Join();
  EXPECT_TRUE(worker.Passed());
  EXPECT_TRUE(gate.EndTick());
}

TEST(TickGate, OpeningLetsAWaitingWorkerAndEveryLaterWaitThrough) {
  TickGate gate;
  gate.BeginTick();
  gate.BeginDrawingMuch();
  HeldThread worker(gate, [&] { gate.WaitOutTick(); });
  worker.WaitUntilAsleep();
  gate.Open();  // the worker is asked to end in the middle of a tick
  worker.Join();
  EXPECT_TRUE(worker.Passed());
  EXPECT_EQ(OnWorker([&] { return gate.WaitOutTick(); }), 0);
  EXPECT_EQ(OnWorker([&] { return gate.WaitOutDrawingMuch(); }), 0);
}

}  // namespace
}  // namespace glimm
