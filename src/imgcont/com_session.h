#pragma once

// COM for the calling thread, for the programs and tests that use the WIC decoder (the
// screensaver initialises COM itself). A no-op outside Windows.

namespace glimm {

class ComSession {
 public:
  // A thread with a window and a message loop takes a single-threaded apartment; a worker that
  // pumps no messages joins the multithreaded one.
  enum class Apartment { SingleThreaded, MultiThreaded };
  explicit ComSession(Apartment apartment = Apartment::SingleThreaded);
  ~ComSession();
  ComSession(const ComSession&) = delete;
  ComSession& operator=(const ComSession&) = delete;
  bool Initialized() const { return initialized_; }

 private:
  bool initialized_ = false;  // only a successful CoInitializeEx is balanced by CoUninitialize
};

}  // namespace glimm
