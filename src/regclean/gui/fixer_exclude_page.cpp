#include "regclean/gui/fixer_exclude_page.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "ui/layout.h"

namespace corvane::regclean {

using ui::R;

void FixerExcludePage::Create(ui::Panel& page_panel) {
  HWND page = page_panel.hwnd();
  intro_.Create(page, R(12, 8, 606, 18), L"Problems on this list are not reported by later scans.",
                ui::UiFont(9), app::kMuted, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  IgnoreListView.Create(page, R(12, 30, 606, 318), true);
  IgnoreListView.set_name(L"IgnoreListView");
  IgnoreListView.AddColumn(L"Category", 180);
  IgnoreListView.AddColumn(L"Registry Key", 400);
  IgnoreListView.text_of = [this](int row, int column) -> std::wstring {
    const auto& rows = model_.exclude().rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    const auto& r = rows[static_cast<size_t>(row)];
    return core::ToWide(column == 0 ? r.category : r.key_path);
  };
  IgnoreListView.checked_of = [this](int row) {
    return row >= 0 && row < static_cast<int>(marks_.size()) && marks_[static_cast<size_t>(row)];
  };
  IgnoreListView.on_toggle = [this](int row) {
    if (row >= 0 && row < static_cast<int>(marks_.size()))
      marks_[static_cast<size_t>(row)] = !marks_[static_cast<size_t>(row)];
  };
  RemoveSelectBtn.Create(page, R(412, 356, 100, 30), L"Remove", [this] { RemoveSelectBtnClick(); });
  RemoveSelectBtn.set_name(L"RemoveSelectBtn");
  IgnoreClearAllBtn.Create(page, R(518, 356, 100, 30), L"ClearAll",
                           [this] { IgnoreClearAllBtnClick(); });
  IgnoreClearAllBtn.set_name(L"IgnoreClearAllBtn");
}

void FixerExcludePage::Show() {
  marks_.assign(model_.exclude().rows().size(), false);
  IgnoreListView.SetRowCount(static_cast<int>(model_.exclude().rows().size()));
}

void FixerExcludePage::RemoveSelectBtnClick() {
  const int row = IgnoreListView.selected();
  if (row < 0) return;
  if (model_.exclude().RemoveRow(ctx_.machine.files, model_.IgnoreFile(), row)) {
    Show();
    IgnoreListView.Select(-1);
  }
}

void FixerExcludePage::IgnoreClearAllBtnClick() {
  if (model_.exclude().ClearAll(ctx_.machine.files, model_.IgnoreFile())) Show();
}

}  // namespace corvane::regclean
