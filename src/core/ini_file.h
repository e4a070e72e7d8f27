#pragma once

// An INI file held whole in memory: read once when created, answered from memory, written back
// whole on UpdateFile. Section and key names are found without regard to letter case; a section
// that appears a second time is ignored together with its lines; comments (";") and ignored lines
// do not survive a rewrite; every untouched line keeps its place.

#include <cstdint>
#include <vector>

#include "core/text.h"
#include "core/text_encoding.h"

namespace glimm {

class IniFile {
 public:
  // An empty object (as for a missing file).
  IniFile() = default;
  // Reads the file; a missing or unreadable file gives an empty object.
  static IniFile Load(const String& path);
  // Parses bytes as the file would be read (tests, fuzzing).
  static IniFile FromBytes(const std::vector<uint8_t>& bytes);

  String ReadString(StringView section, StringView key, StringView fallback) const;
  // Decimal, or hexadecimal after "0x" or "$"; missing or unparsable (empty included) gives fallback.
  int32_t ReadInteger(StringView section, StringView key, int32_t fallback) const;
  bool ReadBool(StringView section, StringView key, bool fallback) const;  // non-zero is on

  void WriteString(StringView section, StringView key, StringView value);
  void WriteInteger(StringView section, StringView key, int32_t value);
  void WriteBool(StringView section, StringView key, bool value);  // 1 or 0

  // The file's bytes as UpdateFile writes them (encoding rule of text_encoding.h).
  std::vector<uint8_t> ToBytes() const;
  // Writes the whole file (beside the old one, then replacing it). False with the platform's
  // error text on failure; the old file is then left as it was. A file that exists but could not
  // be read (locked, no access) is never overwritten: its settings would be lost.
  bool UpdateFile(String* error) const;

  const String& Path() const { return path_; }
  TextEncoding Encoding() const { return encoding_; }

 private:
  struct Section {
    String name;
    std::vector<String> lines;  // "key=value" or other kept lines, trimmed
  };
  Section* FindSection(StringView name);
  const Section* FindSection(StringView name) const;

  void Parse(const String& text);

  String path_;
  String readError_;  // set when an existing file could not be read
  TextEncoding encoding_ = TextEncoding::Ansi;
  std::vector<Section> sections_;
};

}  // namespace glimm
