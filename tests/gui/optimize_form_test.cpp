// Optimize System on a simulated machine: Fast Optimize with a model, then
// Reset, pick the backup and restore it.
#include <string>
#include <vector>

#include "formats/reg_file.h"
#include "gui_fixture.h"
#include "optimizer/gui/optimize_form.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"
#include "ui/form.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

using optimizer::TOptimizeForm;

// Dumps the simulated registry's physical contents as REGEDIT4 text through the writer's byte
// callback. Two dumps that compare equal mean the registry is unchanged.
std::string Export(platform::sim::SimMachine& sim) {
  std::string out;
  formats::RegWriter writer(formats::RegFileVersion::Regedit4, [&](const uint8_t* d, size_t n) {
    out.append(reinterpret_cast<const char*>(d), n);
  });
  sim.registry().ExportPhysical(writer);
  // Finish is called before out is returned, so the writer's output is complete.
  writer.Finish();
  return out;
}

// Fixture with a simulated drive C on a scratch folder holding the program folder, where backups
// go. It also sets a running auto-start Spooler service and a desktop value, so the optimizer has
// registry and service state to change and then restore.
class OptimizeFormTest : public GuiTest {
 protected:
  void SetUp() override {
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view title, UINT) {
      messages.emplace_back(text);
      titles.emplace_back(title);
      return IDOK;
    });
    // The scratch folder must exist before the drive is mounted on it.
    std::filesystem::create_directories(scratch.path() / "C");
    sim.files().MountDrive('C', scratch.path() / "C");
    ASSERT_TRUE(sim.files().CreateDirectory("C:\\Program Files").ok());
    ASSERT_TRUE(sim.files().CreateDirectory("C:\\Program Files\\Corvane").ok());
    // The Spooler registered to start with Windows and running; the café model stops it, and the
    // restore must start it again.
    sim.Key(core::RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Spooler")
        .Dword("Start", 2);
    sim.services().SetRunning("Spooler");
    sim.Key(core::RootKey::CurrentUser, "Control Panel\\Desktop").String("MenuShowDelay", "100");
    // Windows always has the machine's classes key.
    sim.Key(core::RootKey::LocalMachine, "SOFTWARE\\Classes\\CLSID");
    ASSERT_TRUE(host.CreateForm(nullptr, 640, 440, L"Optimizer", 5, 0, RGB(255, 255, 255)));
    // SW_SHOWNOACTIVATE shows the host window without taking the focus.
    ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
  }
  void TearDown() override { ui::SetMessageHook(nullptr); }

  std::vector<std::wstring> messages, titles;
  platform::sim::ScratchDir scratch{"optimize-form"};
  platform::sim::SimMachine sim;
  app::AppContext sim_ctx{sim.machine(), scan_state, settings, data, resources, config, ""};
  ui::Form host;
};

TEST_F(OptimizeFormTest, FastOptimizeThenResetRestoresTheMachine) {
  // Snapshot taken before any change; the final restore must give back exactly this text.
  const std::string before = Export(sim);
  TOptimizeForm form(sim_ctx);
  ASSERT_TRUE(form.CreateIn(host.hwnd()));
  // The wizard opens on page 1, where only Next leads on.
  EXPECT_EQ(form.wizard().page(), 1);
  EXPECT_TRUE(form.NextBtn.visible());
  EXPECT_FALSE(form.OptimizeBtn.visible());
  EXPECT_FALSE(form.BtnRestore.visible());

  // Choosing a model radio sets the wizard's model and swaps the description text.
  ClickOn(form.RGModeItems[optimizer::kInternetCafeModel].hwnd());
  Pump();
  EXPECT_EQ(form.wizard().model(), optimizer::kInternetCafeModel);
  EXPECT_EQ(form.MemoText.text().rfind(L"According to the requirement of Internet Caf", 0), 0u);

  // Fast Optimize applies the chosen model at once, reports success in a single box and makes a
  // backup.
  Click(form.FastOptimizeBtn.hwnd());
  ASSERT_EQ(messages, std::vector<std::wstring>{L"System Optimizer runs successfully!"});
  EXPECT_EQ(titles[0], L"Optimizer");
  EXPECT_NE(Export(sim), before);
  platform::ServiceState state{};
  sim.services().QueryState("Spooler", state);
  EXPECT_EQ(state, platform::ServiceState::Stopped);  // the café switches printing off
  EXPECT_TRUE(form.Ochk[1].checked());                // row 2, checked by the café model

  // btnDefault ("Reset") opens page 4 with the backup list and becomes "Return". The single row is
  // the backup made by Fast Optimize.
  Click(form.btnDefault.hwnd());
  EXPECT_EQ(form.wizard().page(), 4);
  EXPECT_EQ(form.btnDefault.base_name(), L"Return");
  EXPECT_TRUE(form.BtnRestore.visible());
  EXPECT_FALSE(form.NextBtn.visible());
  ASSERT_EQ(form.ListView1.row_count(), 1);

  messages.clear();
  Click(form.BtnRestore.hwnd());  // nothing selected
  EXPECT_EQ(messages,
            std::vector<std::wstring>{L"You have to choose options from the list at first"});
  messages.clear();
  form.ListView1.Select(0);
  Click(form.BtnRestore.hwnd());
  ASSERT_EQ(messages,
            std::vector<std::wstring>{L"Your system has successfully come back to the previous "
                                      L"state!"});
  // The restore brings back a registry identical to the first snapshot.
  EXPECT_EQ(Export(sim), before);
  sim.services().QueryState("Spooler", state);
  EXPECT_EQ(state, platform::ServiceState::Running);

  // A backup that cannot be deleted says so; once it can, it goes.
  const std::string backup = optimizer::ListBackups(sim.machine())[0].name;
  // A locked backup file makes the delete fail. The message names the backup and the error, and
  // the row stays.
  sim.files().LockFile("C:\\Program Files\\Corvane\\RepairBackup\\" + backup);
  messages.clear();
  Click(form.btndelete.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"The backup " + std::wstring(backup.begin(), backup.end()) +
                             L" could not be deleted.\rError: the file is in use");
  EXPECT_EQ(form.ListView1.row_count(), 1);
  // Unlocking lets the same click delete the backup and empty the list.
  sim.files().LockFile("C:\\Program Files\\Corvane\\RepairBackup\\" + backup, false);
  messages.clear();
  Click(form.btndelete.hwnd());
  EXPECT_EQ(messages, std::vector<std::wstring>{L"Deletion Completed"});
  EXPECT_EQ(form.ListView1.row_count(), 0);

  // Return goes back to page 1 and the button reads "Reset" again.
  Click(form.btnDefault.hwnd());
  EXPECT_EQ(form.wizard().page(), 1);
  EXPECT_EQ(form.btnDefault.base_name(), L"Reset");
}

}  // namespace
}  // namespace corvane::gui_test
