// The shredder panel hosted in a bare window, as the Evidence Cleaner's
// "Advanced" page hosts it, shredding a planted file on Wine's file system.
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "main/main_form.h"
#include "privacy/gui/advanced_shred_form.h"
#include "privacy/gui/evidence_cleaner_form.h"
#include "ui/form.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

class AdvancedShredFormTest : public GuiTest {
 protected:
  void SetUp() override {
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view title, UINT type) {
      messages.push_back({std::wstring(text), std::wstring(title)});
      return (type & MB_YESNO) ? answer : IDOK;
    });
    ASSERT_TRUE(host.CreateForm(nullptr, 640, 440, L"Host", 0, 0, RGB(255, 255, 255)));
    ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
    shredder = privacy::MakeAdvancedShredForm(ctx, host.hwnd());
    ASSERT_TRUE(shredder);
    Pump();
    dir = platform::JoinPath(live.system().TempDirectory(),
                             "ShredGui" + std::to_string(GetTickCount()));
    ASSERT_TRUE(live.files().CreateDirectory(dir).ok());
  }
  void TearDown() override {
    ui::SetMessageHook(nullptr);
    shredder.reset();
    host.Destroy();
    live.files().DeleteTree(dir);
  }
  std::string Plant(const std::string& name) {
    const std::string path = dir + "\\" + name;
    EXPECT_TRUE(live.files().WriteText(path, "secret").ok());
    return path;
  }

  struct Message {
    std::wstring text, title;
  };
  ui::Form host;
  std::unique_ptr<privacy::TAdvancedShredForm> shredder;
  std::vector<Message> messages;
  std::string dir;
  int answer = IDNO;
};

TEST_F(AdvancedShredFormTest, ShredsAPlantedFileAtTheChosenLevel) {
  EXPECT_EQ(Find(host.hwnd(), L"TAdvancedShredForm"), shredder.get());
  for (const wchar_t* name : {L"btnAdd", L"AddFolderBtn", L"RemoveBtn", L"btnShred", L"listAdd"})
    EXPECT_NE(Find(host.hwnd(), name), nullptr) << name;

  // An empty list only warns.
  ClickOn(shredder->btnShred.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, L"You haven't added the files you want to deleted to the list!");

  const std::string file = Plant("secret.txt");
  shredder->AddPath(file);
  EXPECT_EQ(shredder->listAdd.count(), 1);
  EXPECT_EQ(shredder->level(), privacy::ShredLevel::Quick);  // the first is preselected
  Click(Find(host.hwnd(), L"RG1")->hwnd());
  EXPECT_EQ(shredder->level(), privacy::ShredLevel::Safe);

  // No to the question leaves the file and the list.
  ClickOn(shredder->btnShred.hwnd());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text,
            L"The selected file will be permanently deleted! Do you want to continue?\r\r"
            L"Important: This action is immediate and is NOT reversible!");
  EXPECT_TRUE(live.files().Exists(file));
  EXPECT_EQ(shredder->listAdd.count(), 1);

  answer = IDYES;
  ClickOn(shredder->btnShred.hwnd());
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[3].text, L"File Shreds Completed Successfully!");
  EXPECT_EQ(messages[3].title, L"Evidence Cleaner");
  EXPECT_FALSE(live.files().Exists(file));
  EXPECT_TRUE(live.files().List(dir).empty());  // no numbered name left behind
  EXPECT_EQ(shredder->listAdd.count(), 0);
  EXPECT_EQ(ctx.scan_state.value, core::kIdle);
}

// The Add and Remove buttons open pop-up menus: their rows read back from
// Windows carry their captions, and a row chosen by keys does its work.
TEST_F(AdvancedShredFormTest, AddAndRemoveMenusShowTheirCaptionsAndChooseByKeys) {
  std::vector<std::wstring> shown;
  WhileModal([&] {
    if (HMENU menu = ShownPopupMenu()) shown = MenuTexts(menu);
    PostKey(FindWindowW(L"#32768", nullptr), VK_ESCAPE);
  });
  Click(shredder->btnAdd.hwnd());
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"Add Files...", L"Add All Recycle Files..."}));
  EXPECT_EQ(shredder->listAdd.count(), 0);

  shredder->AddPath(Plant("one.txt"));
  shredder->AddPath(Plant("two.txt"));
  ClickAt(shredder->listAdd.hwnd(), POINT{20, 4});  // the first row
  ASSERT_EQ(shredder->listAdd.selected(), 0);
  shown.clear();
  WhileModal([&] {
    HWND menu_window = FindWindowW(L"#32768", nullptr);
    if (HMENU menu = ShownPopupMenu()) shown = MenuTexts(menu);
    // Down to the first row, Enter chooses it.
    PostKey(menu_window, VK_DOWN);
    PostKey(menu_window, VK_RETURN);
  });
  Click(shredder->RemoveBtn.hwnd());
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"Remove Selected Files from the list",
                                              L"Remove All Files from the list"}));
  ASSERT_EQ(shredder->paths().size(), 1u);
  EXPECT_EQ(platform::ExtractFileName(shredder->paths()[0]), "two.txt");
}

