#include "settings/settings_dialog_model.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/file_system.h"
#include "core/ini_file.h"
#include "imgcont/img_container.h"
#include "settings/list_files.h"
#include "settings/saver_settings.h"

namespace glimm {

namespace {

constexpr char16_t kSection[] = u"ImgSaver";
constexpr char16_t kEffectKeys[13][9] = {u"effect1",  u"effect2",  u"effect3", u"effect4", u"effect5",
                                         u"effect6",  u"effect7",  u"effect8", u"effect9", u"effect10",
                                         u"effect11", u"effect12", u"effect13"};
constexpr char16_t kBadFolderMessage[] = u"フォルダ名が不正です！！";
constexpr char16_t kNoSoundDeviceMessage[] = u"有効なサウンドカードが見つかりません";

bool HasPicture(const String& name, const SoundDeviceCounts&) { return ImgContainer::PictureKind(name) != 99; }
bool AnyName(const String&, const SoundDeviceCounts&) { return true; }
bool MusicName(const String& name, const SoundDeviceCounts& devices) { return IsMusicFile(name, devices); }

}  // namespace

void ApplyFontStyle(int32_t style, FontSpec& font) {
  font.italic = style == 1 || style == 3;
  font.bold = style == 2 || style == 3;
}

int32_t FontStyleBits(const FontSpec& font) { return (font.italic ? 1 : 0) | (font.bold ? 2 : 0); }

int32_t StoredJikan(int value) { return value >= 0 && value <= 99 ? value : 5; }

int ClampKoukaRitu(int position) { return std::clamp(position, 10, 90); }

SettingsDialogModel::SettingsDialogModel(String iniFileName, DialogServices& services)
    : iniFileName_(std::move(iniFileName)), services_(services) {
  effects.fill(true);
}

void SettingsDialogModel::Open() {
  lastPickedPicture.clear();
  LastFolder.clear();
  ReadWorkFolder();
  const String workFolder = GetWorkFolder();
  ReadSettingsToControls();
  UpdateListControls(workFolder);
}

void SettingsDialogModel::ReadSettingsToControls() {
  const IniFile ini = IniFile::Load(iniFileName_);
  auto integer = [&](const char16_t* key, int32_t fallback) { return ini.ReadInteger(kSection, key, fallback); };
  auto flag = [&](const char16_t* key, int32_t fallback) { return integer(key, fallback) != 0; };

  RGOrder = integer(u"order", 0);
  RGPostion = integer(u"postion", 1);
  RGhHowtosel = integer(u"howtosel", 0);
  RGStartImage = integer(u"StartImage", 0);
  EdTime1 = integer(u"jikan", 5);
  for (size_t i = 0; i < effects.size(); ++i) effects[i] = flag(kEffectKeys[i], 1);
  CBImgSort = flag(u"sorted", 0);
  CBDispFname = flag(u"fDispFname", 0);
  CBUseBGM = flag(u"fUseBGM", 0);
  CBBgmRandam = flag(u"fBGMRandam", 0);
  LastFolder = ini.ReadString(kSection, u"LastFolder", u"");
  DispImgSize = integer(u"DispImgSize", 0);
  CBMouseCheck = flag(u"fMouseCheck", 0);
  // The track bar itself holds 0 to 100; the effect time is then limited to 10 to 90.
  SetKoukaRitu(ClampKoukaRitu(std::clamp(integer(u"KoukaRitu", 66), 0, 100)));
  fUseRandTbl = integer(u"fUseRandTbl", 1);
  CBKeyCheck = flag(u"fKeyCheck", 0);
  CBKoujyun = flag(u"fKoujyun", 0);
  RBSort = integer(u"SortType", 0);
  CBKoujyunEnabled = RBSort != 0;
  speed = integer(u"speed", 125);
  CB_DispSize = flag(u"fDispSize", 0);
  CB_FullPath = flag(u"fDispFullPath", 0);
  CB_NowTime = flag(u"fNowTime", 1);

  sampleFont = FontSpec{};
  sampleFont.sizePoints = integer(u"FontSize", 10);
  sampleFont.color = static_cast<ColorRef>(integer(u"FontColor", 65535));
  sampleFont.name = ini.ReadString(kSection, u"FontName", u"ＭＳ ゴシック");
  ApplyFontStyle(integer(u"FontStyle", 0), sampleFont);
}

bool SettingsDialogModel::WriteControlsToSettings() {
  IniFile ini = IniFile::Load(iniFileName_);
  const int32_t chgMode = ini.ReadInteger(kSection, u"ChgMode", 1);
  auto put = [&](const char16_t* key, int32_t value) { ini.WriteInteger(kSection, key, value); };
  auto putFlag = [&](const char16_t* key, bool value) { put(key, value ? 1 : 0); };

  put(u"order", RGOrder);
  put(u"postion", RGPostion);
  put(u"howtosel", RGhHowtosel);
  put(u"StartImage", RGStartImage);
  put(u"jikan", StoredJikan(EdTime1));
  for (size_t i = 0; i < effects.size(); ++i) putFlag(kEffectKeys[i], effects[i]);
  ini.WriteString(kSection, u"LastFolder", LastFolder);
  put(u"DispImgSize", DispImgSize);
  putFlag(u"sorted", CBImgSort);
  putFlag(u"fDispFname", CBDispFname);
  putFlag(u"fUseBGM", CBUseBGM);
  putFlag(u"fBGMRandam", CBBgmRandam);
  put(u"ChgMode", chgMode);
  putFlag(u"fMouseCheck", CBMouseCheck);
  put(u"KoukaRitu", ClampKoukaRitu(TBKoukaRitu));
  put(u"fUseRandTbl", fUseRandTbl);
  putFlag(u"fKeyCheck", CBKeyCheck);
  putFlag(u"fKoujyun", CBKoujyun);
  put(u"SortType", RBSort);
  put(u"speed", speed);
  putFlag(u"fDispSize", CB_DispSize);
  putFlag(u"fDispFullPath", CB_FullPath);
  putFlag(u"fNowTime", CB_NowTime);
  ini.WriteString(kSection, u"FontName", sampleFont.name);
  put(u"FontSize", sampleFont.sizePoints);
  put(u"FontColor", static_cast<int32_t>(sampleFont.color));
  put(u"FontStyle", FontStyleBits(sampleFont));

  String error;
  if (ini.UpdateFile(&error)) return true;
  services_.ShowFileError(iniFileName_, error);
  return false;
}

bool SettingsDialogModel::OkClick() {
  // All three steps run even when an earlier one failed, so that as much as possible is kept;
  // the dialog stays open after any failure so that the user can correct the folder and retry
  // instead of losing the list edits.
  const bool settingsWritten = WriteControlsToSettings();
  const bool folderWritten = WriteWorkFolder();
  const bool listsWritten = SaveListFiles();
  return settingsWritten && folderWritten && listsWritten;
}

void SettingsDialogModel::ReadWorkFolder() {
  const IniFile ini = IniFile::Load(iniFileName_);
  EdFolder = ini.ReadString(kSection, u"WorkFolder", ExtractFileDir(iniFileName_));
}

String SettingsDialogModel::GetWorkFolder() {
  if (EdFolder.empty()) EdFolder = services_.SettingsFolder();
  return EdFolder;
}

bool SettingsDialogModel::WriteWorkFolder() {
  IniFile ini = IniFile::Load(iniFileName_);
  ini.WriteString(kSection, u"WorkFolder", EdFolder);
  String error;
  if (ini.UpdateFile(&error)) return true;
  services_.ShowFileError(iniFileName_, error);
  return false;
}

void SettingsDialogModel::UpdateListControls(const String& workFolder) {
  LBImageList.SetSorted(CBImgSort);
  LBFolderList.SetSorted(CBImgSort);
  BtUpDownEnabled = !CBImgSort;
  BgmControlsEnabled = CBUseBGM;
  BtBGMUpDownEnabled = CBUseBGM && !CheckBox12;
  LBBGM.SetSorted(CheckBox12);
  LoadListFiles(workFolder);
  RBSortEnabled = RGOrder == 0;
  CBKoujyunEnabled = RGOrder == 0;
}

void SettingsDialogModel::LoadListFiles(const String& folder) {
  LBImageList.Clear();
  LBFolderList.Clear();
  LBBGM.Clear();
  const String base = IncludeTrailingBackslash(folder);
  const std::pair<const char16_t*, EntryList*> files[] = {
      {kPictureFileList, &LBImageList}, {kPictureFolderList, &LBFolderList}, {kMusicFileList, &LBBGM}};
  for (size_t i = 0; i < 3; ++i) {
    const String path = base + files[i].first;
    String error;
    const auto lines = TryReadListFile(path, &error);
    unreadableLists_[i] = lines ? UnreadableList{} : UnreadableList{path, error};
    files[i].second->Assign(lines ? *lines : std::vector<String>{});
  }
}

bool SettingsDialogModel::SaveListFiles() {
  const String folder = GetWorkFolder();
  if (!DirectoryExists(folder)) {
    services_.ShowMessage(kBadFolderMessage);
    return false;
  }
  const String base = IncludeTrailingBackslash(folder);
  const std::pair<const char16_t*, const EntryList*> files[] = {
      {kPictureFileList, &LBImageList}, {kPictureFolderList, &LBFolderList}, {kMusicFileList, &LBBGM}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& [name, list] = files[i];
    const UnreadableList& unreadable = unreadableLists_[i];
    if (!unreadable.path.empty() && unreadable.path == base + name && FileExists(unreadable.path)) {
      services_.ShowFileError(unreadable.path, unreadable.error);
      return false;
    }
    String error;
    if (!WriteListFile(base + name, list->Items(), &error)) {
      services_.ShowFileError(base + name, error);
      return false;
    }
  }
  return true;
}

void SettingsDialogModel::SBSelFolderClick() {
  const String remembered = EdFolder;
  String folder;
  services_.SelectPictureFolder(u"作業用のフォルダを選択してください", EdFolder, folder);
  EdFolder = folder;
  if (EdFolder.empty()) EdFolder = services_.ProgramFolder();
  if (EdFolder == remembered) return;
  ReadSettingsToControls();
  UpdateListControls(EdFolder);
  WriteWorkFolder();
}

void SettingsDialogModel::SetOrder(int index) {
  RGOrder = index;
  RBSortEnabled = index == 0;
  CBKoujyunEnabled = index == 0;
}

void SettingsDialogModel::SetSortType(int index) { RBSort = index; }

void SettingsDialogModel::CBKoujyunClick() { CBKoujyunEnabled = RBSort != 0; }

void SettingsDialogModel::SetKoukaRitu(int position) { TBKoukaRitu = position; }

String SettingsDialogModel::KoukaLabel() const { return IntToString(TBKoukaRitu) + u"%"; }

void SettingsDialogModel::BTAllSelectClick(bool select) { effects.fill(select); }

void SettingsDialogModel::SB_SetFontClick() {
  FontSpec chosen = sampleFont;
  if (services_.ChooseOverlayFont(chosen)) sampleFont = chosen;
}

String SettingsDialogModel::FontSampleText() const {
  return sampleFont.name + u", " + IntToString(sampleFont.sizePoints);
}

void SettingsDialogModel::SetHowtosel(int index) { RGhHowtosel = index; }

void SettingsDialogModel::CBImgSortClick(bool checked) {
  CBImgSort = checked;
  LBImageList.SetSorted(checked);
  LBFolderList.SetSorted(checked);
  BtUpDownEnabled = !checked;
}

void SettingsDialogModel::CheckBox12Click(bool checked) {
  CheckBox12 = checked;
  LBBGM.SetSorted(checked);
  BtBGMUpDownEnabled = !checked;
}

void SettingsDialogModel::CBUseBGMClick(bool checked) {
  CBUseBGM = checked;
  BgmControlsEnabled = checked;
  BtBGMUpDownEnabled = checked;
}

void SettingsDialogModel::BTRefClick() {
  if (RGhHowtosel == 1) {
    String folder;
    if (!services_.SelectPictureFolder(u"画像フォルダを選択してください", LastFolder, folder)) return;
    LBFolderList.Add(folder);
    LastFolder = folder;
    return;
  }
  std::vector<String> chosen;
  if (!services_.SelectPictureFiles(lastPickedPicture, chosen) || chosen.empty()) return;
  for (const String& file : chosen) LBImageList.Add(file);
  lastPickedPicture = chosen.front();
}

void SettingsDialogModel::BtBGMRefClick() {
  const SoundDeviceCounts devices = services_.SoundDevices();
  if (devices.wave == 0 && devices.midi == 0) {
    services_.ShowMessage(kNoSoundDeviceMessage);
    return;
  }
  std::vector<String> chosen;
  if (!services_.SelectMusicFiles(MusicFileFilter(devices), chosen)) return;
  for (const String& file : chosen) LBBGM.Add(file);
}

ListTarget SettingsDialogModel::Target() const {
  if (outerPage == OuterPage::SelBGM) return ListTarget::BgmList;
  if (outerPage != OuterPage::SelImg) return ListTarget::None;
  if (RGhHowtosel == 0) return ListTarget::ImageList;
  if (RGhHowtosel == 1) return ListTarget::FolderList;
  return ListTarget::None;
}

EntryList* SettingsDialogModel::TargetList() {
  switch (Target()) {
    case ListTarget::ImageList: return &LBImageList;
    case ListTarget::FolderList: return &LBFolderList;
    case ListTarget::BgmList: return &LBBGM;
    case ListTarget::None: break;
  }
  return nullptr;
}

void SettingsDialogModel::BTDeleteClick() {
  if (EntryList* list = TargetList()) list->DeleteSelected();
}

void SettingsDialogModel::BtAllDelClick() {
  if (EntryList* list = TargetList()) list->Clear();
}

void SettingsDialogModel::BtUpClick() {
  EntryList* list = TargetList();
  if (list && !list->MoveUp()) services_.Beep();
}

void SettingsDialogModel::BtDounClick() {
  EntryList* list = TargetList();
  if (list && !list->MoveDown()) services_.Beep();
}

void SettingsDialogModel::LBImageListDblClick() {
  const int index = LBImageList.CurrentIndex();
  if (index < 0 || index >= LBImageList.Count()) return;
  services_.ShowPreview(LBImageList.Items()[static_cast<size_t>(index)], DispImgSize);
}

void SettingsDialogModel::AppendNew(EntryList& list, const std::vector<String>& names,
                                    bool (*accept)(const String&, const SoundDeviceCounts&),
                                    const SoundDeviceCounts& devices) {
  std::unordered_set<String> held;
  for (const String& item : list.Items()) held.insert(EntryKey(item));
  for (const String& name : names) {
    if (!accept(name, devices)) continue;
    if (held.insert(EntryKey(name)).second) list.Add(name);
  }
}

void SettingsDialogModel::WMDropFiles(const std::vector<String>& names, Point point, Rect workFolderBox) {
  dropPoint = point;
  const PathQueries paths = RealPathQueries();
  if (outerPage == OuterPage::SelImg) {
    const auto mode = RGhHowtosel == 1 ? DropCollectMode::Folders : DropCollectMode::Files;
    const std::vector<String> collected = CollectDroppedFiles(names, mode, paths);
    if (collected.empty()) return;
    const bool onWorkFolderBox = point.x >= workFolderBox.left && point.x <= workFolderBox.right &&
                                 point.y >= workFolderBox.top && point.y <= workFolderBox.bottom;
    if (onWorkFolderBox) {
      const String& first = collected.front();
      if (DirectoryExists(first)) EdFolder = first;
      else if (FileExists(first)) EdFolder = ExtractFileDir(first);
    } else if (RGhHowtosel == 1) {
      AppendNew(LBFolderList, collected, AnyName, {});
    } else {
      AppendNew(LBImageList, collected, HasPicture, {});
    }
  } else if (outerPage == OuterPage::SelBGM) {
    const std::vector<String> collected = CollectDroppedFiles(names, DropCollectMode::Files, paths);
    if (collected.empty()) return;
    AppendNew(LBBGM, collected, MusicName, services_.SoundDevices());
  }
}

}  // namespace glimm
