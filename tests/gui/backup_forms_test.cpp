// The Backup page: its two tool buttons open the Registry Backup and System
// Restore windows in the main window, on Wine's real files and registry.
#include <string>
#include <vector>

#include "app/program_files.h"
#include "backup/gui/reg_backup_form.h"
#include "backup/gui/sys_restore_form.h"
#include "backup/restore_point_model.h"
#include "gui_fixture.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "platform/sim/sim_restore_points.h"
#include "ui/input_box.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

using app::Navigation;

class BackupFormsTest : public GuiTest {
 protected:
  void SetUp() override {
    // Every message text is recorded. Boxes without Yes/No get OK, and questions get `answer`. The
    // one exception is the reboot question shown after a System Restore, which always gets No, so
    // a run never reboots the machine even when `answer` is IDYES.
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view, UINT type) {
      messages.emplace_back(text);
      if (!(type & MB_YESNO)) return IDOK;
      return text == L"System was successfully restored.\rYou have to reboot you PC to enable the "
                     L"changes."
                 ? IDNO
                 : answer;
    });
    ASSERT_TRUE(OpenMainWindow(form));
  }
  void TearDown() override {
    ui::SetMessageHook(nullptr);
    // TearDown clears the input hook as well, because one test installs a hook that captures its
    // local vector by reference; that hook must not outlive the test.
    ui::SetInputHook(nullptr);
    // Only the planted files are removed; any folder that PlantBackup created stays behind.
    for (const auto& file : planted) live.files().DeleteFile(file);
  }

  // Writes a .reg file into the named folder beside the program and records it for TearDown. By
  // default the file holds only a REGEDIT4 header. CreateDirectory's result is ignored, so an
  // existing folder is fine.
  std::string PlantBackup(std::string_view folder, const std::string& name,
                          const std::string& text = "REGEDIT4\r\n\r\n") {
    const std::string dir = app::BesideProgram(live.system(), folder);
    live.files().CreateDirectory(dir);
    const std::string file = dir + "\\" + name;
    EXPECT_TRUE(live.files().WriteText(file, text).ok());
    planted.push_back(file);
    return file;
  }

  // Gives the tool table position whose button name matches, which tool_window takes; -1 when no
  // tool has that button.
  int ToolIndex(const wchar_t* button) {
    for (size_t t = 0; t < app::Tools().size(); ++t)
      if (std::wstring(app::Tools()[t].button) == button) return static_cast<int>(t);
    return -1;
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages;
  std::vector<std::string> planted;
  int answer = IDNO;
};

TEST_F(BackupFormsTest, TheBackupPageListsRepairThenFullBackups) {
  const std::string repair = PlantBackup(changes::kRepairBackupFolder, "_20991231_235959.reg");
  const std::string full = PlantBackup(changes::kFullBackupFolder, "Backup_20991231_235959.reg");
  ClickOn(Find(form.hwnd(), L"BackupBtn")->hwnd());
  Pump();
  // dynamic_cast gives null if the window at that position is of another type, so the ASSERT also
  // catches a wrong tool entry.
  auto* window = dynamic_cast<backup::TRegBackupForm*>(form.tool_window(ToolIndex(L"btnBackup")));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->visible());
  EXPECT_EQ(Find(form.hwnd(), L"TRegBackupForm"), window);

  const auto& entries = window->entries();
  auto at = [&](const std::string& file) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].FilePath == file) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at(repair), 0);
  // Every repair backup is listed ahead of the full backups, so the full file's index must be
  // greater.
  ASSERT_GT(at(full), at(repair));
  EXPECT_EQ(entries[at(repair)].TypeText, "Repair Backup");
  EXPECT_EQ(entries[at(full)].TypeText, "Full Backup");
  // The list box holds one row per entry, in the same order as entries().
  EXPECT_EQ(window->RestoreListBox.count(), static_cast<int>(entries.size()));

  // Restore and Remove ask for a selection first; a No leaves the file.
  window->RestoreListBox.Select(-1);
  // With no selection (-1), Remove only warns; the count of one shows that no question was asked.
  ClickOn(window->RemoveBtn.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Please select the specific item for this operation!");
  window->RestoreListBox.Select(at(full));
  // `answer` is still IDNO, so the removal question is declined and the file must remain.
  ClickOn(window->RemoveBtn.hwnd());
  EXPECT_EQ(messages.back(),
            L"Are you sure to remove this backup file now?\rThis operation is not reversible!");
  EXPECT_TRUE(live.files().FileExists(full));
}

TEST_F(BackupFormsTest, RestoringARepairBackupPutsItsKeyBackAndRecordsIt) {
  const std::string key = "Software\\CorvaneGuiRestore";
  // Removes any leftover key first, so that finding it afterwards can only come from the restore.
  live.registry().DeleteKeyTree(core::RootKey::CurrentUser, key);
  // In .reg text the backslashes are doubled, so the Path value "C:\\\\x.exe" written here reads
  // back as C:\x.exe after the restore.
  const std::string repair = PlantBackup(
      changes::kRepairBackupFolder, "_20991231_235958.reg",
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key + "]\r\n\"Path\"=\"C:\\\\x.exe\"\r\n");
  // Restores are recorded in AlreadyRestore.ini beside the program; noting whether it already
  // existed lets the test delete only a log it created.
  const std::string log = app::BesideProgram(live.system(), "AlreadyRestore.ini");
  const bool had_log = live.files().Exists(log);
  // Opening the Backup page by itself brings up the registry backup window, with no tool button
  // click.
  form.PageButtonClick(Navigation::kBackup);
  auto* window = dynamic_cast<backup::TRegBackupForm*>(form.tool_window(ToolIndex(L"btnBackup")));
  ASSERT_NE(window, nullptr);
  int index = -1;
  for (size_t i = 0; i < window->entries().size(); ++i)
    if (window->entries()[i].FilePath == repair) index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  window->RestoreListBox.Select(index);
  answer = IDYES;
  ClickOn(window->RestoreBtn.hwnd());
  // Exactly two messages: the confirmation question and the success note.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], L"Would you like to restore the registry now?");
  EXPECT_EQ(messages[1], L"The registry was restored successfully!");
  auto restored = live.registry().OpenRead(core::RootKey::CurrentUser, key);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->ReadString("Path"), "C:\\x.exe");
  // WasRestored is only refreshed when FormShow reads the list again; the entry read before it
  // would still show false.
  window->FormShow();  // the status shows the next time the list is read
  EXPECT_TRUE(window->entries()[index].WasRestored);
  live.registry().DeleteKeyTree(core::RootKey::CurrentUser, key);
  if (!had_log) live.files().DeleteFile(log);
}

