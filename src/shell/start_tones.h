#pragma once

// The start tones of the show's pictures (the gray, sepia, blue or green copy that step 0 draws
// before the reveal). It owns every toned copy on its way to step 0: the one made with the picture
// on the worker (a fixed start tone), the one forecast for the next picture from a copy of the
// generator and made ahead (a random start tone), the one asked for after the draw when neither
// fits, and the one step 0 is drawing with. Every copy it lets go of goes back to the preparation,
// whose worker frees it.
//
// Threads: the window's thread; the copies are made on the preparation's worker.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/bitmap.h"
#include "core/random.h"
#include "shell/picture_preparation.h"
#include "shell/picture_queue.h"
#include "shell/show_ports.h"

namespace glimm {

class StartTones {
 public:
  // `report` shows the message boxes of a start tone's work and throws what it threw, on this
  // thread.
  using Report = std::function<void(PreparedPicture&)>;
  StartTones(PicturePreparation& preparation, ShowEffects& effects, Report report);
  ~StartTones();
  StartTones(const StartTones&) = delete;
  StartTones& operator=(const StartTones&) = delete;

  // A picture starts: the start tone made with it, if any, is kept for step 0.
  void KeepMadeWith(PreparedPicture& prepared);
  // The picture starts without a start tone (shown again plainly): what was made for it goes.
  void DropMadeWith();
  // Step 0 of `entry` draws the start tone `toneCode` (-1: none) of `picture`: the copy made with
  // the picture or forecast for it is handed to the effects, else the worker is asked for it.
  void UseOrRequest(int toneCode, const QueueEntry& entry, std::shared_ptr<const Bitmap> picture,
                    int screenBits);
  // A start tone asked for is being made; step 0 waits for it.
  bool Waiting() const { return ticket_.has_value(); }
  // The start tone asked for, handed to the effects once made (false: not yet).
  bool Take();
  // The step drew with the start tone: its copy goes back to the worker.
  void ReleaseInUse();
  // The screen changed: the start tone being made is made for the old one.
  void DiscardWaiting();

  // The random start tone of the next picture, known ahead: `generator` is a copy of the show's,
  // positioned where the effect's choice will draw from it; the copy of `picture` is made on the
  // worker with it.
  void Forecast(const QueueEntry& next, std::shared_ptr<const PreparedPicture> picture, Random generator,
                int screenBits);
  bool HasForecastFor(const QueueEntry& entry) const;
  // The forecast copy of `entry` is made from its picture's pixels and is not made yet: the picture
  // waits for it.
  bool ForecastBusyWith(const QueueEntry& entry) const;
  void DropForecast();

 private:
  void UseMade(std::shared_ptr<const Bitmap> toned);
  void Discard(uint64_t ticket) {
    if (ticket != 0) preparation_.Discard(ticket);
  }

  PicturePreparation& preparation_;
  ShowEffects& effects_;
  Report report_;
  // The start tone made with the picture, and the request for one made after the draw.
  int madeCode_ = -1;
  std::shared_ptr<const Bitmap> made_;
  std::optional<uint64_t> ticket_;
  std::shared_ptr<const Bitmap> inUse_;
  // The random start tone forecast for the next entry, and its request (0: nothing to make).
  struct Forecast {
    QueueEntry entry;
    int toneCode = -1;
    uint64_t ticket = 0;
  };
  std::optional<struct Forecast> forecast_;
};

}  // namespace glimm
