#include "core/background_job.h"

#include <chrono>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace glimm {

namespace {

using Clock = std::chrono::steady_clock;

// How often the helper looks for work, and for how long after its last job: longer than the gap
// between two pictures' reveals at the default timing.
constexpr int kLookEveryMs = 3;
constexpr auto kLookFor = std::chrono::seconds(4);

void Pause(int ms) {
#ifdef _WIN32
  // A plain Sleep: the runtime's sleep waits on an event, which costs more on some systems.
  Sleep(static_cast<DWORD>(ms));
#else
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
#endif
}

}  // namespace

BackgroundJob::~BackgroundJob() {
  Wait();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

bool BackgroundJob::StartThread() {
  if (thread_.joinable()) return true;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void BackgroundJob::Start(std::function<void()> work) {
  Wait();
  if (!StartThread()) {
    work();
    return;
  }
  work_ = std::move(work);
  state_ = kQueued;
  pending_ = true;
  // Only a sleeping helper needs waking; one that looks for work finds it by itself.
  if (sleeping_) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_.notify_one();
  }
}

void BackgroundJob::Wait() {
  if (!pending_) return;
  // The caller waits only when it comes back before the job is done, which is rare.
  while (state_ != kIdle) std::this_thread::yield();
  pending_ = false;
}

// False when the object ends.
bool BackgroundJob::WaitForJob() {
  const auto until = Clock::now() + kLookFor;
  while (state_ != kQueued) {
    if (stop_) return false;
    if (Clock::now() < until) {
      Pause(kLookEveryMs);
      continue;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    sleeping_ = true;
    wake_.wait(lock, [this] { return state_ == kQueued || stop_; });
    sleeping_ = false;
  }
  return true;
}

void BackgroundJob::Run() {
  while (WaitForJob()) {
    state_ = kRunning;
    work_();
    work_ = nullptr;
    state_ = kIdle;
  }
}

}  // namespace glimm
