// The Startup Manager and Manage Installed Programs windows in the main
// window, on Wine's real registry and files.
#include <string>
#include <vector>

#include "app/program_files.h"
#include "gui_fixture.h"
#include "layout_check.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "managers/gui/installed_manage_form.h"
#include "managers/gui/startup_manager_form.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

using app::Navigation;
using core::RootKey;

// The per-user Run key where the startup test plants its value; the expanded detail row later
// shows this path with "HKEY_CURRENT_USER\" in front.
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The Uninstall key whose subkeys feed the installed-programs list; the test plants one subkey
// under the current user's copy of it.
constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Fixture that opens the main window on the live registry and files and routes every message box
// to a hook. The hook records each text and answers yes/no questions from `answer`, so a test can
// decline a prompt and then accept it on the next click.
class ManagersFormsTest : public GuiTest {
 protected:
  void SetUp() override {
    // The hook replaces the real box. Each text goes into messages. A box with MB_YESNO returns
    // the current answer, and any other box returns IDOK.
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view, UINT type) {
      messages.emplace_back(text);
      return (type & MB_YESNO) ? answer : IDOK;
    });
    // Disabling or removing an entry writes into the repair-backup folder beside the program.
    // Whether that folder was there beforehand is noted, so TearDown deletes it only when the test
    // created it.
    repair_backup = app::BesideProgram(live.system(), changes::kRepairBackupFolder);
    had_repair_backup = live.files().Exists(repair_backup);
    ASSERT_TRUE(OpenMainWindow(form));
  }
  void TearDown() override {
    // Returning to Home closes the open tool window while the hook is still installed, so any
    // prompt raised on closing is captured rather than shown.
    form.PageButtonClick(Navigation::kHome);
    ui::SetMessageHook(nullptr);
    if (!had_repair_backup) live.files().DeleteTree(repair_backup);
  }

  // Looks up a tool's slot in the tool table by its button name, for tool_window. Returns -1 when
  // no tool has that button.
  int ToolIndex(const wchar_t* button) {
    for (size_t t = 0; t < app::Tools().size(); ++t)
      if (std::wstring(app::Tools()[t].button) == button) return static_cast<int>(t);
    return -1;
  }
  // Opens a tool the way a user does: switch to its page, click its button, then pump so the
  // window gets created. The dynamic_cast yields nullptr when the window is missing or of another
  // type, and the tests assert against that.
  template <typename Form>
  Form* Open(Navigation::Page page, const wchar_t* button) {
    form.PageButtonClick(page);
    ClickOn(Find(form.hwnd(), button)->hwnd());
    Pump();
    return dynamic_cast<Form*>(form.tool_window(ToolIndex(button)));
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages;
  // Starts at IDNO, so every confirmation is declined until a test sets IDYES.
  int answer = IDNO;
  std::string repair_backup;
  bool had_repair_backup = false;
};

// Index of the top-level row with this name, skipping the detail rows inserted under an expanded
// entry, or -1 when no row matches. Rows shift when details open or entries change state, so the
// tests call it again after each action.
int RowOf(managers::StartupListModel& model, const std::string& name) {
  for (int i = 0; i < model.row_count(); ++i)
    if (!model.IsDetail(i) && model.Entry(i)->name == name) return i;
  return -1;
}

