#pragma once

// The window's thread draws the show's ticks: a step of an effect copies up to a whole 4K frame
// (28 MB) in a few milliseconds. The worker's decode, and its freeing of a large picture, compete
// with that copy for the memory system and for the process's locks of heap and address space
// (under Wine, giving back tens of megabytes holds them for milliseconds); a step that takes 3 ms
// alone took 15-25 ms beside them. So the worker gives way to the ticks:
// - work handed over during a tick wakes the worker once the tick is over, and the worker starts
//   no work (a preparation, a free) while a tick is drawn;
// - a decode under way pauses at its next read or band while a step that draws the whole picture
//   (the start tone, the last step, a frame of effects 1 and 7) is drawn. Only those pause it:
//   each pause costs the worker a wake-up, and the steps that draw strips and pieces are short.
// A tick is a few milliseconds in every 125, so the worker loses little.
//
// Threads: the window's thread (the ticks of all its shows) calls BeginTick, EndTick,
// BeginDrawingMuch and EndDrawingMuch; the worker calls WaitOutTick, and GiveWayToTicks inside a
// TickGateScope; Open is called by the thread that ends the worker. Each of them checks its
// caller's thread (ExpectThread, core/thread_role.h).

#include <atomic>

#include "core/thread_role.h"
#include "core/wait_lock.h"

namespace glimm {

class TickGate {
 public:
  TickGate() = default;
  TickGate(const TickGate&) = delete;
  TickGate& operator=(const TickGate&) = delete;

  // Ticks of several shows on one thread may nest; so may the drawing inside them.
  void BeginTick() {
    ExpectThread(ThreadRole::Window);
    ++ticks_;
  }
  // Returns whether no tick is drawn any more; a worker waiting for that is woken.
  bool EndTick();
  void BeginDrawingMuch() {
    ExpectThread(ThreadRole::Window);
    ++drawingMuch_;
  }
  void EndDrawingMuch();
  bool InTick() const { return ticks_.load() > 0; }
  bool DrawingMuch() const { return drawingMuch_.load() > 0; }

  // The worker, before it starts a piece of work: returns once no tick is drawn (or the gate is
  // open for good). Returns how often it slept.
  int WaitOutTick();
  // The worker, inside long work: returns once no step that draws the whole picture is drawn.
  int WaitOutDrawingMuch();
  // Lets every wait through from now on (the worker is asked to end); wakes a waiting worker.
  void Open();
  // Whether a worker sleeps in one of the waits (for tests).
  bool WorkerWaiting() const;

 private:
  template <typename Busy>
  int WaitWhile(Busy busy);
  void WakeWaiting();

  std::atomic<int> ticks_{0};
  std::atomic<int> drawingMuch_{0};
  std::atomic<bool> open_{false};
  mutable WaitLock lock_;
  WaitCondition over_;
  bool waiting_ = false;  // under lock_
};

// While it lives, GiveWayToTicks on this thread gives way to the ticks of `gate`.
class TickGateScope {
 public:
  explicit TickGateScope(TickGate& gate);
  ~TickGateScope();
  TickGateScope(const TickGateScope&) = delete;
  TickGateScope& operator=(const TickGateScope&) = delete;

 private:
  TickGate* previous_;
};

// Called between the small pieces of long work (a decoder's reads, bands of rows): waits while a
// step that draws the whole picture is drawn. Returns at once on a thread without a
// TickGateScope, and costs one atomic read when no such step is drawn.
void GiveWayToTicks();

}  // namespace glimm
