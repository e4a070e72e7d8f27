#pragma once

// Which keys type a character, and so end the show: a key does when, with the modifiers held and
// the keyboard layout in use, it makes a character, as a window's WM_CHAR would bring it. That
// takes in letters with or without Shift, digits, punctuation, space, Esc, Enter, Backspace, Tab,
// Ctrl with a letter (a control character), AltGr characters and the number pad's digits while
// NumLock is on. It leaves out the modifiers themselves, arrows, function keys, the media keys,
// the number pad with NumLock off (its keys then arrive as Home, End, the arrows ...), Ctrl with
// a digit (no character in the usual layouts), Alt with a key (a menu key, WM_SYSCHAR) and a
// dead key, which only waits for the next key: that key (or the dead key again) then makes the
// character.
//
// The layout is the platform's: it is asked through a function, so that this decision can be
// tested with a layout the test makes.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

namespace glimm {

// The keys held down, by Windows virtual-key code, each side's Shift, Ctrl and Alt by its own
// code (VK_LSHIFT ... VK_RMENU) as the keyboard hook sees them.
using HeldKeys = std::bitset<256>;

// A keyboard state for the layout's translation (ToUnicodeEx's 256 bytes): 0x80 for every held
// key, and for Shift, Ctrl and Alt also when only one side's key is held.
using KeyboardState = std::array<uint8_t, 256>;
KeyboardState KeyboardStateOf(const HeldKeys& held);

// What the layout makes of a key going down with a keyboard state, as ToUnicodeEx answers:
// above 0 the number of characters, below 0 a dead key, 0 nothing.
using TranslateKey = std::function<int(uint32_t virtualKey, const KeyboardState& state)>;

class CharacterKeys {
 public:
  // Whether `virtualKey` going down while `held` are down (the key itself not among them) types
  // a character.
  bool TypesCharacter(uint32_t virtualKey, const HeldKeys& held, const TranslateKey& translate);

 private:
  bool accentWaiting_ = false;  // a dead key was pressed and no character has come since
};

}  // namespace glimm
