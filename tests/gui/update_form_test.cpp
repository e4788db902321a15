// CorvaneUpdate's window against a web server on 127.0.0.1.
#include "updater/window/update_form.h"
#include "core/sha256.h"
#include "gui_fixture.h"
#include "platform/win32/win32_http.h"
#include "ui/dpi.h"
#include "ui/message_box.h"
#include "wine/local_http_server.h"

namespace corvane::gui_test {
namespace {

// Gives the hex SHA-256 of the text's bytes, the form written under [SHA256] in Update.ini.
std::string Digest(std::string_view text) {
  return core::Sha256Hex(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Records what would be started instead of starting it.
class RecordedStarts final : public platform::Processes {
 public:
  // Only records the command line and reports success with no process attached, so the updater's
  // final launch can be checked without running anything.
  platform::ProcessResult Start(const std::string& command_line, platform::ShowWindow,
                                bool) override {
    started.push_back(command_line);
    return {platform::Status::Ok(), std::nullopt};
  }
  // The update flow only starts programs.
  platform::Status Snapshot(std::vector<platform::ProcessEntry>&) override {
    return platform::Status::Error(platform::kErrorAccessDenied);
  }
  std::unique_ptr<platform::OpenedProcess> Open(uint32_t, platform::ProcessAccess,
                                                platform::Status*) override {
    return nullptr;
  }
  std::vector<std::string> started;
};

class UpdateFormTest : public GuiTest {
 protected:
  // The folder is named after this process so concurrent test processes never share it. Leftovers
  // from an earlier run are removed first. The folder starts with the 5.0 copies of both files,
  // while the server holds the 5.1 bodies.
  void SetUp() override {
    ASSERT_TRUE(server.running());
    dir = platform::JoinPath(live.system().TempDirectory(),
                             "corvane-update-" + std::to_string(GetCurrentProcessId()));
    live.files().DeleteTree(dir);
    ASSERT_TRUE(live.files().CreateDirectory(dir));
    live.files().WriteText(File("Corvane.exe"), "corvane 5.0");
    live.files().WriteText(File("Helper.dll"), "helper 5.0");
    server.Serve("/update/Corvane.exe", main_51);
    server.Serve("/update/Helper.dll", helper_51);
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view title, UINT type) {
      messages.emplace_back(text);
      titles.emplace_back(title);
      return (type & MB_YESNO) ? answer : IDOK;
    });
  }
  void TearDown() override {
    ui::SetMessageHook(nullptr);
    live.files().DeleteTree(dir);
  }
  std::string File(const std::string& name) { return platform::JoinPath(dir, name); }
  // Returns "<missing>" for an unreadable file, so a failed comparison shows plainly what was
  // absent.
  std::string Text(const std::string& name) {
    auto bytes = live.files().ReadFile(File(name));
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
  }
  // Writes the update list into the folder. It has version 5.1, two download URLs on the local
  // server and their SHA-256 values. The main file's digest is always right, while the helper's
  // digest is the caller's, so a test can make the helper fail verification.
  void List(const std::string& helper_digest) {
    live.files().WriteText(
        File("Update.ini"),
        "[Version]\r\nVer=5.1\r\n[HTTP]\r\nFile1=" + server.Url("/update/Corvane.exe") +
            "\r\nFile2=" + server.Url("/update/Helper.dll") + "\r\n[SHA256]\r\nCorvane.exe=" +
            Digest(main_51) + "\r\nHelper.dll=" + helper_digest + "\r\n");
  }
  // Opens the window; its first activation starts the run.
  void Open(updater::TCorvaneUpdateForm& form) {
    form.on_end = [this] { ++ended; };
    ASSERT_TRUE(form.Create());
    ShowWindow(form.hwnd(), SW_SHOWNOACTIVATE);
    // Rows come from Update.ini in list order, and nothing is shown as downloaded before the run.
    ASSERT_EQ(form.rows().size(), 2u);
    EXPECT_EQ(form.rows()[0].file_name, "Corvane.exe");
    EXPECT_EQ(form.rows()[0].download_text, "");
    RECT client;
    GetClientRect(form.hwnd(), &client);
    // The client area is compared after scaling by the window's own DPI, so the check holds at any
    // display scaling.
    EXPECT_EQ(client.right, ui::Scale(426, ui::DpiOf(form.hwnd())));
    EXPECT_EQ(client.bottom, ui::Scale(246, ui::DpiOf(form.hwnd())));
    // SW_SHOWNOACTIVATE does not activate the window, so activation is sent by hand, and that is
    // what starts the run.
    SendMessageW(form.hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  }

  wine_tests::LocalHttpServer server;
  platform::win32::Win32Http http;
  RecordedStarts processes;
  std::string dir;
  // 12 + 300000 = 300012 bytes, while the helper body is 11 + 3000 = 3011 bytes.
  const std::string main_51 = "corvane 5.1 " + std::string(300000, 'm');
  const std::string helper_51 = "helper 5.1 " + std::string(3000, 'h');
  std::vector<std::wstring> messages, titles;
  int answer = IDNO;
  int ended = 0;
};

TEST_F(UpdateFormTest, RunOnActivationInstallsAndStartsTheFirstFile) {
  List(Digest(helper_51));
  updater::TCorvaneUpdateForm form(live.files(), http, processes, dir);
  Open(form);
  // One Pump carries the whole run: downloads, checks, the completion question and the start.
  Pump();
  EXPECT_EQ(messages,
            std::vector<std::wstring>{L"OK, Update Completed!\r\rClick OK Button to run now?"});
  EXPECT_EQ(titles, std::vector<std::wstring>{L"CorvaneUpdate"});
  EXPECT_EQ(ended, 1);
  // Only the first listed file is started, with its full path in quotes.
  EXPECT_EQ(processes.started, std::vector<std::string>{"\"" + File("Corvane.exe") + "\""});
  // 300012 / 1024 is 292.98 and 3011 / 1024 is 2.94, so the shown sizes are whole kilobytes
  // rounded down.
  EXPECT_EQ(form.rows()[0].download_text, "292 KB");
  EXPECT_EQ(form.rows()[1].download_text, "2 KB");
  EXPECT_EQ(Text("Corvane.exe"), main_51);
  // The replaced main file is kept under the .BAK extension.
  EXPECT_EQ(Text("Corvane.BAK"), "corvane 5.0");
}

TEST_F(UpdateFormTest, FailedRunSaysWhyPutsBackAndCanBeRetried) {
  List(Digest(helper_51));
  // The served helper now differs from the digest in the list, so its verification fails.
  server.Serve("/update/Helper.dll", "helper 5.1 with something added");
  updater::TCorvaneUpdateForm form(live.files(), http, processes, dir);
  Open(form);
  Pump();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(L"\"Helper.dll\" is not the file the vendor published"),
            std::wstring::npos);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(processes.started.empty());
  EXPECT_TRUE(form.btn_Update.enabled());
  // Corvane.exe downloaded correctly, yet a failure on any file puts back the 5.0 copies of both.
  EXPECT_EQ(Text("Corvane.exe"), "corvane 5.0");
  EXPECT_EQ(Text("Helper.dll"), "helper 5.0");

  // The server has the right file again; Update runs once more.
  server.Serve("/update/Helper.dll", helper_51);
  // The button is enabled again after the failure, and a second run works with the corrected body.
  form.btn_Update.Click();
  Pump();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Text("Helper.dll"), helper_51);
}

TEST_F(UpdateFormTest, ClosingDuringTheRunAsksAndYesCancelsIt) {
  List(Digest(helper_51));
  updater::TCorvaneUpdateForm form(live.files(), http, processes, dir);
  Open(form);
  // The answer is set before the close is posted, so the question asked during the run gets Yes.
  answer = IDYES;
  // Posting queues the close, so the form handles it from inside the run's own message loop rather
  // than before the run starts.
  PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);  // handled while the first file arrives
  Pump();
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"File not download Completed, Aborted\xFF1F");
  EXPECT_EQ(messages.size(), 1u);  // no completion message after a cancel
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(processes.started.empty());
  EXPECT_EQ(Text("Corvane.exe"), "corvane 5.0");
  // A cancelled run leaves no partial download behind, and the old file stays in place.
  EXPECT_FALSE(live.files().Exists(File("Corvane.exe.download")));
}

TEST_F(UpdateFormTest, ClosingDuringTheRunAndAnsweringNoGoesOn) {
  List(Digest(helper_51));
  updater::TCorvaneUpdateForm form(live.files(), http, processes, dir);
  Open(form);
  answer = IDNO;
  PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  Pump();
  // Answering No lets the run finish, so the completion question follows the abort question.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], L"File not download Completed, Aborted\xFF1F");
  EXPECT_EQ(messages[1], L"OK, Update Completed!\r\rClick OK Button to run now?");
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Text("Helper.dll"), helper_51);
}

}  // namespace
}  // namespace corvane::gui_test
