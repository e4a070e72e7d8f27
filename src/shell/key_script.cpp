#include "shell/key_script.h"

#include <cstdlib>

#include "shell/picture_preparation.h"
#include "shell/slideshow.h"

namespace glimm {

bool ParseKeyScript(const std::string& text, KeyScript* keys) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    at = end + 1;
    const size_t colon = item.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const int tick = std::atoi(item.substr(0, colon).c_str());
    const std::string key = item.substr(colon + 1);
    ShowCommand command = ShowCommand::None;
    if (key == "right") command = ShowCommand::Next;
    if (key == "left") command = ShowCommand::Previous;
    if (key == "pause") command = ShowCommand::Pause;
    if (command == ShowCommand::None || tick < 0) return false;
    keys->emplace(tick, command);
  }
  return true;
}

namespace {

// Whatever the worker was asked for is ready before the show looks: a key or a tick then finds
// the same pictures and start tones ready on every run.
void Settle(WorkerPreparation* worker) {
  if (worker) worker->WaitIdle();
}

}  // namespace

bool RunKeyScript(Slideshow& show, WorkerPreparation* worker, const KeyScript& keys, int ticks,
                  const std::function<bool(int)>& frame) {
  for (int tick = 0; tick < ticks; ++tick) {
    // The keys of a tick are pressed once, also when the tick only waits.
    const auto [first, last] = keys.equal_range(tick);
    for (auto it = first; it != last; ++it) {
      Settle(worker);
      show.Command(it->second);
    }
    do {
      Settle(worker);
      show.SlideStep();
    } while (show.Waiting());
    if (!frame(tick)) return false;
  }
  return true;
}

}  // namespace glimm
