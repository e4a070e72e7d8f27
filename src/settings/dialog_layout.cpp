#include "settings/dialog_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace glimm {

namespace {

using K = ControlKind;
using C = Container;

constexpr Rect R(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }

// Order within a container is the tab order.
constexpr ControlSpec kControls[] = {
    {kIdPageControl1, K::Tabs, C::Dialog, 0, R(0, 0, 414, 373), u"画像表示設定\n画像の選択\nＢＧＭ", nullptr,
     false, 0},
    // Bottom panel
    {kIdOk, K::DefaultButton, C::BottomPanel, 0, R(41, 5, 75, 25), u"了解", nullptr, false, 0},
    {kIdCancel, K::Button, C::BottomPanel, 0, R(166, 5, 75, 25), u"取消", nullptr, false, 0},
    {kIdAbout, K::Button, C::BottomPanel, 0, R(291, 5, 75, 25), u"バージョン", nullptr, false, 0},
    // 画像表示設定
    {kIdPageControl2, K::Tabs, C::PageImgSet, 0, R(5, 5, 390, 336), u"表示詳細設定\n効果の設定", nullptr,
     false, 0},
    // 表示詳細設定
    {kIdGroupBox1, K::Group, C::PageDisplay, 0, R(8, 12, 153, 42), u"画像切替期間", nullptr, false, 0},
    {kIdEdTime1, K::SpinEdit, C::PageDisplay, kIdGroupBox1, R(13, 18, 121, 20), nullptr, nullptr, false, 0},
    {kIdGroupBox4, K::Group, C::PageDisplay, 0, R(8, 56, 153, 137), u"表示", nullptr, false, 0},
    {kIdRGOrder, K::RadioGroup, C::PageDisplay, kIdGroupBox4, R(4, 13, 143, 52), u"表示順序\n順番\nランダム",
     nullptr, true, 2},
    {kIdRBSort, K::RadioGroup, C::PageDisplay, kIdGroupBox4, R(5, 67, 142, 67),
     u"ソート項目\nなし\n名前\n日付", nullptr, false, 2},
    {kIdCBKoujyun, K::Check, C::PageDisplay, kIdGroupBox4, R(80, 107, 49, 17), u"降順", nullptr, false, 0},
    {kIdRGPostion, K::RadioGroup, C::PageDisplay, 0, R(168, 12, 209, 57),
     u"表示位置\nセンター\nランダム\nフィット\nﾌｨｯﾄ(画面以上)", nullptr, true, 2},
    {kIdSTFont, K::FontSample, C::PageDisplay, 0, R(181, 72, 157, 24), nullptr, nullptr, false, 0},
    {kIdSBSetFont, K::IconButton, C::PageDisplay, 0, R(344, 71, 23, 22), nullptr, u"フォントの設定", false,
     0},
    {kIdCBDispFname, K::Check, C::PageDisplay, 0, R(174, 97, 129, 17), u"画像情報の表示", nullptr, false, 0},
    {kIdGroupBox5, K::Group, C::PageDisplay, 0, R(174, 103, 193, 73), u"", nullptr, false, 0},
    {kIdCBDispSize, K::Check, C::PageDisplay, kIdGroupBox5, R(3, 17, 88, 17), u"サイズ情報", nullptr, false,
     0},
    {kIdCBFullPath, K::Check, C::PageDisplay, kIdGroupBox5, R(96, 17, 92, 17), u"フルパス表示", nullptr,
     false, 0},
    {kIdCBNowTime, K::Check, C::PageDisplay, kIdGroupBox5, R(3, 35, 88, 17), u"現在時刻", nullptr, false, 0},
    {kIdCBTaken, K::Check, C::PageDisplay, kIdGroupBox5, R(96, 35, 92, 17), u"撮影日時", nullptr, false, 0},
    {kIdCBCamera, K::Check, C::PageDisplay, kIdGroupBox5, R(3, 53, 88, 17), u"カメラ", nullptr, false, 0},
    {kIdCBPlace, K::Check, C::PageDisplay, kIdGroupBox5, R(96, 53, 92, 17), u"撮影場所", nullptr, false, 0},
    {kIdCBMouseCheck, K::Check, C::PageDisplay, 0, R(172, 181, 165, 17), u"マウス移動での終了を禁止", nullptr,
     false, 0},
    {kIdCBKeyCheck, K::Check, C::PageDisplay, 0, R(172, 200, 165, 17), u"キー入力での終了を禁止", nullptr,
     false, 0},
    {kIdRGMonitorMode, K::RadioGroup, C::PageDisplay, 0, R(8, 218, 369, 58),
     u"マルチモニター\nメインのみ\nモニターごとに別の画像\n全モニターに同じ画像", nullptr, false, 2},
    {kIdCBPairs, K::Check, C::PageDisplay, 0, R(12, 282, 176, 17), u"縦長の写真は２枚並べる", nullptr, false,
     0},
    {kIdCBBlurFill, K::Check, C::PageDisplay, 0, R(196, 282, 181, 17), u"余白を写真のぼかしで埋める", nullptr,
     false, 0},
    // 効果の設定
    {kIdRGStartImage, K::RadioGroup, C::PageEffects, 0, R(8, 8, 136, 153),
     u"初期画像\n黒\nグレー\nセピア\n青調\n緑調\nランダム", nullptr, false, 1},
    {kIdGroupBox2, K::Group, C::PageEffects, 0, R(157, 8, 212, 153), u"画像効果", nullptr, false, 0},
    {kIdEffect1 + 0, K::Check, C::PageEffects, kIdGroupBox2, R(8, 18, 60, 25), u"効果１",
     u"小さい四角形状に、徐々に表示されます。", false, 0},
    {kIdEffect1 + 1, K::Check, C::PageEffects, kIdGroupBox2, R(8, 43, 60, 25), u"効果２",
     u"横線状に、徐々に表示されます。", false, 0},
    {kIdEffect1 + 2, K::Check, C::PageEffects, kIdGroupBox2, R(8, 68, 60, 25), u"効果３",
     u"縦線状に、徐々に表示されます。", false, 0},
    {kIdEffect1 + 3, K::Check, C::PageEffects, kIdGroupBox2, R(8, 92, 60, 25), u"効果４",
     u"中央から横方向に向かって、徐々に表示されます。", false, 0},
    {kIdEffect1 + 4, K::Check, C::PageEffects, kIdGroupBox2, R(8, 117, 60, 25), u"効果５",
     u"中央から縦方向に、徐々に表示されます。", false, 0},
    {kIdEffect1 + 5, K::Check, C::PageEffects, kIdGroupBox2, R(73, 18, 60, 25), u"効果６",
     u"中央から上下左右方向に向かって、徐々に表示されます。", false, 0},
    {kIdEffect1 + 6, K::Check, C::PageEffects, kIdGroupBox2, R(73, 43, 60, 25), u"効果７",
     u"画像を徐々に明るくなり、表示されます。", false, 0},
    {kIdEffect1 + 7, K::Check, C::PageEffects, kIdGroupBox2, R(73, 68, 60, 25), u"効果８",
     u"四角形状に、徐々に表示されます。", false, 0},
    {kIdEffect1 + 8, K::Check, C::PageEffects, kIdGroupBox2, R(73, 92, 60, 25), u"効果9",
     u"中心から楕円状に、徐々に徐々に表示されます。", false, 0},
    {kIdEffect1 + 9, K::Check, C::PageEffects, kIdGroupBox2, R(73, 117, 60, 25), u"効果10",
     u"中心から菱形状に、徐々に表示されます。", false, 0},
    {kIdEffect1 + 10, K::Check, C::PageEffects, kIdGroupBox2, R(137, 18, 60, 25), u"効果11",
     u"左右から中心に向かって、徐々に表示されます。", false, 0},
    {kIdEffect1 + 11, K::Check, C::PageEffects, kIdGroupBox2, R(137, 43, 60, 25), u"効果12",
     u"上下から中心へ向かって、徐々に表示されます。", false, 0},
    {kIdEffect1 + 12, K::Check, C::PageEffects, kIdGroupBox2, R(137, 68, 60, 25), u"効果13",
     u"中心から上下、左右の方向へ向かって、徐々に表示されます。", false, 0},
    {kIdBTAllSelect, K::IconButton, C::PageEffects, kIdGroupBox2, R(176, 102, 23, 22), nullptr,
     u"全て選択する", false, 0},
    {kIdBtAllErase, K::IconButton, C::PageEffects, kIdGroupBox2, R(176, 126, 23, 22), nullptr,
     u"全ての選択を解除する", false, 0},
    {kIdLabel2, K::Label, C::PageEffects, 0, R(7, 175, 52, 12), u"効果時間", nullptr, false, 0},
    {kIdLbKouka1, K::Label, C::PageEffects, 0, R(63, 175, 49, 12), u"66%", nullptr, false, 0},
    {kIdTBKoukaRitu, K::TrackBar, C::PageEffects, 0, R(118, 167, 187, 30), nullptr, nullptr, false, 0},
    {kIdLabel4, K::Label, C::PageEffects, 0, R(309, 170, 78, 12), u"[範囲:10-90%]", nullptr, false, 0},
    {kIdLabel3, K::Label, C::PageEffects, 0, R(310, 186, 78, 12), u"[Default: 66%]", nullptr, false, 0},
    // 画像の選択
    {kIdRGhHowtosel, K::RadioGroup, C::PageSelImg, 0, R(6, 5, 387, 33),
     u"指定の方法\n画像ファイル指定\nフォルダ指定", nullptr, false, 2},
    {kIdLBImageList, K::ListBox, C::PageSelImg, 0, R(7, 44, 313, 154), nullptr, nullptr, false, 0},
    {kIdLBFolderList, K::ListBox, C::PageSelImg, 0, R(7, 44, 313, 165), nullptr, nullptr, false, 0},
    {kIdBTRef, K::Button, C::PageSelImg, 0, R(334, 44, 59, 25), u"参照...", nullptr, false, 0},
    {kIdBTDelete, K::Button, C::PageSelImg, 0, R(334, 72, 59, 25), u"削除", nullptr, false, 0},
    {kIdBtAllDel, K::Button, C::PageSelImg, 0, R(334, 99, 59, 25), u"全削除", nullptr, false, 0},
    {kIdBtUp, K::Button, C::PageSelImg, 0, R(334, 130, 59, 25), u"上へ", nullptr, false, 0},
    {kIdBtDoun, K::Button, C::PageSelImg, 0, R(334, 156, 59, 25), u"下へ", nullptr, false, 0},
    {kIdCBImgSort, K::Check, C::PageSelImg, 0, R(336, 190, 57, 17), u"ソート", nullptr, false, 0},
    {kIdLabel5, K::Label, C::PageSelImg, 0, R(10, 219, 70, 12), u"作業フォルダ", nullptr, false, 0},
    {kIdEdFolder, K::Edit, C::PageSelImg, 0, R(81, 214, 280, 20), nullptr, nullptr, false, 0},
    {kIdSBSelFolder, K::IconButton, C::PageSelImg, 0, R(370, 213, 23, 22), u"...",
     u"フォルダーの選択ダイアログの表示", false, 0},
    {kIdCBResume, K::Check, C::PageSelImg, 0, R(10, 244, 200, 17), u"前回の続きから表示", nullptr, false, 0},
    // ＢＧＭ
    {kIdGroupBox3, K::Group, C::PageBGM, 0, R(8, 8, 385, 41), u"BGMの選択", nullptr, false, 0},
    {kIdCBUseBGM, K::Check, C::PageBGM, kIdGroupBox3, R(16, 16, 150, 17), u"ＢＧＭを使用する", nullptr, false,
     0},
    {kIdCBBgmRandam, K::Check, C::PageBGM, kIdGroupBox3, R(250, 16, 110, 17), u"ランダム選択", nullptr, false,
     0},
    {kIdLBBGM, K::ListBox, C::PageBGM, 0, R(7, 55, 313, 177), nullptr, nullptr, false, 0},
    {kIdBtBGMRef, K::Button, C::PageBGM, 0, R(334, 53, 59, 25), u"参照...", nullptr, false, 0},
    {kIdBtBGMDel, K::Button, C::PageBGM, 0, R(334, 82, 59, 25), u"削除", nullptr, false, 0},
    {kIdBtBGMAllDel, K::Button, C::PageBGM, 0, R(334, 110, 59, 25), u"全削除", nullptr, false, 0},
    {kIdBtBGMUp, K::Button, C::PageBGM, 0, R(334, 150, 59, 25), u"上へ", nullptr, false, 0},
    {kIdBtBGMDoun, K::Button, C::PageBGM, 0, R(334, 180, 59, 25), u"下へ", nullptr, false, 0},
    {kIdCheckBox12, K::Check, C::PageBGM, 0, R(334, 208, 57, 17), u"ソート", nullptr, false, 0},
};

struct RadioItems {
  int groupId;
  int items;
};

constexpr RadioItems kRadioItems[] = {
    {kIdRGPostion, kPositionItems},   {kIdRGOrder, kOrderItems},
    {kIdRBSort, kSortItems},          {kIdRGStartImage, kStartImageItems},
    {kIdRGhHowtosel, kHowtoselItems}, {kIdRGMonitorMode, kMonitorModeItems}};

constexpr int CaptionLines(const char16_t* caption) {
  int lines = 1;
  for (const char16_t* c = caption; *c; ++c)
    if (*c == u'\n') ++lines;
  return lines;
}

// Every radio group of the layout has as many items in its caption (after the title line) as its
// constant says, and every constant belongs to a radio group.
constexpr bool RadioItemsMatchTheCaptions() {
  int groups = 0;
  for (const ControlSpec& c : kControls) {
    if (c.kind != K::RadioGroup) continue;
    ++groups;
    bool found = false;
    for (const RadioItems& r : kRadioItems)
      if (r.groupId == c.id) found = CaptionLines(c.caption) - 1 == r.items;
    if (!found) return false;
  }
  return groups == static_cast<int>(std::size(kRadioItems));
}

static_assert(RadioItemsMatchTheCaptions(), "a radio group's item count differs from its caption");

}  // namespace

