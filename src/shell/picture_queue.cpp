#include "shell/picture_queue.h"

#include <utility>

namespace glimm {

PictureQueue::~PictureQueue() {
  Drop(chosen_);
  Drop(next_);
  Drop(before_);
}

QueueEntry PictureQueue::Request(const QueueEntry& wanted) {
  QueueEntry entry = wanted;
  entry.ready.reset();
  PrepareRequest request = makeRequest_(entry);
  entry.ticket = request.ticket;
  preparation_.Request(std::move(request));
  return entry;
}

bool PictureQueue::Ready(const QueueEntry& entry) const {
  return entry.ready != nullptr || preparation_.Ready(entry.ticket);
}

std::shared_ptr<PreparedPicture> PictureQueue::Take(QueueEntry& entry) {
  if (entry.ready) return std::move(entry.ready);
  std::optional<PreparedPicture> picture = preparation_.Take(entry.ticket);
  if (!picture) return nullptr;
  return std::make_shared<PreparedPicture>(std::move(*picture));
}

void PictureQueue::Drop(std::optional<QueueEntry>& entry) {
  if (!entry) return;
  if (entry->ready) {
    preparation_.Dispose(std::shared_ptr<const Bitmap>(entry->ready, &entry->ready->picture));
    preparation_.Dispose(std::move(entry->ready->toned));
  } else {
    preparation_.Discard(entry->ticket);
  }
  entry.reset();
}

void PictureQueue::Choose(const QueueEntry& entry) {
  Drop(chosen_);
  for (std::optional<QueueEntry>* ahead : {&next_, &before_}) {
    if (*ahead && (*ahead)->SameAs(entry)) {
      chosen_ = std::move(*ahead);
      ahead->reset();
      chosen_->walkingBack = entry.walkingBack;
      return;
    }
  }
  Drop(next_);
  chosen_ = Request(entry);
}

std::optional<PictureQueue::Taken> PictureQueue::TakeChosen() {
  if (!chosen_) return std::nullopt;
  std::shared_ptr<PreparedPicture> picture = Take(*chosen_);
  if (!picture) return std::nullopt;
  Taken taken{std::move(*chosen_), std::move(picture)};
  chosen_.reset();
  return taken;
}

void PictureQueue::DropChosen() { Drop(chosen_); }

bool PictureQueue::RequestChosenAgain() {
  if (!chosen_) return false;
  const QueueEntry entry = *chosen_;
  Drop(chosen_);
  Choose(entry);
  return true;
}

void PictureQueue::DropAhead() {
  Drop(next_);
  Drop(before_);
}

QueueEntry PictureQueue::HistoryEntry(size_t index, bool walkingBack) const {
  const ShownPicture& shown = history_.At(index);
  QueueEntry entry;
  entry.position = shown.position;
  entry.path = shown.path;
  entry.partner = shown.partner;
  entry.historyIndex = index;
  entry.walkingBack = walkingBack;
  return entry;
}

std::optional<QueueEntry> PictureQueue::KnownNext() const {
  if (!history_.WalkedBack()) return std::nullopt;
  return HistoryEntry(history_.Current() + 1, false);
}

void PictureQueue::PrepareNext(const QueueEntry& entry) {
  if (next_ && next_->SameAs(entry)) return;
  Drop(next_);
  next_ = Request(entry);
}

std::shared_ptr<PreparedPicture> PictureQueue::HoldNext() {
  if (!next_) return nullptr;
  if (!next_->ready) {
    next_->ready = Take(*next_);
    if (!next_->ready) return nullptr;
    next_->ticket = 0;
  }
  return next_->ready;
}

void PictureQueue::KeepShown(size_t historyIndex, std::shared_ptr<PreparedPicture> picture) {
  if (!picture || history_.Empty()) return;
  const size_t current = history_.Current();
  const bool before = historyIndex + 1 == current, after = historyIndex == current + 1;
  if (!before && !after) {
    preparation_.Dispose(std::shared_ptr<const Bitmap>(picture, &picture->picture));
    return;
  }
  std::optional<QueueEntry>& slot = before ? before_ : next_;
  Drop(slot);
  QueueEntry entry = HistoryEntry(historyIndex, before);
  entry.ticket = 0;
  entry.ready = std::move(picture);
  slot = std::move(entry);
}

void PictureQueue::PrepareBefore() {
  if (history_.Empty()) return Drop(before_);
  const std::optional<size_t> older = history_.Older(history_.Current());
  if (!older) return Drop(before_);
  const QueueEntry wanted = HistoryEntry(*older, true);
  if (before_ && before_->SameAs(wanted)) return;
  Drop(before_);
  before_ = Request(wanted);
}

void PictureQueue::PrepareBefore(const QueueEntry& entry) {
  if (before_ && before_->SameAs(entry)) return;
  Drop(before_);
  before_ = Request(entry);
}

void PictureQueue::KeepAs(QueueEntry entry, std::shared_ptr<PreparedPicture> picture, bool before) {
  std::optional<QueueEntry>& slot = before ? before_ : next_;
  Drop(slot);
  entry.ticket = 0;
  entry.ready = std::move(picture);
  slot = std::move(entry);
}

bool PictureQueue::HoldsReady(const QueueEntry& entry) const {
  for (const std::optional<QueueEntry>* held : {&chosen_, &next_, &before_})
    if (*held && (*held)->SameAs(entry) && Ready(**held)) return true;
  return false;
}

void PictureQueue::Recall(size_t historyIndex, bool walkingBack) {
  Drop(chosen_);
  QueueEntry wanted = HistoryEntry(historyIndex, walkingBack);
  if (before_ && before_->SameAs(wanted)) {
    chosen_ = std::move(before_);
    before_.reset();
    chosen_->walkingBack = walkingBack;
    return;
  }
  chosen_ = Request(wanted);
}

int PictureQueue::PicturesInHand() const {
  int count = 0;
  for (const std::optional<QueueEntry>* entry : {&chosen_, &next_, &before_})
    if (*entry && Ready(**entry)) ++count;
  return count;
}

}  // namespace glimm
