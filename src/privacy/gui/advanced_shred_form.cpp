#include "privacy/gui/advanced_shred_form.h"

#include <algorithm>

#include "app/gui/palette.h"
#include "core/wide.h"
#include "privacy/shred_texts.h"
#include "ui/dpi.h"
#include "ui/file_dialogs.h"
#include "ui/layout.h"
#include "ui/layout_table.h"
#include "ui/message_box.h"
#include "ui/paint.h"
#include "ui/popup_menu.h"

namespace corvane::privacy {
namespace {

using Kind = ui::ControlKind;
using ui::R;

constexpr int kListLeft = 10, kListTop = 64, kListWidth = 450, kListHeight = 180;
constexpr int kButtonsLeft = 476;
constexpr COLORREF kSelectedRow = RGB(255, 248, 197);
constexpr COLORREF kHeadingStrip = RGB(226, 236, 241);

enum MenuId : UINT { kAddFiles = 1, kAddRecycle, kRemoveSelected, kRemoveAll };

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

POINT CursorAt() {
  POINT at{};
  GetCursorPos(&at);
  return at;
}

}  // namespace

TAdvancedShredForm::TAdvancedShredForm(app::AppContext& ctx)
    : ctx_(ctx), operation_(ctx.scan_state, core::kStopRequested) {}

TAdvancedShredForm::~TAdvancedShredForm() {
  Destroy();
}

std::unique_ptr<TAdvancedShredForm> MakeAdvancedShredForm(app::AppContext& ctx, HWND parent) {
  auto form = std::make_unique<TAdvancedShredForm>(ctx);
  if (!form->CreateIn(parent)) return nullptr;
  return form;
}

bool TAdvancedShredForm::CreateIn(HWND parent) {
  // The parent's client area in design pixels: the panel fills it.
  RECT client{};
  GetClientRect(parent, &client);
  const int dpi = ui::DpiOf(parent);
  const int width = std::max(MulDiv(client.right, 96, dpi), 600);
  const int height = std::max(MulDiv(client.bottom, 96, dpi), 380);
  if (!Create(parent, R(0, 0, width, height), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
              WS_EX_CONTROLPARENT))
    return false;
  set_name(L"TAdvancedShredForm");
  HWND h = hwnd();

  const COLORREF text = app::kText;
  const UINT single = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  const std::wstring instruction = W(kShredInstructionText), heading = W(kShredListHeading),
                     footer = W(kShredFooterText);
  const ui::ControlRow rows[] = {
      {abInstruction, L"abInstruction", Kind::kLabel, R(10, 6, 610, 34), instruction, ui::UiFont(9),
       text},
      {heading_strip_,
       L"",
       Kind::kPanel,
       R(kListLeft, 44, kListWidth, 20),
       {},
       ui::UiFont(),
       kHeadingStrip},
      {.control = btnAdd,
       .name = L"btnAdd",
       .kind = Kind::kPictureButton,
       .rect = R(kButtonsLeft, kListTop, 100, 30),
       .content = L"AddEx",
       .on_click = [this] { btnAddClick(); }},
      {.control = AddFolderBtn,
       .name = L"AddFolderBtn",
       .kind = Kind::kPictureButton,
       .rect = R(kButtonsLeft, kListTop + 40, 110, 30),
       .content = L"AddFolder",
       .on_click = [this] { AddFolderBtnClick(); }},
      {.control = RemoveBtn,
       .name = L"RemoveBtn",
       .kind = Kind::kPictureButton,
       .rect = R(kButtonsLeft, kListTop + 80, 100, 30),
       .content = L"RemoveEx",
       .on_click = [this] { RemoveBtnClick(); }},
      {.control = btnShred,
       .name = L"btnShred",
       .kind = Kind::kPictureButton,
       .rect = R(kButtonsLeft, 300, 100, 30),
       .content = L"Shred",
       .on_click = [this] { btnShredClick(); }},
      {abWarning, L"abWarning", Kind::kLabel, R(10, 350, 450, 18), footer, ui::UiFont(9, true),
       app::kFaultRed, single},
  };
  if (!ui::BuildControls(h, rows)) return false;
  if (!abListHeading.Create(heading_strip_.hwnd(), R(0, 0, kListWidth, 20), heading,
                            ui::UiFont(9, true), text, single))
    return false;
  abListHeading.set_name(L"abListHeading");

  if (!listAdd.Create(h, R(kListLeft, kListTop, kListWidth, kListHeight), 18)) return false;
  listAdd.set_name(L"listAdd");
  listAdd.on_draw = [this](HDC dc, const RECT& r, int index, bool selected) {
    DrawRow(dc, r, index, selected);
  };

  std::vector<std::wstring> captions;
  for (std::string_view caption : kShredLevelCaptions) captions.push_back(W(caption));
  const std::wstring_view items[] = {captions[0], captions[1], captions[2]};
  RG.set_name(L"RG");  // before Create: the items are named after it
  if (!RG.Create(h, R(kListLeft, 252, kListWidth, 86), W(kShredLevelCaption), items, app::kPage))
    return false;
  return true;
}

HWND TAdvancedShredForm::Owner() const {
  return GetAncestor(hwnd(), GA_ROOT);
}

ShredLevel TAdvancedShredForm::level() const {
  return static_cast<ShredLevel>(std::clamp(RG.index(), 0, 2));
}

void TAdvancedShredForm::AddPath(const std::string& path) {
  if (path.empty()) return;
  paths_.push_back(path);
  listAdd.AddItem(W(path));
}

void TAdvancedShredForm::FillList() {
  listAdd.Clear();
  for (const std::string& path : paths_) listAdd.AddItem(W(path));
}

void TAdvancedShredForm::btnAddClick() {
  if (Busy()) return;
  const ui::MenuRow rows[] = {{kAddFiles, W(kAddFilesItem)},
                              {kAddRecycle, W(kAddRecycleFilesItem)}};
  switch (ui::PopupMenu(rows).Show(hwnd(), CursorAt())) {
    case kAddFiles:
      AddFiles1Click();
      break;
    case kAddRecycle:
      AddAllRecycleFile1Click();
      break;
    default:
      break;
  }
}

void TAdvancedShredForm::AddFiles1Click() {
  if (Busy()) return;
  const ui::FileFilter filters[] = {{L"All files", L"*.*"}};
  if (auto chosen = ui::ChooseOpenFile(Owner(), L"", filters, L""))
    AddPath(core::FromWide(*chosen));
}

void TAdvancedShredForm::AddAllRecycleFile1Click() {
  if (Busy()) return;
  for (const std::string& path : ListRecycleFiles(ctx_.machine)) AddPath(path);
}

void TAdvancedShredForm::AddFolderBtnClick() {
  if (Busy()) return;
  // A drive without a disk must not bring up the system's error box.
  const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const auto chosen = ui::ChooseFolder(Owner(), W(kShredBrowseTitle), L"");
  SetErrorMode(old_mode);
  if (chosen) AddPath(core::FromWide(*chosen));
}

void TAdvancedShredForm::RemoveBtnClick() {
  if (Busy()) return;
  const ui::MenuRow rows[] = {{kRemoveSelected, W(kRemoveSelectedItem)},
                              {kRemoveAll, W(kRemoveAllItem)}};
  switch (ui::PopupMenu(rows).Show(hwnd(), CursorAt())) {
    case kRemoveSelected:
      RemoveSelectedClick();
      break;
    case kRemoveAll:
      RemoveAllClick();
      break;
    default:
      break;
  }
}

void TAdvancedShredForm::RemoveSelectedClick() {
  if (Busy()) return;
  const int index = listAdd.selected();
  if (index < 0 || index >= static_cast<int>(paths_.size())) return;
  paths_.erase(paths_.begin() + index);
  FillList();
}

void TAdvancedShredForm::RemoveAllClick() {
  if (Busy()) return;
  paths_.clear();
  FillList();
}

void TAdvancedShredForm::btnShredClick() {
  if (Busy()) return;
  ui::LongOperation::BusyScope busy(operation_);  // the questions belong to the run
  if (paths_.empty()) {
    ui::ShowMessage(Owner(), W(kShredEmptyListText), MB_OK | MB_ICONWARNING);
    return;
  }
  const ShredLevel chosen = level();
  if (ui::ShowMessage(Owner(), W(kShredConfirmText), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) !=
      IDYES)
    return;
  // A copy: the list on screen stays as it is until the run is over.
  const std::vector<std::string> lines = paths_;
  ctx_.scan_state.value = core::kScanning;
  const auto results = operation_.Run({}, [&](ui::PumpingProgress& progress) {
    return ShredList(ctx_.machine, lines, chosen, ctx_.scan_state, progress);
  });
  ctx_.scan_state.value = core::kIdle;
  if (!hwnd()) return;

  // What was shredded leaves the list; what could not be stays for another try.
  paths_.clear();
  for (const ShredLineResult& line : results)
    if (!line.complete() && line.found) paths_.push_back(line.path);
  FillList();
  const std::string message = ShredCompletionText(results);
  const bool all = message == kShredSuccessText;
  ui::ShowMessage(Owner(), W(message), MB_OK | (all ? MB_ICONINFORMATION : MB_ICONWARNING),
                  W(kShredCompletionTitle));
}

void TAdvancedShredForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TAdvancedShredForm::DrawRow(HDC dc, const RECT& r, int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(paths_.size())) return;
  ui::FillSolid(dc, r, selected ? kSelectedRow : app::kWhite);
  RECT text = r;
  text.left += MulDiv(4, dpi(), 96);
  ui::DrawTextIn(dc, W(paths_[index]), text, ui::UiFont(9), dpi(), app::kBlack,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
}

}  // namespace corvane::privacy