std::span<const ControlSpec> SettingsDialogControls() { return kControls; }

int RadioItemCount(int groupId) {
  for (const RadioItems& r : kRadioItems)
    if (r.groupId == groupId) return r.items;
  return 0;
}

const ControlSpec* FindControl(int id) {
  for (const ControlSpec& c : kControls)
    if (c.id == id) return &c;
  return nullptr;
}

Rect DesignRectInContainer(const ControlSpec& control) {
  Rect rect = control.design;
  if (control.parent != 0) {
    if (const ControlSpec* parent = FindControl(control.parent)) {
      const Rect outer = DesignRectInContainer(*parent);
      rect = rect.Offset(outer.left, outer.top);
    }
  }
  return rect;
}

int ScaleForDpi(int value, int dpi) {
  // MulDiv rounding: half away from zero.
  const long long product = static_cast<long long>(value) * dpi;
  const long long half = 48;
  return static_cast<int>(product >= 0 ? (product + half) / 96 : -((-product + half) / 96));
}

Rect ScaleForDpi(const Rect& rect, int dpi) {
  // Edges are scaled, not sizes, so that neighbours that touch at 96 DPI still touch.
  return Rect{ScaleForDpi(rect.left, dpi), ScaleForDpi(rect.top, dpi), ScaleForDpi(rect.right, dpi),
              ScaleForDpi(rect.bottom, dpi)};
}

