#include "shell/upright_header.h"

#include <cstdint>
#include <vector>

#include "core/file_system.h"
#include "imgcont/exif_orientation.h"
#include "imgcont/picture_header.h"
#include "shell/pair_plan.h"

namespace glimm {

namespace {

// A JPEG's Exif block lies in its first 64 KB; PNG's and WebP's chunks come early as well.
constexpr size_t kHeaderBytes = 128 * 1024;

}  // namespace

std::optional<Size> ReadUprightSize(const String& path) {
  FileReader reader;
  if (!reader.Open(path, nullptr)) return std::nullopt;
  std::vector<uint8_t> bytes(kHeaderBytes);
  size_t have = 0;
  while (have < bytes.size()) {
    const std::optional<size_t> got = reader.Read(bytes.data() + have, bytes.size() - have, nullptr);
    if (!got) return std::nullopt;
    if (*got == 0) break;
    have += *got;
  }
  bytes.resize(have);
  const std::optional<ClaimedSize> claimed = ReadClaimedSize(bytes);
  if (!claimed || claimed->width == 0 || claimed->height == 0 || claimed->width > 1u << 30 ||
      claimed->height > 1u << 30)
    return std::nullopt;
  return UprightSize(Size{static_cast<int>(claimed->width), static_cast<int>(claimed->height)},
                     ReadContainerOrientation(bytes));
}

}  // namespace glimm
