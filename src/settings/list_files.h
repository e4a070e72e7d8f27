#pragma once

// The list files ImgSlst1.lst, ImgSlst2.lst and ImgSlst3.lst: one entry per line, CR LF after
// every line, in the INI file's encoding rule.

#include <optional>
#include <vector>

#include "core/text.h"

namespace glimm {

// The lines of a list file; an empty list when the file does not exist or cannot be read.
std::vector<String> ReadListFile(const String& path);
// The same, but a file that exists and cannot be read (locked, no access) gives nothing, with the
// platform's error text in *error: such a list must not be replaced by what a reader saw as empty.
std::optional<std::vector<String>> TryReadListFile(const String& path, String* error);
// Replaces the file whole (an empty list gives an empty file). False with the platform's error
// text on failure; the previous file is then left intact.
bool WriteListFile(const String& path, const std::vector<String>& lines, String* error);

}  // namespace glimm
