#pragma once

#include <array>
#include <memory>

#include "app/gui/app_context.h"
#include "app/gui/tabbed_pages.h"
#include "app/gui/tool_window.h"
#include "privacy/evidence_clean.h"
#include "privacy/evidence_model.h"
#include "privacy/evidence_scan.h"
#include "privacy/gui/advanced_shred_form.h"
#include "ui/checked_results_list.h"
#include "ui/counted_tree.h"
#include "ui/gauge.h"
#include "ui/image_list.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/long_operation.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "ui/pumping_progress.h"

namespace corvane::privacy {

// "Evidence Cleaner": pick catalog items, scan them, tick the evidences
// found, clean them; keep chosen evidences out of later scans. The "Advanced"
// page is a host panel for the shredder.
class TEvidenceCleanerForm : public app::ToolWindow, private EvidenceScanObserver {
 public:
  enum Page { kScanPage = 0, kResultsPage, kExcludePage, kAdvancedPage };

  explicit TEvidenceCleanerForm(app::AppContext& ctx);
  ~TEvidenceCleanerForm() override;

  bool CreateIn(HWND host) override;
  bool Busy() const override { return operation_.busy() || (shredder_ && shredder_->Busy()); }
  void RequestStop() override {
    AbortBtnClick();
    if (shredder_) shredder_->RequestStop();
  }

  void ScanBtnClick();
  void ResultBtnClick();
  void ExcludeBtnClick();
  void AdvancedBtnClick();
  void ScanNowBtnClick();
  void AbortBtnClick();
  void CleanBtnClick();
  void FinishBtnClick();
  void Exclude1Click();  // the result list's "Exclude" on the selected row
  void RemoveBtnClick();
  void ModifyBtnClick();

  // The panel the shredder window fills.
  ui::Panel& AdvancedPage() { return tabs_.page(kAdvancedPage); }
  // The shredder, once the "Advanced" page has been opened.
  TAdvancedShredForm* shredder() { return shredder_.get(); }
  int page() const { return tabs_.current(); }
  // Finish shows in place of Clean (after a clean, until its rows are dropped).
  bool finish_showing() const { return finish_showing_; }
  // A tree node's catalog position (root 0), or -1.
  int PositionOf(const ui::TreeView& tree, HTREEITEM item) const;
  HTREEITEM NodeAt(const ui::TreeView& tree, int position) const;
  const EvidenceResults& results() const { return results_; }
  const EvidenceSelection& selection() const { return selection_; }
  const TExcludeContents& exclusions() const { return exclusions_; }
  const std::vector<TExcludeContentItem>& exclude_rows() const { return exclude_rows_; }

  ui::CountedTree tvItemsList, ResultTreeView, tvExclude;
  ui::CheckedResultsList ResultListView;
  ui::ListView ExcludeListView;
  ui::Gauge ScanGauge, cdGauge;
  ui::Label panResultItemName, abResultCount, abResultSpace, panResultSpace, abHintStr;
  ui::PictureButton ScanNowBtn, AbortBtn, CleanBtn, FinishBtn, RemoveBtn, ModifyBtn;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void ItemStarted(const EvidenceItem& item) override;
  void ItemCount(const EvidenceItem& item, int count) override;
  void ItemFinished(const EvidenceItem& item) override;

  void CreateScanPage();
  void CreateResultsPage();
  void CreateExcludePage();
  void BuildSelectionTree();
  void FillResultTree();
  void ShowRows();
  void ShowSelectionSummary();
  void FillExcludeTree();
  // Tells the user an edit of the exclusion list was not written.
  void ShowListNotSaved(const platform::Status& saved);
  void FillExcludeRows(int position);
  // The tree picture of a catalog position: the computer, a category or an item.
  int TreeImage(int position) const;
  // The node being scanned shows the frames of the tree pictures in turn.
  void StartNodeAnimation();
  void AnimateScannedNode();
  void StopNodeAnimation();
  void SetScanImage(int position, int image);
  void ShowCount(ui::CountedTree& tree, int position);
  void ShowCounts(ui::CountedTree& tree);
  std::string ExclusionFile() const;
  std::string SelectionFile() const;

  app::AppContext& ctx_;
  app::TabbedPages<4> tabs_;
  EvidenceSelection selection_;
  EvidenceResults results_{selection_};
  TExcludeContents exclusions_;
  std::vector<TExcludeContentItem> exclude_rows_;
  // Tree nodes by catalog position, per tree (null: not in that tree).
  std::array<HTREEITEM, kSelectionTreeNodes> scan_nodes_{}, result_nodes_{}, exclude_nodes_{};
  // The pictures of all three trees.
  ui::ImageList tree_images_;
  int animated_position_ = -1;  // the item being scanned, or -1
  int last_scanned_position_ = -1;
  int animation_frame_ = 0;
  ui::Label items_found_caption_, size_caption_;
  ui::PumpingProgress progress_;
  bool owns_scan_state_ = false;
  bool finish_showing_ = false;  // a clean ran: Finish shows until its rows are dropped
  // Made the first time the "Advanced" page opens; goes with this window.
  std::unique_ptr<TAdvancedShredForm> shredder_;
};

std::unique_ptr<app::ToolWindow> MakeEvidenceCleanerForm(app::AppContext& ctx);

}  // namespace corvane::privacy
