/*
 * Joins the Win32 controls of the settings dialog to SettingsDialogModel. Create builds the
 * controls, opens the model and puts its state on screen with Refresh; ShowModal then runs the
 * dialog. A message from a control reaches a handler that takes typed text or list selections into
 * the model where needed, calls the model and in most cases ends in Refresh, which writes the
 * whole state back. While Refresh runs, refreshing_ is set, so that notifications caused by its
 * own writes are not taken for user input.
 */
#include "settings/settings_dialog_win32.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "imgcont/img_container.h"
#include "settings/dialog_layout.h"
#include "settings/dialog_bindings.h"
#include "settings/settings_store.h"
#include "settings/settings_table.h"

namespace glimm {

namespace {

constexpr wchar_t kDialogClass[] = L"GlimmSettingsDialog";
constexpr int kUpDownId = 900;

// Leading decimal digits of the spin box text ("12 秒"), or nothing.
bool ParseSeconds(const String& text, int& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  long long number = 0;
  size_t digits = 0;
  // Stopping after nine digits keeps the number at 999999999 or less, which fits an int. What
  // follows the digits, such as the unit, is ignored.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 9; ++i, ++digits)
    number = number * 10 + (text[i] - u'0');
  // Without a digit value is left untouched, so the caller keeps the number it passed in.
  if (digits == 0) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

void ShowSettingsDialog(HWND owner, ImgContainer& images,
                        const std::function<void(HWND owner)>& showVersionDialog) {
  const String iniFile = GetIniFileName();
  // The folder of the INI file serves as the settings folder.
  SettingsDialogWindow dialog(images, iniFile, ExtractFileDir(iniFile), showVersionDialog);
  if (!dialog.Create(owner, u"スライドショーの設定")) return;
  dialog.ShowModal(owner);
}

// services_ takes preview_, and model_ keeps a reference to services_. Members are built in the
// order the class declares them, so the declarations must keep preview_, services_, model_ in that
// order.
SettingsDialogWindow::SettingsDialogWindow(ImgContainer& images, String iniFile, String settingsFolder,
                                           std::function<void(HWND owner)> showVersionDialog)
    : images_(images),
      preview_(images),
      services_(std::move(settingsFolder), preview_, std::move(showVersionDialog)),
      model_(std::move(iniFile), services_) {}

SettingsDialogWindow::~SettingsDialogWindow() {
  preview_.Close();
  if (tooltip_) DestroyWindow(tooltip_);
}

bool SettingsDialogWindow::Create(HWND owner, const String& caption) {
  // The tab, track bar and up-down classes have to be registered before CreateControls can make
  // such controls.
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
  // A work folder on a drive that is gone must not raise the system's "no disk" box.
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS);
  RegisterWindowClass(kDialogClass, GetSysColorBrush(COLOR_BTNFACE), nullptr);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
  // Position and size are placeholders; Layout and the centring below set the real ones.
  if (!CreateWindowOf(kDialogClass, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, style, caption, owner, 0, 0,
                      100, 100))
    return false;
  services_.SetOwner(hwnd_);
  CreateControls();
  // The result is not tested, as the dialog can do without the preview: ShowPreview and Close do
  // nothing when there is no window.
  preview_.Create(hwnd_);
  DragAcceptFiles(hwnd_, TRUE);
  // Taken before Layout, which lays the window out for this DPI.
  dpi_ = DpiOfWindow(hwnd_);
  Layout();
  // The controls exist by now, so the Refresh that follows can show what Open has read.
  model_.Open();
  Refresh();

  // Centred on the screen that holds the owner (or the primary screen).
  CentreOnMonitor(hwnd_, owner, MonitorArea::Work);
  // The monitor there may have another DPI than the one the window was created on: laid out for
  // it, the window is centred again, so that its new size stays on the monitor.
  if (DpiOfWindow(hwnd_) != dpi_) {
    ApplyDpi(DpiOfWindow(hwnd_));
    CentreOnMonitor(hwnd_, owner, MonitorArea::Work);
  }
  return true;
}

int SettingsDialogWindow::ShowModal(HWND owner) {
  SetFocus(Control(kIdOk));
  return RunModal(owner);
}

void SettingsDialogWindow::ApplyDpi(int dpi) {
  dpi_ = dpi;
  Layout();
  Refresh();
}

void SettingsDialogWindow::ShowPage(OuterPage outer, InnerPage inner) {
  model_.outerPage = outer;
  model_.innerPage = inner;
  Refresh();
}

// Handles Tab itself and returns true for it; false lets the message take its usual way.
bool SettingsDialogWindow::PreTranslate(MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  // The preview is owned by the dialog but is not its child, so a Tab pressed there is left alone.
  if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  // Ctrl+Tab and Ctrl+Shift+Tab walk the outer tabs, as in the system's property sheets.
  if (GetKeyState(VK_CONTROL) & 0x8000) {
    // Two steps forward among three pages are one step back: from page 0, (0 + 2) % 3 gives 2, and
    // the value never turns negative.
    const int step = shift ? 2 : 1;
    model_.outerPage = static_cast<OuterPage>((static_cast<int>(model_.outerPage) + step) % 3);
    Refresh();
    return true;
  }
  // The sibling order keeps group frames below their contents for drawing, and the pages above
  // their tab controls; the tab order is the visual one instead.
  if (HWND next = NextTabStop(GetFocus(), shift)) {
    SetFocus(next);
    // Setting the focus by code does not select the text of an edit box, as tabbing in an ordinary
    // dialog would, so it is selected here.
    if (next == Control(kIdEdTime1) || next == Control(kIdEdFolder)) SendMessageW(next, EM_SETSEL, 0, -1);
  }
  return true;
}

// Builds the order afresh on each call: the outer tabs, the controls of the showing pages in table
// order, then OK, Cancel and About. From there it walks to the next control that can take the
// focus.
HWND SettingsDialogWindow::NextTabStop(HWND from, bool backwards) const {
  std::vector<HWND> order{Control(kIdPageControl1)};
  const Container showing[] = {
      model_.outerPage == OuterPage::ImgSet   ? Container::PageImgSet
      : model_.outerPage == OuterPage::SelImg ? Container::PageSelImg
                                              : Container::PageBGM,
      model_.innerPage == InnerPage::Display ? Container::PageDisplay : Container::PageEffects};
  for (const ControlSpec& entry : SettingsDialogControls()) {
    // Controls of the inner page count only while ImgSet is the outer page.
    if (entry.container != showing[0] &&
        !(model_.outerPage == OuterPage::ImgSet && entry.container == showing[1]))
      continue;
    order.push_back(Control(entry.id));
    if (entry.kind == ControlKind::RadioGroup) {
      // The first part of the caption is not an item, hence the 1 taken off. The buttons have the
      // ids after the group's own: four parts give entry.id + 1 to entry.id + 3.
      const int count = static_cast<int>(SplitItems(entry.caption).size()) - 1;
      for (int i = 1; i <= count; ++i) order.push_back(Control(entry.id + i));
    }
  }
  for (int id : {kIdOk, kIdCancel, kIdAbout}) order.push_back(Control(id));

  // The spin arrows are not in the list; they stand for the edit box they belong to.
  if (from == upDown_) from = Control(kIdEdTime1);
  const auto at = std::find(order.begin(), order.end(), from);
  const int n = static_cast<int>(order.size());
  // For a focus outside the list, the start is chosen so that the first step lands on an end: n -
  // 1 leads forwards to 0, and 0 leads backwards to n - 1.
  int index = at == order.end() ? (backwards ? 0 : n - 1) : static_cast<int>(at - order.begin());
  for (int step = 0; step < n; ++step) {
    // Adding n - 1 is a step back that stays positive: with n = 5, index 0 goes to 4.
    index = (index + (backwards ? n - 1 : 1)) % n;
    HWND candidate = order[static_cast<size_t>(index)];
    // A control that does not exist gets style 0 and is passed over like one without WS_TABSTOP.
    const LONG_PTR style = candidate ? GetWindowLongPtrW(candidate, GWL_STYLE) : 0;
    if ((style & WS_TABSTOP) && IsWindowVisible(candidate) && IsWindowEnabled(candidate)) return candidate;
  }
  return nullptr;
}

LRESULT SettingsDialogWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY:
      OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == Control(kIdTBKoukaRitu)) OnTrackBar();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Gives texts and buttons the dialog's background. The brush belongs to the system and must
      // not be deleted.
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_PAINT:
      PaintBottomPanel();
      return 0;
    case WM_DESTROY:
      DragAcceptFiles(hwnd_, FALSE);
      break;
  }
  return ModalDialogBase::HandleMessage(message, wParam, lParam);
}

