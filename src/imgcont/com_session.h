#pragma once

// COM for the calling thread, for the programs and tests that use the WIC decoder (the
// screensaver initialises COM itself). A no-op outside Windows.

namespace glimm {

class ComSession {
 public:
  ComSession();
  ~ComSession();
  ComSession(const ComSession&) = delete;
  ComSession& operator=(const ComSession&) = delete;
  bool Initialized() const { return initialized_; }

 private:
  bool initialized_ = false;  // only a successful CoInitializeEx is balanced by CoUninitialize
};

}  // namespace glimm
