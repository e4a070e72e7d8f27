// The INI reader and rewriter over arbitrary file bytes and arbitrary writes: no crash; the bytes
// it writes read back to the same values; every key it did not write survives the rewrite; every
// key it wrote reads back as written.

#include <optional>
#include <utility>
#include <vector>

#include "core/ini_file.h"
#include "core/text.h"
#include "core/text_encoding.h"
#include "fuzz_support.h"

namespace {

using glimm::IniFile;
using glimm::String;
using glimm::fuzz::Input;

struct KeyRef {
  String section;
  String key;
};

// The (section, key) pairs that the file's lines name, found by the format's rules alone; a read
// of each is compared before and after rewriting.
std::vector<KeyRef> KeysNamedIn(const std::vector<uint8_t>& bytes) {
  const String text = glimm::DecodeText(bytes).text;
  std::vector<KeyRef> keys;
  std::optional<String> section;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    const String line = glimm::Trim(glimm::StringView(text).substr(start, end - start));
    start = end + 1;
    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      section = glimm::Trim(glimm::StringView(line).substr(1, line.size() - 2));
    } else if (section && !line.empty() && line.front() != u';') {
      const size_t equals = line.find(u'=');
      if (equals != String::npos)
        keys.push_back({*section, glimm::TrimRight(glimm::StringView(line).substr(0, equals))});
    }
  }
  return keys;
}

const char16_t* const kSections[] = {u"ImgSaver", u"Parm1", u"CapParm", u"imgsaver", u"New Section"};
const char16_t* const kKeys[] = {u"WorkFolder", u"jikan",      u"KoukaRitu",  u"FontName",    u"ChgMode",
                                 u"effect13",   u"JpgQuality", u"SaveFolder", u"fHideMouse2", u"WORKFOLDER"};

// A name the format can hold as a section: one line, no surrounding blanks.
bool UsableSectionName(const String& name) {
  return name.find_first_of(u"\r\n") == String::npos && glimm::Trim(name) == name;
}

// A name the format can hold as a key: also non-empty, no '=', and not read as a comment or a
// section.
bool UsableKeyName(const String& key) {
  return UsableSectionName(key) && !key.empty() && key.find(u'=') == String::npos && key.front() != u';' &&
         key.front() != u'[';
}

struct Write {
  KeyRef where;
  enum class Kind { Text, Integer, Flag } kind;
  String text;
  int32_t integer = 0;
  bool flag = false;
};

std::optional<Write> TakeWrite(Input& in) {
  Write w;
  const uint8_t choice = in.Byte();
  w.where.section = (choice & 0x80) ? in.Text(8) : String(kSections[choice % 5]);
  w.where.key = (choice & 0x40) ? in.Text(8) : String(kKeys[in.Byte() % 10]);
  if (!UsableSectionName(w.where.section) || !UsableKeyName(w.where.key)) return std::nullopt;
  switch (in.Byte() % 3) {
    case 0:
      w.kind = Write::Kind::Text;
      w.text = in.Text(24);
      break;
    case 1:
      w.kind = Write::Kind::Integer;
      w.integer = static_cast<int32_t>(in.U32());
      break;
    default:
      w.kind = Write::Kind::Flag;
      w.flag = in.Flag();
      break;
  }
  return w;
}

void Apply(IniFile& ini, const Write& w) {
  switch (w.kind) {
    case Write::Kind::Text:
      ini.WriteString(w.where.section, w.where.key, w.text);
      break;
    case Write::Kind::Integer:
      ini.WriteInteger(w.where.section, w.where.key, w.integer);
      break;
    case Write::Kind::Flag:
      ini.WriteBool(w.where.section, w.where.key, w.flag);
      break;
  }
}

bool Same(const KeyRef& a, const KeyRef& b) {
  return glimm::EqualsIgnoreCase(a.section, b.section) && glimm::EqualsIgnoreCase(a.key, b.key);
}

constexpr char16_t kAbsent[] = u"\x01absent";

void CheckWrittenValue(const IniFile& after, const Write& w) {
  const String& s = w.where.section;
  const String& k = w.where.key;
  switch (w.kind) {
    case Write::Kind::Text: {
      // Line breaks cannot be stored; the reader trims blanks around a value.
      String oneLine = w.text;
      for (char16_t& c : oneLine)
        if (c == u'\r' || c == u'\n') c = u' ';
      FUZZ_CHECK(after.ReadString(s, k, kAbsent) == glimm::Trim(oneLine));
      break;
    }
    case Write::Kind::Integer:
      FUZZ_CHECK(after.ReadInteger(s, k, w.integer == 7 ? 8 : 7) == w.integer);
      break;
    case Write::Kind::Flag:
      FUZZ_CHECK(after.ReadBool(s, k, !w.flag) == w.flag);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const size_t fileSize = static_cast<size_t>(in.Between(0, 4096)) % (in.Remaining() + 1);
  std::vector<uint8_t> file;
  for (size_t i = 0; i < fileSize; ++i) file.push_back(in.Byte());

  const IniFile original = IniFile::FromBytes(file);
  const std::vector<KeyRef> named = KeysNamedIn(file);

  // What it writes reads back to the same values.
  const IniFile reread = IniFile::FromBytes(original.ToBytes());
  for (const KeyRef& ref : named) {
    FUZZ_CHECK(reread.ReadString(ref.section, ref.key, kAbsent) ==
               original.ReadString(ref.section, ref.key, kAbsent));
    FUZZ_CHECK(reread.ReadInteger(ref.section, ref.key, -7) ==
               original.ReadInteger(ref.section, ref.key, -7));
  }
  FUZZ_CHECK(reread.ToBytes() == original.ToBytes());

  IniFile edited = original;
  std::vector<Write> writes;
  while (!in.Empty() && writes.size() < 16) {
    if (auto w = TakeWrite(in)) {
      Apply(edited, *w);
      writes.push_back(std::move(*w));
    }
  }
  const IniFile after = IniFile::FromBytes(edited.ToBytes());

  // The last write of each key is what reads back.
  for (size_t i = 0; i < writes.size(); ++i) {
    bool overwritten = false;
    for (size_t j = i + 1; j < writes.size(); ++j)
      overwritten = overwritten || Same(writes[i].where, writes[j].where);
    if (!overwritten) CheckWrittenValue(after, writes[i]);
  }
  // Keys it did not write keep their values.
  for (const KeyRef& ref : named) {
    bool written = false;
    for (const Write& w : writes) written = written || Same(ref, w.where);
    if (!written) {
      FUZZ_CHECK(after.ReadString(ref.section, ref.key, kAbsent) ==
                 original.ReadString(ref.section, ref.key, kAbsent));
    }
  }
  return 0;
}
