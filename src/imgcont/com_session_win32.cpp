#include <objbase.h>

#include "imgcont/com_session.h"

namespace glimm {

ComSession::ComSession() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComSession::~ComSession() {
  if (initialized_) CoUninitialize();
}

}  // namespace glimm
