/*
 * Enters a COM apartment on construction and leaves it on destruction, which must happen on the
 * same thread.
 */
#include <objbase.h>

#include "imgcont/com_session.h"

namespace glimm {

// S_FALSE, for a thread already initialised, counts as success and also needs its CoUninitialize.
ComSession::ComSession(Apartment apartment)
    : initialized_(SUCCEEDED(CoInitializeEx(nullptr, apartment == Apartment::MultiThreaded
                                                         ? COINIT_MULTITHREADED
                                                         : COINIT_APARTMENTTHREADED))) {}

ComSession::~ComSession() {
  if (initialized_) CoUninitialize();
}

}  // namespace glimm
