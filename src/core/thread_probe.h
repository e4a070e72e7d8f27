#pragma once

// What the benchmarks measure of the hand-overs between the show's threads: how often the worker
// and the helper wake, how often work is handed to them, and what a hand-over costs the thread
// that makes it. Nothing is measured unless a probe is installed (the program never does).

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace glimm {

struct ThreadProbe {
  std::atomic<uint64_t> wakeUps{0};    // a worker or helper woke from its sleep
  std::atomic<uint64_t> handOvers{0};  // jobs, requests and bitmaps to free handed to one
  std::atomic<uint64_t> tickWaits{0};  // of the wake-ups: the worker's, after waiting out a tick
  // The hand-overs' durations on the handing thread, in microseconds (the first ones only).
  std::array<float, 1 << 16> handOverMicroseconds{};
  std::array<const char*, 1 << 16> handOverWhat{};  // which: "request", "dispose" or "job"
  std::atomic<size_t> timed{0};
  // The longest time the window's thread waited for the effects' helper to finish a job, in
  // microseconds.
  std::atomic<uint64_t> longestJobWaitMicroseconds{0};
  // Whether the worker prepares a picture, and the helper runs a job, right now: what a slow tick
  // ran beside.
  std::atomic<int> workerBusy{0};
  std::atomic<int> helperBusy{0};
};

// Installs the probe (null: none). Install it before the threads start and remove it after.
void SetThreadProbe(ThreadProbe* probe);
ThreadProbe* InstalledThreadProbe();

// Counts a worker's or helper's wake-ups.
inline void CountWakeUps(int count) {
  if (ThreadProbe* probe = InstalledThreadProbe(); probe && count > 0) probe->wakeUps += count;
}

// Counts the worker's wake-ups after waiting out a tick (core/tick_gate.h); they count as
// wake-ups too.
inline void CountTickWaits(int count) {
  if (ThreadProbe* probe = InstalledThreadProbe(); probe && count > 0) probe->tickWaits += count;
}

// Marks a thread's work in one of the probe's busy counts while it lives, when a probe is
// installed.
class BusyMark {
 public:
  explicit BusyMark(std::atomic<int> ThreadProbe::*count) : probe_(InstalledThreadProbe()), count_(count) {
    if (probe_) ++(probe_->*count_);
  }
  ~BusyMark() {
    if (probe_) --(probe_->*count_);
  }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

 private:
  ThreadProbe* probe_;
  std::atomic<int> ThreadProbe::*count_;
};

// Times one hand-over from its construction to its destruction, while a probe is installed.
class HandOverTimer {
 public:
  explicit HandOverTimer(const char* what) : probe_(InstalledThreadProbe()), what_(what) {
    if (probe_) start_ = std::chrono::steady_clock::now();
  }
  ~HandOverTimer() {
    if (!probe_) return;
    const float us =
        std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start_).count();
    ++probe_->handOvers;
    const size_t at = probe_->timed++;
    if (at < probe_->handOverMicroseconds.size()) {
      probe_->handOverMicroseconds[at] = us;
      probe_->handOverWhat[at] = what_;
    }
  }
  HandOverTimer(const HandOverTimer&) = delete;
  HandOverTimer& operator=(const HandOverTimer&) = delete;

 private:
  ThreadProbe* probe_;
  const char* what_;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace glimm
