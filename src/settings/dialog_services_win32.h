#pragma once

// The platform behind the settings dialog model: MessageBoxW, MessageBeep, the common file and
// font dialogs, the image container's pickers, the sound device counts and the preview window.

#include <functional>

#include "settings/dialog_services.h"
#include "core/ui_font_win32.h"
#include "core/wide_win32.h"
#include "core/window_base_win32.h"

namespace glimm {

class PreviewWindow;

// The caption of the program's message boxes.
String ProgramTitle();

class Win32DialogServices : public DialogServices {
 public:
  Win32DialogServices(String settingsFolder, PreviewWindow& preview,
                      std::function<void(HWND)> showVersionDialog)
      : settingsFolder_(std::move(settingsFolder)),
        preview_(preview),
        showVersionDialog_(std::move(showVersionDialog)) {}
  void SetOwner(HWND owner) { owner_ = owner; }

  void Beep() override;
  void ShowMessage(const String& text) override;
  void ShowFileError(const String& path, const String& error) override;
  SoundDeviceCounts SoundDevices() override;
  String SettingsFolder() override { return settingsFolder_; }
  String ProgramFolder() override;
  bool SelectPictureFolder(const String& caption, const String& initialFolder, String& folder) override;
  bool SelectPictureFiles(const String& defaultFolder, std::vector<String>& chosen) override;
  bool SelectMusicFiles(const String& filter, std::vector<String>& chosen) override;
  bool ChooseOverlayFont(FontSpec& font) override;
  void ShowPreview(const String& path, int dispImgSize) override;
  void ShowVersionDialog() override;

 private:
  HWND owner_ = nullptr;
  String settingsFolder_;
  PreviewWindow& preview_;
  std::function<void(HWND)> showVersionDialog_;
};

// Splits the result buffer of a multiple-selection open dialog ("folder\0name\0name\0\0", or one
// full path) into full paths.
std::vector<String> SplitOpenDialogResult(const wchar_t* buffer);

}  // namespace glimm
