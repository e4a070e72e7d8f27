#include <gtest/gtest.h>

#include "settings/dialog_bindings.h"
#include "settings/dialog_layout.h"

#include <sstream>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "dialog_test_support.h"
#include "settings/settings_dialog_model.h"
#include "settings/settings_table.h"

namespace glimm {
namespace {

using test::TempFolder;
using testing::FakeServices;

class DialogSettingsTest : public ::testing::Test {
 protected:
  DialogSettingsTest() {
    services.settingsFolder = folder.Path();
    services.programFolder = folder.MakeFolder("program");
  }
  String IniPath() const { return folder.Child("Glimm64S.ini"); }
  void WriteIni(const std::string& text) { folder.MakeFile("Glimm64S.ini", text); }
  SettingsDialogModel& Open() {
    model = std::make_unique<SettingsDialogModel>(IniPath(), services);
    model->Open();
    return *model;
  }
  int32_t Stored(const char16_t* key, int32_t fallback = -12345) const {
    return IniFile::Load(IniPath()).ReadInteger(u"ImgSaver", key, fallback);
  }

  TempFolder folder;
  FakeServices services;
  std::unique_ptr<SettingsDialogModel> model;
};

TEST_F(DialogSettingsTest, WithoutAnIniFileEveryControlShowsItsDefault) {
  SettingsDialogModel& m = Open();
  EXPECT_EQ(m.outerPage, OuterPage::SelImg);
  EXPECT_EQ(m.innerPage, InnerPage::Effects);
  EXPECT_EQ(m.RGOrder, 0);
  EXPECT_EQ(m.RGPostion, 1);
  EXPECT_EQ(m.RBSort, 0);
  EXPECT_EQ(m.RGStartImage, 0);
  EXPECT_EQ(m.RGhHowtosel, 0);
  EXPECT_EQ(m.EdTime1, 5);
  for (bool on : m.effects) EXPECT_TRUE(on);
  EXPECT_EQ(m.TBKoukaRitu, 66);
  EXPECT_EQ(m.KoukaLabel(), u"66%");
  EXPECT_FALSE(m.CBDispFname);
  EXPECT_FALSE(m.CB_DispSize);
  EXPECT_FALSE(m.CB_FullPath);
  EXPECT_TRUE(m.CB_NowTime);
  EXPECT_FALSE(m.CB_Taken);
  EXPECT_FALSE(m.CB_Camera);
  EXPECT_FALSE(m.CB_Place);
  EXPECT_FALSE(m.CBPairs);
  EXPECT_FALSE(m.CBBlurFill);
  EXPECT_FALSE(m.CBResume);
  EXPECT_FALSE(m.CBUseBGM);
  EXPECT_FALSE(m.BgmControlsEnabled);
  EXPECT_EQ(m.sampleFont.name, u"ＭＳ ゴシック");
  EXPECT_EQ(m.sampleFont.sizePoints, 10);
  EXPECT_EQ(m.sampleFont.color, 0x00FFFFu);
  EXPECT_FALSE(m.sampleFont.bold);
  EXPECT_FALSE(m.sampleFont.italic);
  EXPECT_EQ(m.FontSampleText(), u"ＭＳ ゴシック, 10");
  // The work folder defaults to the INI file's folder.
  EXPECT_EQ(m.EdFolder, folder.Path());
  EXPECT_TRUE(m.RBSortEnabled);
  EXPECT_TRUE(m.CBKoujyunEnabled);
}

// What OK writes for untouched controls is exactly the settings table's dialog pass over an
// empty file: same keys, same order, same defaults.
TEST_F(DialogSettingsTest, OkWithoutChangesWritesTheTablesDialogDefaultsInTheTablesOrder) {
  SettingsDialogModel& m = Open();
  ASSERT_TRUE(m.WriteControlsToSettings());
  IniFile expected;
  SaverSettings settings;
  ReadSaverSettingsForDialog(expected, IniPath(), settings);
  WriteSaverSettingsFromDialog(expected, settings);
  const std::vector<uint8_t> written = IniFile::Load(IniPath()).ToBytes();
  const std::vector<uint8_t> wanted = expected.ToBytes();
  EXPECT_EQ(std::string(written.begin(), written.end()), std::string(wanted.begin(), wanted.end()));
}

// The keys of section "ImgSaver", in the order in which they stand in the file.
std::vector<std::string> KeysInOrder(const std::string& text) {
  std::vector<std::string> keys;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) keys.push_back(line.substr(0, equals));
  }
  return keys;
}

