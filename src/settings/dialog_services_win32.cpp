/*
 * Answers the settings dialog's platform requests with Win32 message boxes, common dialogs and the
 * preview window. The boxes and pickers take owner_ as their owner window. Strings are converted
 * between String and wide characters at each call, and the music and font pickers write their
 * results only after confirmation.
 */
#include "settings/dialog_services_win32.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "settings/preview_window_win32.h"
#include "settings/settings_platform.h"
#include "settings/sound_devices.h"

#include "imgcont/pickers_win32.h"

namespace glimm {

String ProgramTitle() { return GLIMM_BITS == 64 ? u"Glimm64S" : u"Glimm32S"; }

void Win32DialogServices::Beep() { MessageBeep(0); }

void Win32DialogServices::ShowMessage(const String& text) {
  MessageBoxW(owner_, WidePtr(text), WidePtr(ProgramTitle()), MB_OK);
}

void Win32DialogServices::ShowFileError(const String& path, const String& error) {
  const String text = u"ファイル " + path + u" を作成できません。\r\n" + error;
  MessageBoxW(owner_, WidePtr(text), WidePtr(ProgramTitle()), MB_OK | MB_ICONERROR);
}

SoundDeviceCounts Win32DialogServices::SoundDevices() { return CountSoundDevices(); }

String Win32DialogServices::ProgramFolder() { return ExtractFileDir(SystemProgramFileName()); }

bool Win32DialogServices::SelectPictureFolder(const String& caption, const String& initialFolder,
                                              String& folder) {
  // The qualifier is needed because the member of the same name hides the free function.
  return glimm::SelectPictureFolder(owner_, caption, initialFolder, folder);
}

bool Win32DialogServices::SelectPictureFiles(const String& defaultFolder, std::vector<String>& chosen) {
  PictureFileDialogText text;
  text.title = u"画像ファイルをを選択してください";
  text.fileNameLabel = u"画像のファイル名:";
  text.okLabel = u"OK";
  return glimm::SelectPictureFiles(owner_, text, defaultFolder, chosen);
}

// An Explorer-style multiple selection arrives as folder, name, name, each ended by a null, with
// an empty string last. A single selection is one full path and is returned as it is; an empty
// buffer gives an empty list.
std::vector<String> SplitOpenDialogResult(const wchar_t* buffer) {
  std::vector<String> parts;
  for (const wchar_t* p = buffer; *p; p += wcslen(p) + 1) parts.push_back(FromWide(p));
  if (parts.size() <= 1) return parts;
  std::vector<String> paths;
  const String folder = IncludeTrailingBackslash(parts.front());
  for (size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
  return paths;
}

bool Win32DialogServices::SelectMusicFiles(const String& filter, std::vector<String>& chosen) {
  String pattern = filter;
  // The dialog wants nulls between the filter's parts, where the caller writes bars.
  for (char16_t& c : pattern)
    if (c == u'|') c = u'\0';
  // Together with the string's own terminator this forms the double null that ends the filter
  // list.
  pattern.push_back(u'\0');
  // Zero-filled because the dialog reads the buffer's start as the initial file name.
  std::vector<wchar_t> buffer(65536, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = WidePtr(pattern);
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                 OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  // A selection too long for the buffer also ends here, just like a cancel, and leaves chosen
  // unchanged.
  if (!GetOpenFileNameW(&dialog)) return false;
  chosen = SplitOpenDialogResult(buffer.data());
  return true;
}

bool Win32DialogServices::ChooseOverlayFont(FontSpec& font) {
  HDC screen = GetDC(nullptr);
  // The same DPI serves both directions, points to LOGFONT height and back.
  const int logicalDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW logFont = LogFontOf(font, logicalDpi);
  CHOOSEFONTW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner_;
  dialog.lpLogFont = &logFont;
  dialog.rgbColors = font.color;
  dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  if (!::ChooseFontW(&dialog)) return false;
  font.name = FromWide(logFont.lfFaceName);
  // iPointSize is in tenths of a point, so 105 becomes 11. Without it, a height of -16 at 96 DPI
  // gives 12.
  font.sizePoints =
      dialog.iPointSize > 0 ? (dialog.iPointSize + 5) / 10 : MulDiv(-logFont.lfHeight, 72, logicalDpi);
  font.bold = logFont.lfWeight >= FW_BOLD;
  font.italic = logFont.lfItalic != 0;
  font.underline = logFont.lfUnderline != 0;
  font.strikeOut = logFont.lfStrikeOut != 0;
  font.color = dialog.rgbColors;
  return true;
}

void Win32DialogServices::ShowPreview(const String& path, int dispImgSize) {
  preview_.ShowPreview(path, dispImgSize);
}

void Win32DialogServices::ShowVersionDialog() {
  // The callback is optional; without one the request does nothing.
  if (showVersionDialog_) showVersionDialog_(owner_);
}

}  // namespace glimm
