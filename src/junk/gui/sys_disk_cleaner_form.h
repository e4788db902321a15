#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "junk/drive_tree.h"
#include "junk/file_search.h"
#include "junk/gui/drive_tree_view.h"
#include "junk/junk_results.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/long_operation.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::junk {

// "Temporary Files Cleaner": pick drives and folders, pick junk types, search
// (on a worker thread; its events arrive as posted batches), then move the
// ticked files to the Recycle Bin under the repair progress window.
class TSysDiskCleanerForm : public app::ToolWindow {
 public:
  // Which of the step buttons shows beside Back (mode 0: Next alone).
  enum ButtonMode { kModeNext = 0, kModeFind, kModeAbort, kModeDelete, kModeFinish };

  explicit TSysDiskCleanerForm(app::AppContext& ctx);
  ~TSysDiskCleanerForm() override;

  bool CreateIn(HWND host) override;
  void RequestStop() override;

  void FormShow();
  void FillDriveTree();
  void ExpandNode(HTREEITEM item);  // a double-click on a drive or folder
  void NextBtnClick();
  void FindBtnClick();
  void AbortBtnClick();
  void DeleteBtnClick();
  void FinishBtnClick();
  void BackBtnClick();
  void OpenRow(int row);  // a double-click on a result row

  ButtonMode button_mode() const { return mode_; }
  int page() const { return page_; }
  const JunkResults& results() const { return results_; }
  JunkResults& results() { return results_; }
  const std::string& location_text() const { return locations_; }
  const TFileDirectoryInfo* NodeInfo(HTREEITEM item) const;
  bool searching() const { return search_.running(); }

  DriveTreeView MyComputerTreeView;
  ui::CheckedResultsList JunkFilesListView;
  FoundFilesListView FoundFiles;
  ui::Label LabelMessage;
  ui::Label LabelTotal;  // the total size of what was found
  ui::ImageView Image1;
  ui::PictureButton BackBtn, NextBtn, FindBtn, AbortBtn, DeleteBtn, FinishBtn;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void CreatePages();
  void ShowPage(int page);
  void SetButtonMode(ButtonMode mode);
  void TakeSearchEvents();
  void SearchFinished();
  void ResetToFirstPage();
  HTREEITEM AddNode(HTREEITEM parent, const TFileDirectoryInfo& info, int icon, bool ticked);

  app::AppContext& ctx_;
  ui::Panel drives_page_, types_page_, results_page_;
  ui::Label intro_, choose_, types_title_, types_line_, types_caption_;
  ui::Window memo_;
  ButtonMode mode_ = kModeNext;
  int page_ = 1;
  std::deque<TFileDirectoryInfo> nodes_;  // LPARAM of a node: its index + 1
  std::vector<bool> types_ticked_;
  std::string locations_;
  JunkResults results_;
  FileSearch search_;
  uint64_t start_tick_ = 0;
  DWORD last_refresh_ = 0;
  bool owns_scan_state_ = false;
};

std::unique_ptr<app::ToolWindow> MakeSysDiskCleanerForm(app::AppContext& ctx);

}  // namespace corvane::junk
