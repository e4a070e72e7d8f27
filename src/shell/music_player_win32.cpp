#include "shell/music_player_win32.h"

#include "core/wide_win32.h"

#include <mmsystem.h>

namespace glimm {

MciPlayer::~MciPlayer() { Close(); }

void MciPlayer::Open() {
  Close();
  MCI_OPEN_PARMSW open{};
  open.lpstrElementName = WidePtr(fileName_);
  // No MCI_OPEN_TYPE: MCI picks the device from the file's extension (automatic device type).
  error_ = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open));
  if (error_ == 0) device_ = open.wDeviceID;
}

void MciPlayer::Play() {
  if (device_ == 0) return;
  MCI_PLAY_PARMS play{};
  error_ = mciSendCommandW(device_, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play));
}

void MciPlayer::Close() {
  if (device_ == 0) return;
  MCI_GENERIC_PARMS close{};
  mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&close));
  device_ = 0;
}

int64_t MciPlayer::Status(DWORD item) {
  if (device_ == 0) return 0;  // a closed player reads as not playing
  MCI_STATUS_PARMS status{};
  status.dwItem = item;
  // A device that went away (the PC slept) fails here: Error says so, so that the music can tell
  // it from a file that ended.
  error_ =
      mciSendCommandW(device_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&status));
  if (error_ != 0) return 0;
  return static_cast<int64_t>(status.dwReturn);
}

}  // namespace glimm
