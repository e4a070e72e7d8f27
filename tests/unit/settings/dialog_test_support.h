#pragma once

// A settings folder in the temporary directory and a scripted platform for the dialog model.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "support/temp_folder.h"
#include "support/fake_dialog_services.h"

namespace glimm::testing {

using FakeServices = test::FakeDialogServices;
}  // namespace glimm::testing