// The dialog's documented write order, written out here instead of taken from the settings table,
// so that a row placed wrongly in the table (or one that takes another's place) shows up.
TEST_F(DialogSettingsTest, OkWritesTheDialogsKeysInTheDocumentedOrder) {
  const std::vector<std::string> documented = {
      "order",      "postion",  "howtosel",   "StartImage", "jikan",       "effect1",       "effect2",
      "effect3",    "effect4",  "effect5",    "effect6",    "effect7",     "effect8",       "effect9",
      "effect10",   "effect11", "effect12",   "effect13",   "LastFolder",  "DispImgSize",   "sorted",
      "fDispFname", "fUseBGM",  "fBGMRandam", "ChgMode",    "fMouseCheck", "KoukaRitu",     "fUseRandTbl",
      "fKeyCheck",  "fKoujyun", "SortType",   "speed",      "fDispSize",   "fDispFullPath", "fNowTime",
      "FontName",   "FontSize", "FontColor",  "FontStyle",  "MonitorMode", "fDispTaken",    "fDispCamera",
      "fDispPlace", "fPairs",   "fBlurFill",  "fResume"};
  SettingsDialogModel& m = Open();
  ASSERT_TRUE(m.WriteControlsToSettings());
  std::vector<std::string> written = KeysInOrder(folder.ReadText("Glimm64S.ini"));
  EXPECT_EQ(written, documented);
}

