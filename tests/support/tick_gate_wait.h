#pragma once

// Whether a piece of the worker's long work gives way to the show's ticks: run on a thread of its
// own inside a tick gate's scope while the show draws a step that copies the whole picture, it
// must wait in the gate until that step is over, and finish afterwards.

#include <atomic>
#include <functional>
#include <thread>

#include "core/thread_role.h"
#include "core/tick_gate.h"

namespace glimm::test {

inline bool WaitsWhileAWholePictureIsDrawn(const std::function<void()>& work) {
  TickGate gate;
  gate.BeginTick();
  gate.BeginDrawingMuch();
  std::atomic<bool> done{false};
  std::thread worker([&] {
    NoteThisThreadRole(ThreadRole::Worker);
    TickGateScope scope(gate);
    work();
    done = true;
  });
  while (!gate.WorkerWaiting() && !done) std::this_thread::yield();
  const bool waited = !done;
  gate.EndDrawingMuch();
  gate.EndTick();
  worker.join();
  return waited && done;
}

}  // namespace glimm::test
