// Corvane's update check with its windows, against a web server on 127.0.0.1.
#include <atomic>

#include "core/wide.h"
#include "gui_fixture.h"
#include "main/live_update.h"
#include "main/main_form.h"
#include "main/options_form.h"
#include "ui/message_box.h"
#include "wine/local_http_server.h"

namespace corvane::gui_test {
namespace {

class UpdateCheckGuiTest : public GuiTest {
 protected:
  // Points every update request at the local server. `stored` is where the check saves the fetched
  // Update.ini, and TearDown deletes it. The hook records each message and notes whether a "Live
  // Update" window still exists at that moment. It answers yes/no questions with `answer` and all
  // others with OK.
  void SetUp() override {
    ASSERT_TRUE(server.running());
    ctx.config.vendor_base_url = server.Url("");
    stored = platform::JoinPath(live.system().ProgramDirectory(), app::kUpdateIniName);
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view, UINT type) {
      messages.emplace_back(text);
      live_window_open = FindWindowW(nullptr, L"Live Update") != nullptr;
      return (type & MB_YESNO) ? answer : IDOK;
    });
  }
  void TearDown() override {
    ui::SetMessageHook(nullptr);
    live.files().DeleteFile(stored);
    // Only the test that copies an updater into the program directory sets this, so other tests
    // delete nothing here.
    if (!planted_updater.empty()) live.files().DeleteFile(planted_updater);
  }
  // An address where no server listens: one that was started and stopped.
  std::string DeadServer() {
    wine_tests::LocalHttpServer gone;
    return gone.Url("");
  }
  // Opens a fresh options window with no parent and presses its check button. The tests read
  // `messages` directly after this returns, with no further Pump, so the whole check and its
  // message boxes have already passed through the hook when Click returns.
  void ClickCheckUpdate() {
    const auto window = app::OptionsWindowFor(ctx);
    ASSERT_TRUE(window->Create(nullptr));
    ShowWindow(window->hwnd(), SW_SHOWNOACTIVATE);
    // Lets the new window handle its pending messages before the enabled check and the click.
    Pump();
    ASSERT_TRUE(window->CheckUpdateBtn.enabled());
    window->CheckUpdateBtn.Click();
    EXPECT_TRUE(IsWindow(window->hwnd()));  // the options window stays open
  }

  wine_tests::LocalHttpServer server;
  std::string stored;
  std::vector<std::wstring> messages;
  bool live_window_open = false;
  // Offers are declined unless a test sets this to IDYES before clicking.
  int answer = IDNO;
  std::string planted_updater;
};

TEST_F(UpdateCheckGuiTest, OptionsButtonAsksTheServer) {
  server.Serve("/update/Update.ini", "[Version]\r\nVer=5.0\r\n");
  std::atomic<bool> shown_while_asking{false};
  // The flag is atomic because this callback writes it while the test body reads it. It records
  // whether the Live Update window was visible while the request was being served.
  server.OnRequest([&shown_while_asking] {
    HWND live_update = FindWindowW(nullptr, L"Live Update");
    shown_while_asking = live_update && IsWindowVisible(live_update);
  });
  ClickCheckUpdate();
  // The callback captures a local by reference, so it is removed before that local goes out of
  // scope.
  server.OnRequest(nullptr);
  EXPECT_TRUE(shown_while_asking);
  EXPECT_EQ(messages, std::vector<std::wstring>{core::ToWide(app::kUpToDateMessage)});
  EXPECT_FALSE(live_window_open);  // gone before the message
  // The check keeps the server's Update.ini at `stored`, and its text still holds the served
  // version line.
  auto bytes = live.files().ReadFile(stored);
  ASSERT_TRUE(bytes);
  EXPECT_NE(std::string(bytes->begin(), bytes->end()).find("Ver=5.0"), std::string::npos);

  // 10.0 is offered; the user says No and the program goes on.
  server.Serve("/update/Update.ini", "[Version]\r\nVer=10.0\r\n");
  messages.clear();
  ClickCheckUpdate();
  EXPECT_EQ(messages, std::vector<std::wstring>{core::ToWide(app::kUpdateOfferMessage)});
  // Each of the two clicks fetched the same path exactly once.
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{"/update/Update.ini", "/update/Update.ini"}));
}