// Plants an expand-string value under Run and walks it through the Startup List. Disabling deletes
// the value but keeps the row as "Disable", and enabling writes the same value back. Removing asks
// first, and the Restore List brings the value back again.
TEST_F(ManagersFormsTest, StartupEntryMarkedByKeyDisabledEnabledRemovedAndRestored) {
  const std::string name = "CorvaneGuiStartupEntry";
  const std::string data = "%SystemRoot%\\system32\\notepad.exe /min";
  auto run = live.registry().OpenWrite(RootKey::CurrentUser, kRun, true);
  // The data is kept with %SystemRoot% unexpanded; column 1 must show exactly this raw text.
  ASSERT_TRUE(run->WriteExpandString(name, data).ok());

  auto* window = Open<managers::TStartupManagerForm>(Navigation::kOptimize, L"btnStartupManager");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Find(form.hwnd(), L"TStartupManagerForm"), window);
  // On the Startup List tab the delete button is shown and the restore button hidden; the Restore
  // List tab swaps them (checked further down).
  EXPECT_TRUE(window->DeleteItemBtn.visible());
  EXPECT_FALSE(window->RestoreBtn.visible());
  auto& model = window->model();
  int row = RowOf(model, name);
  ASSERT_GE(row, 0);
  EXPECT_EQ(model.Text(row, 1), data);
  // Column 2 holds the state, and an entry still present in Run reads "Enable".
  EXPECT_EQ(model.Text(row, 2), "Enable");
  // Every program's name shows whole beside its expand mark.
  std::vector<std::wstring> names;
  for (int i = 0; i < model.row_count(); ++i)
    names.push_back(window->StartupListView.text_of(i, 0));
  // Report() is empty when every name, detail rows included, fits whole in column 0 at the
  // window's DPI. The DPI is printed on failure because the fit depends on it.
  LayoutCheck fit;
  fit.CheckColumnFor(window->StartupListView.hwnd(), 0, names);
  EXPECT_EQ(fit.Report(), "") << "at " << window->dpi() << " DPI";

  // Right shows the program's details below the row, Left hides them; Space marks it.
  window->StartupListView.Select(row);
  SetFocus(window->StartupListView.hwnd());
  const int rows = model.row_count();
  PressKey(form.hwnd(), VK_RIGHT);
  // Expanding inserts seven detail rows right below the entry. Row+1 starts with "Type", and row+2
  // carries the full key path in column 1.
  ASSERT_EQ(model.row_count(), rows + 7);
  EXPECT_EQ(model.Text(row + 1, 0), "Type");
  EXPECT_EQ(model.Text(row + 2, 1), "HKEY_CURRENT_USER\\" + std::string(kRun));
  PressKey(form.hwnd(), VK_LEFT);
  EXPECT_EQ(model.row_count(), rows);
  // Space toggles the mark of the selected row, and the action buttons act on marked rows.
  PressKey(form.hwnd(), VK_SPACE);
  EXPECT_TRUE(model.Marked(row));

  // Disable: the value leaves Run but the entry stays listed with state "Disable". The row is
  // looked up again because its position may change.
  ClickOn(window->DeleteItemBtn.hwnd());
  EXPECT_FALSE(run->ValueExists(name));
  row = RowOf(model, name);
  ASSERT_GE(row, 0);
  EXPECT_EQ(model.Text(row, 2), "Disable");
  model.ToggleMark(row);
  // OpenPathBtn enables the marked entry here. The value must come back with both its type
  // (expand-string) and its data unchanged.
  ClickOn(window->OpenPathBtn.hwnd());
  EXPECT_EQ(run->Read(name), core::RawValue::ExpandString(data));

  // Remove asks first; No leaves it.
  row = RowOf(model, name);
  model.ToggleMark(row);
  // With answer still IDNO, the confirmation is recorded and the value stays in Run.
  ClickOn(window->BtRemove.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            L"Are you sure to remove this item from the Startup List?\rYou could view or recovery "
            L"this item from the Restore List.");
  EXPECT_TRUE(run->ValueExists(name));
  answer = IDYES;
  // The same click confirmed with Yes deletes the value. The entry can then be found on the
  // Restore List.
  ClickOn(window->BtRemove.hwnd());
  EXPECT_FALSE(run->ValueExists(name));

  // The Restore List keeps removed entries by name in restore_rows. Checking one and clicking
  // RestoreBtn writes it back to Run.
  ClickOn(Find(form.hwnd(), L"RestoreListTab")->hwnd());
  EXPECT_TRUE(window->RestoreBtn.visible());
  EXPECT_FALSE(window->DeleteItemBtn.visible());
  int restore = -1;
  for (size_t i = 0; i < window->restore_rows().size(); ++i)
    if (window->restore_rows()[i].name == name) restore = static_cast<int>(i);
  ASSERT_GE(restore, 0);
  window->SetRestoreChecked(restore, true);
  ClickOn(window->RestoreBtn.hwnd());
  EXPECT_EQ(run->Read(name), core::RawValue::ExpandString(data));
  // The value is planted in the real registry, so it is deleted again at the end.
  run->DeleteValue(name);
}

