#pragma once

// The pictures the show has shown, newest last, so that the user can walk back to them. Only
// what finds a picture again is kept: its path (the random table reshuffles the list in place,
// so a list position alone would point at another picture after a new pass), its list position
// and where it stood on the screen.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "core/geometry.h"
#include "core/text.h"

namespace glimm {

// The second picture of a pair: shown beside (or below) the first as one picture.
struct PairPartner {
  int32_t position = 0;  // in SlideList when it was chosen
  String path;
  friend bool operator==(const PairPartner&, const PairPartner&) = default;
};

struct ShownPicture {
  int32_t position = 0;  // in SlideList when it was shown
  String path;
  Rect rect;                           // where it was drawn (ImageRect)
  std::optional<PairPartner> partner;  // the next picture it was to be shown with, if they pair
};

class ShowHistory {
 public:
  static constexpr size_t kCapacity = 100;
  explicit ShowHistory(size_t capacity = kCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  // A picture the show chose anew; it becomes the current one. The show only chooses anew at the
  // newest end, so nothing after the current entry is lost. The oldest entry goes beyond capacity.
  void Add(ShownPicture picture);

  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  // The entry on the screen (or on its way there); meaningless when empty.
  size_t Current() const { return current_; }
  void SetCurrent(size_t index);
  // The current entry is older than the newest: the show walks forward through the history
  // before it chooses anew.
  bool WalkedBack() const { return current_ + 1 < entries_.size(); }

  std::optional<size_t> Older(size_t index) const;
  std::optional<size_t> Newer(size_t index) const;
  const ShownPicture& At(size_t index) const { return entries_[index]; }

 private:
  size_t capacity_;
  std::deque<ShownPicture> entries_;
  size_t current_ = 0;
};

}  // namespace glimm
