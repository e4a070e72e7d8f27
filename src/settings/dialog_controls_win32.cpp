// Building and laying out the settings dialog's controls from the 96-DPI layout table.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "settings/dialog_layout.h"
#include "settings/settings_dialog_win32.h"
#include "settings/settings_table.h"

namespace glimm {

namespace {

constexpr wchar_t kPageClass[] = L"GlimmDialogPage";
// The arrows have no entry in the layout table; they are reached through upDown_, not through
// Control().
constexpr int kUpDownId = 900;
// In pixels at 96 DPI, like the table's measures.
constexpr int kFontHeight = 12;
// The padding a tab control gives its captions and the width below which it makes no tab, at
// 96 DPI (the control's own defaults: "ＢＧＭ" is a tab of the least width there).
constexpr Size kTabPadding{6, 3};
constexpr int kMinTabWidth = 54;

// These numbers index pages_, so they have to follow the order in which CreateContainers fills it.
// Any other container gives -1, which ContainerWindow takes as the dialog itself.
int PageIndex(Container container) {
  switch (container) {
    case Container::PageImgSet:
      return 0;
    case Container::PageSelImg:
      return 1;
    case Container::PageBGM:
      return 2;
    case Container::PageDisplay:
      return 3;
    case Container::PageEffects:
      return 4;
    default:
      return -1;
  }
}

// Pages pass their controls' notifications to the dialog, which owns all the logic, and draw
// the lowered bevel that frames each page.
LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Sent, not posted, and the answer handed back: the colour messages return a brush and some
      // notifications a verdict that the control waits for. GA_ROOT climbs past page 0 for the two
      // pages nested in it.
      return SendMessageW(GetAncestor(page, GA_ROOT), message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(page, &paint);
      // Page 0 is created without an id and so gets no bevel. BeginPaint and EndPaint still run
      // for it, since without them the area would stay invalid and WM_PAINT would keep coming.
      if (GetWindowLongPtrW(page, GWLP_ID) != 0) {
        RECT client;
        GetClientRect(page, &client);
        DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
      }
      EndPaint(page, &paint);
      return 0;
    }
  }
  return DefWindowProcW(page, message, wParam, lParam);
}

// A class can be registered only once per module, so a dialog opened again in the same process
// finds it here and leaves.
void RegisterPageClass() {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kPageClass, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PageProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kPageClass;
  RegisterClassExW(&wc);
}

// Leaves the sibling order alone, which CreateControls has arranged for overlapping frames and
// controls.
void MoveTo(HWND window, const Rect& rect) {
  SetWindowPos(window, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Ids are direct indices into controls_. An id outside the vector, or one that no control was made
// for, gives null.
HWND SettingsDialogWindow::Control(int id) const {
  return id >= 0 && id < static_cast<int>(controls_.size()) ? controls_[static_cast<size_t>(id)] : nullptr;
}

HWND SettingsDialogWindow::ContainerWindow(Container container) const {
  const int page = PageIndex(container);
  return page >= 0 ? pages_[page] : hwnd_;
}

// Runs before the table's controls are made, because they need the pages as parents. The pages
// start hidden and one pixel in size; Layout gives them their place but does not show them.
void SettingsDialogWindow::CreateContainers() {
  RegisterPageClass();
  // No WS_CLIPCHILDREN: group boxes do not paint their inside, the page under them does.
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  // Pages lie above their tab controls: created first, they come first in the sibling order.
  // The id marks the pages that draw a bevel.
  pages_[0] = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", style, 0, 0, 1, 1, hwnd_, nullptr,
                              nullptr, nullptr);
  pages_[1] = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", style, 0, 0, 1, 1, hwnd_,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
  pages_[2] = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", style, 0, 0, 1, 1, hwnd_,
                              reinterpret_cast<HMENU>(2), nullptr, nullptr);
  // Children of page 0, so they move, hide and show along with it. Page 0 must exist by now.
  pages_[3] = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", style, 0, 0, 1, 1, pages_[0],
                              reinterpret_cast<HMENU>(3), nullptr, nullptr);
  pages_[4] = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", style, 0, 0, 1, 1, pages_[0],
                              reinterpret_cast<HMENU>(4), nullptr, nullptr);
}

