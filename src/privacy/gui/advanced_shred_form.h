#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/gui/app_context.h"
#include "privacy/shredder.h"
#include "ui/label.h"
#include "ui/long_operation.h"
#include "ui/owner_list_box.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "ui/radio_group.h"

namespace corvane::privacy {

// The shredder: a list of files and folders to destroy, a shred level and
// the Shred button. A panel that fills the window it is created in (the
// Evidence Cleaner's "Advanced" page). The work is the shredder engine's;
// this window collects the list, asks, and reports what happened.
class TAdvancedShredForm : public ui::Window {
 public:
  explicit TAdvancedShredForm(app::AppContext& ctx);
  ~TAdvancedShredForm() override;

  // Creates the panel as a child filling parent.
  bool CreateIn(HWND parent);
  // True while a shred run pumps messages: the panel must not go under it.
  bool Busy() const { return operation_.busy(); }
  void RequestStop() { operation_.RequestStop(); }

  void btnAddClick();
  void AddFiles1Click();
  void AddAllRecycleFile1Click();
  void AddFolderBtnClick();
  void RemoveBtnClick();
  void RemoveSelectedClick();
  void RemoveAllClick();
  void btnShredClick();

  // Puts a path at the end of the shred list (empty paths are not added).
  void AddPath(const std::string& path);
  const std::vector<std::string>& paths() const { return paths_; }
  ShredLevel level() const;

  ui::Label abInstruction, abListHeading, abWarning;
  ui::OwnerListBox listAdd;
  ui::RadioGroup RG;
  ui::PictureButton btnAdd, AddFolderBtn, RemoveBtn, btnShred;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  void FillList();
  void DrawRow(HDC dc, const RECT& r, int index, bool selected);
  HWND Owner() const;

  app::AppContext& ctx_;
  std::vector<std::string> paths_;
  ui::Panel heading_strip_;
  // The shred run; a close asks it to stop between files.
  ui::LongOperation operation_;
};

// Creates the shredder panel filling parent; null when it could not be made.
std::unique_ptr<TAdvancedShredForm> MakeAdvancedShredForm(app::AppContext& ctx, HWND parent);

}  // namespace corvane::privacy
