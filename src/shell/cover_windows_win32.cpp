/*
 * Keeps the cover windows in step with the monitors: the constructor and each later FollowMonitors
 * call apply a fresh plan from PlanCovers.
 */
#include "shell/cover_windows_win32.h"

#include <utility>

#include "shell/cover_plan.h"
#include "shell/monitors_win32.h"
#include "shell/show_window_win32.h"

namespace glimm {

namespace {

constexpr wchar_t kCoverClass[] = L"TGlimmCoverForm";

}  // namespace

CoverWindows::CoverWindows(HWND show) : show_(show) { FollowMonitors(); }

CoverWindows::~CoverWindows() = default;

void CoverWindows::FollowMonitors() {
  std::vector<Rect> existing;
  for (const auto& w : windows_) existing.push_back(w->Monitor());
  const CoverPlan plan = PlanCovers(MonitorRects(), MonitorOfWindow(show_), existing);
  std::vector<std::unique_ptr<SideWindow>> kept;
  // The plan's indices fit windows_ because existing was filled in the same order.
  for (size_t i : plan.keep) kept.push_back(std::move(windows_[i]));
  windows_ = std::move(kept);  // the others close
  for (const Rect& r : plan.add) {
    auto cover = std::make_unique<SideWindow>(show_, kCoverClass, r);
    // A cover whose window could not be made is dropped, so the next call plans it again.
    if (cover->Hwnd()) windows_.push_back(std::move(cover));
  }
}

}  // namespace glimm