std::vector<Rect> RadioItemRects(Size group, int itemCount, int columns, int fontHeight) {
  std::vector<Rect> rects;
  if (itemCount <= 0) return rects;
  columns = std::max(1, columns);
  const int perColumn = (itemCount + columns - 1) / columns;
  const int buttonWidth = (group.width - 10) / columns;
  const int free = group.height - fontHeight - 5;
  const int buttonHeight = std::max(1, free / perColumn);
  const int topMargin = fontHeight + 1 + (free % perColumn) / 2;
  for (int i = 0; i < itemCount; ++i) {
    const int left = 8 + (i / perColumn) * buttonWidth;
    const int top = topMargin + (i % perColumn) * buttonHeight;
    rects.push_back(Rect{left, top, left + buttonWidth - 4, top + buttonHeight});
  }
  return rects;
}

void FitRadioItems(std::vector<Rect>& items, int columns, const std::vector<int>& needed, int innerRight,
                   int gap) {
  const int count = static_cast<int>(std::min(items.size(), needed.size()));
  if (count == 0) return;
  columns = std::max(1, columns);
  const int perColumn = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    Rect& item = items[static_cast<size_t>(i)];
    item.right = std::max(item.right, item.left + needed[static_cast<size_t>(i)]);
  }
  auto columnOf = [&](int column) {
    return std::pair<int, int>{column * perColumn, std::min(count, (column + 1) * perColumn)};
  };
  for (int column = columns - 1; column >= 1; --column) {
    const auto [first, end] = columnOf(column);
    if (first >= end) continue;
    int excess = 0;
    for (int i = first; i < end; ++i)
      excess = std::max(excess, items[static_cast<size_t>(i)].right - innerRight);
    if (excess <= 0) continue;
    const auto [before, beforeEnd] = columnOf(column - 1);
    int leftLimit = 0;
    for (int i = before; i < beforeEnd; ++i)
      leftLimit =
          std::max(leftLimit, items[static_cast<size_t>(i)].left + needed[static_cast<size_t>(i)] + gap);
    const int shift = std::min(excess, std::max(0, items[static_cast<size_t>(first)].left - leftLimit));
    for (int i = first; i < end; ++i) {
      Rect& item = items[static_cast<size_t>(i)];
      item = item.Offset(-shift, 0);
    }
  }
}

std::vector<String> SplitItems(StringView items) {
  std::vector<String> out;
  size_t start = 0;
  while (start <= items.size()) {
    const size_t end = items.find(u'\n', start);
    out.emplace_back(items.substr(start, end == StringView::npos ? StringView::npos : end - start));
    if (end == StringView::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace glimm