void SettingsDialogWindow::OnCommand(int id, int code, HWND control) {
  // Refresh sets the edit texts, which sends EN_CHANGE here. Without this test the seconds box
  // would count as edited by the user.
  if (refreshing_) return;
  if (id == kIdEdTime1) {
    // Typing only marks the box. The text is read when the focus leaves, so that a half-typed
    // number is not clamped under the user's hands.
    if (code == EN_CHANGE) edTimeEdited_ = true;
    if (code == EN_KILLFOCUS) PullEdTime(true);
    return;
  }
  if (id == kIdEdFolder) {
    // Taken over at every change, so the model always has the folder as typed; the box shows it
    // already and needs no Refresh.
    if (code == EN_CHANGE) model_.EdFolder = WindowTextOf(control);
    return;
  }
  if (id == kIdLBImageList || id == kIdLBFolderList || id == kIdLBBGM) {
    EntryList& list = id == kIdLBImageList    ? model_.LBImageList
                      : id == kIdLBFolderList ? model_.LBFolderList
                                              : model_.LBBGM;
    // Comes before the double click is handled, because LBImageListDblClick goes by the model's
    // current index.
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK) PullSelection(list, id);
    if (code == LBN_DBLCLK && id == kIdLBImageList) model_.LBImageListDblClick();
    return;
  }
  if (code != BN_CLICKED) return;
  // The shared list buttons act on what the user selected last.
  if (EntryList* target = model_.TargetList()) {
    // Done for every click and not just the list buttons, since the Refresh at the end writes the
    // model's selection back into the box.
    const ListTarget which = model_.Target();
    PullSelection(*target, which == ListTarget::ImageList    ? kIdLBImageList
                           : which == ListTarget::FolderList ? kIdLBFolderList
                                                             : kIdLBBGM);
  }
  switch (id) {
    case IDOK:
      OnOk();
      return;
    case IDCANCEL:
      EndModal(IDCANCEL);
      return;
    case kIdAbout:
      model_.BtAboutClick();
      break;
    case kIdSBSetFont:
      model_.SB_SetFontClick();
      break;
    case kIdBTAllSelect:
      model_.BTAllSelectClick(true);
      break;
    case kIdBtAllErase:
      model_.BTAllSelectClick(false);
      break;
    case kIdBTRef:
      model_.BTRefClick();
      break;
    case kIdBtBGMRef:
      model_.BtBGMRefClick();
      break;
    // The buttons of both list pages share their cases; the model finds the list from the page and
    // RGhHowtosel.
    case kIdBTDelete:
    case kIdBtBGMDel:
      model_.BTDeleteClick();
      break;
    case kIdBtAllDel:
    case kIdBtBGMAllDel:
      model_.BtAllDelClick();
      break;
    case kIdBtUp:
    case kIdBtBGMUp:
      model_.BtUpClick();
      break;
    case kIdBtDoun:
    case kIdBtBGMDoun:
      model_.BtDounClick();
      break;
    case kIdSBSelFolder:
      model_.SBSelFolderClick();
      break;
    default:
      // The check boxes toggle by hand (BS_CHECKBOX): the click asks for the other state.
      if (id >= kIdEffect1 && id < kIdEffect1 + kEffectCount) {
        // The box still has its state from before the click, so an unchecked one gives true here.
        // Refresh then draws the new state.
        model_.effects[static_cast<size_t>(id - kIdEffect1)] =
            SendMessageW(control, BM_GETCHECK, 0, 0) != BST_CHECKED;
      } else if (const CheckBinding* check = FindCheckBinding(id)) {
        ClickCheck(model_, *check, SendMessageW(control, BM_GETCHECK, 0, 0) != BST_CHECKED);
      } else {
        int index = 0;
        // An id that belongs to no group changes nothing.
        if (const RadioBinding* radio = FindRadioBinding(id, &index)) ChooseRadio(model_, *radio, index);
      }
      break;
  }
  Refresh();
}

