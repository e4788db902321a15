// The Temporary Files Cleaner: its three pages, a search of a planted folder
// on Wine's C:, Delete of the ticked rows and Finish, clicked as a user does;
// after each click (Delete too) the program answers and takes input.
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "junk/gui/sys_disk_cleaner_form.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

using junk::TSysDiskCleanerForm;

class JunkFilesFormTest : public GuiTest {
 protected:
  void SetUp() override {
    // Every message box's text is recorded and answered with OK, so no box stops the loop and the
    // test can check at the end that none came up.
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view, UINT) {
      messages.emplace_back(text);
      return IDOK;
    });
    ASSERT_TRUE(OpenMainWindow(form));
  }
  void TearDown() override {
    // Later tests then show real boxes again; the planted tree is deleted only if a test set its
    // root.
    ui::SetMessageHook(nullptr);
    if (!root.empty()) live.files().DeleteTree(root);
  }

  // The containing folder is created first, then a small file is written into it.
  void Plant(const std::string& path) {
    ASSERT_TRUE(live.files().CreateDirectory(platform::ExtractFileDir(path)).ok());
    ASSERT_TRUE(live.files().WriteText(path, "junk").ok());
  }
  // Only direct children of `parent` are searched, matched on the node's stored path exactly;
  // folder paths end with a backslash, as the calls below show. Returns null if none matches.
  HTREEITEM ChildNamed(TSysDiskCleanerForm& w, HTREEITEM parent, const std::string& path) {
    for (HTREEITEM c = w.MyComputerTreeView.FirstChild(parent); c; c = w.MyComputerTreeView.Next(c))
      if (const auto* info = w.NodeInfo(c); info && info->Path == path) return c;
    return nullptr;
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages;
  std::string root;
};

TEST_F(JunkFilesFormTest, PagesSearchDeleteAndFinish) {
  // The process id keeps this folder apart from one that another run may have left behind.
  root = "C:\\JunkForm" + std::to_string(GetCurrentProcessId());
  Plant(root + "\\a.tmp");
  Plant(root + "\\Sub\\b.bak");
  // keep.txt is planted as a file that the search should not find.
  Plant(root + "\\keep.txt");

  Click(form.page_button(app::Navigation::kScan).hwnd());
  Click(Find(form.hwnd(), L"btnJunkFilesCleaner")->hwnd());
  Pump();
  auto* w = Find<TSysDiskCleanerForm>(form.hwnd(), L"TSysDiskCleanerForm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->page(), 1);
  EXPECT_TRUE(w->NextBtn.visible());
  EXPECT_FALSE(w->BackBtn.visible());

  // Only fixed drives are offered under "My Computer".
  auto& tree = w->MyComputerTreeView;
  HTREEITEM top = tree.Root();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(tree.Text(top), L"My Computer");
  int drives = 0;
  for (HTREEITEM c = tree.FirstChild(top); c; c = tree.Next(c), ++drives)
    EXPECT_EQ(live.system().GetDriveType(w->NodeInfo(c)->Path[0]), platform::DriveType::Fixed);
  EXPECT_GE(drives, 1);

  // Only the planted folder stays ticked.
  tree.SetChecked(top, false);
  HTREEITEM c_drive = ChildNamed(*w, top, "C:\\");
  ASSERT_NE(c_drive, nullptr);
  // The drive's folders are added only once the node is expanded, so ChildNamed can find the
  // planted one after this.
  w->ExpandNode(c_drive);
  HTREEITEM planted = ChildNamed(*w, c_drive, root + "\\");
  ASSERT_NE(planted, nullptr);
  tree.SetChecked(planted, true);

  Click(w->NextBtn.hwnd());
  EXPECT_EQ(w->page(), 2);
  EXPECT_EQ(w->location_text(), root + "\\;");
  EXPECT_EQ(w->JunkFilesListView.row_count(), 44);
  EXPECT_TRUE(w->FindBtn.visible());
  EXPECT_TRUE(w->BackBtn.visible());

  Click(w->FindBtn.hwnd());
  EXPECT_EQ(w->page(), 3);
  // The search runs while the loop is pumped; it is waited for up to 500 × 10 ms, about 5 s.
  for (int i = 0; i < 500 && w->searching(); ++i) {
    Pump();
    Sleep(10);
  }
  Pump();
  ASSERT_FALSE(w->searching());
  EXPECT_EQ(scan_state.value, core::kIdle);
  EXPECT_EQ(w->button_mode(), TSysDiskCleanerForm::kModeDelete);
  ASSERT_EQ(w->results().rows().size(), 2u);
  EXPECT_EQ(w->FoundFiles.row_count(), 2);
  // rfind at position 0 checks only the start of the message; what follows the dash is not
  // checked.
  EXPECT_EQ(w->LabelMessage.text().rfind(L"2 folder(s) searched and 2 file(s) found - ", 0), 0u)
      << w->LabelMessage.text();

  // b.bak stays: its tick is taken away.
  size_t bak = w->results().rows()[0].file.name == "b.bak" ? 0 : 1;
  w->results().row(bak).ticked = false;
  Click(w->DeleteBtn.hwnd());
  EXPECT_EQ(junk::DeleteStateText(w->results().rows()[1 - bak].state), "Deleted");
  // An unticked row keeps an empty state text: Delete left it alone.
  EXPECT_EQ(junk::DeleteStateText(w->results().rows()[bak].state), "");
  EXPECT_FALSE(live.files().Exists(root + "\\a.tmp"));
  EXPECT_TRUE(live.files().Exists(root + "\\Sub\\b.bak"));
  EXPECT_TRUE(live.files().Exists(root + "\\keep.txt"));
  EXPECT_TRUE(w->FinishBtn.visible());
  EXPECT_EQ(scan_state.value, core::kIdle);

  Click(w->FinishBtn.hwnd());
  EXPECT_EQ(w->page(), 1);
  EXPECT_EQ(w->button_mode(), TSysDiskCleanerForm::kModeNext);
  EXPECT_TRUE(w->results().rows().empty());
  EXPECT_EQ(scan_state.value, core::kIdle);
  // No message box came up at any point in the run.
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace corvane::gui_test
