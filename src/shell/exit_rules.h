#pragma once

namespace glimm {

// When the screensaver ends on input. The first ten mouse-move events of the window's life are
// tolerated (the pointer jitters, and Windows reports a move when the window appears under it);
// the eleventh ends the show. A mouse button always ends it; a key that produces a character ends
// it unless key exit is switched off. Keys without a character (Shift, arrows, F1) never do.
class ExitRules {
 public:
  // mouseExitOff and keyExitOff are fMouseCheck and fKeyCheck (non-zero switches the exit off).
  ExitRules(bool mouseExitOff, bool keyExitOff) : mouseExitOff_(mouseExitOff), keyExitOff_(keyExitOff) {}

  // Each returns true when the window should close.
  bool OnMouseMove() {
    if (mouseExitOff_) return false;
    int seen = moveCount_;
    if (moveCount_ < kTolerated + 1) ++moveCount_;  // stays bounded over a long night
    return seen >= kTolerated;
  }
  bool OnMouseButton() const { return true; }
  bool OnCharacterKey() const { return !keyExitOff_; }

  int MouseMoveCount() const { return moveCount_; }

 private:
  static constexpr int kTolerated = 10;
  bool mouseExitOff_;
  bool keyExitOff_;
  int moveCount_ = 0;
};

}  // namespace glimm
