/*
 * Checks the Options window against the live LocalMachine registry: the Run value and two settings
 * values it shows, OK writing all three and updating the shared settings, and Cancel or the close
 * box leaving them alone. Clear resets those values before and after each test, so no test depends
 * on what another left.
 */
#include "main/options_form.h"
#include "app/options_model.h"
#include "app/shared_functions.h"
#include "gui_fixture.h"

namespace corvane::gui_test {
namespace {

using core::RootKey;

class OptionsFormTest : public GuiTest {
 protected:
  void SetUp() override {
    // The Run value is named after the program's file name.
    run_name = platform::ExtractFileName(ctx.program_path);
    Clear();
  }
  void TearDown() override { Clear(); }

  void Clear() {
    // Values are cleared only when the key opens for writing.
    if (auto run = live.registry().OpenWrite(RootKey::LocalMachine, app::kRunKey, true)) {
      run->DeleteValue(run_name);
    }
    if (auto key = live.registry().OpenWrite(RootKey::LocalMachine, app::kSettingsKey, true)) {
      key->WriteString("NotAutoBackup", "0");
      key->WriteString("CheckUpdate", "0");
    }
  }
  // nullopt when the key or value is missing, so a removed value can be told from an empty one.
  std::optional<std::string> Read(const char* key, const std::string& name) {
    auto k = live.registry().OpenRead(RootKey::LocalMachine, key);
    if (!k || !k->ValueExists(name)) return std::nullopt;
    return k->ReadString(name);
  }

  std::string run_name;
};

// A Run value that differs from the program path only in letter case does not count, so ChkRun
// stays unchecked.
TEST_F(OptionsFormTest, ShowsTheStoredSettingsAndAnExactRunEntryOnly) {
  {
    auto run = live.registry().OpenWrite(RootKey::LocalMachine, app::kRunKey, true);
    run->WriteString(run_name, app::LowerCase(ctx.program_path));  // other letter case
    auto key = live.registry().OpenWrite(RootKey::LocalMachine, app::kSettingsKey, true);
    key->WriteString("NotAutoBackup", "1");
  }
  const auto window = app::OptionsWindowFor(ctx);
  app::TFormOptions& options = *window;
  ASSERT_TRUE(options.Create(nullptr));
  EXPECT_FALSE(options.ChkRun.checked());
  // A stored "1" for NotAutoBackup shows ChkAutoBackup checked.
  EXPECT_TRUE(options.ChkAutoBackup.checked());
  EXPECT_FALSE(options.cbCheckUpdate.checked());
  EXPECT_EQ(options.ChkRun.text(), L"Run Corvane at Windows startup");
  EXPECT_EQ(options.LabelVer.text().rfind(L"Version: 5.0, ", 0), 0u) << options.LabelVer.text();
  EXPECT_TRUE(options.CheckUpdateBtn.enabled());  // the session can reach the server
}

TEST_F(OptionsFormTest, OkStoresTheThreeSettings) {
  const auto window = app::OptionsWindowFor(ctx);
  app::TFormOptions& options = *window;
  ASSERT_TRUE(options.Create(nullptr));
  ShowWindow(options.hwnd(), SW_SHOWNOACTIVATE);
  // BM_CLICK toggles each box as a user click would, starting from the state Clear left.
  SendMessageW(options.ChkRun.hwnd(), BM_CLICK, 0, 0);
  SendMessageW(options.ChkAutoBackup.hwnd(), BM_CLICK, 0, 0);
  SendMessageW(options.cbCheckUpdate.hwnd(), BM_CLICK, 0, 0);
  ClickOn(options.OKBtn.hwnd());
  // OK closes the window after saving.
  EXPECT_FALSE(options.exists());
  // The Run value holds the exact program path.
  EXPECT_EQ(Read(app::kRunKey, run_name), ctx.program_path);
  EXPECT_EQ(Read(app::kSettingsKey, "NotAutoBackup"), "1");
  EXPECT_EQ(Read(app::kSettingsKey, "CheckUpdate"), "1");
  EXPECT_TRUE(settings.skip_auto_backup);
  EXPECT_TRUE(settings.check_update);

  // Unchecking start-with-Windows removes the value again.
  const auto again_window = app::OptionsWindowFor(ctx);
  app::TFormOptions& again = *again_window;
  ASSERT_TRUE(again.Create(nullptr));
  ShowWindow(again.hwnd(), SW_SHOWNOACTIVATE);
  // The new window reads the stored value back, so ChkRun starts checked.
  EXPECT_TRUE(again.ChkRun.checked());
  SendMessageW(again.ChkRun.hwnd(), BM_CLICK, 0, 0);
  ClickOn(again.OKBtn.hwnd());
  EXPECT_EQ(Read(app::kRunKey, run_name), std::nullopt);
}

TEST_F(OptionsFormTest, CancelAndTheCloseBoxLeaveEverything) {
  // Both ways of dismissing are tried; SCOPED_TRACE names the button in any failure.
  for (const wchar_t* button : {L"CancelBtn", L"CloseBtn"}) {
    SCOPED_TRACE(testing::Message() << "button " << button);
    const auto window = app::OptionsWindowFor(ctx);
    app::TFormOptions& options = *window;
    ASSERT_TRUE(options.Create(nullptr));
    ShowWindow(options.hwnd(), SW_SHOWNOACTIVATE);
    SendMessageW(options.ChkRun.hwnd(), BM_CLICK, 0, 0);
    SendMessageW(options.cbCheckUpdate.hwnd(), BM_CLICK, 0, 0);
    ClickOn(Find(options.hwnd(), button)->hwnd());
    EXPECT_FALSE(options.exists());
    // Nothing was written: the Run value is absent, CheckUpdate is still "0" and the setting is
    // unchanged.
    EXPECT_EQ(Read(app::kRunKey, run_name), std::nullopt);
    EXPECT_EQ(Read(app::kSettingsKey, "CheckUpdate"), "0");
    EXPECT_FALSE(settings.check_update);
  }
}

}  // namespace
}  // namespace corvane::gui_test