TEST_F(DialogSettingsTest, EffectTimeIsShownAndStoredWithinTenToNinety) {
  struct Case {
    const char* stored;
    int shown;
  };
  const Case cases[] = {{"3", 10},  {"9", 10},  {"10", 10},  {"50", 50},
                        {"90", 90}, {"95", 90}, {"150", 90}, {"-5", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteIni(std::string("[ImgSaver]\r\nKoukaRitu=") + c.stored + "\r\n");
    SettingsDialogModel& m = Open();
    EXPECT_EQ(m.TBKoukaRitu, c.shown);
    EXPECT_EQ(m.KoukaLabel(), IntToString(c.shown) + u"%");
    ASSERT_TRUE(m.OkClick());
    EXPECT_EQ(Stored(u"KoukaRitu"), c.shown);
  }
}

TEST_F(DialogSettingsTest, TrackBarOutsideTheRangeShowsItsPositionButStoresTheLimit) {
  struct Case {
    int position;
    const char16_t* label;
    int stored;
  };
  const Case cases[] = {{100, u"100%", 90}, {0, u"0%", 10}, {5, u"5%", 10}, {70, u"70%", 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    SettingsDialogModel& m = Open();
    m.SetKoukaRitu(c.position);
    EXPECT_EQ(m.KoukaLabel(), c.label);
    ASSERT_TRUE(m.OkClick());
    EXPECT_EQ(Stored(u"KoukaRitu"), c.stored);
  }
}

TEST_F(DialogSettingsTest, IntervalOutsideZeroToNinetyNineIsStoredAsFive) {
  const std::pair<int, int> cases[] = {{1, 1}, {0, 0}, {99, 99}, {100, 5}, {120, 5}, {-1, 5}, {30, 30}};
  for (const auto& [typed, stored] : cases) {
    SCOPED_TRACE(typed);
    SettingsDialogModel& m = Open();
    m.EdTime1 = typed;
    ASSERT_TRUE(m.OkClick());
    EXPECT_EQ(Stored(u"jikan"), stored);
  }
}

// The multi-monitor choice: the three modes as stored, an unknown value shown and stored as the
// default (every monitor its own pictures), and a missing key as that default too.
TEST_F(DialogSettingsTest, MultiMonitorChoiceShowsAndStoresTheMode) {
  const struct {
    const char* stored;  // nullptr: no key
    int shown, choose, written;
  } cases[] = {{"0", 0, -1, 0},  {"1", 1, -1, 1},     {"2", 2, -1, 2}, {"7", 1, -1, 1},
               {"-1", 1, -1, 1}, {nullptr, 1, -1, 1}, {"0", 0, 2, 2},  {"2", 2, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no key");
    WriteIni(c.stored ? std::string("[ImgSaver]\r\nMonitorMode=") + c.stored + "\r\n" : std::string());
    SettingsDialogModel& m = Open();
    EXPECT_EQ(m.RGMonitorMode, c.shown);
    if (c.choose >= 0) {
      int index = -1;
      const RadioBinding* binding = FindRadioBinding(kIdRGMonitorMode + 1 + c.choose, &index);
      ASSERT_NE(binding, nullptr);
      ChooseRadio(m, *binding, index);
    }
    ASSERT_TRUE(m.OkClick());
    EXPECT_EQ(Stored(u"MonitorMode"), c.written);
  }
}

TEST_F(DialogSettingsTest, FontStyleMapsToBoldAndItalicAndBack) {
  struct Case {
    const char* line;  // FontStyle line of the file, empty for none
    bool bold;
    bool italic;
    int stored;
  };
  const Case cases[] = {
      {"", false, false, 0},          {"FontStyle=1", false, true, 1},  {"FontStyle=2", true, false, 2},
      {"FontStyle=3", true, true, 3}, {"FontStyle=7", false, false, 0}, {"FontStyle=x", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteIni(std::string("[ImgSaver]\r\n") + c.line + "\r\n");
    SettingsDialogModel& m = Open();
    EXPECT_EQ(m.sampleFont.bold, c.bold);
    EXPECT_EQ(m.sampleFont.italic, c.italic);
    ASSERT_TRUE(m.OkClick());
    EXPECT_EQ(Stored(u"FontStyle"), c.stored);
  }
}

TEST_F(DialogSettingsTest, EffectButtonsSetAllThirteenBoxes) {
  SettingsDialogModel& m = Open();
  m.BTAllSelectClick(false);
  ASSERT_TRUE(m.OkClick());
  for (int i = 1; i <= kEffectCount; ++i) {
    const String key = u"effect" + IntToString(i);
    EXPECT_EQ(IniFile::Load(IniPath()).ReadInteger(u"ImgSaver", key, -1), 0) << i;
  }
  m.BTAllSelectClick(true);
  ASSERT_TRUE(m.OkClick());
  for (int i = 1; i <= kEffectCount; ++i) {
    const String key = u"effect" + IntToString(i);
    EXPECT_EQ(IniFile::Load(IniPath()).ReadInteger(u"ImgSaver", key, -1), 1) << i;
  }
}

TEST_F(DialogSettingsTest, RandomOrderDisablesTheSortControls) {
  SettingsDialogModel& m = Open();
  m.SetOrder(1);
  EXPECT_FALSE(m.RBSortEnabled);
  EXPECT_FALSE(m.CBKoujyunEnabled);
  m.SetOrder(0);
  EXPECT_TRUE(m.RBSortEnabled);
  EXPECT_TRUE(m.CBKoujyunEnabled);
}

TEST_F(DialogSettingsTest, RandomOrderInTheFileStartsWithTheSortControlsDisabled) {
  WriteIni("[ImgSaver]\r\norder=1\r\nSortType=2\r\n");
  SettingsDialogModel& m = Open();
  EXPECT_FALSE(m.RBSortEnabled);
  EXPECT_FALSE(m.CBKoujyunEnabled);
}

TEST_F(DialogSettingsTest, DescendingBoxDisablesItselfWhenNoSortKeyIsChosen) {
  SettingsDialogModel& m = Open();
  ASSERT_EQ(m.RBSort, 0);
  ASSERT_TRUE(m.CBKoujyunEnabled);
  m.CBKoujyun = !m.CBKoujyun;  // the box toggles before the handler runs
  m.CBKoujyunClick();
  EXPECT_TRUE(m.CBKoujyun);
  EXPECT_FALSE(m.CBKoujyunEnabled);

  m.SetSortType(1);
  m.CBKoujyunClick();
  EXPECT_TRUE(m.CBKoujyunEnabled);
}

TEST_F(DialogSettingsTest, FontDialogKeepsColourAndEffectsButStoresOnlyBoldAndItalic) {
  SettingsDialogModel& m = Open();
  services.fontConfirmed = true;
  services.fontAnswer.name = u"Arial";
  services.fontAnswer.sizePoints = 14;
  services.fontAnswer.color = 0x0000FF;
  services.fontAnswer.bold = true;
  services.fontAnswer.underline = true;
  services.fontAnswer.strikeOut = true;
  m.SB_SetFontClick();
  EXPECT_TRUE(m.sampleFont.underline);
  EXPECT_TRUE(m.sampleFont.strikeOut);
  EXPECT_EQ(m.FontSampleText(), u"Arial, 14");
  ASSERT_TRUE(m.OkClick());
  const IniFile ini = IniFile::Load(IniPath());
  EXPECT_EQ(ini.ReadString(u"ImgSaver", u"FontName", u""), u"Arial");
  EXPECT_EQ(Stored(u"FontSize"), 14);
  EXPECT_EQ(Stored(u"FontColor"), 0x0000FF);
  EXPECT_EQ(Stored(u"FontStyle"), 2);

  services.fontConfirmed = false;
  services.fontAnswer.name = u"Courier";
  m.SB_SetFontClick();
  EXPECT_EQ(m.FontSampleText(), u"Arial, 14");
}

TEST_F(DialogSettingsTest, EveryControlSurvivesARoundTrip) {
  SettingsDialogModel& m = Open();
  m.SetOrder(0);
  m.RGPostion = 3;
  m.SetHowtosel(1);
  m.RGStartImage = 5;
  m.EdTime1 = 42;
  m.effects[4] = false;
  m.effects[12] = false;
  m.CBImgSortClick(true);
  m.CBDispFname = true;
  m.CBUseBGMClick(true);
  m.CBBgmRandam = true;
  m.CBMouseCheck = true;
  m.CBKeyCheck = true;
  m.CBKoujyun = true;
  m.SetSortType(2);
  m.CB_DispSize = true;
  m.CB_FullPath = true;
  m.CB_NowTime = false;
  m.CB_Taken = true;
  m.CB_Place = true;
  m.CBPairs = true;
  m.CBBlurFill = true;
  m.CBResume = true;
  m.SetKoukaRitu(33);
  ASSERT_TRUE(m.OkClick());

  SettingsDialogModel& r = Open();
  EXPECT_EQ(r.RGPostion, 3);
  EXPECT_EQ(r.RGhHowtosel, 1);
  EXPECT_EQ(r.RGStartImage, 5);
  EXPECT_EQ(r.EdTime1, 42);
  EXPECT_FALSE(r.effects[4]);
  EXPECT_FALSE(r.effects[12]);
  EXPECT_TRUE(r.effects[0]);
  EXPECT_TRUE(r.CBImgSort);
  EXPECT_FALSE(r.BtUpDownEnabled);
  EXPECT_TRUE(r.CBDispFname);
  EXPECT_TRUE(r.CBUseBGM);
  EXPECT_TRUE(r.BgmControlsEnabled);
  EXPECT_TRUE(r.CBBgmRandam);
  EXPECT_TRUE(r.CBMouseCheck);
  EXPECT_TRUE(r.CBKeyCheck);
  EXPECT_TRUE(r.CBKoujyun);
  EXPECT_EQ(r.RBSort, 2);
  EXPECT_TRUE(r.CB_DispSize);
  EXPECT_TRUE(r.CB_FullPath);
  EXPECT_FALSE(r.CB_NowTime);
  EXPECT_TRUE(r.CB_Taken);
  EXPECT_FALSE(r.CB_Camera);
  EXPECT_TRUE(r.CB_Place);
  EXPECT_TRUE(r.CBPairs);
  EXPECT_TRUE(r.CBBlurFill);
  EXPECT_TRUE(r.CBResume);
  EXPECT_EQ(r.TBKoukaRitu, 33);
}

TEST_F(DialogSettingsTest, KeysWithoutControlsAreKeptAndDispPosistionIsNotWritten) {
  WriteIni(
      "[ImgSaver]\r\nChgMode=7\r\nDispPosistion=3\r\nfUseRandTbl=0\r\nspeed=40\r\nDispImgSize=2\r\n"
      "LastFolder=C:\\pics\r\npostion=9\r\n[Parm1]\r\nJpgQuality=50\r\n");
  SettingsDialogModel& m = Open();
  ASSERT_TRUE(m.OkClick());
  const IniFile ini = IniFile::Load(IniPath());
  EXPECT_EQ(Stored(u"ChgMode"), 7);
  EXPECT_EQ(Stored(u"DispPosistion"), 3);
  EXPECT_EQ(Stored(u"fUseRandTbl"), 0);
  EXPECT_EQ(Stored(u"speed"), 40);
  EXPECT_EQ(Stored(u"DispImgSize"), 2);
  // A placement the radio group has no item for is kept rather than lost.
  EXPECT_EQ(Stored(u"postion"), 9);
  EXPECT_EQ(ini.ReadString(u"ImgSaver", u"LastFolder", u""), u"C:\\pics");
  EXPECT_EQ(ini.ReadInteger(u"Parm1", u"JpgQuality", -1), 50);
}

TEST_F(DialogSettingsTest, ChangesWithoutOkLeaveTheFileUntouched) {
  WriteIni("[ImgSaver]\r\njikan=7\r\n; a comment that a rewrite would drop\r\n");
  const std::string before = folder.ReadText("Glimm64S.ini");
  SettingsDialogModel& m = Open();
  m.EdTime1 = 30;
  m.BTAllSelectClick(false);
  m.SetOrder(1);
  m.SetKoukaRitu(20);
  m.CBUseBGMClick(true);
  m.CBImgSortClick(true);
  services.fontConfirmed = true;
  m.SB_SetFontClick();
  model.reset();
  EXPECT_EQ(folder.ReadText("Glimm64S.ini"), before);
}

TEST_F(DialogSettingsTest, VersionButtonAsksForTheVersionDialog) {
  SettingsDialogModel& m = Open();
  m.BtAboutClick();
  EXPECT_EQ(services.versionDialogs, 1);
}

}  // namespace
}  // namespace glimm
