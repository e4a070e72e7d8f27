#include "settings/dialog_bindings.h"

#include "settings/dialog_layout.h"
#include "settings/monitor_mode.h"
#include "settings/settings_table.h"

namespace glimm {

namespace {

using M = SettingsDialogModel;

constexpr CheckBinding kChecks[] = {
    {kIdCBDispFname, &M::CBDispFname, u"fDispFname"},
    {kIdCBDispSize, &M::CB_DispSize, u"fDispSize"},
    {kIdCBFullPath, &M::CB_FullPath, u"fDispFullPath"},
    {kIdCBNowTime, &M::CB_NowTime, u"fNowTime"},
    {kIdCBTaken, &M::CB_Taken, u"fDispTaken"},
    {kIdCBCamera, &M::CB_Camera, u"fDispCamera"},
    {kIdCBPlace, &M::CB_Place, u"fDispPlace"},
    {kIdCBResume, &M::CBResume, u"fResume"},
    {kIdCBMouseCheck, &M::CBMouseCheck, u"fMouseCheck"},
    {kIdCBKeyCheck, &M::CBKeyCheck, u"fKeyCheck"},
    {kIdCBKoujyun, &M::CBKoujyun, u"fKoujyun", &M::CBKoujyunToggled},
    {kIdCBImgSort, &M::CBImgSort, u"sorted", &M::CBImgSortClick},
    {kIdCBUseBGM, &M::CBUseBGM, u"fUseBGM", &M::CBUseBGMClick},
    {kIdCBBgmRandam, &M::CBBgmRandam, u"fBGMRandam"},
    {kIdCheckBox12, &M::CheckBox12, nullptr, &M::CheckBox12Click},
    {kIdCBPairs, &M::CBPairs, u"fPairs"},
    {kIdCBBlurFill, &M::CBBlurFill, u"fBlurFill"},
};

constexpr RadioBinding kRadios[] = {
    {kIdRGOrder, &M::RGOrder, u"order", &M::SetOrder},
    {kIdRBSort, &M::RBSort, u"SortType", &M::SetSortType},
    {kIdRGPostion, &M::RGPostion, u"postion"},
    {kIdRGStartImage, &M::RGStartImage, u"StartImage"},
    {kIdRGhHowtosel, &M::RGhHowtosel, u"howtosel", &M::SetHowtosel},
    {kIdRGMonitorMode, &M::RGMonitorMode, u"MonitorMode", nullptr, static_cast<int>(kUnknownMonitorMode)},
};

// A row's value as an integer, whether the row holds an integer or an on/off field.
int32_t RowValue(const SaverSettingRow& row, const SaverSettings& settings) {
  return row.type == SettingType::Flag ? (settings.*row.flagField ? 1 : 0) : settings.*row.intField;
}

void SetRowValue(const SaverSettingRow& row, SaverSettings& settings, int32_t value) {
  if (row.type == SettingType::Flag)
    settings.*row.flagField = value != 0;
  else
    settings.*row.intField = value;
}

}  // namespace

std::span<const CheckBinding> DialogCheckBindings() { return kChecks; }
std::span<const RadioBinding> DialogRadioBindings() { return kRadios; }

const CheckBinding* FindCheckBinding(int id) {
  for (const CheckBinding& b : kChecks)
    if (b.id == id) return &b;
  return nullptr;
}

const RadioBinding* FindRadioBinding(int itemId, int* index) {
  for (const RadioBinding& b : kRadios) {
    const int item = itemId - b.groupId - 1;
    if (item < 0 || item >= RadioItemCount(b.groupId)) continue;
    if (index) *index = item;
    return &b;
  }
  return nullptr;
}

void ClickCheck(SettingsDialogModel& model, const CheckBinding& binding, bool checked) {
  if (binding.clicked)
    (model.*binding.clicked)(checked);
  else
    model.*binding.field = checked;
}

void ChooseRadio(SettingsDialogModel& model, const RadioBinding& binding, int index) {
  if (binding.chosen)
    (model.*binding.chosen)(index);
  else
    model.*binding.field = index;
}

void ReadBoundControls(const SaverSettings& settings, SettingsDialogModel& model) {
  for (const CheckBinding& b : kChecks)
    if (b.key) model.*b.field = RowValue(SaverRow(b.key), settings) != 0;
  for (const RadioBinding& b : kRadios) {
    const int32_t value = RowValue(SaverRow(b.key), settings);
    const bool named = value >= 0 && value < RadioItemCount(b.groupId);
    model.*b.field = named || b.unknownAs < 0 ? value : b.unknownAs;
  }
  for (size_t i = 0; i < model.effects.size(); ++i) model.effects[i] = settings.effect[i];
}

void WriteBoundControls(const SettingsDialogModel& model, SaverSettings& settings) {
  for (const CheckBinding& b : kChecks)
    if (b.key) SetRowValue(SaverRow(b.key), settings, model.*b.field ? 1 : 0);
  for (const RadioBinding& b : kRadios) SetRowValue(SaverRow(b.key), settings, model.*b.field);
  for (size_t i = 0; i < model.effects.size(); ++i) settings.effect[i] = model.effects[i];
}

}  // namespace glimm
