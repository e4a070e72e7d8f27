#include "settings/settings_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace glimm {
namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(SettingsTableTest, KeysAreUniqueWithinTheirSection) {
  std::set<String> saverKeys;
  for (const SaverSettingRow& row : SaverSettingRows())
    EXPECT_TRUE(saverKeys.insert(AsciiUpper(row.key)).second) << StringToUtf8(row.key);
  std::set<String> paramKeys;
  for (const SharedParamRow& row : SharedParamRows())
    EXPECT_TRUE(paramKeys.insert(AsciiUpper(String(row.section) + u"." + row.key)).second)
        << StringToUtf8(row.key);
  EXPECT_EQ(saverKeys.size(), 48u);  // 35 named keys and effect1 to effect13
  EXPECT_EQ(paramKeys.size(), 38u);
}

TEST(SettingsTableTest, OnlyFontStyleHasADifferentDialogDefault) {
  for (const SaverSettingRow& row : SaverSettingRows()) {
    SCOPED_TRACE(StringToUtf8(row.key));
    if (String(row.key) == u"FontStyle") {
      EXPECT_EQ(RowDefault(row, DefaultColumn::Main), 1);
      EXPECT_EQ(RowDefault(row, DefaultColumn::Dialog), 0);
    } else {
      EXPECT_EQ(RowDefault(row, DefaultColumn::Main), RowDefault(row, DefaultColumn::Dialog));
    }
  }
}

TEST(DialogSettingsPassTest, ReadsWithTheDialogDefaultsAndSkipsWhatTheDialogDoesNotShow) {
  const IniFile ini =
      IniFile::FromBytes(Bytes("[ImgSaver]\r\nLastFolder=C:\\Pics\r\nDispImgSize=2\r\nDispPosistion=3\r\n"
                               "WorkFolder=D:\\w\r\nKoukaRitu=95\r\n"));
  SaverSettings settings;
  settings.DispPosistion = -7;
  settings.WorkFolder = u"unchanged";
  settings.FontStyle = 99;
  ReadSaverSettingsForDialog(ini, u"C:\\AppData\\Zelvan\\G\\G.ini", settings);
  EXPECT_EQ(settings.FontStyle, 0);
  EXPECT_EQ(settings.LastFolder, u"C:\\Pics");
  EXPECT_EQ(settings.DispImgSize, 2);
  EXPECT_EQ(settings.KoukaRitu, 90);
  EXPECT_EQ(settings.DispPosistion, -7);
  EXPECT_EQ(settings.WorkFolder, u"unchanged");
}

TEST(DialogSettingsPassTest, WritesEveryDialogKeyInTheDialogsOrder) {
  IniFile ini;
  SaverSettings settings;
  ReadSaverSettingsForDialog(ini, u"C:\\x\\G.ini", settings);
  WriteSaverSettingsFromDialog(ini, settings);
  EXPECT_EQ(
      Text(ini.ToBytes()),
      "[ImgSaver]\r\norder=0\r\npostion=1\r\nhowtosel=0\r\nStartImage=0\r\njikan=5\r\n"
      "effect1=1\r\neffect2=1\r\neffect3=1\r\neffect4=1\r\neffect5=1\r\neffect6=1\r\neffect7=1\r\n"
      "effect8=1\r\neffect9=1\r\neffect10=1\r\neffect11=1\r\neffect12=1\r\neffect13=1\r\n"
      "LastFolder=\r\nDispImgSize=0\r\nsorted=0\r\nfDispFname=0\r\nfUseBGM=0\r\nfBGMRandam=0\r\nChgMode=1\r\n"
      "fMouseCheck=0\r\nKoukaRitu=66\r\nfUseRandTbl=1\r\nfKeyCheck=0\r\nfKoujyun=0\r\nSortType=0\r\n"
      "speed=125\r\nfDispSize=0\r\nfDispFullPath=0\r\nfNowTime=1\r\nFontName=ＭＳ ゴシック\r\nFontSize=10\r\n"
      "FontColor=65535\r\nFontStyle=0\r\nMonitorMode=1\r\nfDispTaken=0\r\nfDispCamera=0\r\nfDispPlace="
      "0\r\nfPairs=0\r\nfBlurFill=0\r\nfResume=0\r\n\r\n");
}

TEST(DialogSettingsPassTest, CorrectsValuesOnWriting) {
  const struct {
    const char* name;
    int32_t SaverSettings::*field;
    int32_t value;
    const char16_t* key;
    int32_t stored;
  } cases[] = {
      {"interval inside 0 to 99", &SaverSettings::jikan, 99, u"jikan", 99},
      {"interval zero", &SaverSettings::jikan, 0, u"jikan", 0},
      {"interval above 99", &SaverSettings::jikan, 120, u"jikan", 5},
      {"interval negative", &SaverSettings::jikan, -1, u"jikan", 5},
      {"effect share above 90", &SaverSettings::KoukaRitu, 95, u"KoukaRitu", 90},
      {"effect share below 10", &SaverSettings::KoukaRitu, 9, u"KoukaRitu", 10},
      {"speed unchanged", &SaverSettings::speed, 0, u"speed", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini;
    SaverSettings settings;
    settings.*c.field = c.value;
    WriteSaverSettingsFromDialog(ini, settings);
    EXPECT_EQ(ini.ReadInteger(u"ImgSaver", c.key, -999), c.stored);
  }
}

TEST(DialogSettingsPassTest, KeepsChgModeAsTheFileHoldsItAndLeavesOtherKeysAlone) {
  IniFile ini =
      IniFile::FromBytes(Bytes("[ImgSaver]\r\nWorkFolder=D:\\w\r\nChgMode=7\r\nDispPosistion=2\r\n"));
  SaverSettings settings;
  settings.ChgMode = 1;
  settings.WorkFolder = u"elsewhere";
  settings.DispPosistion = 0;
  WriteSaverSettingsFromDialog(ini, settings);
  EXPECT_EQ(ini.ReadInteger(u"ImgSaver", u"ChgMode", 0), 7);
  EXPECT_EQ(ini.ReadString(u"ImgSaver", u"WorkFolder", u""), u"D:\\w");
  EXPECT_EQ(ini.ReadInteger(u"ImgSaver", u"DispPosistion", 0), 2);
}

}  // namespace
}  // namespace glimm
