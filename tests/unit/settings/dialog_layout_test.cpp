#include "settings/dialog_layout.h"

#include <set>

#include <gtest/gtest.h>

namespace glimm {
namespace {

TEST(DialogLayoutTest, LengthsScaleWithTheDpi) {
  struct Case {
    int value;
    int dpi;
    int scaled;
  };
  const Case cases[] = {{12, 96, 12},  {12, 144, 18},   {12, 192, 24}, {23, 144, 35},
                        {35, 120, 44}, {-12, 144, -18}, {0, 192, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value * 1000 + c.dpi);
    EXPECT_EQ(ScaleForDpi(c.value, c.dpi), c.scaled);
  }
  // Neighbours that touch at 96 DPI still touch after scaling.
  const Rect a{0, 0, 23, 22}, b{23, 0, 46, 22};
  EXPECT_EQ(ScaleForDpi(a, 144).right, ScaleForDpi(b, 144).left);
}

TEST(DialogLayoutTest, ControlsInsideGroupsAreOffsetByTheGroup) {
  struct Case {
    int id;
    Rect rect;
  };
  const Case cases[] = {
      {kIdEdTime1, {21, 30, 142, 50}},         // GroupBox1 at 8,12
      {kIdCBKoujyun, {88, 163, 137, 180}},     // GroupBox4 at 8,56
      {kIdEffect1 + 12, {294, 76, 354, 101}},  // GroupBox2 at 157,8
      {kIdCBNowTime, {177, 138, 265, 155}},    // GroupBox5 at 174,103
      {kIdEdFolder, {81, 214, 361, 234}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ControlSpec* control = FindControl(c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(DesignRectInContainer(*control), c.rect);
  }
}

TEST(DialogLayoutTest, DescendingBoxSitsInTheFreeCellOfTheSortGroup) {
  const ControlSpec* sort = FindControl(kIdRBSort);
  ASSERT_NE(sort, nullptr);
  const auto items = RadioItemRects({sort->design.Width(), sort->design.Height()}, 3, 2, 12);
  ASSERT_EQ(items.size(), 3u);
  // Column-wise: "なし", "名前" in the first column, "日付" on top of the second.
  EXPECT_EQ(items[0].left, items[1].left);
  EXPECT_LT(items[0].top, items[1].top);
  EXPECT_EQ(items[2].top, items[0].top);
  const Rect koujyun = FindControl(kIdCBKoujyun)->design;
  const Rect freeCell{items[2].left + sort->design.left, items[1].top + sort->design.top,
                      items[2].right + sort->design.left, items[1].bottom + sort->design.top};
  EXPECT_LE(std::abs(koujyun.left - freeCell.left), 8);
  EXPECT_LE(std::abs(koujyun.top - freeCell.top), 4);
}

TEST(DialogLayoutTest, IdsAreUniqueAndRadioItemsFitTheirIdRange) {
  std::set<int> ids;
  for (const ControlSpec& c : SettingsDialogControls()) {
    SCOPED_TRACE(c.id);
    int count = 1;
    if (c.kind == ControlKind::RadioGroup) count += static_cast<int>(SplitItems(c.caption).size()) - 1;
    for (int i = 0; i < count; ++i) EXPECT_TRUE(ids.insert(c.id + i).second);
  }
}

TEST(DialogLayoutTest, RadioItemsWidenToTheirCaptionsAndStayInsideTheGroup) {
  struct Case {
    const char* name;
    Size group;
    int columns;
    std::vector<int> needed;
    std::vector<int> lefts;   // expected left edges
    std::vector<int> rights;  // expected right edges
  } cases[] = {
      // Everything fits as designed: nothing moves, items only grow.
      {"fits", {209, 57}, 2, {40, 40, 40, 40}, {8, 8, 107, 107}, {103, 103, 202, 202}},
      // "ﾌｨｯﾄ(画面以上)" needs more than its cell: its column moves left by the excess.
      {"last column moves", {209, 57}, 2, {67, 67, 67, 103}, {8, 8, 103, 103}, {103, 103, 198, 206}},
      // The first column's widest caption plus the gap is as far as the second may move.
      {"limited by the column before",
       {209, 57},
       2,
       {95, 67, 67, 140},
       {8, 8, 107, 107},
       {103, 103, 202, 247}},
      {"single column grows to the right", {136, 153}, 1, {150, 20}, {8, 8}, {158, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Rect> items = RadioItemRects(c.group, static_cast<int>(c.needed.size()), c.columns, 12);
    FitRadioItems(items, c.columns, c.needed, c.group.width - 3, 4);
    ASSERT_EQ(items.size(), c.needed.size());
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(items[i].left, c.lefts[i]);
      EXPECT_EQ(items[i].right, c.rights[i]);
      EXPECT_GE(items[i].Width(), c.needed[i]);
    }
  }
}

TEST(DialogLayoutTest, SplitItemsKeepsEmptyItems) {
  EXPECT_EQ(SplitItems(u"a\nb"), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(SplitItems(u""), (std::vector<String>{u""}));
  EXPECT_EQ(SplitItems(u"a\n"), (std::vector<String>{u"a", u""}));
}

}  // namespace
}  // namespace glimm
