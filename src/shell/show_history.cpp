#include "shell/show_history.h"

#include <utility>

namespace glimm {

void ShowHistory::Add(ShownPicture picture) {
  entries_.push_back(std::move(picture));
  while (entries_.size() > capacity_) entries_.pop_front();
  current_ = entries_.size() - 1;
}

void ShowHistory::SetCurrent(size_t index) {
  if (index < entries_.size()) current_ = index;
}

std::optional<size_t> ShowHistory::Older(size_t index) const {
  if (index == 0 || index >= entries_.size()) return std::nullopt;
  return index - 1;
}

std::optional<size_t> ShowHistory::Newer(size_t index) const {
  if (index + 1 >= entries_.size()) return std::nullopt;
  return index + 1;
}

}  // namespace glimm
