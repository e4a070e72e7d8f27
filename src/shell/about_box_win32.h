#pragma once

// The version dialog "バージョン情報": description, product name, version, legal notice and home
// page of the running program, all read from its own version resource.

#include <windows.h>

#include "core/text.h"

namespace glimm {

// One value of the running program file's Japanese version string table (field numbers of
// version_fields.h); empty when it cannot be read.
String GetVersionString(int field);
// The same value from any program file's version resource.
String GetVersionStringOf(const String& programFile, int field);

// Modal over `owner`; returns when it is closed.
void ShowAboutBox(HWND owner);

// For tools and tests: the dialog created hidden over `owner`, to be shown, captured, closed; it
// reads the version resource of `programFile` (empty: the running program).
class AboutBox2;
AboutBox2* CreateAboutBox(HWND owner, const String& programFile = String());
HWND AboutBoxWindow(AboutBox2* box);
void DestroyAboutBox(AboutBox2* box);

}  // namespace glimm