TEST_F(BackupFormsTest, TheRestorePointWindowSaysWhenSystemRestoreIsMissing) {
  form.PageButtonClick(Navigation::kBackup);
  ClickOn(Find(form.hwnd(), L"btnRestorePoint")->hwnd());
  Pump();
  auto* window =
      dynamic_cast<backup::TSysRestoreForm*>(form.tool_window(ToolIndex(L"btnRestorePoint")));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->visible());
  EXPECT_EQ(window->Memo1.text().substr(0, 20), L"This utility can be ");
  // Memo1 shows its introduction in either case; what differs is whether the actions are offered.
  if (!window->available()) {
    // Wine: said plainly, and no action is offered that would fail.
    EXPECT_TRUE(window->abNotAvailable.visible());
    EXPECT_EQ(window->abNotAvailable.text(), L"System Restore is not available on this system.");
    EXPECT_FALSE(window->BackupButton.enabled());
    EXPECT_FALSE(window->RestoreButton.enabled());
    EXPECT_FALSE(window->DeleteButton.enabled());
    EXPECT_TRUE(window->rows().empty());
    // With System Restore missing, Refresh shows no message at all.
    ClickOn(window->RefreshButton.hwnd());
    EXPECT_TRUE(messages.empty());
  } else {
    EXPECT_FALSE(window->abNotAvailable.visible());
    EXPECT_TRUE(window->BackupButton.enabled());
  }
}

TEST_F(BackupFormsTest, RestorePointsAreCreatedRestoredWithoutRebootAndRemoved) {
  // The simulated restore points stand in for the system's through ctx, so the window reports
  // itself available.
  platform::sim::SimRestorePoints points;
  points.Add({"Old point", "20240101000000.000000+000", "0", "7"});
  // This second point is the cancelled kind that the window leaves out of its list, so only one
  // row shows at first.
  points.Add({"Cancelled setup", "20240102000000.000000+000", "13", "8"});
  ctx.restore_points = &points;
  std::vector<std::wstring> asked;
  // Answers the name prompt with a fixed description and records the title and prompt joined by
  // "|".
  ui::SetInputHook([&](std::wstring_view title, std::wstring_view prompt) {
    asked.emplace_back(std::wstring(title) + L"|" + std::wstring(prompt));
    return std::optional<std::wstring>(L"Before the tweak");
  });
  // Yes to every question, though the hook still turns the reboot question into No.
  answer = IDYES;
  form.PageButtonClick(Navigation::kBackup);
  form.ToolButtonClick(ToolIndex(L"btnRestorePoint"));
  auto* window =
      dynamic_cast<backup::TSysRestoreForm*>(form.tool_window(ToolIndex(L"btnRestorePoint")));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->available());
  ASSERT_EQ(window->rows().size(), 1u);  // the cancelled one is not listed

  // Creating a point asks for its name once and adds it as the second row, after the old point.
  ClickOn(window->BackupButton.hwnd());
  EXPECT_EQ(asked, std::vector<std::wstring>{L"Please Enter|System Backup Name"});
  EXPECT_EQ(messages.back(), L"The system backup was created successfully!");
  ASSERT_EQ(window->rows().size(), 2u);
  EXPECT_EQ(window->rows()[1].description, "Before the tweak");
  EXPECT_EQ(window->RestoreListView.row_count(), 2);

  // Restore, and No to the reboot: Windows keeps running, the list is read again.
  window->RestoreListView.Select(1);
  ClickOn(window->RestoreButton.hwnd());
  // The restored point carries 9, the number after the planted 7 and 8. No reboot is requested,
  // because the hook answered No to the reboot question.
  EXPECT_EQ(points.restored(), std::vector<uint32_t>{9});
  EXPECT_EQ(points.reboots(), 0);
  EXPECT_EQ(messages.back(),
            L"System was successfully restored.\rYou have to reboot you PC to enable the changes.");
  EXPECT_EQ(window->rows().size(), 2u);

  // Deleting row 0 removes the old point and leaves only the one just created.
  window->RestoreListView.Select(0);
  ClickOn(window->DeleteButton.hwnd());
  EXPECT_EQ(messages.back(), L"The system restore point was removed successfully!");
  ASSERT_EQ(window->rows().size(), 1u);
  EXPECT_EQ(window->rows()[0].description, "Before the tweak");

  // Nothing selected: Restore says so, untitled.
  window->RestoreListView.Select(-1);
  ClickOn(window->RestoreButton.hwnd());
  EXPECT_EQ(messages.back(), L"There are no items to restore!");
  // The window must close while `points`, a local that ctx.restore_points refers to, is still
  // alive.
  form.PageButtonClick(Navigation::kHome);  // the window goes before the points do
}

}  // namespace
}  // namespace corvane::gui_test