// Yes starts the updater beside the program (here a stand-in that ends at
// once) and the main window ends the program.
TEST_F(UpdateCheckGuiTest, AgreeingStartsTheUpdaterAndEndsTheProgram) {
  // Recorded so TearDown removes the copied program even when an assertion ends the test early.
  planted_updater = platform::JoinPath(live.system().ProgramDirectory(), app::kUpdaterProgram);
  ASSERT_TRUE(live.files().CopyFile(
      platform::JoinPath(live.system().SystemDirectory(), "hostname.exe"), planted_updater, true));
  server.Serve("/update/Update.ini", "[Version]\r\nVer=5.1\r\n");
  answer = IDYES;
  app::TCorvaneMainForm main_form(ctx);
  int terminated = 0;
  // Counting calls replaces ending the process, so the test can check that termination was asked
  // for exactly once.
  main_form.on_terminate = [&terminated] { ++terminated; };
  ASSERT_TRUE(main_form.Create());
  ShowWindow(main_form.hwnd(), SW_SHOWNOACTIVATE);
  Pump();
  const auto options = app::OptionsWindowFor(ctx);
  // The main window is the parent here, so the options window's close and the later notice both
  // reach that main window.
  ASSERT_TRUE(options->Create(main_form.hwnd()));
  ShowWindow(options->hwnd(), SW_SHOWNOACTIVATE);
  options->CheckUpdateBtn.Click();
  EXPECT_EQ(messages, std::vector<std::wstring>{core::ToWide(app::kUpdateOfferMessage)});
  EXPECT_EQ(options->hwnd(), nullptr);  // the options window closed
  Pump();                               // message 1500 reaches the main window
  EXPECT_EQ(terminated, 1);
}

// Yes with no updater beside the program: said, and the program goes on.
TEST_F(UpdateCheckGuiTest, MissingUpdaterIsSaidAndTheProgramGoesOn) {
  // If an updater were already beside the program, Yes would start it and the not-started message
  // would never come.
  ASSERT_FALSE(live.files().Exists(
      platform::JoinPath(live.system().ProgramDirectory(), app::kUpdaterProgram)));
  server.Serve("/update/Update.ini", "[Version]\r\nVer=5.1\r\n");
  answer = IDYES;
  ClickCheckUpdate();
  // The offer comes first, then a second message once the updater cannot be started, and the check
  // goes on without ending anything.
  EXPECT_EQ(messages, (std::vector<std::wstring>{core::ToWide(app::kUpdateOfferMessage),
                                                 core::ToWide(app::kUpdaterNotStartedMessage)}));
}

TEST_F(UpdateCheckGuiTest, InteractiveCheckSaysWhenTheServerIsDown) {
  // The check fails to connect and must say so itself in exactly one message.
  ctx.config.vendor_base_url = DeadServer();
  ClickCheckUpdate();
  EXPECT_EQ(messages, std::vector<std::wstring>{core::ToWide(app::kServerUnreachableMessage)});
  EXPECT_FALSE(live_window_open);
}

TEST_F(UpdateCheckGuiTest, SilentCheckWithTheServerDownOpensTheMainWindow) {
  ctx.config.vendor_base_url = DeadServer();
  settings.check_update = true;
  // The start-up check returns false when the server cannot be reached, and it shows no message.
  EXPECT_FALSE(app::CheckForUpdatesAtStartUp(ctx));
  EXPECT_TRUE(messages.empty());
  app::TCorvaneMainForm main_form(ctx);
  ASSERT_TRUE(OpenMainWindow(main_form));
  EXPECT_TRUE(IsWindowVisible(main_form.hwnd()));
  EXPECT_TRUE(messages.empty());
}

TEST_F(UpdateCheckGuiTest, SilentCheckStaysOffUnlessTheSettingIsOn) {
  server.Serve("/update/Update.ini", "[Version]\r\nVer=9.0\r\n");
  settings.check_update = false;
  // With the setting off, the start-up check must not contact the server at all.
  EXPECT_FALSE(app::CheckForUpdatesAtStartUp(ctx));
  EXPECT_TRUE(server.requests().empty());
  settings.check_update = true;
  std::atomic<bool> shown_while_asking{false};
  server.OnRequest([&shown_while_asking] {
    shown_while_asking = FindWindowW(nullptr, L"Live Update") != nullptr;
  });
  // The default answer IDNO declines the 9.0 offer, so the check again returns false.
  EXPECT_FALSE(app::CheckForUpdatesAtStartUp(ctx));  // offered, and declined
  server.OnRequest(nullptr);
  EXPECT_FALSE(shown_while_asking);  // the silent check shows no window
  EXPECT_EQ(messages, std::vector<std::wstring>{core::ToWide(app::kUpdateOfferMessage)});
}

}  // namespace
}  // namespace corvane::gui_test
