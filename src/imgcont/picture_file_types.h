#pragma once

// The file types the picture file dialog offers, in the order it lists them.

#include <array>

namespace glimm {

struct PictureFileType {
  const char16_t* name;
  const char16_t* mask;
};

const std::array<PictureFileType, 10>& PictureFileTypes();

}  // namespace glimm