void SettingsDialogWindow::CreateControls() {
  // Full size from the start, because CreateControl stores the radio items in it by id while the
  // loop below is still running.
  controls_.assign(kIdLast + 1, nullptr);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             0, 0, 0, 0, hwnd_, nullptr, nullptr, nullptr);
  CreateContainers();
  for (const ControlSpec& entry : SettingsDialogControls()) {
    HWND control = CreateControl(entry, ContainerWindow(entry.container));
    controls_[static_cast<size_t>(entry.id)] = control;
    AddHint(control, entry.hint);
  }
  // Group frames go below every other control, and an outer frame below the frames inside it,
  // so that a control lying inside a frame or on its edge stays whole. The keyboard's tab order
  // does not follow the sibling order (see NextTabStop), so this moves no tab stop.
  const auto controls = SettingsDialogControls();
  // Each frame is sent to the very bottom, so the last one sent ends lowest. Walking backwards, an
  // outer frame listed before its inner one is sent after it and lands beneath it. The table
  // therefore has to list outer frames first.
  for (auto entry = controls.rbegin(); entry != controls.rend(); ++entry) {
    if (entry->kind == ControlKind::Group || entry->kind == ControlKind::RadioGroup)
      SetWindowPos(Control(entry->id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Makes the windows one pixel in size; Layout places them once the fonts are known. Most entries
// become one window, while a radio group and a spin edit make further ones that are stored here,
// not by the caller.
HWND SettingsDialogWindow::CreateControl(const ControlSpec& entry, HWND parent) {
  const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id));
  const wchar_t* caption = entry.caption ? WidePtr(entry.caption) : L"";
  // Siblings never paint over each other: where two overlap, the one above keeps its pixels.
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  auto make = [&](DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, HMENU menu) {
    return CreateWindowExW(exStyle, cls, text, child | style, 0, 0, 1, 1, parent, menu, nullptr, nullptr);
  };
  switch (entry.kind) {
    case ControlKind::Group:
      return make(0, L"BUTTON", caption, BS_GROUPBOX | WS_GROUP, id);
    case ControlKind::RadioGroup: {
      // The first part of the caption is the frame's title, the rest are the items. Item i,
      // counted from 1, gets the id entry.id + i, the numbering FindRadioBinding undoes.
      const std::vector<String> items = SplitItems(entry.caption);
      HWND group = make(0, L"BUTTON", WidePtr(items[0]), BS_GROUPBOX | WS_GROUP, id);
      for (size_t i = 1; i < items.size(); ++i) {
        // Automatic radio buttons: the arrow keys select, not only focus, and the checked item
        // carries the group's tab stop.
        const DWORD first = i == 1 ? WS_GROUP | WS_TABSTOP : 0;
        const int itemId = entry.id + static_cast<int>(i);
        // The buttons are siblings of the frame, not its children, so they share its parent's
        // coordinates. Only the frame's handle is returned, so a hint is attached to the frame.
        controls_[static_cast<size_t>(itemId)] =
            make(0, L"BUTTON", WidePtr(items[i]), BS_AUTORADIOBUTTON | first,
                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(itemId)));
      }
      return group;
    }
    case ControlKind::Check:
      // Not an automatic check box: a click only notifies, and the mark changes when the dialog
      // sets it. WS_GROUP, here and on the other kinds, ends the run of radio buttons before it,
      // so the arrow keys stay within their group.
      return make(0, L"BUTTON", caption, BS_CHECKBOX | WS_TABSTOP | WS_GROUP, id);
    case ControlKind::Button:
      return make(0, L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, id);
    case ControlKind::DefaultButton:
      return make(0, L"BUTTON", caption, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, id);
    case ControlKind::IconButton:
      // Owner-drawn: the parent gets WM_DRAWITEM, which a page passes on to the dialog. The
      // caption is still set, as DrawIconButton may read it back.
      return make(0, L"BUTTON", caption, BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, id);
    case ControlKind::ListBox:
      // LBS_NOINTEGRALHEIGHT keeps the height Layout gives; otherwise the list would shrink to a
      // whole number of rows.
      return make(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                  LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                      WS_GROUP,
                  id);
    case ControlKind::SpinEdit: {
      // One table entry, two windows: the edit box is returned and stored under the entry's id,
      // while the arrows stay in upDown_. That is why LayoutControl and UpdateFonts treat the
      // arrows separately.
      HWND edit = make(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, id);
      upDown_ =
          make(0, UPDOWN_CLASSW, L"", UDS_ARROWKEYS | UDS_NOTHOUSANDS, reinterpret_cast<HMENU>(kUpDownId));
      // The arrows' limits come from the settings row, so a changed range in the table reaches
      // this control without an edit here.
      const IntRange seconds = SaverRow(u"jikan").control;
      SendMessageW(upDown_, UDM_SETRANGE32, seconds.low, seconds.high);
      // Whole seconds only: the input method stays off in this box.
      if (HMODULE imm = LoadLibraryW(L"imm32.dll")) {
        using Associate = HANDLE(WINAPI*)(HWND, HANDLE);
        // Looked up at run time: if the library or the function is absent, the box works on with
        // the input method as it was. A null context is what turns it off.
        if (auto associate = reinterpret_cast<Associate>(
                reinterpret_cast<void*>(GetProcAddress(imm, "ImmAssociateContext"))))
          associate(edit, nullptr);
      }
      return edit;
    }
    case ControlKind::Edit:
      return make(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, id);
    case ControlKind::Label:
      return make(0, L"STATIC", caption, SS_LEFT | SS_NOPREFIX | WS_GROUP, id);
    case ControlKind::FontSample:
      return make(0, L"STATIC", L"", SS_OWNERDRAW | WS_GROUP, id);
    case ControlKind::TrackBar: {
      // Two styles are needed by later messages: TBS_ENABLESELRANGE by TBM_SETSEL below, and
      // TBS_FIXEDLENGTH by the thumb length set in Layout.
      HWND bar = make(0, TRACKBAR_CLASSW, L"",
                      TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_ENABLESELRANGE | TBS_FIXEDLENGTH |
                          WS_TABSTOP | WS_GROUP,
                      id);
      const SaverSettingRow& share = SaverRow(u"KoukaRitu");
      // The thumb travels over the row's control range, while the clamp range is only marked on
      // the scale as a selection. Both are packed into 16-bit halves, so their limits have to fit
      // in those.
      SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELPARAM(share.control.low, share.control.high));
      SendMessageW(bar, TBM_SETTICFREQ, 10, 0);
      SendMessageW(bar, TBM_SETLINESIZE, 0, 10);
      SendMessageW(bar, TBM_SETPAGESIZE, 0, 1);
      SendMessageW(bar, TBM_SETSEL, FALSE, MAKELPARAM(share.clamp.low, share.clamp.high));
      return bar;
    }
    case ControlKind::Tabs: {
      HWND tabs = make(0, WC_TABCONTROLW, L"", WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS, id);
      const std::vector<String> items = SplitItems(entry.caption);
      for (size_t i = 0; i < items.size(); ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // The cast only satisfies the structure's type: the control copies the text on insertion,
        // so the strings may go when this block ends.
        item.pszText = const_cast<wchar_t*>(WidePtr(items[i]));
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
      }
      return tabs;
    }
  }
  // Reached only by a kind the switch has no case for.
  return nullptr;
}

