#pragma once

// The keys that steer a running show without ending it: the arrows, Pause and the media keys.
// They produce no character, so the exit rules never see them; every character key still ends
// the show (unless key exit is off) and they do not count as mouse moves.

#include <cstdint>

namespace glimm {

enum class ShowCommand {
  None,
  Next,      // the next picture now, as when the current one's time runs out
  Previous,  // the picture shown before the current one, again
  Pause,     // hold the current picture, or let the show go on
};

// Windows virtual-key codes and WM_APPCOMMAND commands, as numbers, so that the mapping is the
// same in the portable tests and in the window.
namespace vk {
inline constexpr uint32_t Pause = 0x13;
inline constexpr uint32_t Left = 0x25;
inline constexpr uint32_t Right = 0x27;
inline constexpr uint32_t MediaNextTrack = 0xB0;
inline constexpr uint32_t MediaPrevTrack = 0xB1;
inline constexpr uint32_t MediaPlayPause = 0xB3;
}  // namespace vk
namespace appcommand {
inline constexpr int MediaNextTrack = 11;
inline constexpr int MediaPreviousTrack = 12;
inline constexpr int MediaPlayPause = 14;
}  // namespace appcommand

// The command of a key going down (WM_KEYDOWN). `autoRepeat`: the key was already down (the
// keyboard repeats it); a held Pause key would only toggle the hold on and off, so it counts once.
ShowCommand CommandForKey(uint32_t virtualKey, bool autoRepeat);

// The command of a WM_APPCOMMAND (remote controls and keyboards that send only that).
ShowCommand CommandForAppCommand(int command);

}  // namespace glimm
