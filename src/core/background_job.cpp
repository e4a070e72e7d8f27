#include "core/background_job.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "core/deferred_wake.h"
#include "core/thread_priority.h"
#include "core/thread_probe.h"
#include "core/thread_role.h"

namespace glimm {

BackgroundJob::~BackgroundJob() {
  try {
    Wait();
  } catch (...) {
    // Nobody is left to handle it.
  }
  {
    std::lock_guard<WaitLock> lock(lock_);
    stop_ = true;
  }
  jobCame_.WakeOne();
  if (thread_.joinable()) thread_.join();
}

bool BackgroundJob::StartThread() {
  ExpectThread(ThreadRole::Window);
  if (thread_.joinable()) return true;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void BackgroundJob::Start(std::function<void()> work) {
  ExpectThread(ThreadRole::Window);
  Wait();
  if (!StartThread()) {
    work();
    return;
  }
  HandOverTimer timer("job");
  {
    std::lock_guard<WaitLock> lock(lock_);
    work_ = std::move(work);
    busy_ = true;
  }
  pending_ = true;
  // The helper starts when this thread has handled its message, or when it waits for the job.
  DeferWake(jobCame_);
}

void BackgroundJob::Wait() {
  ExpectThread(ThreadRole::Window);
  if (!pending_) return;
  if (CancelDeferredWake(jobCame_)) jobCame_.WakeOne();
  std::exception_ptr error;
  ThreadProbe* probe = InstalledThreadProbe();
  const auto start = probe ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  {
    std::unique_lock<WaitLock> lock(lock_);
    jobDone_.Wait(lock, [this] { return !busy_; });
    error = std::exchange(error_, nullptr);
  }
  if (probe) {
    const auto waited = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count());
    uint64_t longest = probe->longestJobWaitMicroseconds;
    while (waited > longest && !probe->longestJobWaitMicroseconds.compare_exchange_weak(longest, waited)) {
    }
  }
  pending_ = false;
  if (error) std::rethrow_exception(error);
}

void BackgroundJob::Run() {
  SetThisThreadRole(ThreadRole::Helper);
  std::unique_lock<WaitLock> lock(lock_);
  for (;;) {
    const int wakeUps = jobCame_.Wait(lock, [this] { return work_ != nullptr || stop_; });
    CountWakeUps(wakeUps);
    if (!work_) return;
    std::function<void()> work = std::move(work_);
    work_ = nullptr;
    lock.unlock();
    if (wakeUps) GiveWayAfterWake();
    std::exception_ptr error;
    try {
      const BusyMark busy(&ThreadProbe::helperBusy);
      work();
    } catch (...) {
      error = std::current_exception();
    }
    work = nullptr;  // what the job held is freed here, on the helper
    lock.lock();
    error_ = std::move(error);
    busy_ = false;
    jobDone_.WakeOne();
  }
}

}  // namespace glimm
