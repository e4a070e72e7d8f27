// The list-file reader and writer: any bytes read as some entries; writing those entries and
// reading the file again gives the same entries, and so do entries made up by the fuzzer (line
// breaks inside an entry excepted, which cannot be stored).

#include <fstream>
#include <vector>

#include "core/text.h"
#include "fuzz_support.h"
#include "settings/list_files.h"

namespace {

using glimm::String;

String ListPath() {
  static const String path = glimm::Utf8ToString(glimm::fuzz::ScratchFolder() + "/ImgSlst1.lst");
  return path;
}

void WriteRaw(const std::vector<uint8_t>& bytes) {
  std::ofstream out(glimm::StringToUtf8(ListPath()), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void CheckRoundTrip(const std::vector<String>& entries) {
  String error;
  FUZZ_CHECK(glimm::WriteListFile(ListPath(), entries, &error));
  const std::vector<String> back = glimm::ReadListFile(ListPath());
  FUZZ_CHECK(back.size() == entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    String stored = entries[i];
    for (char16_t& c : stored)
      if (c == u'\r' || c == u'\n') c = u' ';
    FUZZ_CHECK(back[i] == stored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  glimm::fuzz::Input in(data, size);
  const bool madeUp = in.Flag();
  if (madeUp) {
    // Entries from the fuzzer, written over a file whose encoding comes from the first bytes.
    std::vector<uint8_t> head;
    for (int i = 0, n = in.Byte() % 4; i < n; ++i) head.push_back(in.Byte());
    WriteRaw(head);
    std::vector<String> entries;
    while (!in.Empty() && entries.size() < 64) entries.push_back(in.Text(40));
    CheckRoundTrip(entries);
  } else {
    WriteRaw(in.Rest());
    CheckRoundTrip(glimm::ReadListFile(ListPath()));
  }
  return 0;
}
