#include "settings/list_files.h"

#include "core/file_system.h"
#include "core/text_encoding.h"

namespace glimm {

namespace {

// Lines end at CR LF, LF or CR; the break after the last line does not start another entry.
std::vector<String> SplitLines(const String& text) {
  std::vector<String> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    lines.emplace_back(text, start, end - start);
    start = end + 1;
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++start;
  }
  return lines;
}

// A file written with a byte-order mark keeps its encoding; otherwise the ANSI rule applies.
TextEncoding EncodingOfExistingFile(const String& path) {
  if (!FileExists(path)) return TextEncoding::Ansi;
  const auto bytes = ReadFileBytes(path);
  return bytes ? DecodeText(*bytes).encoding : TextEncoding::Ansi;
}

}  // namespace

std::vector<String> ReadListFile(const String& path) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return {};
  return SplitLines(DecodeText(*bytes).text);
}

std::optional<std::vector<String>> TryReadListFile(const String& path, String* error) {
  const auto bytes = ReadFileBytes(path, error);
  if (bytes) return SplitLines(DecodeText(*bytes).text);
  if (FileExists(path)) return std::nullopt;
  return std::vector<String>{};
}

bool WriteListFile(const String& path, const std::vector<String>& lines, String* error) {
  String text;
  for (const String& line : lines) {
    // An entry with a line break would come back as two entries.
    for (char16_t c : line) text.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
    text += u"\r\n";
  }
  return WriteFileReplacing(path, EncodeText(text, EncodingOfExistingFile(path)), error);
}

}  // namespace glimm
