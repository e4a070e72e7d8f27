#include "settings/dialog_bindings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/ini_file.h"
#include "dialog_test_support.h"
#include "settings/dialog_layout.h"
#include "settings/settings_table.h"

namespace glimm {
namespace {

using test::TempFolder;
using testing::FakeServices;

// Every check box and radio group of the layout is bound exactly once, to a row of the dialog's
// settings pass; nothing else is bound.
TEST(DialogBindingsTest, EveryBoxAndGroupOfTheLayoutIsBoundOnce) {
  std::map<int, int> bound;
  for (const CheckBinding& b : DialogCheckBindings()) {
    ++bound[b.id];
    const ControlSpec* control = FindControl(b.id);
    ASSERT_NE(control, nullptr) << b.id;
    EXPECT_EQ(control->kind, ControlKind::Check) << b.id;
    if (b.key) {
      EXPECT_GE(SaverRow(b.key).dialogOrder, 0) << StringToUtf8(b.key);
    }
  }
  for (int i = 0; i < kEffectCount; ++i) ++bound[kIdEffect1 + i];
  for (const RadioBinding& b : DialogRadioBindings()) {
    ++bound[b.groupId];
    const ControlSpec* control = FindControl(b.groupId);
    ASSERT_NE(control, nullptr) << b.groupId;
    EXPECT_EQ(control->kind, ControlKind::RadioGroup) << b.groupId;
    EXPECT_EQ(static_cast<int>(SplitItems(control->caption).size()) - 1, RadioItemCount(b.groupId));
    EXPECT_GE(SaverRow(b.key).dialogOrder, 0) << StringToUtf8(b.key);
  }
  for (const ControlSpec& control : SettingsDialogControls()) {
    if (control.kind != ControlKind::Check && control.kind != ControlKind::RadioGroup) continue;
    EXPECT_EQ(bound[control.id], 1) << "control " << control.id;
  }
  EXPECT_EQ(bound.size(), DialogCheckBindings().size() + kEffectCount + DialogRadioBindings().size());
}

TEST(DialogBindingsTest, RadioItemIdsFindTheirGroupAndIndex) {
  for (const RadioBinding& b : DialogRadioBindings()) {
    SCOPED_TRACE(StringToUtf8(b.key));
    int index = -1;
    EXPECT_EQ(FindRadioBinding(b.groupId, &index), nullptr);  // the group box itself is no item
    for (int i = 0; i < RadioItemCount(b.groupId); ++i) {
      EXPECT_EQ(FindRadioBinding(b.groupId + 1 + i, &index), &b);
      EXPECT_EQ(index, i);
    }
  }
}

class BoundControlTest : public ::testing::Test {
 protected:
  BoundControlTest() {
    services.settingsFolder = folder.Path();
    services.programFolder = folder.MakeFolder("program");
  }
  SettingsDialogModel& Open(const std::string& ini) {
    folder.MakeFile("Glimm64S.ini", "[ImgSaver]\r\n" + ini);
    model = std::make_unique<SettingsDialogModel>(folder.Child("Glimm64S.ini"), services);
    model->Open();
    return *model;
  }
  int32_t Stored(const char16_t* key) const {
    return IniFile::Load(folder.Child("Glimm64S.ini")).ReadInteger(u"ImgSaver", key, -12345);
  }

  TempFolder folder;
  FakeServices services;
  std::unique_ptr<SettingsDialogModel> model;
};

// Each bound box shows its own key, and a click on it changes what OK stores under that key.
TEST_F(BoundControlTest, EachCheckBoxShowsAndStoresItsOwnKey) {
  for (const CheckBinding& b : DialogCheckBindings()) {
    if (!b.key) continue;
    for (bool on : {false, true}) {
      SCOPED_TRACE(::testing::Message() << StringToUtf8(b.key) << (on ? " on" : " off"));
      SettingsDialogModel& m = Open(StringToUtf8(b.key) + "=" + (on ? "1" : "0") + "\r\n");
      EXPECT_EQ(m.*b.field, on);
      ClickCheck(m, b, !on);
      EXPECT_EQ(m.*b.field, !on);
      ASSERT_TRUE(m.WriteControlsToSettings());
      EXPECT_EQ(Stored(b.key), on ? 0 : 1);
    }
  }
}

TEST_F(BoundControlTest, EachRadioGroupShowsAndStoresItsOwnKey) {
  for (const RadioBinding& b : DialogRadioBindings()) {
    const int count = RadioItemCount(b.groupId);
    for (int index = 0; index < count; ++index) {
      SCOPED_TRACE(::testing::Message() << StringToUtf8(b.key) << " item " << index);
      SettingsDialogModel& m = Open(StringToUtf8(b.key) + "=" + std::to_string(index) + "\r\n");
      EXPECT_EQ(m.*b.field, index);
      const int other = (index + 1) % count;
      ChooseRadio(m, b, other);
      EXPECT_EQ(m.*b.field, other);
      ASSERT_TRUE(m.WriteControlsToSettings());
      EXPECT_EQ(Stored(b.key), other);
    }
  }
}

}  // namespace
}  // namespace glimm
