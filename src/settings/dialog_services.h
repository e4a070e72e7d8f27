#pragma once

// What the settings dialog asks of the platform: pickers, boxes, beeps and device counts. The
// Win32 view supplies the real ones; the tests record the calls and script the answers.

#include <vector>

#include "core/canvas.h"
#include "core/text.h"
#include "settings/sound_devices.h"

namespace glimm {

class DialogServices {
 public:
  virtual ~DialogServices() = default;

  virtual void Beep() = 0;
  // A plain message box with the program's title.
  virtual void ShowMessage(const String& text) = 0;
  // The platform's error box for a file that could not be written.
  virtual void ShowFileError(const String& path, const String& error) = 0;
  virtual SoundDeviceCounts SoundDevices() = 0;

  // The settings folder (created when missing) and the running program file's folder.
  virtual String SettingsFolder() = 0;
  virtual String ProgramFolder() = 0;

  // On cancel `folder` is the initial folder when it exists, else empty.
  virtual bool SelectPictureFolder(const String& caption, const String& initialFolder, String& folder) = 0;
  virtual bool SelectPictureFiles(const String& defaultFolder, std::vector<String>& chosen) = 0;
  virtual bool SelectMusicFiles(const String& filter, std::vector<String>& chosen) = 0;
  // Starts with `font`; on confirm returns true with the choice (colour, underline and
  // strike-out included).
  virtual bool ChooseOverlayFont(FontSpec& font) = 0;

  virtual void ShowPreview(const String& path, int dispImgSize) = 0;
  virtual void ShowVersionDialog() = 0;
};

}  // namespace glimm
