#include "shell/start_tones.h"

#include <utility>

#include "shell/show_ports.h"

namespace glimm {

StartTones::StartTones(PicturePreparation& preparation, ShowEffects& effects, Report report)
    : preparation_(preparation), effects_(effects), report_(std::move(report)) {}

StartTones::~StartTones() {
  DropForecast();
  if (ticket_) Discard(*ticket_);
}

void StartTones::KeepMadeWith(PreparedPicture& prepared) {
  madeCode_ = prepared.toneCode;
  made_ = std::move(prepared.toned);
}

void StartTones::DropMadeWith() {
  preparation_.Dispose(std::move(made_));
  madeCode_ = -1;
  DropForecast();
}

void StartTones::UseOrRequest(int toneCode, const QueueEntry& entry, std::shared_ptr<const Bitmap> picture,
                              int screenBits) {
  std::shared_ptr<const Bitmap> toned = std::move(made_);
  const int madeCode = std::exchange(madeCode_, -1);
  std::optional<struct Forecast> forecast = std::exchange(forecast_, std::nullopt);
  const uint64_t forecastTicket = forecast ? forecast->ticket : 0;
  if (toneCode < 0 || !preparation_.Background()) {
    preparation_.Dispose(std::move(toned));  // made for a picture that shows no start tone
    Discard(forecastTicket);
    return;
  }
  if (toned && madeCode == toneCode) {
    UseMade(std::move(toned));
    Discard(forecastTicket);
    return;
  }
  preparation_.Dispose(std::move(toned));
  if (forecastTicket != 0 && forecast->entry.SameAs(entry) && forecast->toneCode == toneCode) {
    // Made ahead from the generator's copy: the same draw came.
    ticket_ = forecastTicket;
    Take();
    return;
  }
  Discard(forecastTicket);
  // Made on the worker too; step 0 waits for it.
  PrepareRequest request;
  request.ticket = NewPrepareTicket();
  request.toneCode = toneCode;
  request.screenBits = screenBits;
  request.toneSource = std::move(picture);
  ticket_ = request.ticket;
  preparation_.Request(std::move(request));
}

bool StartTones::Take() {
  std::optional<PreparedPicture> prepared = preparation_.Take(*ticket_);
  if (!prepared) return false;
  ticket_.reset();
  report_(*prepared);
  UseMade(std::move(prepared->toned));
  return true;
}

void StartTones::UseMade(std::shared_ptr<const Bitmap> toned) {
  // Held here as well, so that the worker, not step 0, gives its memory back afterwards.
  inUse_ = toned;
  effects_.SetPreparedTone(std::move(toned));
}

void StartTones::ReleaseInUse() {
  if (inUse_) preparation_.Dispose(std::move(inUse_));
}

void StartTones::DiscardWaiting() {
  if (ticket_) Discard(*std::exchange(ticket_, std::nullopt));
}

void StartTones::Forecast(const QueueEntry& next, std::shared_ptr<const PreparedPicture> picture,
                          Random generator, int screenBits) {
  struct Forecast forecast;
  forecast.entry = next.PlainCopy();
  forecast.toneCode = effects_.ForecastStartTone(generator);
  if (forecast.toneCode >= 0) {
    PrepareRequest request;
    request.ticket = NewPrepareTicket();
    request.toneCode = forecast.toneCode;
    request.screenBits = screenBits;
    request.toneSource = std::shared_ptr<const Bitmap>(picture, &picture->picture);
    forecast.ticket = request.ticket;
    preparation_.Request(std::move(request));
  }
  forecast_ = std::move(forecast);
}

bool StartTones::HasForecastFor(const QueueEntry& entry) const {
  return forecast_ && forecast_->entry.SameAs(entry);
}

bool StartTones::ForecastBusyWith(const QueueEntry& entry) const {
  return forecast_ && forecast_->ticket != 0 && forecast_->entry.SameAs(entry) &&
         !preparation_.Ready(forecast_->ticket);
}

void StartTones::DropForecast() {
  if (forecast_) Discard(forecast_->ticket);
  forecast_.reset();
}

}  // namespace glimm
