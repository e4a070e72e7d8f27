#pragma once

// A show run headless by a script of keys ("TICK:KEY,..."), as glimmtool render replays one: the
// keys of a tick are pressed before its step, and the ticks that only wait for a picture or its
// start tone are not counted. On the worker, everything asked of it so far is finished before
// each key and each tick, so that a script replays the same way every time, whatever the speed of
// the decode or the load of the machine.
//
// Threads: the caller's (the show's) only; it waits for the worker between the ticks.

#include <functional>
#include <map>
#include <string>

#include "shell/show_keys.h"

namespace glimm {

class Slideshow;
class WorkerPreparation;

using KeyScript = std::multimap<int, ShowCommand>;

// "TICK:KEY,TICK:KEY,...", KEY one of right, left, pause; false for anything else.
bool ParseKeyScript(const std::string& text, KeyScript* keys);

// Runs `ticks` counted ticks of a prepared show; `worker` is the show's preparation when it is a
// worker (else null). After each counted tick `frame(tick)` is called; false from it stops the run
// (and RunKeyScript returns false).
bool RunKeyScript(Slideshow& show, WorkerPreparation* worker, const KeyScript& keys, int ticks,
                  const std::function<bool(int)>& frame);

}  // namespace glimm