// Entries without a hint are simply passed over, as is everything when the tooltip window could
// not be made.
void SettingsDialogWindow::AddHint(HWND control, const char16_t* hint) {
  if (!hint || !control || !tooltip_) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // The tool is named by its window handle, not by a rectangle, so it needs no update when Layout
  // moves the control. TTF_SUBCLASS lets the tooltip watch the mouse over it without any relaying
  // by the dialog.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(WidePtr(hint));
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Every text measurement in the layout asks the control for its font, so this has to run before
// anything is measured.
void SettingsDialogWindow::UpdateFonts() {
  dialogFont_ = CreateUiFont(L"ＭＳ Ｐゴシック", kFontHeight, dpi_, SHIFTJIS_CHARSET);
  gothicFont_ = CreateUiFont(L"ＭＳ ゴシック", kFontHeight, dpi_, SHIFTJIS_CHARSET);
  sampleDpi_ = 0;  // the sample font follows on its next drawing
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont_.Get()), FALSE);
  for (const ControlSpec& entry : SettingsDialogControls()) {
    HFONT font = entry.gothicFont ? gothicFont_.Get() : dialogFont_.Get();
    // The tab control pads its captions, and makes a tab at least so wide, by fixed numbers of
    // pixels whatever the DPI: scaled here, before the font makes it measure its tabs again.
    if (entry.kind == ControlKind::Tabs) {
      HWND tabs = Control(entry.id);
      SendMessageW(tabs, TCM_SETPADDING, 0,
                   MAKELPARAM(ScaleForDpi(kTabPadding.width, dpi_), ScaleForDpi(kTabPadding.height, dpi_)));
      SendMessageW(tabs, TCM_SETMINTABWIDTH, 0, ScaleForDpi(kMinTabWidth, dpi_));
    }
    int count = 1;
    // The split caption counts the title too, so a frame with three items gives 4 and the loop
    // covers the ids from entry.id to entry.id + 3.
    if (entry.kind == ControlKind::RadioGroup) count = static_cast<int>(SplitItems(entry.caption).size());
    for (int i = 0; i < count; ++i)
      if (HWND control = Control(entry.id + i))
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // The arrows are in no table entry, so the loop above has missed them.
  SendMessageW(upDown_, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont_.Get()), FALSE);
}

