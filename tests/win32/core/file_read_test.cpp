#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "support/tick_gate_wait.h"
#include "core/file_system.h"
#include "core/tick_gate.h"
#include "support/piece_write_check.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::TempFolder;

// Every byte of files around the size it reads at a time (a megabyte), in order.
TEST(ReadFileBytes, ReadsEveryByteOfFilesOfAnySize) {
  TempFolder folder;
  for (size_t size : {size_t{0}, size_t{1}, (size_t{1} << 20) - 1, size_t{1} << 20, (size_t{3} << 20) + 7}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    const String path = folder.Write("file.bin", bytes);
    const std::optional<std::vector<uint8_t>> read = ReadFileBytes(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == bytes);
  }
}

// The show's worker reads photographs of tens of megabytes: it waits while the show draws a step
// that copies the whole picture.
TEST(ReadFileBytes, WaitsWhileTheShowDrawsAWholePicture) {
  TempFolder folder;
  const String path = folder.Write("photo.jpg", std::vector<uint8_t>((size_t{2} << 20) + 5, 0x5A));
  std::optional<std::vector<uint8_t>> read;
  EXPECT_TRUE(test::WaitsWhileAWholePictureIsDrawn([&] { read = ReadFileBytes(path); }));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size(), (size_t{2} << 20) + 5);
}

// The decoder's reader: every byte once, in the pieces asked for, then the end; a missing file
// does not open and its error names it.
TEST(FileReader, GivesEveryByteInPiecesThenTheEnd) {
  TempFolder folder;
  std::vector<uint8_t> bytes((size_t{1} << 18) + 3);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 999);
  const String path = folder.Write("photo.jpg", bytes);
  FileReader reader;
  String error;
  ASSERT_TRUE(reader.Open(path, &error)) << StringToUtf8(error);
  std::vector<uint8_t> read, piece(131072);
  for (;;) {
    const std::optional<size_t> got = reader.Read(piece.data(), piece.size(), &error);
    ASSERT_TRUE(got.has_value()) << StringToUtf8(error);
    if (*got == 0) break;
    read.insert(read.end(), piece.begin(), piece.begin() + static_cast<long>(*got));
  }
  EXPECT_TRUE(read == bytes);
  FileReader missing;
  EXPECT_FALSE(missing.Open(path + u".gone", &error));
  EXPECT_NE(error.find(u"photo.jpg.gone"), String::npos) << StringToUtf8(error);
}

TEST(WriteFileReplacing, APieceAtATimeIsWholeOrNotAtAll) { test::CheckPieceAtATimeWrite(); }

}  // namespace
}  // namespace glimm
