/*
 * Shows the shell's modal file and folder dialogs and returns the user's choice as String paths.
 * The file picker creates the dialog, prepares it, shows it and then collects the results; the
 * folder picker passes its preselection through a callback and turns the returned ID list into a
 * path. Both expect COM to be initialised on the calling thread. The shown hook is a plain global
 * without a lock, so set it before a folder browser opens.
 */
#include "imgcont/pickers_win32.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "core/wide_win32.h"
#include "core/com_ptr_win32.h"
#include "imgcont/picture_file_types.h"

namespace glimm {

namespace {

// Owns a string the shell allocates through an out parameter; freeing null does nothing, so a
// failed call needs no special case.
struct CoTaskText {
  PWSTR text = nullptr;
  ~CoTaskText() { CoTaskMemFree(text); }
};

struct CoTaskIdList {
  PIDLIST_ABSOLUTE list = nullptr;
  ~CoTaskIdList() { CoTaskMemFree(list); }
};

void PrepareFileDialog(IFileOpenDialog* dialog, const PictureFileDialogText& text,
                       const String& defaultFolder) {
  FILEOPENDIALOGOPTIONS options = 0;
  // Added to the options already set, because SetOptions replaces the whole set.
  if (SUCCEEDED(dialog->GetOptions(&options))) dialog->SetOptions(options | FOS_ALLOWMULTISELECT);
  if (!defaultFolder.empty()) {
    ComPtr<IShellItem> folder;
    if (SUCCEEDED(SHCreateItemFromParsingName(WidePtr(defaultFolder), nullptr, IID_IShellItem, folder.Put())))
      dialog->SetDefaultFolder(folder.Get());
  }
  // Must have room for every entry of PictureFileTypes(), which is ten; the loop below does not
  // check against this size.
  COMDLG_FILTERSPEC specs[10];
  const auto& types = PictureFileTypes();
  for (size_t i = 0; i < types.size(); ++i)
    specs[i] = COMDLG_FILTERSPEC{WidePtr(types[i].name), WidePtr(types[i].mask)};
  dialog->SetFileTypes(static_cast<UINT>(types.size()), specs);
  if (!text.title.empty()) dialog->SetTitle(WidePtr(text.title));
  if (!text.fileNameLabel.empty()) dialog->SetFileNameLabel(WidePtr(text.fileNameLabel));
  if (!text.okLabel.empty()) dialog->SetOkButtonLabel(WidePtr(text.okLabel));
}

void CollectResults(IFileOpenDialog* dialog, std::vector<String>& chosen) {
  ComPtr<IShellItemArray> items;
  DWORD count = 0;
  if (FAILED(dialog->GetResults(items.Put())) || FAILED(items->GetCount(&count))) return;
  for (DWORD i = 0; i < count; ++i) {
    ComPtr<IShellItem> item;
    CoTaskText path;
    // An item without a file-system path is skipped, so fewer paths than items can come back.
    if (SUCCEEDED(items->GetItemAt(i, item.Put())) &&
        SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path.text)))
      chosen.push_back(FromWide(path.text));
  }
}

FolderBrowserShownHook g_shownHook = nullptr;

// Here `data` is the lParam of BROWSEINFOW, a pointer to the String to preselect. The selection
// has to wait for BFFM_INITIALIZED, when the window exists; TRUE says that a path is sent, not an
// ID list.
int CALLBACK FolderBrowserCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    const String* preselect = reinterpret_cast<const String*>(data);
    if (!preselect->empty())
      SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(preselect->c_str()));
    if (g_shownHook) g_shownHook(browser);
  }
  return 0;
}

bool IsExistingFolder(const String& path) {
  if (path.empty()) return false;
  DWORD attributes = GetFileAttributesW(WidePtr(path));
  // INVALID_FILE_ATTRIBUTES has all bits set, so the directory test alone would accept a missing
  // path.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool SelectPictureFiles(HWND owner, const PictureFileDialogText& text, const String& defaultFolder,
                        std::vector<String>& chosen) {
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                              dialog.Put())))
    return false;
  PrepareFileDialog(dialog.Get(), text, defaultFolder);
  if (FAILED(dialog->Show(owner))) return false;  // cancelled or failed
  // Cleared only after confirmation: a cancelled dialog leaves the caller's list as it was.
  chosen.clear();
  CollectResults(dialog.Get(), chosen);
  return true;
}

bool SelectPictureFolder(HWND owner, const String& caption, const String& initialFolder, String& folder) {
  folder = IsExistingFolder(initialFolder) ? initialFolder : String();
  // Lives until the modal call returns, as the callback reads it through a pointer.
  const String preselect = folder;
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;  // the whole shell namespace
  info.lpszTitle = WidePtr(caption);
  // Only file-system folders; the new-style dialog brings its new-folder button along.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = FolderBrowserCallback;
  info.lParam = reinterpret_cast<LPARAM>(&preselect);
  CoTaskIdList chosen;
  chosen.list = SHBrowseForFolderW(&info);
  if (!chosen.list) return false;
  std::vector<wchar_t> path(32768);  // long paths, beyond MAX_PATH
  if (!SHGetPathFromIDListEx(chosen.list, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT))
    return false;
  folder = FromWide(path.data());
  return true;
}

void SetFolderBrowserShownHook(FolderBrowserShownHook hook) { g_shownHook = hook; }

}  // namespace glimm
