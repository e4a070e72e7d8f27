#include "settings/settings_dialog_model.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/file_system.h"
#include "core/ini_file.h"
#include "imgcont/img_container.h"
#include "settings/list_files.h"
#include "settings/saver_settings.h"
#include "settings/dialog_bindings.h"
#include "settings/settings_table.h"

namespace glimm {

namespace {

constexpr char16_t kBadFolderMessage[] = u"フォルダ名が不正です！！";
constexpr char16_t kNoSoundDeviceMessage[] = u"有効なサウンドカードが見つかりません";

bool HasPicture(const String& name, const SoundDeviceCounts&) {
  return ImgContainer::PictureKind(name) != 99;
}
bool AnyName(const String&, const SoundDeviceCounts&) { return true; }
bool MusicName(const String& name, const SoundDeviceCounts& devices) { return IsMusicFile(name, devices); }

}  // namespace

void ApplyFontStyle(int32_t style, FontSpec& font) {
  font.italic = style == 1 || style == 3;
  font.bold = style == 2 || style == 3;
}

int32_t FontStyleBits(const FontSpec& font) { return (font.italic ? 1 : 0) | (font.bold ? 2 : 0); }

int32_t StoredJikan(int value) {
  const SaverSettingRow& row = SaverRow(u"jikan");
  return row.dialogValid.Contains(value) ? value : row.dialogDefault;
}

int ClampKoukaRitu(int position) { return SaverRow(u"KoukaRitu").clamp.Clamp(position); }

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
  SaverSettings s;
  ReadSaverSettingsForDialog(IniFile::Load(iniFileName_), iniFileName_, s);

  // Check boxes, radio groups and effect boxes as their bindings say.
  ReadBoundControls(s, *this);
  EdTime1 = s.jikan;
  LastFolder = s.LastFolder;
  DispImgSize = s.DispImgSize;
  SetKoukaRitu(s.KoukaRitu);
  fUseRandTbl = s.fUseRandTbl;
  CBKoujyunEnabled = RBSort != 0;
  speed = s.speed;

  sampleFont = FontSpec{};
  sampleFont.sizePoints = s.FontSize;
  sampleFont.color = static_cast<ColorRef>(s.FontColor);
  sampleFont.name = s.FontName;
  ApplyFontStyle(s.FontStyle, sampleFont);
}

SaverSettings SettingsDialogModel::ControlsAsSettings() const {
  SaverSettings s;
  WriteBoundControls(*this, s);
  s.jikan = EdTime1;
  s.LastFolder = LastFolder;
  s.DispImgSize = DispImgSize;
  s.KoukaRitu = TBKoukaRitu;
  s.fUseRandTbl = fUseRandTbl;
  s.speed = speed;
  s.FontName = sampleFont.name;
  s.FontSize = sampleFont.sizePoints;
  s.FontColor = static_cast<int32_t>(sampleFont.color);
  s.FontStyle = FontStyleBits(sampleFont);
  return s;
}

bool SettingsDialogModel::WriteControlsToSettings() {
  IniFile ini = IniFile::Load(iniFileName_);
  WriteSaverSettingsFromDialog(ini, ControlsAsSettings());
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
  SaverSettings s;
  ReadSaverRow(IniFile::Load(iniFileName_), SaverRow(u"WorkFolder"), DefaultColumn::Dialog, iniFileName_, s);
  EdFolder = s.WorkFolder;
}

String SettingsDialogModel::GetWorkFolder() {
  if (EdFolder.empty()) EdFolder = services_.SettingsFolder();
  return EdFolder;
}

bool SettingsDialogModel::WriteWorkFolder() {
  IniFile ini = IniFile::Load(iniFileName_);
  SaverSettings s;
  s.WorkFolder = EdFolder;
  WriteSaverRow(ini, SaverRow(u"WorkFolder"), s);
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

void SettingsDialogModel::CBKoujyunToggled(bool checked) {
  CBKoujyun = checked;
  CBKoujyunClick();
}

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
  // The dialog starts in the folder of the file picked last: given the file itself, it would open
  // on an empty pane in which a typed name does nothing until a folder is clicked.
  std::vector<String> chosen;
  if (!services_.SelectPictureFiles(ExtractFileDir(lastPickedPicture), chosen) || chosen.empty()) return;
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
    case ListTarget::ImageList:
      return &LBImageList;
    case ListTarget::FolderList:
      return &LBFolderList;
    case ListTarget::BgmList:
      return &LBBGM;
    case ListTarget::None:
      break;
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
      if (DirectoryExists(first))
        EdFolder = first;
      else if (FileExists(first))
        EdFolder = ExtractFileDir(first);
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
