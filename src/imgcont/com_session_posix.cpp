#include "imgcont/com_session.h"

namespace glimm {

ComSession::ComSession() = default;
ComSession::~ComSession() = default;

}  // namespace glimm
