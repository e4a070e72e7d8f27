#include "core/background_job.h"

#include <system_error>
#include <utility>

namespace glimm {

BackgroundJob::~BackgroundJob() {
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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = std::move(work);
    busy_ = true;
  }
  pending_ = true;
  wake_.notify_one();
}

void BackgroundJob::Wait() {
  if (!pending_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return !busy_; });
  pending_ = false;
}

void BackgroundJob::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stop_; });
    if (busy_) {
      std::function<void()> work = std::move(work_);
      work_ = nullptr;
      lock.unlock();
      work();
      lock.lock();
      busy_ = false;
      done_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

}  // namespace glimm
