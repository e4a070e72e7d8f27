#pragma once

// Where a show's next picture comes from. A show in its own order takes the entry the picture
// queue knows without a draw (the history's next while the user walks back), else the slide list's next (in
// turn, of the shuffled table, or drawn from the generator). The show of a further monitor that shows the
// main show's pictures takes the picture the main show started last, as plainly as it came there, changes its
// picture only when the main show does, keeps ready what the main show may show next or walk back to, and
// keeps a picture that leaves its screen where the main show keeps its own.
//
// Threads: the window's thread only (the show it follows lives on the same thread).

#include <memory>
#include <optional>

#include "core/random.h"
#include "shell/picture_queue.h"
#include "shell/show_ports.h"
#include "shell/show_lists.h"

namespace glimm {

// The picture that leaves the screen as a new one starts, and its place in the history then.
struct LeavingPicture {
  QueueEntry entry;  // its list position and path
  std::shared_ptr<PreparedPicture> picture;
  size_t historyIndex = 0;
  size_t historyCount = 0;
};

class EntrySource {
 public:
  virtual ~EntrySource() = default;
  // Looks whether the followed show started a picture since the last look (true: it did).
  virtual bool Look() { return false; }
  // A picture is owed now, whatever time the current one has left.
  virtual bool Owed() const { return false; }
  // Whether the picture changes when its time is up (a followed show's picture changes when that
  // show's does).
  virtual bool ChangesOnTime() const { return true; }
  // Chooses the next entry in `queue`; false when there is none yet. `plainly` is set when the
  // picture must come at once, without a reveal.
  virtual bool ChooseNext(PictureQueue& queue, ShowLists& lists, Random& random, bool& plainly) = 0;
  // Starts preparing what may come next; `current` is the entry on the screen.
  virtual void PrepareAhead(PictureQueue& queue, const ShowLists& lists, const QueueEntry& current) = 0;
  // Keeps the picture that left the screen where it may be wanted again (`added`: the new picture
  // was added to the history), and the picture before the current one prepared.
  virtual void KeepLeaving(PictureQueue& queue, LeavingPicture leaving, bool added) = 0;
  // A new picture started as a pair with `partner`: the show's own order moves past the partner.
  virtual void TookPartner(ShowLists& lists, Random& random, const PairPartner& partner) {}
};

std::unique_ptr<EntrySource> MakeOwnOrder();
std::unique_ptr<EntrySource> MakeFollowing(const LeaderView& leader);

}  // namespace glimm
