#include "privacy/gui/evidence_cleaner_form.h"

#include <windowsx.h>

#include <algorithm>

#include "app/gui/palette.h"
#include "app/program_files.h"
#include "changes/outcome_text.h"
#include "core/wide.h"
#include "privacy/gui/exclude_data_form.h"
#include "ui/caption_fit.h"
#include "ui/dpi.h"
#include "ui/fonts.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"
#include "ui/picture_resource.h"
#include "ui/popup_menu.h"

namespace corvane::privacy {
namespace {

// The results page stacks the tree over the list, each the page's width: an
// item name two levels into the tree with its count beside it, and the same
// name in the list's "Item" column, take more than half of the page.
constexpr int kResultWidth = 606;
constexpr int kResultTreeHeight = 150;
constexpr int kResultNameTop = 8 + kResultTreeHeight + 4;
constexpr int kResultListTop = kResultNameTop + 20;
constexpr int kResultListHeight = 308 - kResultListTop;
// "Item" holds the longest item name ("Microsoft Management Console MRU List").
constexpr int kItemColumnWidth = 272;

using ui::R;

constexpr int kWidth = 630, kHeight = 426;
constexpr COLORREF kGaugeFill = RGB(20, 160, 160);
constexpr COLORREF kGaugeBack = RGB(226, 236, 241);
constexpr UINT kExcludeCommand = 1;
// The tree pictures: a strip of 16-pixel cells. 0 the computer, 1-4 the
// categories, 5 an item, 8-14 the frames of the item being scanned.
constexpr int kTreeCell = 16;
constexpr int kItemImage = 5;
constexpr int kFirstFrame = 8;
constexpr int kLastFrame = 14;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

// Node data: the catalog position + 1, so no node reads as 0.
LPARAM DataOf(int position) {
  return static_cast<LPARAM>(position + 1);
}

std::wstring TreeText(const TSectionRec& rec) {
  return W(rec.Item == 0 ? rec.CategoryName : rec.ItemName);
}

}  // namespace

TEvidenceCleanerForm::TEvidenceCleanerForm(app::AppContext& ctx)
    : ToolWindow(ctx.scan_state, core::kStopRequested),
      ctx_(ctx),
      tabs_(ctx.resources, {{{L"ScanBtn", L"Scan", L"ScanPage"},
                             {L"ResultBtn", L"Results", L"ResultPage"},
                             {L"ExcludeBtn", L"Exclude", L"ExcludePage"},
                             {L"AdvancedBtn", L"Advanced", L"AdvancedPage"}}}) {}

TEvidenceCleanerForm::~TEvidenceCleanerForm() {
  if (owns_scan_state_) ctx_.scan_state.value = core::kIdle;
  ctx_.resources.EvidenceTimer.SetEnabled(false);
  ctx_.resources.on_evidence_timer = nullptr;
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeEvidenceCleanerForm(app::AppContext& ctx) {
  return std::make_unique<TEvidenceCleanerForm>(ctx);
}

std::string TEvidenceCleanerForm::ExclusionFile() const {
  return app::BesideProgram(ctx_.machine.system, kExclusionFileName);
}

std::string TEvidenceCleanerForm::SelectionFile() const {
  return app::BesideProgram(ctx_.machine.system, app::kScanSectionFile);
}

bool TEvidenceCleanerForm::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TEvidenceCleanerForm")) return false;
  tabs_.Create(hwnd(), kWidth, kHeight, app::kPage);
  // The tabs do nothing while a scan runs.
  tabs_.can_switch = [this](int) { return ctx_.scan_state.value != core::kScanning; };
  tabs_.on_switch = [this](int tab) {
    if (tab == kScanPage) ScanBtnClick();
    if (tab == kExcludePage) ExcludeBtnClick();
    if (tab == kAdvancedPage && !shredder_)
      shredder_ = MakeAdvancedShredForm(ctx_, AdvancedPage().hwnd());
  };
  CreateScanPage();
  CreateResultsPage();
  CreateExcludePage();
  tree_images_ =
      ui::ImageList::FromStrip(ui::GifPicture(L"EvidenceTree").get(), kTreeCell, ui::DpiOf(hwnd()));
  for (ui::TreeView* tree : {&tvItemsList, &ResultTreeView, &tvExclude})
    tree->SetImageLists(tree_images_.get(), nullptr);
  ctx_.resources.on_evidence_timer = [this] { AnimateScannedNode(); };
  exclusions_.Load(ctx_.machine.files, ExclusionFile());
  ScanBtnClick();
  return true;
}

void TEvidenceCleanerForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TEvidenceCleanerForm::CreateScanPage() {
  HWND page = tabs_.page(kScanPage).hwnd();
  tvItemsList.Create(page, R(12, 8, 606, 328));
  tvItemsList.set_name(L"tvItemsList");
  tvItemsList.on_check = [this](HTREEITEM item, bool checked) {
    const int position = PositionOf(tvItemsList, item);
    if (position >= 0 && selection_.node(position).Ticked != checked) selection_.Toggle(position);
  };
  ScanGauge.Create(page, R(12, 348, 380, 20), kGaugeFill, kGaugeBack);
  ScanGauge.set_name(L"ScanGauge");
  ScanGauge.Show(false);
  ScanNowBtn.Create(page, R(498, 344, 120, 30), L"ScanNowEx", [this] { ScanNowBtnClick(); });
  ScanNowBtn.set_name(L"ScanNowBtn");
  AbortBtn.Create(
      page, R(518, 344, 100, 30), L"Stop", [this] { AbortBtnClick(); }, false);
  AbortBtn.set_name(L"AbortBtn");
}

void TEvidenceCleanerForm::CreateResultsPage() {
  HWND page = tabs_.page(kResultsPage).hwnd();
  const ui::FontSpec plain = ui::UiFont(9), bold = ui::UiFont(9, true);
  const UINT line = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  ResultTreeView.Create(page, R(12, 8, kResultWidth, kResultTreeHeight));
  ResultTreeView.set_name(L"ResultTreeView");
  ResultTreeView.on_select = [this](HTREEITEM item) {
    const int position = PositionOf(ResultTreeView, item);
    if (position < 0) return;
    panResultItemName.SetText(L" " + ResultTreeView.Text(item));
    results_.ListNode(position);
    ShowRows();
  };
  ResultTreeView.on_check = [this](HTREEITEM item, bool checked) {
    const int position = PositionOf(ResultTreeView, item);
    if (position < 0 || selection_.node(position).Ticked == checked) return;
    results_.ToggleNode(position);
    ShowRows();
    ShowSelectionSummary();
  };
  panResultItemName.Create(page, R(12, kResultNameTop, kResultWidth, 18), L"", bold, app::kText,
                           line);
  panResultItemName.set_name(L"panResultItemName");
  auto text = [this](int column) {
    return [this, column](int row) -> std::wstring {
      if (row < 0 || static_cast<size_t>(row) >= results_.rows().size()) return {};
      const TResultItem& r = results_.rows()[static_cast<size_t>(row)];
      switch (column) {
        case 0:
          return W(r.ItemName);
        case 1:
          return W(r.DisplayName);
        case 2:
          return W(SizeColumnText(r.Size));
        case 3:
          return r.Cleaned ? L"Deleted" : L"";
        case 4:
          return W(r.ValueName);
        case 5:
          return W(r.ValueData);
        default:
          return W(r.Location);
      }
    };
  };
  ResultListView.Create(page, R(12, kResultListTop, kResultWidth, kResultListHeight),
                        {{L"Item", kItemColumnWidth, text(0)},
                         {L"Name", kResultWidth - kItemColumnWidth - 50 - 62 - 24, text(1)},
                         {L"Size", 50, text(2)},
                         {L"Status", 62, text(3)},
                         {L"", 0, text(4)},
                         {L"", 0, text(5)},
                         {L"", 0, text(6)}});
  ResultListView.set_name(L"ResultListView");
  LVCOLUMNW format{};
  format.mask = LVCF_FMT;
  format.fmt = LVCFMT_RIGHT;
  ListView_SetColumn(ResultListView.hwnd(), 2, &format);
  format.fmt = LVCFMT_CENTER;
  ListView_SetColumn(ResultListView.hwnd(), 3, &format);
  ResultListView.is_checked = [this](int row) {
    return row >= 0 && static_cast<size_t>(row) < results_.rows().size() &&
           results_.rows()[static_cast<size_t>(row)].Selected;
  };
  // The Status column is green on a cleaned row, black otherwise.
  ResultListView.color_of = [this](int row, int column) -> COLORREF {
    const bool cleaned = row >= 0 && static_cast<size_t>(row) < results_.rows().size() &&
                         results_.rows()[static_cast<size_t>(row)].Cleaned;
    return column != 3 ? CLR_DEFAULT : cleaned ? app::kDoneGreen : app::kBlack;
  };
  ResultListView.on_check_clicked = [this](int row) {
    if (row < 0) return;
    results_.ToggleRow(static_cast<size_t>(row));
    ResultListView.RedrawRows();
    ShowSelectionSummary();
  };
  items_found_caption_.Create(page, R(12, 316, 80, 18), L"Items found:", plain, app::kText, line);
  abResultCount.Create(page, R(92, 316, 56, 18), L"0", bold, app::kText, line);
  abResultCount.set_name(L"abResultCount");
  size_caption_.Create(page, R(156, 316, 36, 18), L"Size:", plain, app::kText, line);
  abResultSpace.Create(page, R(192, 316, 48, 18), L"0", bold, app::kText, line);
  abResultSpace.set_name(L"abResultSpace");
  panResultSpace.Create(page, R(242, 316, 30, 18), L"B", plain, app::kText, line);
  panResultSpace.set_name(L"panResultSpace");
  abHintStr.Create(page, R(12, 338, 480, 18), L"", bold, app::kFaultRed, line);
  abHintStr.set_name(L"abHintStr");
  cdGauge.Create(page, R(12, 360, 380, 18), kGaugeFill, kGaugeBack);
  cdGauge.set_name(L"cdGauge");
  cdGauge.SetMax(100);
  cdGauge.Show(false);
  CleanBtn.Create(page, R(518, 346, 100, 30), L"Clean", [this] { CleanBtnClick(); });
  CleanBtn.set_name(L"CleanBtn");
  FinishBtn.Create(
      page, R(518, 346, 100, 30), L"Finish", [this] { FinishBtnClick(); }, false);
  FinishBtn.set_name(L"FinishBtn");
}

void TEvidenceCleanerForm::CreateExcludePage() {
  HWND page = tabs_.page(kExcludePage).hwnd();
  // Stacked like the results: every item name and its count in view.
  tvExclude.Create(page, R(12, 8, kResultWidth, kResultTreeHeight));
  tvExclude.set_name(L"tvExclude");
  tvExclude.on_select = [this](HTREEITEM item) {
    const int position = PositionOf(tvExclude, item);
    if (position >= 0) FillExcludeRows(position);
  };
  const int list_top = 8 + kResultTreeHeight + 8;
  ExcludeListView.Create(page, R(12, list_top, kResultWidth, 338 - list_top));
  ExcludeListView.set_name(L"ExcludeListView");
  ExcludeListView.AddColumn(L"Item", kItemColumnWidth);
  ExcludeListView.AddColumn(L"Name", kResultWidth - kItemColumnWidth - 24);
  ExcludeListView.text_of = [this](int row, int column) -> std::wstring {
    if (row < 0 || static_cast<size_t>(row) >= exclude_rows_.size()) return {};
    const TExcludeContentItem& e = exclude_rows_[static_cast<size_t>(row)];
    return W(column == 0 ? e.ItemName : ShownName(e));
  };
  RemoveBtn.Create(page, R(412, 346, 100, 30), L"Remove", [this] { RemoveBtnClick(); });
  RemoveBtn.set_name(L"RemoveBtn");
  ModifyBtn.Create(page, R(518, 346, 100, 30), L"Modify", [this] { ModifyBtnClick(); });
  ModifyBtn.set_name(L"ModifyBtn");
}

int TEvidenceCleanerForm::PositionOf(const ui::TreeView& tree, HTREEITEM item) const {
  if (!item) return -1;
  const LPARAM data = tree.Data(item);
  return data >= 1 && data <= kSelectionTreeNodes ? static_cast<int>(data - 1) : -1;
}

HTREEITEM TEvidenceCleanerForm::NodeAt(const ui::TreeView& tree, int position) const {
  if (position < 0 || position >= kSelectionTreeNodes) return nullptr;
  if (&tree == &tvItemsList) return scan_nodes_[static_cast<size_t>(position)];
  if (&tree == &ResultTreeView) return result_nodes_[static_cast<size_t>(position)];
  return exclude_nodes_[static_cast<size_t>(position)];
}

int TEvidenceCleanerForm::TreeImage(int position) const {
  switch (selection_.Level(position)) {
    case 0:
      return 0;
    case 1:
      return selection_.node(position).Category + 1;
    default:
      return kItemImage;
  }
}

void TEvidenceCleanerForm::ShowCount(ui::CountedTree& tree, int position) {
  HTREEITEM item = NodeAt(tree, position);
  if (item) tree.SetCount(item, std::to_wstring(selection_.node(position).Count));
}

void TEvidenceCleanerForm::ShowCounts(ui::CountedTree& tree) {
  for (int p = 0; p < kSelectionTreeNodes; ++p) ShowCount(tree, p);
}

void TEvidenceCleanerForm::BuildSelectionTree() {
  selection_.Load(ctx_.machine.files, SelectionFile());
  tvItemsList.Clear();
  scan_nodes_.fill(nullptr);
  HTREEITEM root = tvItemsList.Add(nullptr, TreeText(selection_.node(0)), TreeImage(0), DataOf(0));
  scan_nodes_[0] = root;
  HTREEITEM category = nullptr;
  for (int p = 1; p < kSelectionTreeNodes; ++p) {
    const bool is_category = selection_.Level(p) == 1;
    HTREEITEM node = tvItemsList.Add(is_category ? root : category, TreeText(selection_.node(p)),
                                     TreeImage(p), DataOf(p));
    if (is_category) category = node;
    scan_nodes_[static_cast<size_t>(p)] = node;
  }
  // Parents first: a check passes down, and each item then takes its own.
  for (int p = 0; p < kSelectionTreeNodes; ++p)
    tvItemsList.SetChecked(scan_nodes_[static_cast<size_t>(p)], selection_.node(p).Ticked);
  ShowCounts(tvItemsList);
  for (int c = 0; c < kCategoryCount; ++c)
    tvItemsList.Expand(scan_nodes_[static_cast<size_t>(CategoryNodePosition(c))]);
  tvItemsList.Expand(root);
  TreeView_SelectItem(tvItemsList.hwnd(), root);
}

void TEvidenceCleanerForm::ScanBtnClick() {
  if (ctx_.scan_state.value == core::kScanning) return;
  if (finish_showing_) {
    results_.DropCleanedRecords();
    FinishBtn.Show(false);
    CleanBtn.Show(true);
    finish_showing_ = false;
  }
  // Keep the counts the last scan found while the tree is rebuilt.
  std::array<int32_t, kSelectionTreeNodes> counts{};
  for (int p = 0; p < kSelectionTreeNodes; ++p)
    counts[static_cast<size_t>(p)] = selection_.node(p).Count;
  BuildSelectionTree();
  for (int p = 0; p < kSelectionTreeNodes; ++p)
    selection_.node(p).Count = counts[static_cast<size_t>(p)];
  selection_.Recount(results_.contents());
  ShowCounts(tvItemsList);
  tabs_.Show(kScanPage);
}

void TEvidenceCleanerForm::ResultBtnClick() {
  tabs_.Click(kResultsPage);
}

void TEvidenceCleanerForm::ExcludeBtnClick() {
  if (ctx_.scan_state.value == core::kScanning) return;
  exclusions_.Load(ctx_.machine.files, ExclusionFile());
  FillExcludeTree();
  tabs_.Show(kExcludePage);
}

void TEvidenceCleanerForm::AdvancedBtnClick() {
  tabs_.Click(kAdvancedPage);
}

void TEvidenceCleanerForm::SetScanImage(int position, int image) {
  HTREEITEM node = NodeAt(tvItemsList, position);
  if (node && tvItemsList.hwnd()) tvItemsList.SetImage(node, image);
}

void TEvidenceCleanerForm::StartNodeAnimation() {
  animated_position_ = last_scanned_position_ = -1;
  animation_frame_ = kFirstFrame;
  ctx_.resources.EvidenceTimer.SetEnabled(true);
}

void TEvidenceCleanerForm::AnimateScannedNode() {
  if (!hwnd() || animated_position_ < 0) return;
  if (animation_frame_ > kLastFrame) animation_frame_ = kFirstFrame;
  SetScanImage(animated_position_, animation_frame_);
  ++animation_frame_;
}

void TEvidenceCleanerForm::StopNodeAnimation() {
  ctx_.resources.EvidenceTimer.SetEnabled(false);
  animated_position_ = -1;
  if (last_scanned_position_ >= 0) SetScanImage(last_scanned_position_, kItemImage);
}

void TEvidenceCleanerForm::ItemStarted(const EvidenceItem& item) {
  const int position = ItemNodePosition(item);
  animated_position_ = last_scanned_position_ = position;
  SetScanImage(position, kFirstFrame);
  HTREEITEM node = NodeAt(tvItemsList, position);
  if (node) TreeView_SelectItem(tvItemsList.hwnd(), node);
}

void TEvidenceCleanerForm::ItemCount(const EvidenceItem& item, int count) {
  selection_.SetItemCount(item, count);
  ShowCount(tvItemsList, ItemNodePosition(item));
  ShowCount(tvItemsList, CategoryNodePosition(item.category));
  ShowCount(tvItemsList, 0);
}

void TEvidenceCleanerForm::ItemFinished(const EvidenceItem& item) {
  // Ticks between two items leave the finished node alone.
  animated_position_ = -1;
  SetScanImage(ItemNodePosition(item), kItemImage);
  ScanGauge.SetPosition(ScanGauge.position() + 1);
  progress_.Due();
}

void TEvidenceCleanerForm::ScanNowBtnClick() {
  if (operation_.busy()) return;
  if (IsFirefoxRunning(ctx_.machine.processes)) {
    ui::ShowMessage(MainWindow(), W(kFirefoxRunningMessage), MB_OK | MB_ICONWARNING);
    return;
  }
  const ui::LongOperation::BusyScope busy(operation_);
  selection_.Save(ctx_.machine.files, SelectionFile());
  ScanNowBtn.Show(false);
  AbortBtn.Show(true);
  ctx_.scan_state.value = core::kScanning;
  owns_scan_state_ = true;
  ScanGauge.SetMax(selection_.TickedCount());
  ScanGauge.SetPosition(0);
  ScanGauge.Show(true);
  results_.SetContents({});
  selection_.ClearCounts();
  ShowCounts(tvItemsList);
  UpdateWindow(hwnd());

  progress_ = ui::PumpingProgress();
  EvidenceScanContext context{ctx_.machine, exclusions_, ctx_.scan_state, progress_, this};
  StartNodeAnimation();
  EvidenceScanResult result = ScanEvidence(context, selection_.TickedItems());
  StopNodeAnimation();
  if (!hwnd()) return;
  results_.SetContents(std::move(result.contents));
  FillResultTree();
  ScanGauge.Show(false);
  ScanNowBtn.Show(true);
  AbortBtn.Show(false);
  ctx_.scan_state.value = core::kIdle;
  owns_scan_state_ = false;
  tabs_.Show(kResultsPage);
}

void TEvidenceCleanerForm::AbortBtnClick() {
  if (ctx_.scan_state.value == core::kScanning) ctx_.scan_state.value = core::kStopRequested;
}

void TEvidenceCleanerForm::FillResultTree() {
  ResultTreeView.Clear();
  result_nodes_.fill(nullptr);
  ShowCounts(tvItemsList);
  if (results_.TotalRecords() == 0) {
    results_.ListNode(0);
    ShowRows();
    ShowSelectionSummary();
    return;
  }
  HTREEITEM root = nullptr, category = nullptr;
  for (int p : results_.ResultTreeNodes()) {
    const int level = selection_.Level(p);
    HTREEITEM parent = level == 0 ? nullptr : level == 1 ? root : category;
    HTREEITEM node =
        ResultTreeView.Add(parent, TreeText(selection_.node(p)), TreeImage(p), DataOf(p));
    if (level == 0) root = node;
    if (level == 1) category = node;
    result_nodes_[static_cast<size_t>(p)] = node;
  }
  for (int p = 0; p < kSelectionTreeNodes; ++p) {
    HTREEITEM node = result_nodes_[static_cast<size_t>(p)];
    if (node) ResultTreeView.SetChecked(node, selection_.node(p).Ticked);
  }
  ShowCounts(ResultTreeView);
  for (HTREEITEM c = ResultTreeView.FirstChild(root); c; c = ResultTreeView.Next(c))
    ResultTreeView.Expand(c);
  ResultTreeView.Expand(root);
  TreeView_SelectItem(ResultTreeView.hwnd(), root);
  panResultItemName.SetText(L" " + ResultTreeView.Text(root));
  results_.ListNode(0);
  ShowRows();
  ShowSelectionSummary();
}

void TEvidenceCleanerForm::ShowRows() {
  abResultCount.SetText(W(results_.CountText()));
  const SizeDisplay space = results_.SpaceText();
  abResultSpace.SetText(W(space.number));
  panResultSpace.SetText(W(space.unit));
  // The unit follows the figure a space apart, however wide the figure is.
  const RECT figure = abResultSpace.design_rect();
  const int d = abResultSpace.dpi();
  const int width =
      (ui::MeasureLine(W(space.number), ui::UiFont(9, true), d).cx * ui::kDesignDpi + d - 1) / d;
  abResultSpace.MoveTo(ui::R(figure.left, figure.top, width, figure.bottom - figure.top));
  const RECT unit = panResultSpace.design_rect();
  panResultSpace.MoveTo(
      ui::R(figure.left + width + 4, unit.top, unit.right - unit.left, unit.bottom - unit.top));
  ResultListView.SetRows(static_cast<int>(results_.rows().size()));
  ResultListView.RedrawRows();
}

void TEvidenceCleanerForm::ShowSelectionSummary() {
  const std::string hint = results_.SummaryText();
  abHintStr.SetText(W(hint));
  abHintStr.Show(!hint.empty());
}

void TEvidenceCleanerForm::CleanBtnClick() {
  if (operation_.busy() || !ResultTreeView.Root()) return;
  const ui::LongOperation::BusyScope busy(operation_);
  abHintStr.SetText(L"");
  cdGauge.SetPosition(0);
  cdGauge.Show(true);
  const EvidenceCleanResult result =
      CleanEvidence(ctx_.machine, results_.contents(), [this](int percent) {
        cdGauge.SetPosition(percent);
        UpdateWindow(cdGauge.hwnd());
      });
  cdGauge.SetPosition(0);
  cdGauge.Show(false);
  // Only a clean that removed everything it was asked to says so.
  if (result.cleaned == result.selected) {
    ui::ShowMessage(MainWindow(), W(kCleanedMessage), MB_OK | MB_ICONINFORMATION);
  } else {
    ui::ShowMessage(MainWindow(),
                    W(std::to_string(result.cleaned) + " of " + std::to_string(result.selected) +
                      " evidences were cleaned; the others were already gone, left in place or "
                      "could not be removed (their rows show no \"Deleted\")."),
                    MB_OK | MB_ICONWARNING);
  }
  CleanBtn.Show(false);
  FinishBtn.Show(true);
  finish_showing_ = true;
  FillResultTree();
  abHintStr.SetText(L"");
}

void TEvidenceCleanerForm::FinishBtnClick() {
  results_.DropCleanedRecords();
  CleanBtn.Show(true);
  FinishBtn.Show(false);
  finish_showing_ = false;
  ScanBtnClick();
}

void TEvidenceCleanerForm::Exclude1Click() {
  const int row = ResultListView.selected_row();
  if (row < 0) return;
  platform::Status saved;
  if (!results_.ExcludeRow(static_cast<size_t>(row), exclusions_, ctx_.machine.files,
                           ExclusionFile(), &saved)) {
    if (!saved.ok()) ShowListNotSaved(saved);
    return;
  }
  ShowCounts(ResultTreeView);
  ShowCounts(tvItemsList);
  ResultListView.SetRows(static_cast<int>(results_.rows().size()));
  ResultListView.RedrawRows();
  abResultCount.SetText(W(results_.CountText()));
  ShowSelectionSummary();
}

void TEvidenceCleanerForm::ShowListNotSaved(const platform::Status& saved) {
  ui::ShowMessage(MainWindow(),
                  W(ExclusionNotSavedText(ExclusionFile(), changes::ErrorText(saved))),
                  MB_OK | MB_ICONWARNING);
}

void TEvidenceCleanerForm::FillExcludeTree() {
  tvExclude.Clear();
  exclude_nodes_.fill(nullptr);
  HTREEITEM root = tvExclude.Add(nullptr, TreeText(selection_.node(0)), TreeImage(0), DataOf(0));
  tvExclude.SetStateImage(root, 0);
  exclude_nodes_[0] = root;
  HTREEITEM category = nullptr;
  for (int p = 1; p < kSelectionTreeNodes; ++p) {
    const bool is_category = selection_.Level(p) == 1;
    HTREEITEM node = tvExclude.Add(is_category ? root : category, TreeText(selection_.node(p)),
                                   TreeImage(p), DataOf(p));
    tvExclude.SetStateImage(node, 0);
    exclude_nodes_[static_cast<size_t>(p)] = node;
    if (is_category) {
      category = node;
      continue;
    }
    tvExclude.SetCount(node,
                       std::to_wstring(exclusions_.CountFor(selection_.ItemAt(p)->recorded_name)));
  }
  for (int c = 0; c < kCategoryCount; ++c) {
    int sum = 0;
    for (const EvidenceItem& item : CategoryItems(c))
      sum += exclusions_.CountFor(item.recorded_name);
    tvExclude.SetCount(exclude_nodes_[static_cast<size_t>(CategoryNodePosition(c))],
                       std::to_wstring(sum));
  }
  tvExclude.SetCount(root, std::to_wstring(exclusions_.entries().size()));
  tvExclude.Expand(root);
  TreeView_SelectItem(tvExclude.hwnd(), root);
  FillExcludeRows(0);
}

void TEvidenceCleanerForm::FillExcludeRows(int position) {
  exclude_rows_.clear();
  const int level = selection_.Level(position);
  for (const TExcludeContentItem& e : exclusions_.entries()) {
    bool take = level == 0;
    if (level == 2) take = e.ItemName == selection_.ItemAt(position)->recorded_name;
    if (level == 1)
      for (const EvidenceItem& item : CategoryItems(selection_.node(position).Category))
        take = take || e.ItemName == item.recorded_name;
    if (take) exclude_rows_.push_back(e);
  }
  ExcludeListView.SetRowCount(static_cast<int>(exclude_rows_.size()));
  ExcludeListView.RedrawRows();
}

void TEvidenceCleanerForm::RemoveBtnClick() {
  const int row = ExcludeListView.selected();
  if (row < 0 || static_cast<size_t>(row) >= exclude_rows_.size()) return;
  const TExcludeContentItem e = exclude_rows_[static_cast<size_t>(row)];
  const ExclusionEdit edit =
      exclusions_.Remove(ctx_.machine.files, ExclusionFile(), e.ItemName, ShownName(e));
  if (!edit.ok()) {
    ShowListNotSaved(edit.saved);
    return;
  }
  const int position = PositionOf(tvExclude, tvExclude.selected());
  FillExcludeTree();
  HTREEITEM node = NodeAt(tvExclude, position);
  if (node) TreeView_SelectItem(tvExclude.hwnd(), node);
  FillExcludeRows(std::max(position, 0));
}

void TEvidenceCleanerForm::ModifyBtnClick() {
  const int row = ExcludeListView.selected();
  if (row < 0 || static_cast<size_t>(row) >= exclude_rows_.size()) return;
  const TExcludeContentItem e = exclude_rows_[static_cast<size_t>(row)];
  const int position = PositionOf(tvExclude, tvExclude.selected());
  const std::string node_text = position >= 0 && selection_.Level(position) == 2
                                    ? std::string(selection_.ItemAt(position)->name)
                                    : std::string();
  ExcludeDataInput input{ExcludeDataChoiceOf(node_text), ShownName(e)};
  const ExcludeDataResult answer = RunExcludeDataForm(MainWindow(), input);
  if (!answer.accepted) return;
  // The entry is the one the row shows, whichever item node is selected.
  const ExclusionEdit edit = exclusions_.Modify(ctx_.machine.files, ExclusionFile(), e.ItemName,
                                                ShownName(e), answer.text);
  if (!edit.ok()) ShowListNotSaved(edit.saved);
  FillExcludeRows(std::max(position, 0));
}

LRESULT TEvidenceCleanerForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CONTEXTMENU && reinterpret_cast<HWND>(wp) == ResultListView.hwnd()) {
    const ui::MenuRow rows[] = {{kExcludeCommand, L"Exclude"}};
    POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (at.x == -1 && at.y == -1) GetCursorPos(&at);
    if (ui::PopupMenu(rows).Show(hwnd(), at) == kExcludeCommand) Exclude1Click();
    return 0;
  }
  return ToolWindow::HandleMessage(msg, wp, lp);
}

}  // namespace corvane::privacy
