#include "shell/show_keys.h"

namespace glimm {

ShowCommand CommandForKey(uint32_t virtualKey, bool autoRepeat) {
  switch (virtualKey) {
    case vk::Right:
    case vk::MediaNextTrack:
      return ShowCommand::Next;
    case vk::Left:
    case vk::MediaPrevTrack:
      return ShowCommand::Previous;
    case vk::Pause:
    case vk::MediaPlayPause:
      return autoRepeat ? ShowCommand::None : ShowCommand::Pause;
    default:
      return ShowCommand::None;
  }
}

ShowCommand CommandForAppCommand(int command) {
  switch (command) {
    case appcommand::MediaNextTrack:
      return ShowCommand::Next;
    case appcommand::MediaPreviousTrack:
      return ShowCommand::Previous;
    case appcommand::MediaPlayPause:
      return ShowCommand::Pause;
    default:
      return ShowCommand::None;
  }
}

}  // namespace glimm
