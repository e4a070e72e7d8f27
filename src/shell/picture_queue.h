#pragma once

// The show's picture queue: which picture comes next and which came before, and their pictures
// kept prepared, so that the tick, the time running out and the keys find them ready. It holds
// the history of the pictures shown, the entry the tick waits for, the next entry prepared ahead
// (known without a draw from the generator: the history's next while the user walks back, or
// the next entry in turn or of the shuffled table), and
// the picture before the current one. At most three prepared pictures are in hand: that one, the
// current one (the tick's) and the next.
//
// Threads: the window's thread only. The preparation it hands its requests to may prepare them
// on its worker.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/text.h"
#include "shell/picture_preparation.h"
#include "shell/show_history.h"

namespace glimm {

struct QueueEntry {
  uint64_t ticket = 0;  // its request; 0 once its picture is in hand
  int32_t position = 0;
  String path;
  // Set: a picture of the history shown again (plain, without a draw from the generator).
  std::optional<size_t> historyIndex;
  bool walkingBack = false;  // asked for by the Previous command
  // The next picture of the order, shown with this one when both files' shapes make a pair.
  std::optional<PairPartner> partner;
  // The prepared picture, once taken from the preparation or kept from the screen.
  std::shared_ptr<PreparedPicture> ready;

  // The same picture of the same list position or history place.
  bool SameAs(const QueueEntry& other) const {
    return position == other.position && path == other.path && historyIndex == other.historyIndex &&
           partner == other.partner;
  }
  // The list position and path alone: the entry as the show's own order would choose it.
  QueueEntry PlainCopy() const {
    QueueEntry entry;
    entry.position = position;
    entry.path = path;
    entry.partner = partner;
    return entry;
  }
};

class PictureQueue {
 public:
  // Makes the request for an entry (path, placement, layout, start tone); the queue gives it its
  // ticket.
  using RequestMaker = std::function<PrepareRequest(const QueueEntry&)>;
  PictureQueue(PicturePreparation& preparation, RequestMaker makeRequest)
      : preparation_(preparation), makeRequest_(std::move(makeRequest)) {}
  ~PictureQueue();
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;

  ShowHistory& History() { return history_; }
  const ShowHistory& History() const { return history_; }

  // The entry the tick waits for, if any.
  const std::optional<QueueEntry>& Chosen() const { return chosen_; }
  // The chosen entry was walked back to by the Previous command.
  bool WalkingBack() const { return chosen_ && chosen_->walkingBack; }
  // Chooses `entry` as the one to show: the one prepared ahead (as the next or the picture before)
  // when it is that entry, else a new request (what was prepared ahead as the next for another
  // entry is dropped).
  void Choose(const QueueEntry& entry);
  // The chosen entry and its picture once it is ready, taken out of the queue (nothing is chosen
  // then); never waits.
  struct Taken {
    QueueEntry entry;
    std::shared_ptr<PreparedPicture> picture;
  };
  std::optional<Taken> TakeChosen();
  // Forgets the chosen entry (its picture is freed).
  void DropChosen();
  // Asks for the chosen entry's picture again (made for a screen that changed); false when none is
  // chosen.
  bool RequestChosenAgain();
  // Forgets the next picture and the picture before (made for a screen that changed).
  void DropAhead();

  // The next entry when no draw decides it: the history's next while walked back.
  std::optional<QueueEntry> KnownNext() const;

  // Starts preparing `entry` as the next picture, unless it is already (what was prepared for
  // another entry is dropped).
  void PrepareNext(const QueueEntry& entry);
  const std::optional<QueueEntry>& Next() const { return next_; }
  // The next entry's picture taken into the queue's hands (it is ready), for work on it; null when
  // there is none or it is not ready.
  std::shared_ptr<PreparedPicture> HoldNext();

  // The picture of the history at `historyIndex` that was on the screen: kept as the picture before
  // the current one, or after it (the user walked back), or freed when it is neither.
  void KeepShown(size_t historyIndex, std::shared_ptr<PreparedPicture> picture);
  // Keeps the picture before the current one prepared: the one kept, or a new request.
  void PrepareBefore();
  // A show that follows another keeps that show's picture before prepared: `entry`, unless it is
  // already.
  void PrepareBefore(const QueueEntry& entry);
  const std::optional<QueueEntry>& Before() const { return before_; }
  // Keeps a picture that left the screen as the next or the picture before, for `entry`.
  void KeepAs(QueueEntry entry, std::shared_ptr<PreparedPicture> picture, bool before);
  // Whether the picture of `entry` is ready in the queue's hands or the preparation's.
  bool HoldsReady(const QueueEntry& entry) const;
  // Chooses the history's picture at `historyIndex`, walked back to: the one kept before when it is
  // that picture, else a new request.
  void Recall(size_t historyIndex, bool walkingBack);

  // Frees a picture on the preparation's side (its pages take the system a while).
  void Dispose(std::shared_ptr<const Bitmap> bitmap) { preparation_.Dispose(std::move(bitmap)); }
  // Prepared pictures in hand or ready in the preparation (for tests and the soak).
  int PicturesInHand() const;

 private:
  QueueEntry Request(const QueueEntry& entry);
  bool Ready(const QueueEntry& entry) const;
  std::shared_ptr<PreparedPicture> Take(QueueEntry& entry);
  void Drop(std::optional<QueueEntry>& entry);
  QueueEntry HistoryEntry(size_t index, bool walkingBack) const;

  PicturePreparation& preparation_;
  RequestMaker makeRequest_;
  ShowHistory history_;
  std::optional<QueueEntry> chosen_;
  std::optional<QueueEntry> next_;
  std::optional<QueueEntry> before_;
};

}  // namespace glimm
