#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "support/tick_gate_wait.h"
#include "core/file_system.h"
#include "core/tick_gate.h"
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

// A file written a piece at a time is the pieces in order; a write that stops halfway leaves the
// old file as it was and nothing beside it. The open file's size is known before it is read.
TEST(WriteFileReplacing, APieceAtATimeIsWholeOrNotAtAll) {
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

}  // namespace
}  // namespace glimm
