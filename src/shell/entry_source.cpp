#include "shell/entry_source.h"

#include <utility>

namespace glimm {

namespace {

class OwnOrder : public EntrySource {
 public:
  bool ChooseNext(PictureQueue& queue, ShowLists& lists, Random& random, bool&) override {
    if (std::optional<QueueEntry> known = queue.KnownNext())
      queue.Choose(*known);
    else
      queue.Choose(lists.ChooseNext(random));
    return true;
  }

  void PrepareAhead(PictureQueue& queue, const ShowLists& lists, const QueueEntry&) override {
    std::optional<QueueEntry> next = queue.KnownNext();
    if (!next) next = lists.NextInTurn();
    if (next) queue.PrepareNext(*next);
  }

  void KeepLeaving(PictureQueue& queue, LeavingPicture leaving, bool added) override {
    if (leaving.picture) {
      leaving.picture->toned.reset();
      size_t index = leaving.historyIndex;
      // A full history lets its oldest entry go when a picture is added: the others move down.
      if (added && queue.History().Count() == leaving.historyCount && index > 0) --index;
      queue.KeepShown(index, std::move(leaving.picture));
    }
    queue.PrepareBefore();
  }
  void TookPartner(ShowLists& lists, Random& random, const PairPartner& partner) override {
    lists.TakePartner(partner, random);
  }
};

class Following : public EntrySource {
 public:
  explicit Following(const LeaderView& leader) : leader_(leader) {}

  bool Look() override {
    if (leader_.PictureStarts() == followedStarts_) return false;
    followedStarts_ = leader_.PictureStarts();
    entry_ = leader_.CurrentEntry().PlainCopy();
    plainly_ = leader_.StartedPlainly();
    return true;
  }

  bool Owed() const override { return entry_.has_value(); }
  bool ChangesOnTime() const override { return false; }

  bool ChooseNext(PictureQueue& queue, ShowLists&, Random&, bool& plainly) override {
    if (!entry_) return false;
    // Shown as the leader showed it: at once, or through a reveal of its own.
    plainly = plainly_;
    queue.Choose(*std::exchange(entry_, std::nullopt));
    return true;
  }

  // The picture the leader is about to start (or, once it has, its next one) and the picture it
  // would walk back to, so that this show has them when the leader starts them.
  void PrepareAhead(PictureQueue& queue, const ShowLists&, const QueueEntry& current) override {
    const PictureQueue& leader = leader_.Queue();
    const std::optional<QueueEntry>& upcoming = leader.Chosen() ? leader.Chosen() : leader.Next();
    if (upcoming) {
      const QueueEntry entry = upcoming->PlainCopy();
      const std::optional<QueueEntry>& before = queue.Before();
      if (!(before && before->SameAs(entry)) && !current.PlainCopy().SameAs(entry)) queue.PrepareNext(entry);
    }
    if (leader.Before()) queue.PrepareBefore(leader.Before()->PlainCopy());
  }

  // Kept where the leader keeps its own: as the picture before (the leader moved on) or the next
  // (the leader walked back).
  void KeepLeaving(PictureQueue& queue, LeavingPicture leaving, bool) override {
    if (!leaving.picture) return;
    const PictureQueue& leader = leader_.Queue();
    for (bool before : {true, false}) {
      const std::optional<QueueEntry>& kept = before ? leader.Before() : leader.Next();
      if (kept && kept->PlainCopy().SameAs(leaving.entry)) {
        leaving.picture->toned.reset();
        queue.KeepAs(leaving.entry, std::move(leaving.picture), before);
        return;
      }
    }
    queue.Dispose(std::shared_ptr<const Bitmap>(leaving.picture, &leaving.picture->picture));
  }

 private:
  const LeaderView& leader_;
  uint64_t followedStarts_ = 0;      // the leader's picture starts followed so far
  std::optional<QueueEntry> entry_;  // the leader's picture to show next
  bool plainly_ = false;             // the leader showed it without a reveal
};

}  // namespace

std::unique_ptr<EntrySource> MakeOwnOrder() { return std::make_unique<OwnOrder>(); }

std::unique_ptr<EntrySource> MakeFollowing(const LeaderView& leader) {
  return std::make_unique<Following>(leader);
}

}  // namespace glimm