// Can run again whenever dpi_ changes: each control is first put back to its scaled design place
// and only then widened or shifted, so corrections from an earlier run do not add up. The order
// matters: fonts, controls, pages, then the captions that are checked against the pages.
void SettingsDialogWindow::Layout() {
  UpdateFonts();
  // Bottom panel entries are placed relative to the panel, but their parent is the dialog. With a
  // client height of 400 and a panel of 40, they would move down by 360, before scaling.
  const int bottomTop = kDialogClient.height - kBottomPanelHeight;
  for (const ControlSpec& entry : SettingsDialogControls()) {
    if (entry.container == Container::BottomPanel) {
      MoveTo(Control(entry.id), ScaleForDpi(DesignRectInContainer(entry).Offset(0, bottomTop), dpi_));
    } else {
      LayoutControl(entry);
    }
  }
  // The pages fill their tab controls' display areas, which depend on the scaled tab font.
  auto placePages = [&](HWND tabs, HWND first, HWND second, HWND third) {
    RECT area;
    GetClientRect(tabs, &area);
    // FALSE turns the tab control's whole area into the part left for a page. The tab control must
    // already have its final size and font.
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // From the tab control's own coordinates to its parent's, in which the pages are placed; they
    // have to be its siblings for this to fit.
    MapWindowPoints(tabs, GetParent(tabs), reinterpret_cast<POINT*>(&area), 2);
    for (HWND page : {first, second, third})
      if (page) MoveTo(page, Rect{area.left, area.top, area.right, area.bottom});
  };
  placePages(Control(kIdPageControl1), pages_[0], pages_[1], pages_[2]);
  placePages(Control(kIdPageControl2), pages_[3], pages_[4], nullptr);
  // Needs the pages at their final size, since it compares each caption with its parent's right
  // edge.
  KeepCaptionsInsidePages();
  // Rows as tall as the list's font, descenders and leading included.
  for (int id : {kIdLBImageList, kIdLBFolderList, kIdLBBGM})
    SendMessageW(Control(id), LB_SETITEMHEIGHT, 0, LineHeight(Control(id)));
  // Takes effect because the bar was made with TBS_FIXEDLENGTH.
  SendMessageW(Control(kIdTBKoukaRitu), TBM_SETTHUMBLENGTH, ScaleForDpi(20, dpi_), 0);

  // The steps before this place the bottom panel from the design height, not from the window, so
  // the dialog can take its size last.
  SetClientSize(hwnd_, ScaleForDpi(kDialogClient.width, dpi_), ScaleForDpi(kDialogClient.height, dpi_), dpi_);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void SettingsDialogWindow::LayoutControl(const ControlSpec& entry) {
  const Rect design = DesignRectInContainer(entry);
  HWND control = Control(entry.id);
  if (entry.kind == ControlKind::SpinEdit) {
    const Rect whole = ScaleForDpi(design, dpi_);
    // The arrows take 17 design pixels off the right end and the edit box keeps the rest. A design
    // width of 100 at 192 DPI gives 200 pixels, 166 for the box and 34 for the arrows, with no gap
    // between them.
    const int arrows = ScaleForDpi(17, dpi_);
    MoveTo(control, Rect{whole.left, whole.top, whole.right - arrows, whole.bottom});
    MoveTo(upDown_, Rect{whole.right - arrows, whole.top, whole.right, whole.bottom});
    return;
  }
  MoveTo(control, ScaleForDpi(design, dpi_));
  if (entry.kind == ControlKind::Label || entry.kind == ControlKind::Check) {
    // Runs after the move, since widening starts from the width just set.
    WidenToText(control, entry.kind == ControlKind::Check);
    return;
  }
  if (entry.kind != ControlKind::RadioGroup) return;
  // Less one for the frame's title.
  const int count = static_cast<int>(SplitItems(entry.caption).size()) - 1;
  // Laid out in design pixels from the frame's top left corner and scaled afterwards, item by
  // item.
  std::vector<Rect> items =
      RadioItemRects({design.Width(), design.Height()}, count, entry.columns, kFontHeight);
  for (Rect& item : items) item = ScaleForDpi(item, dpi_);
  std::vector<int> needed;
  // Measured in the real font, so these widths are already in device pixels. For that reason the
  // item rectangles are scaled before the two meet in FitRadioItems.
  for (int i = 0; i < count; ++i) needed.push_back(TextWidthNeeded(Control(entry.id + 1 + i), true));
  const int width = ScaleForDpi(design, dpi_).Width();
  FitRadioItems(items, entry.columns, needed, width - ScaleForDpi(3, dpi_), ScaleForDpi(4, dpi_));
  const Rect group = ScaleForDpi(design, dpi_);
  // The rectangles count from the frame's corner, the buttons from the parent's, so the frame's
  // scaled position is added.
  for (int i = 0; i < count; ++i)
    MoveTo(Control(entry.id + 1 + i), items[static_cast<size_t>(i)].Offset(group.left, group.top));
}

// Device pixels on one line, or 0 for a control without text, so that such a control is never
// widened.
int SettingsDialogWindow::TextWidthNeeded(HWND control, bool checkMark) const {
  const String text = WindowTextOf(control);
  if (text.empty()) return 0;
  HDC dc = GetDC(control);
  // A window's DC starts out with the system font, whatever the control uses, so the control's own
  // font is selected for measuring. The old one goes back before the DC is released.
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, WidePtr(text), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  int needed = extent.cx;
  // The box or circle and the space before the caption, as the button draws them.
  if (checkMark)
    needed += GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi_)) + ScaleForDpi(6, dpi_);
  return needed;
}