void SettingsDialogWindow::OnOk() {
  // If OK comes while the seconds box still has the focus, no EN_KILLFOCUS has been sent and the
  // typed number would be lost.
  PullEdTime(true);
  model_.EdFolder = WindowTextOf(Control(kIdEdFolder));
  const bool close = model_.OkClick();
  // OkClick may have changed the model, for instance by filling in an empty work folder, and the
  // dialog may stay open.
  Refresh();
  if (close) EndModal(IDOK);
}

void SettingsDialogWindow::PullEdTime(bool clamp) {
  // An untouched box leaves the model's value as it is, without clamping it.
  if (!edTimeEdited_) return;
  // Starts from the present value, so text without a digit brings back the old number.
  int value = model_.EdTime1;
  if (ParseSeconds(WindowTextOf(Control(kIdEdTime1)), value) && clamp)
    value = SaverRow(u"jikan").control.Clamp(value);
  model_.EdTime1 = value;
  // Must be cleared before Refresh, which leaves the box alone while the flag is set. Typing
  // "12abc" thus ends up as 12 with its unit, if the limits allow 12.
  edTimeEdited_ = false;
  Refresh();
}

void SettingsDialogWindow::OnSpinDelta(int delta) {
  // Typed text goes in first, so the arrow counts on from what the box shows: 20 typed over 5 and
  // one step up give 21, within the limits of the row.
  PullEdTime(true);
  model_.EdTime1 = SaverRow(u"jikan").control.Clamp(model_.EdTime1 + delta);
  Refresh();
}

void SettingsDialogWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom == kIdPageControl1 && header.code == TCN_SELCHANGE) {
    // The tab index is used as the enum value, so the tabs must stand in the order of OuterPage;
    // the same holds for InnerPage below.
    model_.outerPage = static_cast<OuterPage>(SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0));
    Refresh();
  } else if (header.idFrom == kIdPageControl2 && header.code == TCN_SELCHANGE) {
    model_.innerPage = static_cast<InnerPage>(SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0));
    Refresh();
  } else if (header.idFrom == kUpDownId && header.code == UDN_DELTAPOS) {
    // The arrows count up as the value grows; the control's own position is not used.
    OnSpinDelta(reinterpret_cast<const NMUPDOWN&>(header).iDelta);
  }
}

void SettingsDialogWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlID == kIdSTFont)
    DrawFontSample(item);
  else
    DrawIconButton(item);
}

void SettingsDialogWindow::OnTrackBar() {
  model_.SetKoukaRitu(static_cast<int>(SendMessageW(Control(kIdTBKoukaRitu), TBM_GETPOS, 0, 0)));
  // Sets the label alone, so dragging the thumb does not rewrite every control at each step.
  SetText(kIdLbKouka1, model_.KoukaLabel());
}

void SettingsDialogWindow::OnDropFiles(HDROP drop) {
  std::vector<String> names;
  // The index 0xFFFFFFFF asks for the number of files.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  names.reserve(count);
  std::vector<wchar_t> buffer;
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    // Longer names are skipped here rather than cut to a name that means another file.
    if (length == 0 || length > kMaxDroppedNameLength) continue;
    // The length does not count the closing null, so a name of 10 characters needs room for 11.
    buffer.assign(length + 1, L'\0');
    DragQueryFileW(drop, i, buffer.data(), length + 1);
    names.push_back(FromWide(buffer.data()));
  }
  POINT point{};
  // Has to be read before DragFinish, which frees the drop handle.
  DragQueryPoint(drop, &point);
  DragFinish(drop);
  RECT box{};
  HWND edit = Control(kIdEdFolder);
  GetWindowRect(edit, &box);
  // The drop point is in client coordinates and the box in screen coordinates. Mapping its two
  // corners lets the model compare them.
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&box), 2);
  PullEdTime(true);
  model_.WMDropFiles(names, Point{point.x, point.y}, Rect{box.left, box.top, box.right, box.bottom});
  Refresh();
}

