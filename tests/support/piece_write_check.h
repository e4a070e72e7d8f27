#pragma once

// The check of a file written a piece at a time, shared by the native and the Windows tests of the
// file layer: the file is the pieces in order; a write that stops halfway leaves the old file as it
// was and nothing beside it; the open file's size is known before it is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/file_system.h"
#include "support/temp_folder.h"

namespace glimm::test {

inline void CheckPieceAtATimeWrite() {
  TempFolder folder;
  const std::vector<uint8_t> old = {1, 2, 3};
  const String path = folder.Write("index/list.idx", old);
  std::vector<uint8_t> bytes(200'000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
  auto pieces = [&bytes](size_t stopAt) {
    return [&bytes, stopAt](const FilePieces& put) {
      for (size_t at = 0; at < bytes.size(); at += 65'536) {
        if (at >= stopAt) return false;
        if (!put(bytes.data() + at, std::min<size_t>(65'536, bytes.size() - at))) return false;
      }
      return true;
    };
  };
  String error;
  EXPECT_FALSE(WriteFileReplacing(path, pieces(131'072), &error));
  EXPECT_TRUE(ReadFileBytes(path) == old) << "a write that stopped leaves the old file";
  int files = 0;
  ListDirectory(folder.Path("index"), [&](const DirEntry&) { ++files; });
  EXPECT_EQ(files, 1) << "and no temporary file beside it";
  ASSERT_TRUE(WriteFileReplacing(path, pieces(bytes.size()), &error)) << StringToUtf8(error);
  EXPECT_TRUE(ReadFileBytes(path) == bytes);
  FileReader reader;
  EXPECT_FALSE(reader.Size().has_value()) << "no file open";
  ASSERT_TRUE(reader.Open(path, &error));
  EXPECT_EQ(reader.Size(), std::optional<uint64_t>(bytes.size()));
}

}  // namespace glimm::test
