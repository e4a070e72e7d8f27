#pragma once

// The keys of the INI file described once: key, type, defaults, clamps, the dialog's write order
// and the field that holds each value. The main form's load and save, the settings dialog's read
// and write, the defaults of SaverSettings and SharedParams and the ini-dump tool all walk these
// rows, so a key's spelling, default or limit lives in one place.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/ini_file.h"
#include "core/text.h"
#include "settings/saver_settings.h"

namespace glimm {

inline constexpr char16_t kSaverSection[] = u"ImgSaver";
inline constexpr char16_t kParm1Section[] = u"Parm1";
inline constexpr char16_t kCapParmSection[] = u"CapParm";

// Int: an integer field. Flag: a bool field, read as non-zero = on, written as 1 or 0.
// String: a string field. Effect: one of the thirteen effect switches (an integer in the file).
enum class SettingType { Int, Flag, String, Effect };

// The main form and the settings dialog read with different defaults for one key (FontStyle).
enum class DefaultColumn { Main, Dialog };

struct IntRange {
  int32_t low = std::numeric_limits<int32_t>::min();
  int32_t high = std::numeric_limits<int32_t>::max();
  constexpr bool Contains(int32_t v) const { return v >= low && v <= high; }
  constexpr int32_t Clamp(int32_t v) const { return v < low ? low : (v > high ? high : v); }
};

struct SaverSettingRow {
  const char16_t* key;
  SettingType type;
  int32_t mainDefault = 0;
  int32_t dialogDefault = 0;
  // String rows: the default text; nullptr stands for the folder of the INI file (WorkFolder).
  const char16_t* textDefault = nullptr;
  IntRange clamp{};                   // applied after reading, by the main form and the dialog
  IntRange dialogValid{};             // the dialog writes a value outside it as the default
  IntRange control{};                 // what the dialog's control offers (spin box, track bar)
  bool readByMain = true;             // LastFolder and DispImgSize are the dialog's alone
  int dialogOrder = -1;               // position in the dialog's write order; -1: not read or written there
  bool dialogKeepsFileValue = false;  // ChgMode: the dialog writes back what the file holds
  int32_t SaverSettings::*intField = nullptr;
  bool SaverSettings::*flagField = nullptr;
  String SaverSettings::*stringField = nullptr;
  int effectIndex = -1;  // 0 for effect1
};

// Where a SharedParams default comes from: the row itself or the screen.
enum class ParamDefault { Fixed, ScreenWidth, ScreenHeight };

struct SharedParamRow {
  const char16_t* section;
  const char16_t* key;
  SettingType type;  // Int, Flag or String
  int32_t defaultValue = 0;
  const char16_t* textDefault = u"";
  ParamDefault defaultSource = ParamDefault::Fixed;
  IntRange clamp{};
  bool written = true;  // fHideMouse2 is read but never written back
  int32_t SharedParams::*intField = nullptr;
  bool SharedParams::*flagField = nullptr;
  String SharedParams::*stringField = nullptr;
};

// Rows of section "ImgSaver" in the order of the settings table; the main form reads in this order.
std::span<const SaverSettingRow> SaverSettingRows();
// Rows of "Parm1" then "CapParm" in the order in which they are read and written.
std::span<const SharedParamRow> SharedParamRows();
const SaverSettingRow* FindSaverSettingRow(StringView key);
// The row of a key that the table has (a key it lacks is a programming error).
const SaverSettingRow& SaverRow(StringView key);

int32_t RowDefault(const SaverSettingRow& row, DefaultColumn column);

// The default WorkFolder: the folder of the INI file.
String DefaultWorkFolder(const String& iniFileName);

// One row from the file into settings, with its default and clamp.
void ReadSaverRow(const IniFile& ini, const SaverSettingRow& row, DefaultColumn column,
                  const String& iniFileName, SaverSettings& settings);
// One row from settings into the file, as the given value kind (integers in decimal, flags 1/0).
void WriteSaverRow(IniFile& ini, const SaverSettingRow& row, const SaverSettings& settings);
// The value of a row as ini-dump prints it (strings as they are, numbers in decimal, flags 1/0).
String FormatSaverRow(const SaverSettingRow& row, const SaverSettings& settings);

void ReadSharedParamRow(const IniFile& ini, const SharedParamRow& row, int screenWidth, int screenHeight,
                        SharedParams& params);
void WriteSharedParamRow(IniFile& ini, const SharedParamRow& row, const SharedParams& params);
String FormatSharedParamRow(const SharedParamRow& row, const SharedParams& params);

// The settings dialog's pass over section "ImgSaver": every row it shows, with the dialog's
// defaults (WorkFolder is read and written on its own, DispPosistion not at all).
void ReadSaverSettingsForDialog(const IniFile& ini, const String& iniFileName, SaverSettings& settings);
// The rows of the dialog's pass in the order the dialog writes them (the places are checked at
// compile time: each one taken by exactly one row).
std::vector<const SaverSettingRow*> DialogWriteOrder();
// Writes the dialog's rows in the dialog's order: KoukaRitu clamped, jikan outside 0 to 99 as 5,
// ChgMode as the file holds it. The caller updates the file.
void WriteSaverSettingsFromDialog(IniFile& ini, const SaverSettings& settings);

}  // namespace glimm
