#include "core/tick_gate.h"

#include <mutex>

#include "core/thread_probe.h"

namespace glimm {

bool TickGate::EndTick() {
  ExpectThread(ThreadRole::Window);
  if (--ticks_ > 0) return false;
  WakeWaiting();
  return true;
}

void TickGate::EndDrawingMuch() {
  ExpectThread(ThreadRole::Window);
  if (--drawingMuch_ == 0) WakeWaiting();
}

void TickGate::WakeWaiting() {
  std::lock_guard<WaitLock> lock(lock_);
  if (waiting_) over_.WakeAll();
}

template <typename Busy>
int TickGate::WaitWhile(Busy busy) {
  if (!busy() || open_) return 0;
  std::unique_lock<WaitLock> lock(lock_);
  // Set before the last look under the lock: an end of a tick after that look finds it and wakes.
  waiting_ = true;
  const int slept = over_.Wait(lock, [&] { return !busy() || open_; });
  waiting_ = false;
  CountWakeUps(slept);
  CountTickWaits(slept);
  return slept;
}

int TickGate::WaitOutTick() {
  ExpectThread(ThreadRole::Worker);
  return WaitWhile([this] { return InTick(); });
}

int TickGate::WaitOutDrawingMuch() {
  ExpectThread(ThreadRole::Worker);
  return WaitWhile([this] { return DrawingMuch(); });
}

void TickGate::Open() {
  open_ = true;
  WakeWaiting();
}

bool TickGate::WorkerWaiting() const {
  std::lock_guard<WaitLock> lock(lock_);
  return waiting_;
}

namespace {

thread_local TickGate* currentGate = nullptr;

}  // namespace

TickGateScope::TickGateScope(TickGate& gate) : previous_(currentGate) { currentGate = &gate; }

TickGateScope::~TickGateScope() { currentGate = previous_; }

void GiveWayToTicks() {
  if (TickGate* gate = currentGate; gate && gate->DrawingMuch()) gate->WaitOutDrawingMuch();
}

}  // namespace glimm
