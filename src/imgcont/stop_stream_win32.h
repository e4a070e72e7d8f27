#pragma once

// A stream for a decoder that reads through another stream and fails every read once its thread
// is asked to end (core/thread_stop.h). Some decoders do all their work inside one call (Wine's
// JPEG decoder decodes the whole picture when its frame is opened); they read the file a few
// kilobytes at a time as they go, so a failed read ends them within milliseconds.

#include <objidl.h>

#include "core/com_ptr_win32.h"

namespace glimm {

// Null when `inner` is null or the object cannot be made.
ComPtr<IStream> MakeStopAwareStream(ComPtr<IStream> inner);

}  // namespace glimm
