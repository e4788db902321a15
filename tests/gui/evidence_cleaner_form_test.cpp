// The Evidence Cleaner on Wine: only "Paint" ticked, a scan of planted
// recent-file values, one row excluded, the rest cleaned, then Finish.
#include <string>
#include <vector>

#include "app/gui/main_form.h"
#include "gui_fixture.h"
#include "privacy/gui/evidence_cleaner_form.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

using privacy::TEvidenceCleanerForm;

const std::string kPaint =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List";

class EvidenceCleanerFormTest : public GuiTest {
 protected:
  void SetUp() override {
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view, UINT) {
      messages.emplace_back(text);
      return IDOK;
    });
    exclusions = live.system().ProgramDirectory() + "\\Exclude1Items.est";
    selection = live.system().ProgramDirectory() + "\\ScanSection.ini";
    saved_selection = live.files().ReadFile(selection);
    live.files().DeleteFile(exclusions);
    auto key = live.registry().Open(core::RootKey::CurrentUser, kPaint,
                                    platform::KeyAccess::ReadWrite, true);
    ASSERT_TRUE(key);
    key->WriteString("File1", "C:\\one.bmp");
    key->WriteString("File2", "C:\\two.bmp");
    key->WriteString("File3", "C:\\three.bmp");
    ASSERT_TRUE(OpenMainWindow(form));
  }
  void TearDown() override {
    ui::SetMessageHook(nullptr);
    live.registry().DeleteKeyTree(core::RootKey::CurrentUser, kPaint);
    live.files().DeleteFile(exclusions);
    if (saved_selection)
      live.files().WriteFile(selection, *saved_selection);
    else
      live.files().DeleteFile(selection);
  }
  std::optional<std::string> Value(const std::string& name) {
    auto key = live.registry().OpenRead(core::RootKey::CurrentUser, kPaint);
    return key ? key->ReadString(name) : std::nullopt;
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages;
  std::string exclusions, selection;
  std::optional<std::vector<uint8_t>> saved_selection;
};

TEST_F(EvidenceCleanerFormTest, ScanTickExcludeCleanFinish) {
  form.PageButtonClick(app::Navigation::kScan);
  ClickOn(Find(form.hwnd(), L"btnClearHistory")->hwnd());
  Pump();
  auto* w = Find<TEvidenceCleanerForm>(form.hwnd(), L"TEvidenceCleanerForm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->page(), TEvidenceCleanerForm::kScanPage);
  EXPECT_NE(w->AdvancedPage().hwnd(), nullptr);

  // Everything off, then "Paint" alone, as clicks on the boxes would do.
  auto& tree = w->tvItemsList;
  tree.SetChecked(tree.Root(), false);
  tree.on_check(tree.Root(), false);
  const int paint = privacy::ItemNodePosition(*privacy::FindEvidenceItem("Paint"));
  HTREEITEM paint_node = w->NodeAt(tree, paint);
  ASSERT_NE(paint_node, nullptr);
  EXPECT_EQ(tree.Text(paint_node), L"Paint");
  tree.SetChecked(paint_node, true);
  tree.on_check(paint_node, true);
  EXPECT_EQ(w->selection().TickedCount(), 1);

  w->ScanNowBtn.Click();
  Pump();
  EXPECT_EQ(w->page(), TEvidenceCleanerForm::kResultsPage);
  ASSERT_EQ(w->results().rows().size(), 3u);
  EXPECT_EQ(w->abResultCount.text(), L"3");
  EXPECT_EQ(w->abHintStr.text(), L"3 items found.");
  EXPECT_EQ(w->tvItemsList.Count(paint_node), L"3");

  // Exclude the second row.
  ASSERT_EQ(w->results().rows()[1].DisplayName, "C:\\two.bmp");
  w->ResultListView.Select(w->ResultListView.PositionOf(1));
  w->Exclude1Click();
  ASSERT_EQ(w->results().rows().size(), 2u);
  EXPECT_EQ(w->abResultCount.text(), L"2");
  EXPECT_EQ(w->ResultTreeView.Count(w->ResultTreeView.Root()), L"2");
  const auto line = live.files().ReadFile(exclusions);
  ASSERT_TRUE(line);
  EXPECT_EQ(std::string(line->begin(), line->end()),
            "Paint|HKEY_CURRENT_USER\\" + kPaint + "!File2<C:\\two.bmp\r\n");

  // Untick the first row's record, clean the rest.
  w->ResultListView.on_check_clicked(0);
  EXPECT_EQ(w->abHintStr.text(), L"1 items found.");
  w->CleanBtn.Click();
  Pump();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Evidences were successfully cleaned!");
  EXPECT_TRUE(w->FinishBtn.visible());
  EXPECT_FALSE(w->CleanBtn.visible());
  EXPECT_EQ(Value("File1"), "C:\\one.bmp") << "unticked";
  EXPECT_EQ(Value("File2"), "C:\\two.bmp") << "excluded";
  EXPECT_FALSE(live.registry().OpenRead(core::RootKey::CurrentUser, kPaint)->ValueExists("File3"));
  ASSERT_EQ(w->results().rows().size(), 2u);
  EXPECT_TRUE(w->results().rows()[1].Cleaned);

  w->FinishBtn.Click();
  Pump();
  EXPECT_EQ(w->page(), TEvidenceCleanerForm::kScanPage);
  EXPECT_TRUE(w->CleanBtn.visible());
  EXPECT_EQ(w->selection().node(paint).Count, 1) << "the cleaned record is dropped";
}

}  // namespace
}  // namespace corvane::gui_test
