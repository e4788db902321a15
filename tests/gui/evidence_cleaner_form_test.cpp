// The Evidence Cleaner on Wine: only "Paint" ticked, a scan of planted
// recent-file values, one row excluded, the rest cleaned, then Finish; the
// trees' pictures and the frames of the node being scanned.
#include <functional>
#include <string>
#include <vector>

#include "app/gui/palette.h"
#include "gui_fixture.h"
#include "main/main_form.h"
#include "privacy/gui/evidence_cleaner_form.h"
#include "ui/bitmap.h"
#include "ui/gdi.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

using privacy::TEvidenceCleanerForm;

const std::string kPaint =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List";

constexpr int kNoNode = -1;

// The picture a tree node shows, or kNoNode; selected and unselected alike.
int ImageOf(const ui::TreeView& tree, HTREEITEM item) {
  if (!item) return kNoNode;
  TVITEMW it{};
  it.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it.hItem = item;
  SendMessageW(tree.hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
  return it.iImage == it.iSelectedImage ? it.iImage : -2;
}

// The pictures of a tree's nodes by catalog position.
std::vector<int> Pictures(const TEvidenceCleanerForm& w, const ui::TreeView& tree) {
  std::vector<int> images;
  for (int p = 0; p < privacy::kSelectionTreeNodes; ++p)
    images.push_back(ImageOf(tree, w.NodeAt(tree, p)));
  return images;
}

// What the nodes show at rest: the computer 0, category c picture c + 1,
// every item 5; nodes missing from `tree` stay missing.
std::vector<int> RestingPictures(const TEvidenceCleanerForm& w, const ui::TreeView& tree) {
  std::vector<int> want(privacy::kSelectionTreeNodes, 5);
  want[0] = 0;
  for (int c = 0; c < privacy::kCategoryCount; ++c)
    want[static_cast<size_t>(privacy::CategoryNodePosition(c))] = c + 1;
  for (int p = 0; p < privacy::kSelectionTreeNodes; ++p)
    if (!w.NodeAt(tree, p)) want[static_cast<size_t>(p)] = kNoNode;
  return want;
}

// A hidden window whose posted message runs `on_message`: posted before a
// scan, it runs at the scan's first pumping of messages.
class Probe : public ui::Window {
 public:
  std::function<void()> on_message;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_APP) {
      if (on_message) on_message();
      return 0;
    }
    return Window::HandleMessage(msg, wp, lp);
  }
};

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

  TEvidenceCleanerForm* OpenCleaner() {
    form.PageButtonClick(app::Navigation::kScan);
    ClickOn(Find(form.hwnd(), L"btnClearHistory")->hwnd());
    Pump();
    return Find<TEvidenceCleanerForm>(form.hwnd(), L"TEvidenceCleanerForm");
  }
  // Everything off, then the named items on, from the keyboard.
  static void TickOnly(TEvidenceCleanerForm& w, const std::vector<std::string>& names) {
    auto& tree = w.tvItemsList;
    if (!tree.Checked(tree.Root())) ToggleNode(tree, tree.Root());
    ToggleNode(tree, tree.Root());
    ASSERT_FALSE(tree.Checked(tree.Root()));
    for (const std::string& name : names) {
      HTREEITEM node = w.NodeAt(tree, privacy::ItemNodePosition(*privacy::FindEvidenceItem(name)));
      ASSERT_NE(node, nullptr) << name;
      ToggleNode(tree, node);
      ASSERT_TRUE(tree.Checked(node)) << name;
    }
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages;
  std::string exclusions, selection;
  std::optional<std::vector<uint8_t>> saved_selection;
};

