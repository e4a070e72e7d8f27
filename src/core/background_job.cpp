#include "core/background_job.h"

#include <system_error>
#include <utility>

namespace glimm {

BackgroundJob::~BackgroundJob() {
  Wait();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    wake_.Notify();
  }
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
  std::lock_guard<std::mutex> lock(mutex_);
  work_ = std::move(work);
  busy_ = true;
  pending_ = true;
  wake_.Notify();
}

void BackgroundJob::Wait() {
  if (!pending_) return;
  // The owner comes back before the job is done only rarely: it gives way until then.
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!busy_) break;
    }
    std::this_thread::yield();
  }
  pending_ = false;
}

void BackgroundJob::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.Wait(lock, [this] { return work_ != nullptr || stop_; });
    if (!work_) return;
    std::function<void()> work = std::move(work_);
    work_ = nullptr;
    lock.unlock();
    work();
    work = nullptr;
    lock.lock();
    busy_ = false;
  }
}

}  // namespace glimm
