/*
 * Holds an INI file as ordered sections of raw trimmed lines and answers reads and writes from
 * them. Loading decodes the bytes and hands the text to Parse; keys and values are not stored
 * apart but split from the lines again at each lookup, so the first matching line wins. Writes
 * change memory only, until UpdateFile encodes the sections in the encoding found at load and
 * replaces the file. A read error kept from loading blocks that last step.
 */
#include "core/ini_file.h"

#include <unordered_set>

#include "core/file_system.h"

namespace glimm {

namespace {

// Both views point into the line that was split, so they hold only while that line is neither
// changed nor destroyed.
struct KeyValue {
  StringView key;
  StringView value;
};

// The key is the text before the first '=' without trailing blanks, the value the rest without
// leading blanks; a line without '=' has no key.
bool SplitLine(StringView line, KeyValue* out) {
  // Splitting at the first '=' lets values contain more of them: "a=b=c" gives key "a" and value
  // "b=c".
  const size_t equals = line.find(u'=');
  if (equals == StringView::npos) return false;
  StringView key = line.substr(0, equals);
  while (!key.empty() && key.back() <= u' ') key.remove_suffix(1);
  StringView value = line.substr(equals + 1);
  while (!value.empty() && value.front() <= u' ') value.remove_prefix(1);
  *out = {key, value};
  return true;
}

const String* FindValueLine(const std::vector<String>& lines, StringView key, KeyValue* found) {
  for (const String& line : lines) {
    KeyValue kv;
    if (SplitLine(line, &kv) && EqualsIgnoreCase(kv.key, key)) {
      *found = kv;
      return &line;
    }
  }
  return nullptr;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Decimal within the 32-bit range, or hexadecimal after "0x" or "$" up to 8 digits (a colour
// such as $FFFFFFFF wraps into the signed range); an optional sign in front of either.
bool ParseInteger(StringView text, int32_t* value) {
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  bool hex = false;
  if (!text.empty() && text.front() == u'$') {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    hex = true;
    text.remove_prefix(2);
  }
  // A bare sign or prefix, such as "-", "$" or "0x", has no digits left here and is rejected.
  if (text.empty()) return false;
  uint64_t magnitude = 0;
  // Negative decimals may go one further than positive ones, so -2147483648 parses while
  // 2147483648 does not.
  const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  for (char16_t c : text) {
    const int digit = hex ? HexDigit(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Checking after each digit keeps the magnitude within 32 bits before the next multiplication,
    // so the 64-bit sum cannot overflow however long the text is.
    if (magnitude > limit) return false;
  }
  // Negating as unsigned avoids signed overflow at -2147483648. "$FFFFFFFF" becomes -1, and "-5"
  // becomes 0xFFFFFFFB, which is -5.
  const uint32_t bits = static_cast<uint32_t>(magnitude);
  *value = static_cast<int32_t>(negative ? 0u - bits : bits);
  return true;
}

// A value with a line break would split into lines of its own on the next read.
String OneLine(StringView value) {
  String out(value);
  for (char16_t& c : out)
    if (c == u'\r' || c == u'\n') c = u' ';
  return out;
}

// The letter folding of EqualsIgnoreCase as a key, so that a file with very many sections is
// parsed without comparing each new section name with every earlier one.
String FoldedName(StringView name) {
  // Covers ASCII, full-width and Latin-1 letters. 0x00F7 is left out because it is the division
  // sign, and subtracting 0x20 would turn it into the multiplication sign. This must stay in step
  // with EqualsIgnoreCase, or Parse and FindSection would disagree on which names are the same.
  String out(name);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - 32);
    else if (c >= 0xFF41 && c <= 0xFF5A)
      c = static_cast<char16_t>(c - 0x20);
    else if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)
      c = static_cast<char16_t>(c - 0x20);
  }
  return out;
}

bool IsSectionLine(StringView line) {
  return line.size() >= 2 && line.front() == u'[' && line.back() == u']';
}

}  // namespace

IniFile IniFile::Load(const String& path) {
  IniFile ini;
  ini.path_ = path;
  String error;
  if (auto bytes = ReadFileBytes(path, &error)) {
    DecodedText decoded = DecodeText(*bytes);
    ini.encoding_ = decoded.encoding;
    ini.Parse(decoded.text);
  } else if (FileExists(path)) {
    ini.readError_ = error;
  }
  return ini;
}

IniFile IniFile::FromBytes(const std::vector<uint8_t>& bytes) {
  IniFile ini;
  DecodedText decoded = DecodeText(bytes);
  ini.encoding_ = decoded.encoding;
  ini.Parse(decoded.text);
  return ini;
}

void IniFile::Parse(const String& text) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t current = kNone;  // an index: the vector grows while lines are added
  std::unordered_set<String> seen;
  for (const Section& section : sections_) seen.insert(FoldedName(section.name));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    const String line = Trim(StringView(text).substr(start, end - start));
    start = end + 1;
    // CR, LF and the CR LF pair each end one line; for the pair, start moves past both characters.
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++start;
    if (line.empty() || line.front() == u';') continue;
    if (IsSectionLine(line)) {
      const String name = Trim(StringView(line).substr(1, line.size() - 2));
      if (!seen.insert(FoldedName(name)).second) {
        current = kNone;  // a repeated section is ignored with all its lines
      } else {
        sections_.push_back(Section{name, {}});
        current = sections_.size() - 1;
      }
      continue;
    }
    // Lines ahead of the first section header are dropped here too. A line without '=' is kept for
    // the rewrite, though no key lookup finds it.
    if (current != kNone) sections_[current].lines.push_back(line);
  }
}

