#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/file_system.h"
#include "support/piece_write_check.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::TempFolder;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
  return bytes;
}

// Every byte once, in order, whatever the piece asked for; then 0 at the end, again and again.
TEST(FileReader, GivesEveryByteInOrderThenTheEnd) {
  TempFolder folder;
  for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{131072 + 7}}) {
    for (size_t piece : {size_t{1000}, size_t{131072}}) {
      SCOPED_TRACE(std::to_string(size) + " bytes in pieces of " + std::to_string(piece));
      const std::vector<uint8_t> bytes = Pattern(size);
      FileReader reader;
      String error;
      ASSERT_TRUE(reader.Open(folder.Write("file.bin", bytes), &error)) << StringToUtf8(error);
      std::vector<uint8_t> read, buffer(piece);
      for (;;) {
        const std::optional<size_t> got = reader.Read(buffer.data(), buffer.size(), &error);
        ASSERT_TRUE(got.has_value()) << StringToUtf8(error);
        ASSERT_LE(*got, piece);
        if (*got == 0) break;
        read.insert(read.end(), buffer.begin(), buffer.begin() + static_cast<long>(*got));
      }
      EXPECT_TRUE(read == bytes);
      EXPECT_EQ(reader.Read(buffer.data(), buffer.size(), &error), std::optional<size_t>(0));
    }
  }
}

TEST(FileReader, AMissingFileDoesNotOpenAndSaysWhich) {
  TempFolder folder;
  const String path = folder.Write("there.bin", Pattern(3));
  const String missing = path.substr(0, path.size() - 9) + u"gone.bin";
  FileReader reader;
  String error;
  EXPECT_FALSE(reader.Open(missing, &error));
  EXPECT_NE(error.find(u"gone.bin"), String::npos) << StringToUtf8(error);
  uint8_t byte = 0;
  EXPECT_FALSE(reader.Read(&byte, 1, nullptr).has_value());
  // The same reader opens another file afterwards.
  ASSERT_TRUE(reader.Open(path, &error));
  uint8_t three[4] = {};
  EXPECT_EQ(reader.Read(three, 4, &error), std::optional<size_t>(3));
}

TEST(WriteFileReplacing, APieceAtATimeIsWholeOrNotAtAll) { test::CheckPieceAtATimeWrite(); }

}  // namespace
}  // namespace glimm