TEST_F(EvidenceCleanerFormTest, ScanTickExcludeCleanFinish) {
  auto* w = OpenCleaner();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->page(), TEvidenceCleanerForm::kScanPage);
  EXPECT_NE(w->AdvancedPage().hwnd(), nullptr);

  TickOnly(*w, {"Paint"});
  const int paint = privacy::ItemNodePosition(*privacy::FindEvidenceItem("Paint"));
  HTREEITEM paint_node = w->NodeAt(w->tvItemsList, paint);
  EXPECT_EQ(w->tvItemsList.Text(paint_node), L"Paint");
  EXPECT_EQ(w->selection().TickedCount(), 1);

  Click(w->ScanNowBtn.hwnd());
  EXPECT_EQ(w->page(), TEvidenceCleanerForm::kResultsPage);
  ASSERT_EQ(w->results().rows().size(), 3u);
  EXPECT_EQ(w->abResultCount.text(), L"3");
  EXPECT_EQ(w->abHintStr.text(), L"3 items found.");
  EXPECT_EQ(w->tvItemsList.Count(paint_node), L"3");

  // Exclude the second row, through the list's pop-up menu (the keyboard's
  // menu key on the list); its one row reads "Exclude".
  ASSERT_EQ(w->results().rows()[1].DisplayName, "C:\\two.bmp");
  w->ResultListView.Select(w->ResultListView.PositionOf(1));
  std::vector<std::wstring> menu;
  WhileModal([&] {
    HWND menu_window = FindWindowW(L"#32768", nullptr);
    if (HMENU shown = ShownPopupMenu()) menu = MenuTexts(shown);
    PostKey(menu_window, VK_DOWN);
    PostKey(menu_window, VK_RETURN);
  });
  PostMessageW(w->hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->ResultListView.hwnd()),
               MAKELPARAM(-1, -1));
  Pump();
  ExpectProgramAnswers(form.hwnd());
  EXPECT_EQ(menu, std::vector<std::wstring>{L"Exclude"});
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
  Click(w->CleanBtn.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Evidences were successfully cleaned!");
  EXPECT_TRUE(w->finish_showing());
  EXPECT_TRUE(w->FinishBtn.visible());
  EXPECT_FALSE(w->CleanBtn.visible());
  EXPECT_EQ(Value("File1"), "C:\\one.bmp") << "unticked";
  EXPECT_EQ(Value("File2"), "C:\\two.bmp") << "excluded";
  EXPECT_FALSE(live.registry().OpenRead(core::RootKey::CurrentUser, kPaint)->ValueExists("File3"));
  ASSERT_EQ(w->results().rows().size(), 2u);
  EXPECT_TRUE(w->results().rows()[1].Cleaned);
  // "Deleted" is drawn green, the status of a row left alone black.
  EXPECT_EQ(w->ResultListView.color_of(1, 3), app::kDoneGreen);
  EXPECT_EQ(w->ResultListView.color_of(0, 3), RGB(0, 0, 0));
  EXPECT_EQ(w->ResultListView.color_of(1, 0), CLR_DEFAULT);

  Click(w->FinishBtn.hwnd());
  EXPECT_EQ(w->page(), TEvidenceCleanerForm::kScanPage);
  EXPECT_FALSE(w->finish_showing());
  EXPECT_EQ(w->selection().node(paint).Count, 1) << "the cleaned record is dropped";
}

TEST_F(EvidenceCleanerFormTest, AnExclusionThatCannotBeSavedIsToldAndKeepsItsRow) {
  auto* w = OpenCleaner();
  ASSERT_NE(w, nullptr);
  TickOnly(*w, {"Paint"});
  Click(w->ScanNowBtn.hwnd());
  Pump();
  ASSERT_EQ(w->results().rows().size(), 3u);
  // A folder in the list file's place: the file cannot be written.
  ASSERT_TRUE(live.files().CreateDirectory(exclusions).ok());
  w->ResultListView.Select(w->ResultListView.PositionOf(0));
  w->Exclude1Click();
  live.files().RemoveDirectory(exclusions);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(L"could not be saved"), std::wstring::npos) << messages[0];
  EXPECT_EQ(w->results().rows().size(), 3u);
  EXPECT_EQ(w->abResultCount.text(), L"3");
}

