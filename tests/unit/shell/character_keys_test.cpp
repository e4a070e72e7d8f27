// Which keys type a character and so end the show, over a layout made here after a German
// keyboard: AltGr characters, dead keys (^ and the acute), Ctrl with letters and digits, the
// number pad with and without NumLock, and the keys that make none.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/character_keys.h"

namespace glimm {
namespace {

// Windows virtual-key codes.
constexpr uint32_t kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20,
                   kEnd = 0x23, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kNumpad5 = 0x65,
                   kNumpad0 = 0x60, kF1 = 0x70, kLeftShift = 0xA0, kLeftControl = 0xA2, kRightControl = 0xA3,
                   kLeftMenu = 0xA4, kRightMenu = 0xA5, kVolumeUp = 0xAF, kMediaNext = 0xB0,
                   kMediaPrevious = 0xB1, kMediaPlayPause = 0xB3, kCircumflex = 0xDC, kAcute = 0xDD;

// What the layout makes of a key, reading the state as Windows layouts do: the side-less Shift,
// Ctrl and Alt. AltGr (Ctrl and Alt) makes € on E, @ on Q and { on 7; Ctrl makes control
// characters of letters and nothing of digits; ^ is a dead key, with Shift it is °; the acute is
// dead with and without Shift.
int GermanLayout(uint32_t key, const KeyboardState& state) {
  const bool shift = state[0x10] & 0x80, control = state[0x11] & 0x80, alt = state[0x12] & 0x80;
  const bool altGr = control && alt;
  const bool letter = key >= 'A' && key <= 'Z', digit = key >= '0' && key <= '9';
  if (altGr) return (key == 'E' || key == 'Q' || key == '7') ? 1 : 0;
  if (letter) return 1;
  if (digit) return control ? 0 : 1;
  if (key == kCircumflex) return shift ? 1 : -1;
  if (key == kAcute) return -1;
  if (key >= kNumpad0 && key <= kNumpad0 + 9) return 1;
  if (key == kBack || key == kTab || key == kReturn || key == kEscape || key == kSpace) return 1;
  return 0;
}

HeldKeys Held(std::initializer_list<uint32_t> keys) {
  HeldKeys held;
  for (uint32_t key : keys) held.set(key);
  return held;
}

struct KeyCase {
  const char* name;
  uint32_t key;
  HeldKeys held;
  bool types;
};

TEST(CharacterKeysTest, AKeyTypesWhenTheLayoutMakesACharacterWithTheModifiersHeld) {
  const KeyCase cases[] = {
      {"letter", 'Q', Held({}), true},
      {"Shift+letter", 'A', Held({kLeftShift}), true},
      {"Ctrl+letter (a control character)", 'C', Held({kLeftControl}), true},
      {"Ctrl+digit", '1', Held({kLeftControl}), false},
      {"right Ctrl+digit", '5', Held({kRightControl}), false},
      {"digit", '5', Held({}), true},
      {"AltGr+E", 'E', Held({kLeftControl, kRightMenu}), true},
      {"AltGr+7", '7', Held({kLeftControl, kRightMenu}), true},
      {"AltGr+a key without an AltGr character", 'A', Held({kLeftControl, kRightMenu}), false},
      {"Alt+letter (a menu key)", 'F', Held({kLeftMenu}), false},
      {"Alt+digit", '1', Held({kLeftMenu}), false},
      {"dead key", kCircumflex, Held({}), false},
      {"Shift on the dead key's key makes a character", kCircumflex, Held({kLeftShift}), true},
      {"number pad digit, NumLock on", kNumpad5, Held({}), true},
      {"number pad 1, NumLock off (arrives as End)", kEnd, Held({}), false},
      {"number pad 5, NumLock off (arrives as Clear)", kClear, Held({}), false},
      {"Esc", kEscape, Held({}), true},
      {"Enter", kReturn, Held({}), true},
      {"space", kSpace, Held({}), true},
      {"Backspace", kBack, Held({}), true},
      {"Tab", kTab, Held({}), true},
      {"Left", kLeft, Held({}), false},
      {"Right", kRight, Held({}), false},
      {"Up", kUp, Held({}), false},
      {"Down", kDown, Held({}), false},
      {"F1", kF1, Held({}), false},
      {"media next", kMediaNext, Held({}), false},
      {"media previous", kMediaPrevious, Held({}), false},
      {"media play/pause", kMediaPlayPause, Held({}), false},
      {"volume up", kVolumeUp, Held({}), false},
      {"Shift alone", kLeftShift, Held({}), false},
      {"AltGr going down", kRightMenu, Held({kLeftControl}), false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterKeys keys;
    EXPECT_EQ(keys.TypesCharacter(c.key, c.held, GermanLayout), c.types);
  }
}

struct Press {
  uint32_t key;
  HeldKeys held;
};

struct SequenceCase {
  const char* name;
  std::vector<Press> presses;
  std::vector<bool> types;
};

TEST(CharacterKeysTest, ADeadKeyTypesNothingUntilTheNextKeyMakesTheCharacter) {
  const SequenceCase cases[] = {
      {"^ then e", {{kCircumflex, Held({})}, {'E', Held({})}}, {false, true}},
      {"^ then Shift, then Shift+a",
       {{kCircumflex, Held({})}, {kLeftShift, Held({})}, {'A', Held({kLeftShift})}},
       {false, false, true}},
      {"^ then an arrow, then e",
       {{kCircumflex, Held({})}, {kLeft, Held({})}, {'E', Held({})}},
       {false, false, true}},
      {"^ twice types the accent, a third waits again",
       {{kCircumflex, Held({})}, {kCircumflex, Held({})}, {kCircumflex, Held({})}},
       {false, true, false}},
      {"^ then the acute", {{kCircumflex, Held({})}, {kAcute, Held({})}}, {false, true}},
      {"a letter takes the accent: the next dead key waits",
       {{kAcute, Held({})}, {'E', Held({})}, {kAcute, Held({})}},
       {false, true, false}},
      {"Shift+^ (a character) takes a waiting accent",
       {{kAcute, Held({})}, {kCircumflex, Held({kLeftShift})}, {kCircumflex, Held({})}},
       {false, true, false}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterKeys keys;
    std::vector<bool> types;
    for (const Press& p : c.presses) types.push_back(keys.TypesCharacter(p.key, p.held, GermanLayout));
    EXPECT_EQ(types, c.types);
  }
}

TEST(CharacterKeysTest, TheStateHoldsEachHeldKeyAndTheSidelessModifiers) {
  const KeyboardState state = KeyboardStateOf(Held({kLeftShift, kRightControl, kRightMenu, 'A'}));
  for (uint32_t key :
       {kLeftShift, kRightControl, kRightMenu, uint32_t{'A'}, uint32_t{0x10}, uint32_t{0x11}, uint32_t{0x12}})
    EXPECT_EQ(state[key], 0x80) << key;
  int down = 0;
  for (uint8_t byte : state) down += byte != 0;
  EXPECT_EQ(down, 7);
}

}  // namespace
}  // namespace glimm
