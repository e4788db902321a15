// IE Plugins, Malignant ActiveX and Register ActiveX opened from the
// Utilities page, each running its main action on Wine's registry.
#include <random>
#include <string>
#include <vector>

#include "app/program_files.h"
#include "core/wide.h"
#include "gui_fixture.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "ui/message_box.h"
#include "utilities/gui/activex_blocker_form.h"
#include "utilities/gui/activex_register_form.h"
#include "utilities/gui/ie_plugins_form.h"
#include "wine/fake_registrar.h"
#include "wine/local_http_server.h"

namespace corvane::gui_test {
namespace {

using app::Navigation;
using core::RootKey;

// Builds a brace-wrapped ID of hex groups with 8, 4, 4, 4 and 12 digits, 38 characters in all.
// Each group but the last is followed by "-", and the last is followed by "}". The generator is
// seeded once per process, so each call gives a new ID.
std::string RandomClassId() {
  static std::mt19937 random{std::random_device{}()};
  const char* hex = "0123456789ABCDEF";
  std::string id = "{";
  for (int group : {8, 4, 4, 4, 12}) {
    for (int i = 0; i < group; ++i) id += hex[random() % 16];
    id += group == 12 ? "}" : "-";
  }
  return id;
}

class UtilitiesFormsTest : public GuiTest {
 protected:
  // Every yes/no question is answered Yes. The backup folders and the code list that do not yet
  // exist beside the program are noted, so TearDown deletes only what the test made.
  void SetUp() override {
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view title, UINT type) {
      messages.emplace_back(text);
      titles.emplace_back(title);
      return (type & MB_YESNO) ? IDYES : IDOK;
    });
    for (auto name :
         {utilities::kIeBackupFolder, changes::kRepairBackupFolder, utilities::kCodeListFile}) {
      const std::string path = app::BesideProgram(live.system(), name);
      if (!live.files().Exists(path)) made.push_back(path);
    }
  }
  void TearDown() override {
    // Returns the main window to its Home page before the hook is removed.
    form.PageButtonClick(Navigation::kHome);
    ui::SetMessageHook(nullptr);
    for (const auto& path : made) {
      if (live.files().DirectoryExists(path))
        live.files().DeleteTree(path);
      else
        live.files().DeleteFile(path);
    }
  }
  // Gives -1 when no tool has that button name.
  int ToolIndex(const wchar_t* button) {
    for (size_t t = 0; t < app::Tools().size(); ++t)
      if (std::wstring(app::Tools()[t].button) == button) return static_cast<int>(t);
    return -1;
  }
  // Opens the main window only once per test, moves to its Advanced page and clicks the named tool
  // button. dynamic_cast yields null when the opened tool window is not of type Form, and every
  // test asserts against that.
  template <typename Form>
  Form* Open(const wchar_t* button) {
    if (!form.exists() && !OpenMainWindow(form)) return nullptr;
    form.PageButtonClick(Navigation::kAdvanced);
    ClickOn(Find(form.hwnd(), button)->hwnd());
    Pump();
    return dynamic_cast<Form*>(form.tool_window(ToolIndex(button)));
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages, titles;
  std::vector<std::string> made;
};

TEST_F(UtilitiesFormsTest, IePluginsRemovesARowAndItsBackupBringsItBack) {
  const std::string name = "CorvaneGuiMenu";
  const std::string key = std::string(utilities::kMenuExtPath) + "\\" + name;
  // The plugin list reads this key, so the new value gives it a row whose AuxText is `name`.
  ASSERT_TRUE(
      live.registry().OpenWrite(RootKey::CurrentUser, key, true)->WriteDword("Contexts", 1).ok());

  auto* window = Open<utilities::TFormIePlugins>(L"btnBHOManager");
  ASSERT_NE(window, nullptr);
  // Finding the window by its class under the main window gives this same object, so the tool
  // opens inside the main window.
  EXPECT_EQ(Find(form.hwnd(), L"TFormIePlugins"), window);
  EXPECT_FALSE(window->BackBtn.visible());
  int row = -1;
  // Keeps the last row whose AuxText matches, and -1 if none does.
  for (int i = 0; i < window->plugins().Count(); ++i)
    if (window->plugins().Items(i).Content.AuxText == name) row = i;
  ASSERT_GE(row, 0);
  // "Select All" is one captioned box: a click on it checks every row, the
  // next unchecks them.
  EXPECT_EQ(window->cbSelectAll.text(), L"Select All");
  Click(window->cbSelectAll.hwnd());
  EXPECT_TRUE(window->cbSelectAll.checked());
  for (int i = 0; i < window->plugins().Count(); ++i)
    EXPECT_NE(window->plugins().Items(i).Content.Selected, 0) << i;
  Click(window->cbSelectAll.hwnd());
  for (int i = 0; i < window->plugins().Count(); ++i)
    EXPECT_EQ(window->plugins().Items(i).Content.Selected, 0) << i;
  // Only the test's own row is checked, so Remove deletes only that key. The key's absence shows
  // the removal, and no message is shown.
  window->SetChecked(row, true);
  Click(window->RemoveCheckedBtn.hwnd());
  EXPECT_FALSE(live.registry().KeyExists(RootKey::CurrentUser, key));
  EXPECT_TRUE(messages.empty());

  Click(window->GoRestoreBtn.hwnd());
  EXPECT_TRUE(window->on_restore_page());
  EXPECT_TRUE(window->RestoreBtn.visible());
  EXPECT_FALSE(window->RemoveCheckedBtn.visible());
  // Select(-1) clears the selection, so Restore has no backup to use and warns instead.
  window->IEBackupListView.Select(-1);
  Click(window->RestoreBtn.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Please select one backup file!");
  EXPECT_EQ(titles[0], L"Warning");

  ASSERT_FALSE(window->backups().empty());
  // The last backup in the list is chosen for the restore.
  window->IEBackupListView.Select(static_cast<int>(window->backups().size()) - 1);
  Click(window->RestoreBtn.hwnd());
  EXPECT_EQ(live.registry().OpenRead(RootKey::CurrentUser, key)->ReadDword("Contexts"), 1u);
  // The restored key is deleted again so it does not outlive the test.
  live.registry().DeleteKeyTree(RootKey::CurrentUser, key);

  Click(window->RemoveBackupBtn.hwnd());
  Click(window->BackBtn.hwnd());
  EXPECT_FALSE(window->on_restore_page());
}

TEST_F(UtilitiesFormsTest, MalignantActiveXDownloadsItsListAndLocks) {
  wine_tests::LocalHttpServer server;
  ASSERT_TRUE(server.running());
  const std::string id = RandomClassId();
  // A fresh ID each run keeps it out of any earlier run's lock list. The served list has one line
  // holding that ID.
  server.Serve("/update/Code", "Gui Evil " + id + "\r\n");
  ctx.config.vendor_base_url = server.Url("");
  const std::string code = app::BesideProgram(live.system(), utilities::kCodeListFile);
  // Without a local copy of the list, opening the window has to download it from the server.
  live.files().DeleteFile(code);

  auto* window = Open<utilities::TFormMalignant>(L"btnBlockActiveX");
  ASSERT_NE(window, nullptr);
  // Prints the first message, if any, to explain the failure.
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : core::FromWide(messages[0]));
  ASSERT_EQ(window->rows().size(), 1u);
  EXPECT_EQ(utilities::StatusText(window->rows()[0]), "Free");
  EXPECT_TRUE(window->LabelWarning.visible());

  // ChkList must be checked before Lock, and Lock then blocks the row's ID and clears the warning
  // label.
  Click(window->ChkList.hwnd());
  EXPECT_TRUE(window->ChkList.checked());
  Click(window->LockActiveXBtn.hwnd());
  EXPECT_TRUE(utilities::IsBlocked(live.registry(), id));
  EXPECT_EQ(utilities::StatusText(window->rows()[0]), "Locked");
  EXPECT_FALSE(window->LabelWarning.visible());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Protect your computer from known malignant ActiveX complete!");

  Click(window->UnLockActiveXBtn.hwnd());
  EXPECT_FALSE(utilities::IsBlocked(live.registry(), id));
  EXPECT_EQ(messages.back(), L"UnLock the known ActiveX objects complete!");
}

TEST_F(UtilitiesFormsTest, MalignantActiveXSaysWhenTheListCannotBeHad) {
  std::string gone;
  {
    // The server is destroyed at the end of this block, so its URL has no listener.
    wine_tests::LocalHttpServer stopped;
    gone = stopped.Url("");
  }
  ctx.config.vendor_base_url = gone;
  live.files().DeleteFile(app::BesideProgram(live.system(), utilities::kCodeListFile));
  auto* window = Open<utilities::TFormMalignant>(L"btnBlockActiveX");
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(messages.empty());
  // rfind with position 0 tests whether the message starts with this text.
  EXPECT_EQ(messages[0].rfind(L"The list of known ActiveX controls could not be downloaded", 0),
            0u);
  EXPECT_TRUE(window->rows().empty());
}

// Clicks Stop once three registrations are done.
utilities::TFormRegDll* g_running = nullptr;
// Runs from a thread timer created with no window. Its callback gets no user data, so the running
// form is reached through `g_running`. Once at least three rows have left the Ready status, it
// presses Stop.
void CALLBACK StopAfterThree(HWND, UINT, UINT_PTR, DWORD) {
  int done = 0;
  for (const auto& row : g_running->rows())
    if (row.status != utilities::kStatusReady) ++done;
  if (done >= 3) g_running->StopBtn.Click();
}

TEST_F(UtilitiesFormsTest, RegisterActiveXStopsBetweenFiles) {
  auto* window = Open<utilities::TFormRegDll>(L"btnRegisterActiveX");
  ASSERT_NE(window, nullptr);
  ASSERT_GT(window->rows().size(), 5u);
  for (const auto& row : window->rows()) EXPECT_EQ(row.status, utilities::kStatusReady);
  EXPECT_FALSE(window->StopBtn.visible());
  EXPECT_FALSE(window->ReRegisterPanel.visible());

  // Each registration now runs the program given by OwnProgramPath.
  window->set_registration_tool(test_tools::OwnProgramPath());
  g_running = window;
  // The timer fires every 20 ms while Click runs the registrations inside its own message loop. It
  // is killed, and the global cleared, only after Click returns.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, StopAfterThree);
  Click(window->ReRegisterBtn.hwnd());
  KillTimer(nullptr, timer);
  g_running = nullptr;

  size_t registered = 0, ready = 0;
  for (const auto& row : window->rows()) {
    if (row.status == utilities::kStatusRegistered) ++registered;
    if (row.status == utilities::kStatusReady) ++ready;
  }
  EXPECT_GE(registered, 3u);
  // Every row is either registered or still Ready, so stopping left no row in any other status.
  EXPECT_EQ(registered + ready, window->rows().size());
  // At least one Ready row shows that the run stopped before the last file.
  EXPECT_GT(ready, 0u);
  EXPECT_TRUE(messages.empty());  // a stopped run ends without the final message
  EXPECT_TRUE(window->ReRegisterBtn.visible());
  EXPECT_FALSE(window->StopBtn.visible());
}

}  // namespace
}  // namespace corvane::gui_test
