#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/file_system.h"
#include "support/temp_folder.h"
#include "settings/settings_platform.h"
#include "settings/settings_table.h"

namespace glimm {
namespace {

using test::TempFolder;

std::string SaverValue(const SaverSettings& settings, const char* key) {
  const SaverSettingRow* row = FindSaverSettingRow(S(key));
  if (!row) return "<no row>";
  return StringToUtf8(FormatSaverRow(*row, settings));
}

std::string ParamValue(const SharedParams& params, const char* section, const char* key) {
  for (const SharedParamRow& row : SharedParamRows())
    if (String(row.section) == S(section) && String(row.key) == S(key))
      return StringToUtf8(FormatSharedParamRow(row, params));
  return "<no row>";
}

struct Loaded {
  SaverSettings settings;
  SharedParams params;
};

Loaded LoadFrom(const TempFolder& folder, const std::string& iniText) {
  folder.Put("Glimm64S.ini", iniText);
  Loaded loaded;
  LoadSaverSettings(folder.File("Glimm64S.ini"), loaded.settings, loaded.params, 1280, 800);
  return loaded;
}

struct KeyValue {
  const char* key;
  const char* value;
};

// The defaults of the main form with no INI file, key by key.
const KeyValue kSaverDefaults[] = {
    {"order", "0"},
    {"postion", "1"},
    {"howtosel", "0"},
    {"StartImage", "0"},
    {"jikan", "5"},
    {"effect1", "1"},
    {"effect7", "1"},
    {"effect13", "1"},
    {"sorted", "0"},
    {"fDispFname", "0"},
    {"FontSize", "10"},
    {"FontColor", "65535"},
    {"FontName", "ＭＳ ゴシック"},
    {"FontStyle", "1"},
    {"DispPosistion", "0"},
    {"fDispSize", "0"},
    {"fDispFullPath", "0"},
    {"fNowTime", "1"},
    {"ChgMode", "1"},
    {"fUseBGM", "0"},
    {"fBGMRandam", "0"},
    {"fMouseCheck", "0"},
    {"KoukaRitu", "66"},
    {"fUseRandTbl", "1"},
    {"fKeyCheck", "0"},
    {"fKoujyun", "0"},
    {"SortType", "0"},
    {"speed", "125"},
    {"LastFolder", ""},
    {"DispImgSize", "0"},
    {"fDispTaken", "0"},
    {"fDispCamera", "0"},
    {"fDispPlace", "0"},
    {"fResume", "0"},
};

const struct {
  const char* section;
  const char* key;
  const char* value;
} kParamDefaults[] = {
    {"Parm1", "DispSize", "0"},        {"Parm1", "JpgQuality", "90"},
    {"Parm1", "fRbprogJpg", "0"},      {"Parm1", "fProgressiveDisplay", "0"},
    {"Parm1", "fSmoothing", "0"},      {"Parm1", "finterlacePNG", "0"},
    {"Parm1", "PNGfTransparent", "0"}, {"Parm1", "PNGTransparentColor", "16777215"},
    {"Parm1", "fUseToolBar", "1"},     {"Parm1", "fUseStatusBar", "1"},
    {"Parm1", "fAutoDisp", "0"},       {"Parm1", "fFilerUse", "1"},
    {"Parm1", "DispBairitu", "100"},   {"Parm1", "jikan1", "5"},
    {"Parm1", "fAllScreen", "0"},      {"Parm1", "ScreenNum", "0"},
    {"Parm1", "fRotateSave", "1"},     {"Parm1", "fDelOrgFile", "1"},
    {"CapParm", "fDirection", "0"},    {"CapParm", "SaveTotal", "100"},
    {"CapParm", "SelColor2", "0"},     {"CapParm", "fSendKey", "1"},
    {"CapParm", "StartX", "0"},        {"CapParm", "StartY", "0"},
    {"CapParm", "SaveWidth", "1280"},  {"CapParm", "SaveHeight", "800"},
    {"CapParm", "CalcMode", "0"},      {"CapParm", "x_offset", "0"},
    {"CapParm", "y_offset", "0"},      {"CapParm", "SaveNum", "1"},
    {"CapParm", "SaveFolder", ""},     {"CapParm", "SaveBaseFile", "img"},
    {"CapParm", "SaveKeta", "4"},      {"CapParm", "WaitTime1", "400"},
    {"CapParm", "WaitTime2", "600"},   {"CapParm", "WaitTime3", "600"},
    {"CapParm", "CaptWaitTime1", "1"}, {"CapParm", "fHideMouse2", "0"},
};

TEST(LoadSaverSettingsTest, WithoutAFileEveryKeyTakesItsDefault) {
  TempFolder folder;
  Loaded loaded;
  LoadSaverSettings(folder.File("Glimm64S.ini"), loaded.settings, loaded.params, 1280, 800);
  for (const KeyValue& c : kSaverDefaults) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(SaverValue(loaded.settings, c.key), c.value);
  }
  for (const auto& c : kParamDefaults) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ParamValue(loaded.params, c.section, c.key), c.value);
  }
  EXPECT_EQ(loaded.settings.WorkFolder, folder.Name()) << "the folder of the INI file";
  EXPECT_FALSE(FileExists(folder.File("Glimm64S.ini"))) << "reading creates no file";
}

