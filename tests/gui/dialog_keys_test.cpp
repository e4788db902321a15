// Escape closes and Enter confirms in the program's dialogs, pressed through
// the queue while the dialog's own modal loop runs.
#include <string>
#include <vector>

#include "app/gui/palette.h"
#include "app/options_model.h"
#include "gui_fixture.h"
#include "main/options_form.h"
#include "privacy/gui/exclude_data_form.h"
#include "regclean/gui/first_backup_dialog.h"
#include "ui/cancel_progress_dialog.h"

namespace corvane::gui_test {
namespace {

// Adds a helper that queues key presses for a dialog before its blocking modal loop starts.
class DialogKeysTest : public GuiTest {
 protected:
  // Presses the keys, where the focus is, in the kit window titled `title`
  // once its modal loop runs.
  static void PressInDialog(std::wstring title, std::vector<WPARAM> keys) {
    // Copies title and keys into the lambda because it runs later, inside the dialog's loop, after
    // this function has returned.
    WhileModal([title, keys] {
      HWND dialog = FindWindowW(ui::KitClassName(), title.c_str());
      if (!dialog) return;
      HWND focus = GetFocus();
      // Keys go to the focused control when it belongs to the dialog, otherwise to the dialog
      // window itself.
      for (WPARAM key : keys) PostKey(focus && IsChild(dialog, focus) ? focus : dialog, key);
    });
  }
};

TEST_F(DialogKeysTest, ExcludeItemDialogEnterAcceptsAndEscapeCancels) {
  const privacy::ExcludeDataInput input{0, "C:\\two.bmp"};
  // Queued before RunExcludeDataForm, which blocks in its modal loop until the key closes it.
  PressInDialog(L"Modify Exclude Item", {VK_RETURN});
  const auto accepted = privacy::RunExcludeDataForm(nullptr, input);
  EXPECT_TRUE(accepted.accepted);
  EXPECT_EQ(accepted.choice, 0);
  EXPECT_EQ(accepted.text, "C:\\two.bmp");

  PressInDialog(L"Modify Exclude Item", {VK_ESCAPE});
  EXPECT_FALSE(privacy::RunExcludeDataForm(nullptr, input).accepted);
}

TEST_F(DialogKeysTest, FirstBackupDialogEnterBacksUpThenClosesAndEscapeCloses) {
  int exports = 0;
  // Counts calls and returns a fixed result, so the test can tell whether Enter started a backup.
  const auto exporter = [&] {
    ++exports;
    changes::FullExportResult r;
    r.size = 10;
    r.file = "C:\\x.reg";
    return r;
  };
  const std::wstring title = L"Corvane 5.0 - Create Full Registry Backup";
  {
    // Scoped, so the Escape case's dialog is gone before the Enter case builds its own.
    regclean::TFirstFullBackupDialog dialog(exporter);
    ASSERT_TRUE(dialog.Create(nullptr));
    PressInDialog(title, {VK_ESCAPE});
    dialog.ShowModal();
    EXPECT_FALSE(dialog.exists());
    EXPECT_EQ(exports, 0);
  }
  regclean::TFirstFullBackupDialog dialog(exporter);
  ASSERT_TRUE(dialog.Create(nullptr));
  // The first Enter starts the backup; the second confirms the OK that follows it.
  PressInDialog(title, {VK_RETURN, VK_RETURN});  // Backup Now, then OK
  dialog.ShowModal();
  EXPECT_FALSE(dialog.exists());
  EXPECT_EQ(exports, 1);
  EXPECT_TRUE(dialog.model().MarkOfferDone());
}

TEST_F(DialogKeysTest, RepairProgressEscapeCancels) {
  ui::CancelProgressDialog dialog(scan_state, {app::kNavyLight, app::kText, app::kWhite});
  ASSERT_TRUE(dialog.Create(nullptr));
  // Sent straight to the dialog with no modal loop; Escape must both mark the repair cancelled and
  // close the window.
  Key(VK_ESCAPE, false, dialog.hwnd());
  EXPECT_EQ(scan_state.value, core::kRepairCancelled);
  EXPECT_FALSE(dialog.exists());
}

// Options: Escape leaves every setting, Enter stores what the boxes show.
TEST_F(DialogKeysTest, OptionsEscapeCancelsAndEnterConfirms) {
  // The start-up entry is named after the program file.
  const std::string run_name = platform::ExtractFileName(ctx.program_path);
  const auto run_value = [&]() -> std::optional<std::string> {
    auto k = live.registry().OpenRead(core::RootKey::LocalMachine, app::kRunKey);
    if (!k || !k->ValueExists(run_name)) return std::nullopt;
    return k->ReadString(run_name);
  };
  const auto clear = [&] {
    if (auto run = live.registry().OpenWrite(core::RootKey::LocalMachine, app::kRunKey, true))
      run->DeleteValue(run_name);
  };
  clear();
  struct Case {
    WPARAM key;
    bool stored;
  };
  // Escape runs first while the value is absent and must leave it absent; Enter must store the
  // ticked box.
  for (const Case c : {Case{VK_ESCAPE, false}, Case{VK_RETURN, true}}) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    const auto window = app::OptionsWindowFor(ctx);
    ASSERT_TRUE(window->Create(nullptr));
    HWND run_box = window->ChkRun.hwnd();
    // A click on the start-up box (it takes the focus), then the key.
    WhileModal([run_box, key = c.key] {
      // Coordinates (4, 4) are client coordinates inside the box, so the click lands on it.
      PostMessageW(run_box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
      PostMessageW(run_box, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
      PostKey(run_box, key);
    });
    window->ShowModal();
    EXPECT_FALSE(window->exists());
    EXPECT_EQ(run_value().has_value(), c.stored);
  }
  // Removes the value the Enter case stored.
  clear();
}

}  // namespace
}  // namespace corvane::gui_test