void SettingsDialogWindow::PullSelection(EntryList& list, int id) {
  HWND box = Control(id);
  const int count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
  // Different counts mean the box does not show the list as it is now, and its indexes would mark
  // the wrong entries.
  if (count != list.Count()) return;
  for (int i = 0; i < count; ++i) list.SetSelected(i, false);
  const int selected = static_cast<int>(SendMessageW(box, LB_GETSELCOUNT, 0, 0));
  // A box without multiple selection answers LB_ERR, which is negative and counts as nothing
  // selected.
  if (selected > 0) {
    std::vector<int> indexes(static_cast<size_t>(selected));
    SendMessageW(box, LB_GETSELITEMS, indexes.size(), reinterpret_cast<LPARAM>(indexes.data()));
    for (int i : indexes) list.SetSelected(i, true);
  }
  list.SetCurrentIndex(count > 0 ? static_cast<int>(SendMessageW(box, LB_GETCARETINDEX, 0, 0)) : -1);
}

// Refills the box only when the list's revision differs from the one shown last; selection and
// caret are brought into line on every call.
void SettingsDialogWindow::ShowList(const EntryList& list, int id, unsigned& revision) {
  HWND box = Control(id);
  if (revision != list.Revision()) {
    revision = list.Revision();
    // Drawing is off while the box is filled, so it does not repaint for each entry; afterwards it
    // is invalidated to be drawn once.
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    size_t bytes = 0;
    // Counts the closing null too: a name of two characters takes 3 * 2 = 6 bytes.
    for (const String& item : list.Items()) bytes += (item.size() + 1) * sizeof(wchar_t);
    SendMessageW(box, LB_INITSTORAGE, list.Items().size(), static_cast<LPARAM>(bytes));
    for (const String& item : list.Items())
      SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePtr(item)));
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
  }
  for (int i = 0; i < list.Count(); ++i) {
    const bool selected = list.IsSelected(i);
    // Only entries that differ are sent, so an unchanged selection causes no redrawing.
    if ((SendMessageW(box, LB_GETSEL, i, 0) > 0) != selected) SendMessageW(box, LB_SETSEL, selected, i);
  }
  // FALSE scrolls until the whole entry is in view. Without a current entry the caret stays where
  // it is.
  if (list.CurrentIndex() >= 0) SendMessageW(box, LB_SETCARETINDEX, list.CurrentIndex(), FALSE);
}

