#pragma once

// One helper thread that runs one piece of work at a time in the background: the caller starts a
// job, goes on with its own work, and waits for the job before it touches what the job uses.
// Handing a job over costs the caller little: the helper looks for work by itself for a while
// after each job (core/lazy_wake.h). The thread starts with StartThread or the first job, and
// ends with the object (after the job in hand).

#include <functional>
#include <mutex>
#include <thread>

#include "core/lazy_wake.h"

namespace glimm {

class BackgroundJob {
 public:
  BackgroundJob() = default;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;
  ~BackgroundJob();

  // Starts the helper thread now rather than with the first job (starting a thread is slow on
  // some systems). False when it cannot be started.
  bool StartThread();
  // Waits for the job in hand, then starts `work` on the helper thread. When the thread cannot be
  // started the work runs here, at once.
  void Start(std::function<void()> work);
  // Returns once no job is in hand.
  void Wait();
  // Whether a job was started and has not been waited for.
  bool Pending() const { return pending_; }

 private:
  void Run();

  std::mutex mutex_;
  LazyWake wake_;
  std::function<void()> work_;  // the job not yet taken by the helper
  bool busy_ = false;           // a job is queued or running
  bool stop_ = false;
  bool pending_ = false;  // touched by the owner's thread only
  std::thread thread_;
};

}  // namespace glimm