// Only ever widens, and keeps the left edge where it is. That can push the right edge over the
// page's border, which KeepCaptionsInsidePages then mends.
void SettingsDialogWindow::WidenToText(HWND control, bool checkMark) {
  RECT box;
  GetWindowRect(control, &box);
  const int needed = TextWidthNeeded(control, checkMark);
  if (box.right - box.left >= needed) return;
  SetWindowPos(control, nullptr, 0, 0, needed, box.bottom - box.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsDialogWindow::KeepCaptionsInsidePages() {
  // A widened caption that would cross its page's right edge moves left to end inside it.
  const int margin = ScaleForDpi(3, dpi_);
  for (const ControlSpec& entry : SettingsDialogControls()) {
    if (entry.kind != ControlKind::Label && entry.kind != ControlKind::Check) continue;
    HWND control = Control(entry.id);
    RECT box, page;
    GetWindowRect(control, &box);
    // GetWindowRect answers in screen coordinates, while a child is placed in its parent's.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    GetClientRect(GetParent(control), &page);
    // In a page 300 wide at 96 DPI, a caption ending at 310 exceeds 297 by 13 and moves 13 to the
    // left, keeping its width.
    const int excess = box.right - (page.right - margin);
    if (excess > 0)
      SetWindowPos(control, nullptr, box.left - excess, box.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The track bar gives up what its range labels took on its right.
  HWND bar = Control(kIdTBKoukaRitu);
  RECT barBox;
  GetWindowRect(bar, &barBox);
  MapWindowPoints(nullptr, GetParent(bar), reinterpret_cast<POINT*>(&barBox), 2);
  // Starts from the bar's own edge and can only go down, so the bar is never lengthened. The
  // labels are read after the loop above, as it may have moved them.
  int right = barBox.right;
  for (int id : {kIdLabel4, kIdLabel3}) {
    RECT label;
    GetWindowRect(Control(id), &label);
    MapWindowPoints(nullptr, GetParent(bar), reinterpret_cast<POINT*>(&label), 2);
    // At 96 DPI, a label starting at 190 limits the bar to 188; the label further left decides.
    right = std::min(right, static_cast<int>(label.left) - ScaleForDpi(2, dpi_));
  }
  if (right < barBox.right)
    SetWindowPos(bar, nullptr, 0, 0, right - barBox.left, barBox.bottom - barBox.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Reads the font the list has now, so it gives the right height only after UpdateFonts.
int SettingsDialogWindow::LineHeight(HWND control) const {
  HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  // A height of 12 with a leading of 2 gives 14. The scaled design height is the least, so a font
  // with small metrics cannot squeeze the rows.
  return std::max(static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading),
                  ScaleForDpi(kFontHeight, dpi_));
}

// For use in answer to the dialog's WM_PAINT, as BeginPaint requires. The panel's top is computed
// as in Layout, so the edge encloses the controls placed there.
void SettingsDialogWindow::PaintBottomPanel() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT panel{0, ScaleForDpi(kDialogClient.height - kBottomPanelHeight, dpi_),
             ScaleForDpi(kDialogClient.width, dpi_), ScaleForDpi(kDialogClient.height, dpi_)};
  DrawEdge(dc, &panel, BDR_SUNKENOUTER, BF_RECT);
  EndPaint(hwnd_, &paint);
}

void SettingsDialogWindow::DrawFontSample(const DRAWITEMSTRUCT& item) {
  // The font is kept between drawings and rebuilt when there is none yet, when the DPI has changed
  // or when the model holds another choice. Setting sampleDpi_ to 0, as UpdateFonts does, forces a
  // rebuild.
  if (!sampleFont_ || sampleDpi_ != dpi_ || !(sampleSpec_ == model_.sampleFont)) {
    sampleSpec_ = model_.sampleFont;
    sampleDpi_ = dpi_;
    FontSpec shown = sampleSpec_;
    // The available face replaces the name only in this copy. sampleSpec_ keeps the chosen name;
    // if it took the substitute, the comparison above would fail and the font would be rebuilt at
    // every drawing.
    shown.name = AvailableFontFace(shown.name);
    const LOGFONTW font = LogFontOf(shown, dpi_);
    sampleFont_ = FontHandle(CreateFontIndirectW(&font));
  }
  RECT box = item.rcItem;
  FillRect(item.hDC, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const HGDIOBJ old = SelectObject(item.hDC, sampleFont_.Get());
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, model_.sampleFont.color);
  const String text = model_.FontSampleText();
  DrawTextW(item.hDC, WidePtr(text), static_cast<int>(text.size()), &box,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The DC must let go of the font, because a later rebuild replaces it, and GDI does not delete a
  // font still selected into a DC.
  SelectObject(item.hDC, old);
}

void SettingsDialogWindow::DrawIconButton(const DRAWITEMSTRUCT& item) {
  RECT box = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  DrawFrameControl(item.hDC, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  // Whole steps only: 1 at 96 and at 144 DPI, 2 at 192. The lower limit keeps lines visible below
  // 96.
  const int s = std::max(1, dpi_ / 96);
  // A pushed button shifts its drawing by one step to the right and down, as a standard button
  // does with its caption.
  const int cx = (box.left + box.right) / 2 + (pushed ? s : 0);
  const int cy = (box.top + box.bottom) / 2 + (pushed ? s : 0);
  const int u = ScaleForDpi(4, dpi_);
  const COLORREF ink = disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 128);
  HPEN pen = CreatePen(PS_SOLID, 2 * s, ink);
  const HGDIOBJ oldPen = SelectObject(item.hDC, pen);
  switch (item.CtlID) {
    case kIdSBSetFont: {  // a letter A over a baseline
      // At 96 DPI, u is 4 and s is 1: the legs run from 4 below the centre to a peak 5 above it,
      // and the bar lies 1 below the centre.
      const POINT a[] = {{cx - u, cy + u}, {cx, cy - u - s}, {cx + u, cy + u}};
      Polyline(item.hDC, a, 3);
      MoveToEx(item.hDC, cx - u / 2, cy + s, nullptr);
      LineTo(item.hDC, cx + u / 2 + 1, cy + s);
      break;
    }
    case kIdBTAllSelect: {  // a tick
      // With u at 4 the division rounds down: the tick starts 4 left of the centre, turns at 1
      // left and 2 below, and ends 4 right and 4 above.
      const POINT tick[] = {{cx - u, cy}, {cx - u / 3, cy + u * 2 / 3}, {cx + u, cy - u}};
      Polyline(item.hDC, tick, 3);
      break;
    }
    case kIdBtAllErase: {  // a cross
      MoveToEx(item.hDC, cx - u, cy - u, nullptr);
      LineTo(item.hDC, cx + u, cy + u);
      MoveToEx(item.hDC, cx + u, cy - u, nullptr);
      LineTo(item.hDC, cx - u, cy + u);
      break;
    }
    default: {  // "..." (folder choice)
      // The caption is read back from the button itself, so any other owner-drawn button shows its
      // own text here, in the dialog's font and without the pen.
      const String text = WindowTextOf(item.hwndItem);
      SetBkMode(item.hDC, TRANSPARENT);
      SetTextColor(item.hDC, disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT));
      const HGDIOBJ oldFont = SelectObject(item.hDC, dialogFont_.Get());
      // Moves only the rectangle for the text; the button's frame is already drawn.
      OffsetRect(&box, pushed ? s : 0, pushed ? s : 0);
      DrawTextW(item.hDC, WidePtr(text), static_cast<int>(text.size()), &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SelectObject(item.hDC, oldFont);
      break;
    }
  }
  // The old pen goes back first, as a pen cannot be deleted while it is selected.
  SelectObject(item.hDC, oldPen);
  DeleteObject(pen);
  if (item.itemState & ODS_FOCUS) {
    // Taken afresh from the item, since box may have been shifted for a pushed button and the
    // focus frame should stay in place.
    RECT focus = item.rcItem;
    InflateRect(&focus, -3 * s, -3 * s);
    DrawFocusRect(item.hDC, &focus);
  }
}

}  // namespace glimm