// The three shred levels are on screen with their captions inside their
// group; Tab reaches the chosen one, the arrow keys choose another.
TEST_F(AdvancedShredFormTest, ShredLevelChoicesAreShownAndChosenByKeys) {
  const wchar_t* captions[] = {L"Quick (1 overwrite pass)",
                               L"Safe (DOD 5220.22-M: 3 overwrite passes)",
                               L"Thorough (7 overwrite passes)"};
  HWND items[3];
  for (int i = 0; i < 3; ++i) {
    const std::wstring name = L"RG" + std::to_wstring(i);
    ui::Window* item = Find(host.hwnd(), name.c_str());
    ASSERT_NE(item, nullptr) << i;
    items[i] = item->hwnd();
    EXPECT_EQ(item->text(), captions[i]);
    EXPECT_TRUE(IsWindowVisible(items[i])) << i;
    // What of it can be drawn on screen: all of it, nothing lies over it.
    RECT client, drawn;
    GetClientRect(items[i], &client);
    HDC dc = GetDC(items[i]);
    const int region = GetClipBox(dc, &drawn);
    ReleaseDC(items[i], dc);
    EXPECT_EQ(region, SIMPLEREGION) << i;
    EXPECT_TRUE(EqualRect(&client, &drawn)) << i;
  }

  // From the list, Tab goes on to the chosen level (the first), Shift+Tab back.
  ClickAt(shredder->listAdd.hwnd(), POINT{20, 4});
  ASSERT_EQ(GetFocus(), shredder->listAdd.hwnd());
  HWND reached = nullptr;
  for (int i = 0; i < 8 && reached != items[0]; ++i) reached = TabFocus();
  ASSERT_EQ(reached, items[0]);
  Key(VK_DOWN);
  EXPECT_EQ(GetFocus(), items[1]);
  EXPECT_EQ(shredder->level(), privacy::ShredLevel::Safe);
  Key(VK_DOWN);
  EXPECT_EQ(shredder->level(), privacy::ShredLevel::Thorough);
  Key(VK_UP);
  EXPECT_EQ(shredder->level(), privacy::ShredLevel::Safe);
  // Away and back: Tab comes back to the chosen level, not the first.
  const HWND away = TabFocus();
  EXPECT_NE(away, items[1]);
  EXPECT_EQ(TabFocus(true), items[1]);
  EXPECT_EQ(shredder->level(), privacy::ShredLevel::Safe);
}

// The Evidence Cleaner makes the shredder the first time its "Advanced" page
// opens, fills the page with it and keeps it while the window lives.
class AdvancedShredHostingTest : public GuiTest {};

TEST_F(AdvancedShredHostingTest, TheAdvancedPageHostsOneShredder) {
  app::TCorvaneMainForm form{ctx};
  ASSERT_TRUE(OpenMainWindow(form));
  form.PageButtonClick(app::Navigation::kScan);
  ClickOn(Find(form.hwnd(), L"btnClearHistory")->hwnd());
  Pump();
  auto* cleaner = Find<privacy::TEvidenceCleanerForm>(form.hwnd(), L"TEvidenceCleanerForm");
  ASSERT_NE(cleaner, nullptr);
  EXPECT_EQ(cleaner->shredder(), nullptr);  // not before the page is opened

  // The page's tab, clicked as a user does.
  ui::Window* advanced_tab = Find(cleaner->hwnd(), L"AdvancedBtn");
  ui::Window* scan_tab = Find(cleaner->hwnd(), L"ScanBtn");
  ASSERT_TRUE(advanced_tab && scan_tab);
  Click(advanced_tab->hwnd());
  privacy::TAdvancedShredForm* shredder = cleaner->shredder();
  ASSERT_NE(shredder, nullptr);
  EXPECT_EQ(GetParent(shredder->hwnd()), cleaner->AdvancedPage().hwnd());
  EXPECT_TRUE(IsWindowVisible(shredder->btnShred.hwnd()));
  RECT page{}, panel{};
  GetClientRect(cleaner->AdvancedPage().hwnd(), &page);
  GetClientRect(shredder->hwnd(), &panel);
  EXPECT_GE(panel.right, page.right);
  EXPECT_GE(panel.bottom, page.bottom);

  Click(scan_tab->hwnd());
  EXPECT_FALSE(IsWindowVisible(shredder->hwnd()));
  Click(advanced_tab->hwnd());
  EXPECT_EQ(cleaner->shredder(), shredder);  // the same one again
  EXPECT_TRUE(IsWindowVisible(shredder->hwnd()));
}

}  // namespace
}  // namespace corvane::gui_test
