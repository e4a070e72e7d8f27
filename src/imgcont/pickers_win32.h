#pragma once

// The settings dialog's pickers: several picture files on the common item dialog, one folder on
// the shell's folder browser.

#include <windows.h>

#include <vector>

#include "core/text.h"

namespace glimm {

struct PictureFileDialogText {
  String title;
  String fileNameLabel;
  String okLabel;
};

// Multiple selection, starting in defaultFolder, offering the picture file types. True when the
// user confirmed; `chosen` then holds the paths in the order the dialog returns them.
bool SelectPictureFiles(HWND owner, const PictureFileDialogText& text, const String& defaultFolder,
                        std::vector<String>& chosen);

// File-system folders only, with a new-folder button and an edit box; initialFolder preselected
// when it exists. Returns whether the user confirmed; `folder` receives the chosen folder, or on
// cancel the initial folder (empty when that folder does not exist).
bool SelectPictureFolder(HWND owner, const String& caption, const String& initialFolder, String& folder);

// Called with the folder browser's window once it is shown (tests close it through this).
using FolderBrowserShownHook = void (*)(HWND browser);
void SetFolderBrowserShownHook(FolderBrowserShownHook hook);

}  // namespace glimm
