/*
 * Does nothing, so Initialized() stays false on this platform.
 */
#include "imgcont/com_session.h"

namespace glimm {

ComSession::ComSession(Apartment) {}
ComSession::~ComSession() = default;

}  // namespace glimm
