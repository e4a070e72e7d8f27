#pragma once

// The platform as the settings dialog model asks it (DialogServices), for the tests: it records
// the boxes, beeps, previews and version dialogs asked for, and gives scripted answers to the
// pickers (by default the user cancels each). Native, Windows and fuzz tests share it.

#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/text.h"
#include "settings/dialog_services.h"

namespace glimm::test {

struct FakeDialogServices : DialogServices {
  int beeps = 0;
  std::vector<String> messages;
  std::vector<String> fileErrors;      // the paths of the file error boxes
  std::vector<String> fileErrorTexts;  // and the platform's text in each
  SoundDeviceCounts devices{1, 1};
  String settingsFolder;
  String programFolder;

  // Scripted pickers: the answer and whether the user confirmed.
  bool folderConfirmed = false;
  String folderAnswer;
  std::vector<String> folderCaptions;
  std::vector<String> folderInitials;
  bool filesConfirmed = false;
  std::vector<String> filesAnswer;
  std::vector<String> filesDefaults;
  bool musicConfirmed = false;
  std::vector<String> musicAnswer;
  std::vector<String> musicFilters;
  bool fontConfirmed = false;
  FontSpec fontAnswer;
  std::vector<std::pair<String, int>> previews;
  int versionDialogs = 0;

  void Beep() override { ++beeps; }
  void ShowMessage(const String& text) override { messages.push_back(text); }
  void ShowFileError(const String& path, const String& error) override {
    fileErrors.push_back(path);
    fileErrorTexts.push_back(error);
  }
  SoundDeviceCounts SoundDevices() override { return devices; }
  String SettingsFolder() override { return settingsFolder; }
  String ProgramFolder() override { return programFolder; }
  bool SelectPictureFolder(const String& caption, const String& initialFolder, String& folder) override {
    folderCaptions.push_back(caption);
    folderInitials.push_back(initialFolder);
    folder = folderAnswer;
    return folderConfirmed;
  }
  bool SelectPictureFiles(const String& defaultFolder, std::vector<String>& chosen) override {
    filesDefaults.push_back(defaultFolder);
    chosen = filesAnswer;
    return filesConfirmed;
  }
  bool SelectMusicFiles(const String& filter, std::vector<String>& chosen) override {
    musicFilters.push_back(filter);
    chosen = musicAnswer;
    return musicConfirmed;
  }
  bool ChooseOverlayFont(FontSpec& font) override {
    if (fontConfirmed) font = fontAnswer;
    return fontConfirmed;
  }
  void ShowPreview(const String& path, int dispImgSize) override { previews.emplace_back(path, dispImgSize); }
  void ShowVersionDialog() override { ++versionDialogs; }
};

}  // namespace glimm::test