void SettingsDialogWindow::SetCheck(int id, bool checked) {
  SendMessageW(Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SettingsDialogWindow::SetRadio(int groupId, int count, int selected) {
  // An index the group has no item for shows no item checked (and is kept as it was).
  for (int i = 0; i < count; ++i) SetCheck(groupId + 1 + i, i == selected);
}

void SettingsDialogWindow::Enable(int id, bool enabled) {
  HWND control = Control(id);
  if (!control || (IsWindowEnabled(control) != FALSE) == enabled) return;
  EnableWindow(control, enabled);
}

void SettingsDialogWindow::SetText(int id, const String& text) {
  HWND control = Control(id);
  // Writing equal text again would put the caret of an edit box back to the start, which would
  // disturb typing in the folder box.
  if (control && WindowTextOf(control) != text) SetWindowTextW(control, WidePtr(text));
}

void SettingsDialogWindow::Refresh() {
  // Stays set until the last line, so a return added in between would leave the dialog deaf to
  // commands.
  refreshing_ = true;
  const SettingsDialogModel& m = model_;
  SendMessageW(Control(kIdPageControl1), TCM_SETCURSEL, static_cast<WPARAM>(m.outerPage), 0);
  SendMessageW(Control(kIdPageControl2), TCM_SETCURSEL, static_cast<WPARAM>(m.innerPage), 0);
  // The first three pages follow the order of OuterPage; 3 and 4 are the inner ones. SW_SHOWNA
  // shows a page without activating it.
  for (int i = 0; i < 3; ++i) ShowWindow(pages_[i], static_cast<int>(m.outerPage) == i ? SW_SHOWNA : SW_HIDE);
  ShowWindow(pages_[3], m.innerPage == InnerPage::Display ? SW_SHOWNA : SW_HIDE);
  ShowWindow(pages_[4], m.innerPage == InnerPage::Effects ? SW_SHOWNA : SW_HIDE);

  for (const RadioBinding& radio : DialogRadioBindings())
    SetRadio(radio.groupId, RadioItemCount(radio.groupId), m.*radio.field);
  // Text being typed is not overwritten; PullEdTime clears the flag and refreshes again.
  if (!edTimeEdited_) SetText(kIdEdTime1, IntToString(m.EdTime1) + u" 秒");
  for (int i = 0; i < kEffectCount; ++i) SetCheck(kIdEffect1 + i, m.effects[static_cast<size_t>(i)]);
  for (const CheckBinding& check : DialogCheckBindings()) SetCheck(check.id, m.*check.field);
  SendMessageW(Control(kIdTBKoukaRitu), TBM_SETPOS, TRUE, m.TBKoukaRitu);
  SetText(kIdLbKouka1, m.KoukaLabel());
  SetText(kIdEdFolder, m.EdFolder);
  // The sample is owner-drawn, so a new font shows only after a repaint.
  InvalidateRect(Control(kIdSTFont), nullptr, FALSE);

  // Runs from 0 to kSortItems inclusive, as the group's own id comes before those of its items.
  for (int i = 0; i <= kSortItems; ++i) Enable(kIdRBSort + i, m.RBSortEnabled);
  Enable(kIdCBKoujyun, m.CBKoujyunEnabled);
  Enable(kIdBtUp, m.BtUpDownEnabled);
  Enable(kIdBtDoun, m.BtUpDownEnabled);
  for (int id : {kIdLBBGM, kIdBtBGMRef, kIdBtBGMDel, kIdCheckBox12, kIdCBBgmRandam})
    Enable(id, m.BgmControlsEnabled);
  Enable(kIdBtBGMUp, m.BtBGMUpDownEnabled);
  Enable(kIdBtBGMDoun, m.BtBGMUpDownEnabled);

  // At most one of the two lists is visible; a value other than 0 or 1 hides both.
  ShowWindow(Control(kIdLBImageList), m.RGhHowtosel == 0 ? SW_SHOWNA : SW_HIDE);
  ShowWindow(Control(kIdLBFolderList), m.RGhHowtosel == 1 ? SW_SHOWNA : SW_HIDE);
  ShowList(m.LBImageList, kIdLBImageList, imageRevision_);
  ShowList(m.LBFolderList, kIdLBFolderList, folderRevision_);
  ShowList(m.LBBGM, kIdLBBGM, bgmRevision_);
  refreshing_ = false;
}

}  // namespace glimm
