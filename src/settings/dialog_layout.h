#pragma once

// The settings dialog's controls as designed: kind, container, place and size in pixels at
// 96 DPI, caption and hint. The Win32 view builds and lays out the window from this table and
// scales every rectangle to the window's DPI.

#include <span>
#include <vector>

#include "core/effect_count.h"
#include "core/geometry.h"
#include "core/text.h"

namespace glimm {

enum class ControlKind {
  Group,       // group box with a caption
  RadioGroup,  // group box with radio buttons, items separated by '\n'
  Check,
  Button,
  DefaultButton,
  IconButton,  // owner-drawn button with a small drawn icon
  ListBox,
  SpinEdit,  // edit box with an up-down control at its right
  Edit,
  Label,
  FontSample,
  TrackBar,
  Tabs,  // tab control; items separated by '\n'
};

// The window a control lives in. Pages sit over their tab control's display area.
enum class Container { Dialog, BottomPanel, PageImgSet, PageSelImg, PageBGM, PageDisplay, PageEffects };

// Items of the radio groups; the layout table's captions are checked against these when the
// program is built, and the control ids leave room for them.
inline constexpr int kPositionItems = 4;
inline constexpr int kOrderItems = 2;
inline constexpr int kSortItems = 3;
inline constexpr int kStartImageItems = 6;
inline constexpr int kHowtoselItems = 2;
inline constexpr int kMonitorModeItems = 3;

enum ControlId : int {
  kIdOk = 1,      // IDOK
  kIdCancel = 2,  // IDCANCEL
  kIdAbout = 100,
  kIdPageControl1,
  kIdPageControl2,
  // 表示詳細設定
  kIdGroupBox1,
  kIdEdTime1,
  kIdRGPostion,  // its radio items follow, from +1
  kIdSTFont = kIdRGPostion + 1 + kPositionItems,
  kIdSBSetFont,
  kIdCBDispFname,
  kIdGroupBox5,
  kIdCBDispSize,
  kIdCBFullPath,
  kIdCBNowTime,
  kIdCBMouseCheck,
  kIdCBKeyCheck,
  kIdGroupBox4,
  kIdRGOrder,
  kIdRBSort = kIdRGOrder + 1 + kOrderItems,
  kIdCBKoujyun = kIdRBSort + 1 + kSortItems,
  // 効果の設定
  kIdRGStartImage,
  kIdGroupBox2 = kIdRGStartImage + 1 + kStartImageItems,
  kIdEffect1,  // .. kIdEffect1 + 12
  kIdBTAllSelect = kIdEffect1 + kEffectCount,
  kIdBtAllErase,
  kIdLabel2,
  kIdLbKouka1,
  kIdTBKoukaRitu,
  kIdLabel4,
  kIdLabel3,
  // 画像の選択
  kIdRGhHowtosel,
  kIdLBImageList = kIdRGhHowtosel + 1 + kHowtoselItems,
  kIdLBFolderList,
  kIdBTRef,
  kIdBTDelete,
  kIdBtAllDel,
  kIdBtUp,
  kIdBtDoun,
  kIdCBImgSort,
  kIdLabel5,
  kIdEdFolder,
  kIdSBSelFolder,
  // ＢＧＭ
  kIdGroupBox3,
  kIdCBUseBGM,
  kIdCBBgmRandam,
  kIdLBBGM,
  kIdBtBGMRef,
  kIdBtBGMDel,
  kIdBtBGMAllDel,
  kIdBtBGMUp,
  kIdBtBGMDoun,
  kIdCheckBox12,
  // 表示詳細設定, added later
  kIdRGMonitorMode,
  kIdCBTaken = kIdRGMonitorMode + 1 + kMonitorModeItems,
  kIdCBCamera,
  kIdCBPlace,
  kIdCBPairs,
  kIdCBBlurFill,
  // 画像の選択, added later
  kIdCBResume,
  kIdLast,
};

struct ControlSpec {
  int id;
  ControlKind kind;
  Container container;
  int parent;   // id of the group whose place this one is relative to, or 0
  Rect design;  // left, top, right, bottom within the parent at 96 DPI
  const char16_t* caption;
  const char16_t* hint;
  bool gothicFont;  // "ＭＳ ゴシック" instead of the dialog font
  int columns;      // radio groups
};

// Client area of the dialog and the bottom panel's height at 96 DPI.
inline constexpr Size kDialogClient{414, 408};
inline constexpr int kBottomPanelHeight = 35;

std::span<const ControlSpec> SettingsDialogControls();
const ControlSpec* FindControl(int id);
// The control's rectangle within its container at 96 DPI (group offsets added).
Rect DesignRectInContainer(const ControlSpec& control);
// A 96-DPI length or rectangle at another DPI, rounded as the platform's MulDiv does.
int ScaleForDpi(int value, int dpi);
Rect ScaleForDpi(const Rect& rect, int dpi);

// Places of the radio buttons of a radio group (relative to the group), arranged column by
// column below the caption line, as the designed radio groups lay them out.
std::vector<Rect> RadioItemRects(Size group, int itemCount, int columns, int fontHeight);
// Widens radio items (from RadioItemRects, column by column) to the widths their captions need,
// keeping their left edges; where a column would then cross `innerRight`, the group's inner right
// edge, the column moves left as far as the widest item of the column before it plus `gap`
// allows.
void FitRadioItems(std::vector<Rect>& items, int columns, const std::vector<int>& needed, int innerRight,
                   int gap);
// The number of radio items of a radio group (kPositionItems ...); 0 for any other id.
int RadioItemCount(int groupId);
// The items of a '\n'-separated caption.
std::vector<String> SplitItems(StringView items);

}  // namespace glimm