TEST_F(EvidenceCleanerFormTest, TreePicturesAndTheScannedNodesFrames) {
  auto* w = OpenCleaner();
  ASSERT_NE(w, nullptr);

  // One list of pictures for the three trees; its transparent colour masks.
  HIMAGELIST pictures = TreeView_GetImageList(w->tvItemsList.hwnd(), TVSIL_NORMAL);
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(pictures), 15);
  EXPECT_EQ(TreeView_GetImageList(w->ResultTreeView.hwnd(), TVSIL_NORMAL), pictures);
  EXPECT_EQ(TreeView_GetImageList(w->tvExclude.hwnd(), TVSIL_NORMAL), pictures);
  {
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(pictures, &cx, &cy));
    ui::Bitmap red = ui::Bitmap::Create(cx, cy);
    for (int i = 0; i < cx * cy; ++i) red.pixels()[i] = 0xffff0000u;
    ui::MemoryDc dc;
    ui::Selected into(dc.get(), red.handle());
    ASSERT_TRUE(ImageList_Draw(pictures, 5, dc.get(), 0, 0, ILD_NORMAL));
    GdiFlush();
    EXPECT_EQ(red.pixels()[0] & 0xffffffu, 0xff0000u) << "the corner is transparent";
    EXPECT_NE(red.pixels()[cy / 2 * cx + cx / 2] & 0xffffffu, 0xff0000u) << "the sheet is drawn";
  }
  EXPECT_EQ(Pictures(*w, w->tvItemsList), RestingPictures(*w, w->tvItemsList));

  // While "Paint" is scanned its node runs through the frames; the timer's
  // ticks are fired by hand so their number does not depend on the clock.
  TickOnly(*w, {"Paint", "WordPad"});
  const int paint = privacy::ItemNodePosition(*privacy::FindEvidenceItem("Paint"));
  std::vector<int> during;
  std::vector<int> frames;
  bool in_scan = false, timer_running = false;
  Probe probe;
  ASSERT_TRUE(probe.Create(nullptr, RECT{0, 0, 1, 1}, WS_POPUP));
  probe.on_message = [&] {
    in_scan = ctx.scan_state.value == core::kScanning;
    during = Pictures(*w, w->tvItemsList);
    timer_running = ctx.resources.EvidenceTimer.enabled();
    for (int i = 0; i < 8; ++i) {
      ctx.resources.EvidenceTimer.Fire();
      frames.push_back(ImageOf(w->tvItemsList, w->NodeAt(w->tvItemsList, paint)));
    }
  };
  PostMessageW(probe.hwnd(), WM_APP, 0, 0);
  w->ScanNowBtn.Click();
  Pump();
  ASSERT_TRUE(in_scan) << "the scan handled no messages";
  EXPECT_TRUE(timer_running);
  std::vector<int> want = RestingPictures(*w, w->tvItemsList);
  EXPECT_GE(during[static_cast<size_t>(paint)], 8);
  EXPECT_LE(during[static_cast<size_t>(paint)], 14);
  want[static_cast<size_t>(paint)] = during[static_cast<size_t>(paint)];
  EXPECT_EQ(during, want) << "only the node being scanned changes";
  // Each tick shows the next of the frames 8 to 14, after 14 the first again.
  ASSERT_EQ(frames.size(), 8u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_GE(frames[i], 8) << i;
    EXPECT_LE(frames[i], 14) << i;
    if (i > 0) {
      EXPECT_EQ(frames[i], frames[i - 1] == 14 ? 8 : frames[i - 1] + 1) << i;
    }
  }

  // Afterwards every node rests, and a late tick changes nothing.
  EXPECT_FALSE(ctx.resources.EvidenceTimer.enabled());
  EXPECT_EQ(Pictures(*w, w->tvItemsList), RestingPictures(*w, w->tvItemsList));
  ctx.resources.EvidenceTimer.Fire();
  EXPECT_EQ(Pictures(*w, w->tvItemsList), RestingPictures(*w, w->tvItemsList));

  // The result tree holds the computer, "Windows Software" and "Paint".
  ASSERT_EQ(w->page(), TEvidenceCleanerForm::kResultsPage);
  const std::vector<int> results = Pictures(*w, w->ResultTreeView);
  EXPECT_EQ(results, RestingPictures(*w, w->ResultTreeView));
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[static_cast<size_t>(privacy::CategoryNodePosition(1))], 2);
  EXPECT_EQ(results[static_cast<size_t>(paint)], 5);

  // The exclusion tree: the same pictures, no boxes.
  w->ExcludeBtnClick();
  EXPECT_EQ(Pictures(*w, w->tvExclude), RestingPictures(*w, w->tvExclude));
  for (int p = 0; p < privacy::kSelectionTreeNodes; ++p)
    EXPECT_EQ(w->tvExclude.StateImage(w->NodeAt(w->tvExclude, p)), 0) << p;
}

}  // namespace
}  // namespace corvane::gui_test