// The structs take their defaults from the settings table, the same rows the load walks: a
// default changed in the table changes both, and no second list of defaults can drift.
TEST(LoadSaverSettingsTest, DefaultConstructedSettingsEqualWhatAnEmptyFileGives) {
  TempFolder folder;
  Loaded loaded;
  LoadSaverSettings(folder.File("Glimm64S.ini"), loaded.settings, loaded.params, 0, 0);
  const SaverSettings fresh;
  for (const SaverSettingRow& row : SaverSettingRows()) {
    if (String(row.key) == u"WorkFolder") continue;  // the INI file's folder, known only at load
    SCOPED_TRACE(StringToUtf8(row.key));
    EXPECT_EQ(FormatSaverRow(row, fresh), FormatSaverRow(row, loaded.settings));
  }
  EXPECT_TRUE(fresh.WorkFolder.empty());
  const SharedParams freshParams;
  for (const SharedParamRow& row : SharedParamRows()) {
    SCOPED_TRACE(StringToUtf8(row.key));
    EXPECT_EQ(FormatSharedParamRow(row, freshParams), FormatSharedParamRow(row, loaded.params));
  }
}

TEST(LoadSaverSettingsTest, ReadsValuesWithClampsAndDefaults) {
  const struct {
    const char* name;
    const char* ini;
    const char* section;  // "ImgSaver" reads SaverSettings, the others SharedParams
    const char* key;
    const char* expected;
  } cases[] = {
      {"KoukaRitu below range", "[ImgSaver]\nKoukaRitu=5\n", "ImgSaver", "KoukaRitu", "10"},
      {"KoukaRitu above range", "[ImgSaver]\nKoukaRitu=95\n", "ImgSaver", "KoukaRitu", "90"},
      {"KoukaRitu inside range", "[ImgSaver]\nKoukaRitu=10\n", "ImgSaver", "KoukaRitu", "10"},
      {"KoukaRitu unparsable", "[ImgSaver]\nKoukaRitu=abc\n", "ImgSaver", "KoukaRitu", "66"},
      {"jikan is not corrected at load", "[ImgSaver]\njikan=120\n", "ImgSaver", "jikan", "120"},
      {"speed 0 kept at load", "[ImgSaver]\nspeed=0\n", "ImgSaver", "speed", "0"},
      {"any non-zero effect is on", "[ImgSaver]\neffect3=7\n", "ImgSaver", "effect3", "1"},
      {"effect off", "[ImgSaver]\neffect13=0\n", "ImgSaver", "effect13", "0"},
      {"fUseBGM non-zero", "[ImgSaver]\nfUseBGM=-2\n", "ImgSaver", "fUseBGM", "1"},
      {"lower-case section", "[imgsaver]\npostion=2\n", "ImgSaver", "postion", "2"},
      {"hex colour", "[ImgSaver]\nFontColor=$FF00\n", "ImgSaver", "FontColor", "65280"},
      {"0x colour", "[ImgSaver]\nFontColor=0xff\n", "ImgSaver", "FontColor", "255"},
      {"empty integer is the default", "[ImgSaver]\nFontSize=\n", "ImgSaver", "FontSize", "10"},
      {"empty font name stays empty", "[ImgSaver]\nFontName=\n", "ImgSaver", "FontName", ""},
      {"empty work folder stays empty", "[ImgSaver]\nWorkFolder=\n", "ImgSaver", "WorkFolder", ""},
      {"work folder as written", "[ImgSaver]\nWorkFolder = D:\\Lists \n", "ImgSaver", "WorkFolder",
       "D:\\Lists"},
      {"FontStyle missing is italic", "[ImgSaver]\n", "ImgSaver", "FontStyle", "1"},
      {"FontStyle as stored", "[ImgSaver]\nFontStyle=3\n", "ImgSaver", "FontStyle", "3"},
      {"LastFolder not read by the main form", "[ImgSaver]\nLastFolder=C:\\x\n", "ImgSaver", "LastFolder",
       ""},
      {"JpgQuality above range", "[Parm1]\nJpgQuality=150\n", "Parm1", "JpgQuality", "100"},
      {"JpgQuality below range", "[Parm1]\nJpgQuality=-3\n", "Parm1", "JpgQuality", "0"},
      {"flag param non-zero", "[Parm1]\nfSmoothing=5\n", "Parm1", "fSmoothing", "1"},
      {"screen default overridden", "[CapParm]\nSaveWidth=640\n", "CapParm", "SaveWidth", "640"},
      {"string param empty", "[CapParm]\nSaveBaseFile=\n", "CapParm", "SaveBaseFile", ""},
      {"hidden-mouse flag read", "[CapParm]\nfHideMouse2=1\n", "CapParm", "fHideMouse2", "1"},
      {"a key in the wrong section is not found", "[Parm1]\njikan=9\n", "ImgSaver", "jikan", "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const Loaded loaded = LoadFrom(folder, c.ini);
    const std::string actual = std::string(c.section) == "ImgSaver"
                                   ? SaverValue(loaded.settings, c.key)
                                   : ParamValue(loaded.params, c.section, c.key);
    EXPECT_EQ(actual, c.expected);
  }
}

TEST(SaveSharedParamsTest, WithoutAFileWritesEveryParameterAndChgMode) {
  TempFolder folder;
  const String ini = folder.File("Glimm64S.ini");
  Loaded loaded;
  LoadSaverSettings(ini, loaded.settings, loaded.params, 1280, 800);
  String error;
  ASSERT_TRUE(SaveSharedParams(ini, loaded.settings, loaded.params, &error)) << StringToUtf8(error);
  EXPECT_EQ(
      folder.Get("Glimm64S.ini"),
      "[Parm1]\r\nDispSize=0\r\nJpgQuality=90\r\nfRbprogJpg=0\r\nfProgressiveDisplay=0\r\nfSmoothing=0\r\n"
      "finterlacePNG=0\r\nPNGfTransparent=0\r\nPNGTransparentColor=16777215\r\nfUseToolBar=1\r\n"
      "fUseStatusBar=1\r\nfAutoDisp=0\r\nfFilerUse=1\r\nDispBairitu=100\r\njikan1=5\r\nfAllScreen=0\r\n"
      "ScreenNum=0\r\nfRotateSave=1\r\nfDelOrgFile=1\r\n\r\n"
      "[CapParm]\r\nfDirection=0\r\nSaveTotal=100\r\nSelColor2=0\r\nfSendKey=1\r\nStartX=0\r\nStartY=0\r\n"
      "SaveWidth=1280\r\nSaveHeight=800\r\nCalcMode=0\r\nx_offset=0\r\ny_offset=0\r\nSaveNum=1\r\n"
      "SaveFolder=\r\nSaveBaseFile=img\r\nSaveKeta=4\r\nWaitTime1=400\r\nWaitTime2=600\r\nWaitTime3=600\r\n"
      "CaptWaitTime1=1\r\n\r\n"
      "[ImgSaver]\r\nChgMode=1\r\n\r\n");
}

TEST(SaveSharedParamsTest, KeepsOtherKeysStoresClampedValuesAndNeverWritesTheHiddenMouseFlag) {
  TempFolder folder;
  const Loaded loaded = LoadFrom(folder,
                                 "[ImgSaver]\r\njikan=7\r\nChgMode=9\r\nFontName=Arial\r\n"
                                 "[Parm1]\r\nJpgQuality=150\r\nfSmoothing=4\r\n"
                                 "[CapParm]\r\nfHideMouse2=1\r\n[Other]\r\nx=y\r\n");
  String error;
  ASSERT_TRUE(SaveSharedParams(folder.File("Glimm64S.ini"), loaded.settings, loaded.params, &error));
  const IniFile ini = IniFile::Load(folder.File("Glimm64S.ini"));
  EXPECT_EQ(ini.ReadInteger(u"ImgSaver", u"jikan", 0), 7);
  EXPECT_EQ(ini.ReadInteger(u"ImgSaver", u"ChgMode", 0), 9);
  EXPECT_EQ(ini.ReadString(u"ImgSaver", u"FontName", u""), u"Arial");
  EXPECT_EQ(ini.ReadString(u"Parm1", u"JpgQuality", u""), u"100");
  EXPECT_EQ(ini.ReadString(u"Parm1", u"fSmoothing", u""), u"1");
  EXPECT_EQ(ini.ReadString(u"CapParm", u"fHideMouse2", u""), u"1");
  EXPECT_EQ(ini.ReadString(u"Other", u"x", u""), u"y");
  const std::string text = folder.Get("Glimm64S.ini");
  EXPECT_EQ(text.find("fHideMouse2"), text.rfind("fHideMouse2")) << "the flag appears once, as it was";
}

TEST(SaveSharedParamsTest, AReadOnlyFileReportsTheErrorAndStaysAsItWas) {
  TempFolder folder;
  const std::string original = "[ImgSaver]\r\nChgMode=1\r\n";
  const Loaded loaded = LoadFrom(folder, original);
  chmod((folder.path() / "Glimm64S.ini").c_str(), 0444);
  String error;
  EXPECT_FALSE(SaveSharedParams(folder.File("Glimm64S.ini"), loaded.settings, loaded.params, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(folder.Get("Glimm64S.ini"), original);
}

class SettingsPathsTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearSettingsPlatformOverride(); }
  TempFolder appData;
};

TEST_F(SettingsPathsTest, TheFolderIsNamedAfterTheProgramFileAndCreated) {
  const struct {
    const char* programFile;
    const char* folder;  // below the app-data folder
    const char* ini;
  } cases[] = {
      {"C:\\Windows\\Glimm64S.scr", "Zelvan/Glimm64S", "Glimm64S.ini"},
      {"C:\\Tools\\Demo.scr", "Zelvan/Demo", "Demo.ini"},
      {"D:\\a.b\\Copy.of.Glimm.exe", "Zelvan/Copy.of.Glimm", "Copy.of.Glimm.ini"},
      {"Plain", "Zelvan/Plain", "Plain.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.programFile);
    SetSettingsPlatformOverride(appData.Name(), S(c.programFile));
    const String folder = appData.Name() + u"\\Zelvan\\" + S(c.folder).substr(7);
    EXPECT_EQ(GetSettingsFolder(appData.Name(), kMakerFolder, S(c.programFile)), folder);
    EXPECT_TRUE(std::filesystem::is_directory(appData.path() / c.folder));
    EXPECT_EQ(GetIniFileName(), folder + u"\\" + S(c.ini));
  }
}

TEST_F(SettingsPathsTest, WhenTheFolderCannotBeCreatedTheAppDataFolderIsUsed) {
  appData.Put("Zelvan", "a file where the maker folder should be");
  SetSettingsPlatformOverride(appData.Name(), u"C:\\Windows\\Glimm64S.scr");
  EXPECT_EQ(GetSettingsFolder(appData.Name(), kMakerFolder, u"C:\\Windows\\Glimm64S.scr"), appData.Name());
  const String ini = GetIniFileName();
  EXPECT_EQ(ini, appData.Name() + u"\\Glimm64S.ini");
  SaverSettings settings;
  SharedParams params;
  LoadSaverSettings(ini, settings, params, 1, 1);
  EXPECT_EQ(settings.WorkFolder, appData.Name()) << "the default work folder moves along";
}

}  // namespace
}  // namespace glimm