// An entry that cannot be put back keeps its line, and the window says which
// and why.
TEST_F(ManagersFormsTest, AnEntryThatCannotBeEnabledIsToldAndKeepsItsLine) {
  // The disabled-entries list file inside the repair-backup folder; the test writes one line to it
  // directly.
  const std::string list = platform::JoinPath(repair_backup, "startup.dat");
  auto* window = Open<managers::TStartupManagerForm>(Navigation::kOptimize, L"btnStartupManager");
  ASSERT_NE(window, nullptr);
  // Its key is gone, and the value goes back only where it came from.
  const std::string line = "HKEY_CURRENT_USER\\Software\\CorvaneNoSuchKey#CorvaneGhost|x.exe";
  // The line names a key under the current user that does not exist, so enabling it has nowhere to
  // write.
  ASSERT_TRUE(live.files().WriteText(list, line + "\r\n").ok());
  // Switching away and back reloads the Startup List, so the line just written shows as a disabled
  // row.
  ClickOn(Find(form.hwnd(), L"RestoreListTab")->hwnd());
  ClickOn(Find(form.hwnd(), L"StartupListTab")->hwnd());
  auto& model = window->model();
  const int row = RowOf(model, "CorvaneGhost");
  ASSERT_GE(row, 0);
  EXPECT_EQ(model.Text(row, 2), "Disable");
  model.ToggleMark(row);
  // Enabling fails. Exactly one message appears, the line stays in startup.dat, and the row stays
  // in the list.
  ClickOn(window->OpenPathBtn.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  // rfind(..., 0) == 0 checks only the prefix, because the reason that follows the name comes from
  // the failed write.
  EXPECT_EQ(messages[0].rfind(L"Some entries could not be changed:\rCorvaneGhost: ", 0), 0u);
  const auto kept = live.files().ReadFile(list);
  ASSERT_TRUE(kept);
  EXPECT_NE(std::string(kept->begin(), kept->end()).find(line), std::string::npos);
  EXPECT_GE(RowOf(model, "CorvaneGhost"), 0);
}

TEST_F(ManagersFormsTest, InstalledProgramsSortSelectAndRemove) {
  const std::string subkey = "CorvaneGuiProgram";
  const std::string path = std::string(kUninstall) + "\\" + subkey;
  {
    // The key is opened in a block of its own so its handle is released before the window lists
    // the programs.
    auto key = live.registry().OpenWrite(RootKey::CurrentUser, path, true);
    ASSERT_TRUE(key);
    key->WriteString("DisplayName", "!Corvane Gui Program");  // sorts first
    key->WriteString("UninstallString", "C:\\nowhere\\uninst.exe /S");
    key->WriteString("Publisher", "Corvane Tests");
    key->WriteString("URLInfoAbout", "http://example.invalid");
  }
  auto* window = Open<managers::TInstalledManageForm>(Navigation::kScan, L"btnUninstallManager");
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->records().empty());
  // records() is the list in display order, so index 0 shows the default ascending sort by name.
  EXPECT_EQ(window->records()[0].DisplayName, "!Corvane Gui Program");
  // With nothing selected, the details area shows the instructions and hides the version field.
  EXPECT_EQ(window->abProgramName.text(), L"Instructions");
  EXPECT_TRUE(window->abInstruction1.visible());
  EXPECT_FALSE(window->abVersion.visible());

  // Uninstall without a selection only warns, and nothing is run.
  ClickOn(window->UninstallBtn.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Please select one application to continue this operation.");

  window->ListInstalledColumnClick(0);  // the sort column again: descending
  EXPECT_FALSE(window->sort().ascending);
  EXPECT_EQ(window->records().back().DisplayName, "!Corvane Gui Program");
  // A different column starts out ascending.
  window->ListInstalledColumnClick(2);
  EXPECT_TRUE(window->sort().ascending);
  // Column 0 is now a new sort column again, so it sorts ascending and puts the planted program
  // back at row 0 for the selection below.
  window->ListInstalledColumnClick(0);

  window->ListInstalled.Select(0);
  // Pumping lets the selection change reach the details panel.
  Pump();
  EXPECT_EQ(window->abProgramName.text(), L"!Corvane Gui Program");
  EXPECT_FALSE(window->abInstruction1.visible());
  // No DisplayVersion value was planted, so the version reads "NOT AVAILABLE".
  EXPECT_EQ(window->abVersion.text(), L"NOT AVAILABLE");
  EXPECT_EQ(window->abPublisher.text(), L"Corvane Tests");
  EXPECT_EQ(window->abHomePage.text(), L"http://example.invalid");

  // Remove asks before deleting, and Yes lets it go ahead.
  answer = IDYES;
  const size_t before = window->records().size();
  ClickOn(window->RemoveBtn.hwnd());
  ASSERT_EQ(messages.size(), 2u);
  // find(...) == 0 checks the start of the warning; the rest of it is not compared.
  EXPECT_EQ(messages[1].find(L"Warning: It is going to remove the registry information of "
                             L"\"!Corvane Gui Program\". After removing"),
            0u);
  EXPECT_FALSE(live.registry().KeyExists(RootKey::CurrentUser, path));
  // The record leaves the list and the details return to the instructions.
  EXPECT_EQ(window->records().size(), before - 1);
  EXPECT_EQ(window->abProgramName.text(), L"Instructions");
  // The removal leaves a backup file whose name starts with "Uninstall_" in the repair-backup
  // folder.
  bool backup = false;
  for (const auto& e : live.files().List(repair_backup))
    backup = backup || e.name.rfind("Uninstall_", 0) == 0;
  EXPECT_TRUE(backup);
}

// Each manager's window carries its caption, as a screen reader or a
// window list reads it.
TEST_F(ManagersFormsTest, WindowsCarryTheirCaptions) {
  // Reads a window caption into a 64-character buffer; both captions checked below fit in it.
  auto caption = [](HWND hwnd) {
    wchar_t text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    return std::wstring(text);
  };
  // The two tools live on different pages, and each Open switches page first.
  auto* startup = Open<managers::TStartupManagerForm>(Navigation::kOptimize, L"btnStartupManager");
  ASSERT_NE(startup, nullptr);
  EXPECT_EQ(caption(startup->hwnd()), L"Startup Manager");
  auto* installed = Open<managers::TInstalledManageForm>(Navigation::kScan, L"btnUninstallManager");
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(caption(installed->hwnd()), L"Manage Installed Programs");
}

}  // namespace
}  // namespace corvane::gui_test
