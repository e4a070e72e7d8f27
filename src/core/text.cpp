/*
 * Converts between UTF-8 and UTF-16 and provides helpers for case, trimming, paths and numbers.
 * The functions share no state and leave their arguments unchanged. The Extract functions find the
 * last backslash, slash or colon through LastSeparator, and ChangeFileExt builds on
 * ExtractFileExt; they work on the text alone and never ask the file system.
 */
#include "core/text.h"

#include <algorithm>

namespace glimm {

String Utf8ToString(std::string_view s) {
  String out;
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  // Also false past the end, so a sequence cut off by the end of the input falls through to the
  // replacement character.
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
      // Rejects a value that would have fitted in one byte, such as C0 80 for zero; the longer
      // forms below are checked likewise.
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
      if (cp < 0x800) cp = 0xFFFD;
    } else if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    } else {
      // Only this one byte is skipped, so valid text right after a broken lead byte is still
      // decoded.
      cp = 0xFFFD;
      len = 1;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper and lower ten bits give the pair 0xD83D 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string StringToUtf8(StringView s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // A surrogate without its partner fails this test and is written in three bytes, like other
    // units from 0x800 up.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

String AsciiUpper(StringView text) {
  String out(text);
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}

String AsciiLower(StringView text) {
  String out(text);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

static char16_t FoldUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);  // full-width a-z
  // Latin-1 small letters fold to 0xC0 to 0xDE. 0xF7 is the division sign, and folding it would
  // make it equal to the multiplication sign 0xD7.
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return static_cast<char16_t>(c - 0x20);
  return c;
}

// Folding replaces one unit by one unit, so texts of different lengths can never match.
bool EqualsIgnoreCase(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldUnit(a[i]) != FoldUnit(b[i])) return false;
  return true;
}

// Tabs, line breaks and the other control characters below the space count as blank too.
static bool IsBlank(char16_t c) { return c <= u' '; }

String TrimLeft(StringView t) {
  size_t b = 0;
  while (b < t.size() && IsBlank(t[b])) ++b;
  return String(t.substr(b));
}

String TrimRight(StringView t) {
  size_t e = t.size();
  while (e > 0 && IsBlank(t[e - 1])) --e;
  return String(t.substr(0, e));
}

String Trim(StringView t) { return TrimLeft(TrimRight(t)); }

static size_t LastSeparator(StringView path) {
  size_t pos = path.find_last_of(u"\\/:");
  return pos;
}

String ExtractFileName(StringView path) {
  size_t pos = LastSeparator(path);
  return String(pos == StringView::npos ? path : path.substr(pos + 1));
}

// Keeps the separator, so this result followed by ExtractFileName's gives the whole path again.
String ExtractFilePath(StringView path) {
  size_t pos = LastSeparator(path);
  return pos == StringView::npos ? String() : String(path.substr(0, pos + 1));
}

// Drops the separator except at a root: "C:\a\b.txt" gives "C:\a", but "C:\b.txt" gives "C:\".
String ExtractFileDir(StringView path) {
  size_t pos = LastSeparator(path);
  if (pos == StringView::npos) return String();
  // Keep the separator of a root ("C:\") and of a drive ("C:").
  if (pos > 0 && (path[pos] == u'\\' || path[pos] == u'/') && path[pos - 1] != u':')
    return String(path.substr(0, pos));
  return String(path.substr(0, pos + 1));
}

String ExtractFileExt(StringView path) {
  size_t dot = path.find_last_of(u'.');
  if (dot == StringView::npos) return String();
  size_t sep = LastSeparator(path);
  // A dot before the last separator belongs to a folder name: "a.b\c" has no extension.
  if (sep != StringView::npos && sep > dot) return String();
  return String(path.substr(dot));
}

// `ext` must bring its own dot. It is appended when the path has no extension, and an empty one
// removes the extension.
String ChangeFileExt(StringView path, StringView ext) {
  String cur = ExtractFileExt(path);
  return String(path.substr(0, path.size() - cur.size())) + String(ext);
}

String IncludeTrailingBackslash(StringView path) {
  String out(path);
  if (out.empty() || out.back() != u'\\') out.push_back(u'\\');
  return out;
}

String IntToString(long long value) {
  std::string s = std::to_string(value);
  // Digits and the minus sign are ASCII, so each char widens directly to one UTF-16 unit.
  return String(s.begin(), s.end());
}

}  // namespace glimm
