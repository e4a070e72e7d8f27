#include "settings/settings_table.h"

#include <cstdlib>
#include <vector>

namespace glimm {

namespace {

using Saver = SaverSettings;
using Params = SharedParams;

constexpr SaverSettingRow Int(const char16_t* key, int32_t Saver::*field, int32_t def, int dialogOrder) {
  SaverSettingRow row{key, SettingType::Int};
  row.mainDefault = def;
  row.dialogDefault = def;
  row.dialogOrder = dialogOrder;
  row.intField = field;
  return row;
}

constexpr SaverSettingRow Flag(const char16_t* key, bool Saver::*field, bool def, int dialogOrder) {
  SaverSettingRow row{key, SettingType::Flag};
  row.mainDefault = def ? 1 : 0;
  row.dialogDefault = row.mainDefault;
  row.dialogOrder = dialogOrder;
  row.flagField = field;
  return row;
}

constexpr SaverSettingRow Text(const char16_t* key, String Saver::*field, const char16_t* def,
                               int dialogOrder) {
  SaverSettingRow row{key, SettingType::String};
  row.textDefault = def;
  row.dialogOrder = dialogOrder;
  row.stringField = field;
  return row;
}

constexpr SaverSettingRow Effect(const char16_t* key, int index) {
  SaverSettingRow row{key, SettingType::Effect};
  row.mainDefault = 1;
  row.dialogDefault = 1;
  row.dialogOrder = 5 + index;  // after jikan in the dialog's write order
  row.effectIndex = index;
  return row;
}

constexpr SaverSettingRow WithDialogDefault(SaverSettingRow row, int32_t def) {
  row.dialogDefault = def;
  return row;
}

constexpr SaverSettingRow Clamped(SaverSettingRow row, int32_t low, int32_t high) {
  row.clamp = IntRange{low, high};
  return row;
}

constexpr SaverSettingRow DialogValid(SaverSettingRow row, int32_t low, int32_t high) {
  row.dialogValid = IntRange{low, high};
  return row;
}

constexpr SaverSettingRow Control(SaverSettingRow row, int32_t low, int32_t high) {
  row.control = IntRange{low, high};
  return row;
}

constexpr SaverSettingRow DialogOnly(SaverSettingRow row) {
  row.readByMain = false;
  return row;
}

constexpr SaverSettingRow KeptFromFile(SaverSettingRow row) {
  row.dialogKeepsFileValue = true;
  return row;
}

// The last column is the position in the settings dialog's write order (-1: not in the dialog's
// pass; WorkFolder has a pass of its own).
constexpr SaverSettingRow kSaverRows[] = {
    Text(u"WorkFolder", &Saver::WorkFolder, nullptr, -1),
    Int(u"order", &Saver::order, 0, 0),
    Int(u"postion", &Saver::postion, 1, 1),
    Int(u"howtosel", &Saver::howtosel, 0, 2),
    Int(u"StartImage", &Saver::StartImage, 0, 3),
    Control(DialogValid(Int(u"jikan", &Saver::jikan, 5, 4), 0, 99), 1, 99),
    Effect(u"effect1", 0),
    Effect(u"effect2", 1),
    Effect(u"effect3", 2),
    Effect(u"effect4", 3),
    Effect(u"effect5", 4),
    Effect(u"effect6", 5),
    Effect(u"effect7", 6),
    Effect(u"effect8", 7),
    Effect(u"effect9", 8),
    Effect(u"effect10", 9),
    Effect(u"effect11", 10),
    Effect(u"effect12", 11),
    Effect(u"effect13", 12),  // kEffectCount rows, checked below
    Int(u"sorted", &Saver::sorted, 0, 20),
    Int(u"fDispFname", &Saver::fDispFname, 0, 21),
    Int(u"FontSize", &Saver::FontSize, 10, 36),
    Int(u"FontColor", &Saver::FontColor, 65535, 37),
    Text(u"FontName", &Saver::FontName, u"ＭＳ ゴシック", 35),
    WithDialogDefault(Int(u"FontStyle", &Saver::FontStyle, 1, 38), 0),
    Int(u"DispPosistion", &Saver::DispPosistion, 0, -1),
    Int(u"fDispSize", &Saver::fDispSize, 0, 32),
    Int(u"fDispFullPath", &Saver::fDispFullPath, 0, 33),
    Int(u"fNowTime", &Saver::fNowTime, 1, 34),
    KeptFromFile(Int(u"ChgMode", &Saver::ChgMode, 1, 24)),
    Flag(u"fUseBGM", &Saver::fUseBGM, false, 22),
    Int(u"fBGMRandam", &Saver::fBGMRandam, 0, 23),
    Int(u"fMouseCheck", &Saver::fMouseCheck, 0, 25),
    Control(Clamped(Int(u"KoukaRitu", &Saver::KoukaRitu, 66, 26), 10, 90), 0, 100),
    Int(u"fUseRandTbl", &Saver::fUseRandTbl, 1, 27),
    Int(u"fKeyCheck", &Saver::fKeyCheck, 0, 28),
    Int(u"fKoujyun", &Saver::fKoujyun, 0, 29),
    Int(u"SortType", &Saver::SortType, 0, 30),
    Int(u"speed", &Saver::speed, 125, 31),
    Int(u"MonitorMode", &Saver::MonitorMode, 1, 39),  // after every key the dialog wrote before it
    Int(u"fDispTaken", &Saver::fDispTaken, 0, 40),
    Int(u"fDispCamera", &Saver::fDispCamera, 0, 41),
    Int(u"fDispPlace", &Saver::fDispPlace, 0, 42),
    Int(u"fPairs", &Saver::fPairs, 0, 43),
    Int(u"fBlurFill", &Saver::fBlurFill, 0, 44),
    Int(u"fResume", &Saver::fResume, 0, 45),
    DialogOnly(Text(u"LastFolder", &Saver::LastFolder, u"", 18)),
    DialogOnly(Int(u"DispImgSize", &Saver::DispImgSize, 0, 19)),
};

constexpr SharedParamRow PInt(const char16_t* section, const char16_t* key, int32_t Params::*field,
                              int32_t def) {
  SharedParamRow row{section, key, SettingType::Int};
  row.defaultValue = def;
  row.intField = field;
  return row;
}

constexpr SharedParamRow PFlag(const char16_t* section, const char16_t* key, bool Params::*field, bool def) {
  SharedParamRow row{section, key, SettingType::Flag};
  row.defaultValue = def ? 1 : 0;
  row.flagField = field;
  return row;
}

constexpr SharedParamRow PText(const char16_t* section, const char16_t* key, String Params::*field,
                               const char16_t* def) {
  SharedParamRow row{section, key, SettingType::String};
  row.textDefault = def;
  row.stringField = field;
  return row;
}

constexpr SharedParamRow FromScreen(SharedParamRow row, ParamDefault source) {
  row.defaultSource = source;
  return row;
}

constexpr SharedParamRow PClamped(SharedParamRow row, int32_t low, int32_t high) {
  row.clamp = IntRange{low, high};
  return row;
}

constexpr SharedParamRow ReadOnly(SharedParamRow row) {
  row.written = false;
  return row;
}

constexpr const char16_t* kP1 = kParm1Section;
constexpr const char16_t* kCap = kCapParmSection;

constexpr SharedParamRow kParamRows[] = {
    PInt(kP1, u"DispSize", &Params::DispSize, 0),
    PClamped(PInt(kP1, u"JpgQuality", &Params::JpgQuality, 90), 0, 100),
    PFlag(kP1, u"fRbprogJpg", &Params::fRbprogJpg, false),
    PFlag(kP1, u"fProgressiveDisplay", &Params::fProgressiveDisplay, false),
    PFlag(kP1, u"fSmoothing", &Params::fSmoothing, false),
    PInt(kP1, u"finterlacePNG", &Params::finterlacePNG, 0),
    PInt(kP1, u"PNGfTransparent", &Params::PNGfTransparent, 0),
    PInt(kP1, u"PNGTransparentColor", &Params::PNGTransparentColor, 16777215),
    PInt(kP1, u"fUseToolBar", &Params::fUseToolBar, 1),
    PInt(kP1, u"fUseStatusBar", &Params::fUseStatusBar, 1),
    PInt(kP1, u"fAutoDisp", &Params::fAutoDisp, 0),
    PInt(kP1, u"fFilerUse", &Params::fFilerUse, 1),
    PInt(kP1, u"DispBairitu", &Params::DispBairitu, 100),
    PInt(kP1, u"jikan1", &Params::jikan1, 5),
    PFlag(kP1, u"fAllScreen", &Params::fAllScreen, false),
    PInt(kP1, u"ScreenNum", &Params::ScreenNum, 0),
    PFlag(kP1, u"fRotateSave", &Params::fRotateSave, true),
    PFlag(kP1, u"fDelOrgFile", &Params::fDelOrgFile, true),
    PInt(kCap, u"fDirection", &Params::fDirection, 0),
    PInt(kCap, u"SaveTotal", &Params::SaveTotal, 100),
    PInt(kCap, u"SelColor2", &Params::SelColor2, 0),
    PInt(kCap, u"fSendKey", &Params::fSendKey, 1),
    PInt(kCap, u"StartX", &Params::StartX, 0),
    PInt(kCap, u"StartY", &Params::StartY, 0),
    FromScreen(PInt(kCap, u"SaveWidth", &Params::SaveWidth, 0), ParamDefault::ScreenWidth),
    FromScreen(PInt(kCap, u"SaveHeight", &Params::SaveHeight, 0), ParamDefault::ScreenHeight),
    PInt(kCap, u"CalcMode", &Params::CalcMode, 0),
    PInt(kCap, u"x_offset", &Params::x_offset, 0),
    PInt(kCap, u"y_offset", &Params::y_offset, 0),
    PInt(kCap, u"SaveNum", &Params::SaveNum, 1),
    PText(kCap, u"SaveFolder", &Params::SaveFolder, u""),
    PText(kCap, u"SaveBaseFile", &Params::SaveBaseFile, u"img"),
    PInt(kCap, u"SaveKeta", &Params::SaveKeta, 4),
    PInt(kCap, u"WaitTime1", &Params::WaitTime1, 400),
    PInt(kCap, u"WaitTime2", &Params::WaitTime2, 600),
    PInt(kCap, u"WaitTime3", &Params::WaitTime3, 600),
    PInt(kCap, u"CaptWaitTime1", &Params::CaptWaitTime1, 1),
    ReadOnly(PFlag(kCap, u"fHideMouse2", &Params::fHideMouse2, false)),
};

String FlagText(bool on) { return on ? u"1" : u"0"; }

constexpr int CountEffectRows() {
  int count = 0;
  for (const SaverSettingRow& row : kSaverRows)
    if (row.type == SettingType::Effect) ++count;
  return count;
}

constexpr int CountDialogRows() {
  int count = 0;
  for (const SaverSettingRow& row : kSaverRows)
    if (row.dialogOrder >= 0) ++count;
  return count;
}

constexpr int kDialogRowCount = CountDialogRows();

// Every place in the dialog's write order from 0 to the last is taken by exactly one row. A row
// that reuses a place, or leaves a gap, would drop a key from the file the dialog writes.
constexpr bool DialogOrderIsUniqueAndDense() {
  for (int place = 0; place < kDialogRowCount; ++place) {
    int holders = 0;
    for (const SaverSettingRow& row : kSaverRows)
      if (row.dialogOrder == place) ++holders;
    if (holders != 1) return false;
  }
  return true;
}

}  // namespace

// One Effect row per effect switch.
static_assert(CountEffectRows() == kEffectCount);
static_assert(DialogOrderIsUniqueAndDense(), "each place in the dialog's write order needs exactly one row");

SaverSettings::SaverSettings() {
  for (const SaverSettingRow& row : kSaverRows) {
    const int32_t def = row.mainDefault;
    switch (row.type) {
      case SettingType::Int:
        this->*row.intField = def;
        break;
      case SettingType::Flag:
        this->*row.flagField = def != 0;
        break;
      case SettingType::Effect:
        effect[static_cast<size_t>(row.effectIndex)] = def != 0;
        break;
      case SettingType::String:
        if (row.textDefault) this->*row.stringField = row.textDefault;
        break;
    }
  }
}

SharedParams::SharedParams() {
  for (const SharedParamRow& row : kParamRows) {
    const int32_t def = row.defaultSource == ParamDefault::Fixed ? row.defaultValue : 0;
    switch (row.type) {
      case SettingType::Int:
      case SettingType::Effect:
        this->*row.intField = def;
        break;
      case SettingType::Flag:
        this->*row.flagField = def != 0;
        break;
      case SettingType::String:
        this->*row.stringField = row.textDefault;
        break;
    }
  }
}

std::span<const SaverSettingRow> SaverSettingRows() { return kSaverRows; }
std::span<const SharedParamRow> SharedParamRows() { return kParamRows; }

const SaverSettingRow* FindSaverSettingRow(StringView key) {
  for (const SaverSettingRow& row : kSaverRows)
    if (EqualsIgnoreCase(row.key, key)) return &row;
  return nullptr;
}

const SaverSettingRow& SaverRow(StringView key) {
  const SaverSettingRow* row = FindSaverSettingRow(key);
  if (!row) std::abort();
  return *row;
}

int32_t RowDefault(const SaverSettingRow& row, DefaultColumn column) {
  return column == DefaultColumn::Main ? row.mainDefault : row.dialogDefault;
}

String DefaultWorkFolder(const String& iniFileName) { return ExtractFileDir(iniFileName); }

void ReadSaverRow(const IniFile& ini, const SaverSettingRow& row, DefaultColumn column,
                  const String& iniFileName, SaverSettings& settings) {
  const int32_t def = RowDefault(row, column);
  switch (row.type) {
    case SettingType::Int:
      settings.*row.intField = row.clamp.Clamp(ini.ReadInteger(kSaverSection, row.key, def));
      break;
    case SettingType::Flag:
      settings.*row.flagField = ini.ReadInteger(kSaverSection, row.key, def) != 0;
      break;
    case SettingType::Effect:
      settings.effect[static_cast<size_t>(row.effectIndex)] =
          ini.ReadInteger(kSaverSection, row.key, def) != 0;
      break;
    case SettingType::String: {
      const String fallback = row.textDefault ? String(row.textDefault) : DefaultWorkFolder(iniFileName);
      settings.*row.stringField = ini.ReadString(kSaverSection, row.key, fallback);
      break;
    }
  }
}

void WriteSaverRow(IniFile& ini, const SaverSettingRow& row, const SaverSettings& settings) {
  switch (row.type) {
    case SettingType::Int:
      ini.WriteInteger(kSaverSection, row.key, settings.*row.intField);
      break;
    case SettingType::Flag:
      ini.WriteBool(kSaverSection, row.key, settings.*row.flagField);
      break;
    case SettingType::Effect:
      ini.WriteBool(kSaverSection, row.key, settings.effect[static_cast<size_t>(row.effectIndex)]);
      break;
    case SettingType::String:
      ini.WriteString(kSaverSection, row.key, settings.*row.stringField);
      break;
  }
}

String FormatSaverRow(const SaverSettingRow& row, const SaverSettings& settings) {
  switch (row.type) {
    case SettingType::Int:
      return IntToString(settings.*row.intField);
    case SettingType::Flag:
      return FlagText(settings.*row.flagField);
    case SettingType::Effect:
      return FlagText(settings.effect[static_cast<size_t>(row.effectIndex)]);
    case SettingType::String:
      return settings.*row.stringField;
  }
  return String();
}

void ReadSharedParamRow(const IniFile& ini, const SharedParamRow& row, int screenWidth, int screenHeight,
                        SharedParams& params) {
  int32_t def = row.defaultValue;
  if (row.defaultSource == ParamDefault::ScreenWidth) def = screenWidth;
  if (row.defaultSource == ParamDefault::ScreenHeight) def = screenHeight;
  switch (row.type) {
    case SettingType::Int:
    case SettingType::Effect:
      params.*row.intField = row.clamp.Clamp(ini.ReadInteger(row.section, row.key, def));
      break;
    case SettingType::Flag:
      params.*row.flagField = ini.ReadBool(row.section, row.key, def != 0);
      break;
    case SettingType::String:
      params.*row.stringField = ini.ReadString(row.section, row.key, row.textDefault);
      break;
  }
}

void WriteSharedParamRow(IniFile& ini, const SharedParamRow& row, const SharedParams& params) {
  switch (row.type) {
    case SettingType::Int:
    case SettingType::Effect:
      ini.WriteInteger(row.section, row.key, params.*row.intField);
      break;
    case SettingType::Flag:
      ini.WriteBool(row.section, row.key, params.*row.flagField);
      break;
    case SettingType::String:
      ini.WriteString(row.section, row.key, params.*row.stringField);
      break;
  }
}

String FormatSharedParamRow(const SharedParamRow& row, const SharedParams& params) {
  switch (row.type) {
    case SettingType::Int:
    case SettingType::Effect:
      return IntToString(params.*row.intField);
    case SettingType::Flag:
      return FlagText(params.*row.flagField);
    case SettingType::String:
      return params.*row.stringField;
  }
  return String();
}

void ReadSaverSettingsForDialog(const IniFile& ini, const String& iniFileName, SaverSettings& settings) {
  for (const SaverSettingRow& row : kSaverRows)
    if (row.dialogOrder >= 0) ReadSaverRow(ini, row, DefaultColumn::Dialog, iniFileName, settings);
}

std::vector<const SaverSettingRow*> DialogWriteOrder() {
  std::vector<const SaverSettingRow*> ordered(kDialogRowCount);
  for (const SaverSettingRow& row : kSaverRows)
    if (row.dialogOrder >= 0) ordered[static_cast<size_t>(row.dialogOrder)] = &row;
  return ordered;
}

void WriteSaverSettingsFromDialog(IniFile& ini, const SaverSettings& settings) {
  for (const SaverSettingRow* row : DialogWriteOrder()) {
    if (row->type != SettingType::Int) {
      WriteSaverRow(ini, *row, settings);
      continue;
    }
    int32_t value = row->dialogKeepsFileValue ? ini.ReadInteger(kSaverSection, row->key, row->dialogDefault)
                                              : settings.*row->intField;
    if (!row->dialogValid.Contains(value)) value = row->dialogDefault;
    ini.WriteInteger(kSaverSection, row->key, row->clamp.Clamp(value));
  }
}

}  // namespace glimm
