#pragma once

// The media player of the music on MCI: the device is chosen by MCI from the file, the open
// waits, playback runs in the background and is only polled.

#include <windows.h>

#include "shell/music.h"

namespace glimm {

class MciPlayer : public MediaPlayer {
 public:
  MciPlayer() = default;
  ~MciPlayer() override;
  MciPlayer(const MciPlayer&) = delete;
  MciPlayer& operator=(const MciPlayer&) = delete;

  void SetFileName(const String& path) override { fileName_ = path; }
  void Open() override;
  void Play() override;
  void Close() override;
  int64_t Position() override { return Status(MCI_STATUS_POSITION); }
  int64_t Length() override { return Status(MCI_STATUS_LENGTH); }
  int32_t Error() override { return static_cast<int32_t>(error_); }

 private:
  int64_t Status(DWORD item);

  String fileName_;
  MCIDEVICEID device_ = 0;
  MCIERROR error_ = 0;
};

}  // namespace glimm
