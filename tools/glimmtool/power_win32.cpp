// glimmtool power suspend|resume: tells the running screensaver that the PC goes to sleep or
// woke up (WM_POWERBROADCAST with PBT_APMSUSPEND or PBT_APMRESUMEAUTOMATIC, as Windows sends it),
// for the tests of a show that sleeps and wakes.

#include <windows.h>

#include "command_registry.h"

namespace glimm::tool {
namespace {

int RunPower(const Args& args) {
  const Args positional = Positional(args);
  const bool suspend = positional.size() == 1 && positional[0] == "suspend";
  const bool resume = positional.size() == 1 && positional[0] == "resume";
  if (!suspend && !resume) {
    Print("usage: glimmtool power suspend|resume\n");
    return 2;
  }
  HWND form = FindWindowW(L"TGlimmMainForm", nullptr);
  if (!form) {
    Print("power: no screensaver window\n");
    return 1;
  }
  PostMessageW(form, WM_POWERBROADCAST, suspend ? PBT_APMSUSPEND : PBT_APMRESUMEAUTOMATIC, 0);
  Print(suspend ? "power: suspend sent\n" : "power: resume sent\n");
  return 0;
}

const Registration reg{"power", "suspend|resume", RunPower};

}  // namespace
}  // namespace glimm::tool
