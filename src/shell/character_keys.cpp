#include "shell/character_keys.h"

#include <initializer_list>

namespace glimm {

namespace {

// Windows virtual-key codes.
constexpr uint32_t kShift = 0x10, kControl = 0x11, kMenu = 0x12;
constexpr uint32_t kLeftShift = 0xA0, kRightShift = 0xA1;
constexpr uint32_t kLeftControl = 0xA2, kRightControl = 0xA3;
constexpr uint32_t kLeftMenu = 0xA4, kRightMenu = 0xA5;

bool AnyHeld(const HeldKeys& held, std::initializer_list<uint32_t> keys) {
  for (uint32_t key : keys)
    if (held.test(key)) return true;
  return false;
}

bool ControlHeld(const HeldKeys& held) { return AnyHeld(held, {kControl, kLeftControl, kRightControl}); }
bool AltHeld(const HeldKeys& held) { return AnyHeld(held, {kMenu, kLeftMenu, kRightMenu}); }

}  // namespace

KeyboardState KeyboardStateOf(const HeldKeys& held) {
  KeyboardState state{};
  for (size_t key = 0; key < state.size(); ++key)
    if (held.test(key)) state[key] = 0x80;
  if (AnyHeld(held, {kLeftShift, kRightShift})) state[kShift] = 0x80;
  if (ControlHeld(held)) state[kControl] = 0x80;
  if (AltHeld(held)) state[kMenu] = 0x80;
  return state;
}

bool CharacterKeys::TypesCharacter(uint32_t virtualKey, const HeldKeys& held, const TranslateKey& translate) {
  // Alt without Ctrl makes a key a menu key (WM_SYSKEYDOWN, WM_SYSCHAR), not typing. AltGr is
  // Ctrl and Alt together (the system holds the left Ctrl with the right Alt) and types.
  if (AltHeld(held) && !ControlHeld(held)) return false;
  const int made = translate(virtualKey & 0xFF, KeyboardStateOf(held));
  if (made > 0) {
    accentWaiting_ = false;  // a dead key before it has gone into the character
    return true;
  }
  if (made < 0) {
    // The second dead key in a row types the accent (or both accents) at once.
    const bool types = accentWaiting_;
    accentWaiting_ = !accentWaiting_;
    return types;
  }
  return false;  // a modifier or a key without a character; a waiting accent still waits
}

}  // namespace glimm