// The pointer goes stale once a section is added, since sections_ may then reallocate.
IniFile::Section* IniFile::FindSection(StringView name) {
  for (Section& section : sections_)
    if (EqualsIgnoreCase(section.name, name)) return &section;
  return nullptr;
}

const IniFile::Section* IniFile::FindSection(StringView name) const {
  for (const Section& section : sections_)
    if (EqualsIgnoreCase(section.name, name)) return &section;
  return nullptr;
}

String IniFile::ReadString(StringView section, StringView key, StringView fallback) const {
  const Section* found = FindSection(section);
  KeyValue kv;
  // A key that is present with nothing after '=' gives an empty string, not the fallback.
  if (!found || !FindValueLine(found->lines, key, &kv)) return String(fallback);
  return String(kv.value);
}

int32_t IniFile::ReadInteger(StringView section, StringView key, int32_t fallback) const {
  const Section* found = FindSection(section);
  KeyValue kv;
  if (!found || !FindValueLine(found->lines, key, &kv)) return fallback;
  int32_t value = 0;
  return ParseInteger(kv.value, &value) ? value : fallback;
}

bool IniFile::ReadBool(StringView section, StringView key, bool fallback) const {
  // Words such as "true" do not parse as integers and therefore give the fallback.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(StringView section, StringView key, StringView value) {
  Section* target = FindSection(section);
  if (!target) {
    sections_.push_back(Section{String(section), {}});
    target = &sections_.back();
  }
  String line = String(key) + u"=" + OneLine(value);
  // Only the first match is replaced, the same line a read would find; later duplicates of the key
  // stay as they are.
  for (String& existing : target->lines) {
    KeyValue kv;
    if (SplitLine(existing, &kv) && EqualsIgnoreCase(kv.key, key)) {
      existing = std::move(line);
      return;
    }
  }
  target->lines.push_back(std::move(line));
}

void IniFile::WriteInteger(StringView section, StringView key, int32_t value) {
  WriteString(section, key, IntToString(value));
}

void IniFile::WriteBool(StringView section, StringView key, bool value) {
  WriteString(section, key, value ? u"1" : u"0");
}

std::vector<uint8_t> IniFile::ToBytes() const {
  String text;
  for (const Section& section : sections_) {
    text += u"[" + section.name + u"]\r\n";
    for (const String& line : section.lines) text += line + u"\r\n";
    // Parse skips blank lines, so these separators do not pile up over repeated rewrites.
    text += u"\r\n";
  }
  return EncodeText(text, encoding_);
}

bool IniFile::UpdateFile(String* error) const {
  // Objects made by the default constructor or FromBytes have no path and end here.
  if (path_.empty()) {
    if (error) *error = u"No file name.";
    return false;
  }
  if (!readError_.empty()) {
    if (error) *error = readError_;
    return false;
  }
  return WriteFileReplacing(path_, ToBytes(), error);
}

}  // namespace glimm
