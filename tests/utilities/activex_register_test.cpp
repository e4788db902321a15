// Register ActiveX: the list of the system folder's libraries and the
// registrations run one after another, each judged by its exit code.
#include <gtest/gtest.h>

#include <algorithm>

#include "regclean/test_machine.h"
#include "utilities/activex_register.h"

namespace corvane::utilities {
namespace {

constexpr const char* kSys = "C:\\Windows\\system32";
// The space in the tool's path checks that the command line quotes it.
constexpr const char* kTool = "C:\\Tools\\fake registrar.exe";

class RegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These names test the listing rule. A .dll directory, notes.txt and ocx.ini are left out,
    // while shell.dll.mui is kept although .dll is not its last extension.
    for (const char* name :
         {"good.dll", "Bad.OCX", "hangs.dll", "notes.txt", "shell.dll.mui", "ocx.ini"})
      m_.PlantFile(std::string(kSys) + "\\" + name);
    m_.files().CreateDirectory(std::string(kSys) + "\\folder.dll");
    // Bad.OCX exits with code 5 and hangs.dll never exits, so both the failure and the time limit
    // are covered.
    m_.sim().processes().ScriptExitCode("Bad.OCX", 5);
    m_.sim().processes().ScriptHang("hangs.dll");
  }
  std::vector<std::string> Names(const std::vector<RegisterRow>& rows) {
    std::vector<std::string> names;
    for (const auto& r : rows) names.push_back(platform::ExtractFileName(r.path));
    std::sort(names.begin(), names.end());
    return names;
  }

  regclean::test::TestMachine m_;
  // A 1000 ms limit waited in 100 ms slices gives ten waits for a hung file and the "1 seconds"
  // text.
  RegisterOptions options_{.tool = kTool, .time_limit_ms = 1000, .wait_slice_ms = 100};
};

TEST_F(RegisterTest, ListsEveryNameHoldingDllOrOcx) {
  const auto rows = ListRegistrationFiles(m_.files(), kSys);
  EXPECT_EQ(Names(rows),
            (std::vector<std::string>{"Bad.OCX", "good.dll", "hangs.dll", "shell.dll.mui"}));
  for (const auto& r : rows) {
    EXPECT_EQ(r.status, kStatusReady);
    // An rfind at position 0 that returns 0 means the path starts with the folder and a backslash,
    // so every row holds a full path.
    EXPECT_EQ(r.path.rfind(std::string(kSys) + "\\", 0), 0u) << r.path;
  }
}

TEST_F(RegisterTest, EachRowTellsWhatBecameOfItsFile) {
  std::vector<RegisterRow> rows = {{std::string(kSys) + "\\good.dll", "Ready"},
                                   {std::string(kSys) + "\\Bad.OCX", "Ready"},
                                   {std::string(kSys) + "\\hangs.dll", "Ready"},
                                   {std::string(kSys) + "\\missing.dll", "Ready"}};
  // missing.dll fails to start with file-not-found, so it gets a "could not start" status instead
  // of an exit code.
  m_.sim().processes().ScriptFailure("missing.dll", platform::kErrorFileNotFound);
  int pumps = 0;
  std::vector<size_t> started;
  const RegisterHooks hooks{.row_started = [&](size_t i) { started.push_back(i); },
                            .pump = [&] { ++pumps; }};
  const auto summary = RunRegistrations(m_.machine().processes, rows, options_, hooks);

  EXPECT_EQ(rows[0].status, "Re-register successfully");
  EXPECT_EQ(rows[1].status, "Re-register failed (exit code 5)");
  EXPECT_EQ(rows[2].status, "Re-register did not finish within 1 seconds and was ended");
  EXPECT_NE(rows[3].status.find("could not start"), std::string::npos) << rows[3].status;
  EXPECT_EQ(summary.done, 4u);
  EXPECT_EQ(summary.succeeded, 1u);
  EXPECT_FALSE(summary.stopped);
  EXPECT_NE(RegisterSummaryMessage(summary), kRegisterDoneText);
  EXPECT_EQ(started, (std::vector<size_t>{0, 1, 2, 3}));
  // 1000 / 100 gives ten slices, and at least nine pumps are expected while the hung file was
  // waited for.
  EXPECT_GE(pumps, 9);  // the hung one was waited for in slices

  // One registration at a time, silent, with the tool named in full.
  const auto& calls = m_.sim().processes().calls();
  ASSERT_EQ(calls.size(), 4u);
  // The tool and the file are each quoted, and /s keeps the registrar silent.
  EXPECT_EQ(calls[0].command_line,
            "\"C:\\Tools\\fake registrar.exe\" /s \"C:\\Windows\\system32\\good.dll\"");
  EXPECT_EQ(calls[0].show, platform::ShowWindow::Hidden);
  // Only the hung registration is ended, and it is identified by its command line.
  EXPECT_EQ(m_.sim().processes().terminated(),
            (std::vector<std::string>{RegistrationCommand(kTool, rows[2].path)}));
}

TEST_F(RegisterTest, StopTakesEffectBetweenFiles) {
  auto rows = ListRegistrationFiles(m_.files(), kSys);
  // Every row points at good.dll, so each finished row succeeds. keep_running turns false after
  // the third, and row 3 stays Ready.
  for (auto& row : rows) row.path = std::string(kSys) + "\\good.dll";
  size_t finished = 0;
  const RegisterHooks hooks{.row_done = [&](size_t) { ++finished; },
                            .keep_running = [&] { return finished < 3; }};
  const auto summary = RunRegistrations(m_.machine().processes, rows, options_, hooks);
  EXPECT_TRUE(summary.stopped);
  EXPECT_EQ(summary.done, 3u);
  EXPECT_EQ(rows[2].status, kStatusRegistered);
  EXPECT_EQ(rows[3].status, kStatusReady);
  EXPECT_EQ(m_.sim().processes().calls().size(), 3u);

  RegisterSummary all{.done = 3, .succeeded = 3};
  // The done text appears only when every file registered.
  EXPECT_EQ(RegisterSummaryMessage(all), kRegisterDoneText);
}

// regsvr32's exit codes tell a file that is no control (no entry point, 4)
// from a registration that failed; they are counted apart, and a run whose
// only misses are files that are not controls is not called a failure.
TEST_F(RegisterTest, ExitCodesTellNotAControlFromAFailure) {
  struct Case {
    const char* name;
    uint32_t code;
    std::string_view status;
  };
  // Exit codes 1 to 3 get their own wording, and 4 means the file is not a control. Any other
  // code, 5 included, gets the generic failure text.
  const Case cases[] = {
      {"ok.dll", 0, kStatusRegistered},
      {"args.dll", 1, "Re-register failed: the tool refused its arguments (exit code 1)"},
      {"ole.dll", 2, "Re-register failed: OLE could not be started (exit code 2)"},
      {"load.dll", 3, "Re-register failed: the file could not be loaded (exit code 3)"},
      {"plain.dll", 4, kStatusNotAControl},
      {"entry.ocx", 5, "Re-register failed (exit code 5)"},
      {"odd.dll", 9, "Re-register failed (exit code 9)"},
  };
  std::vector<RegisterRow> rows;
  for (const Case& c : cases) {
    rows.push_back({std::string(kSys) + "\\" + c.name, std::string(kStatusReady)});
    m_.sim().processes().ScriptExitCode(c.name, c.code);
  }
  const auto summary = RunRegistrations(m_.machine().processes, rows, options_, {});
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].status, cases[i].status) << cases[i].name;
  EXPECT_EQ(summary.done, 7u);
  EXPECT_EQ(summary.succeeded, 1u);
  EXPECT_EQ(summary.not_controls, 1u);
  // Seven done, with one registered and one not a control, leaves five failed.
  EXPECT_EQ(summary.failed(), 5u);
  const std::string mixed = RegisterSummaryMessage(summary);
  EXPECT_NE(mixed.find("1 file registered again"), std::string::npos) << mixed;
  EXPECT_NE(mixed.find("1 file is not a control"), std::string::npos) << mixed;
  EXPECT_NE(mixed.find("5 files failed"), std::string::npos) << mixed;

  // Registered and not-controls only: a normal run, nothing failed.
  const RegisterSummary normal{.done = 300, .succeeded = 40, .not_controls = 260};
  const std::string message = RegisterSummaryMessage(normal);
  EXPECT_NE(message.find("40 files registered again"), std::string::npos) << message;
  EXPECT_NE(message.find("260 files are not controls"), std::string::npos) << message;
  // "Nothing " is 8 characters, so the first "fail" in the message must be the one inside "Nothing
  // failed".
  EXPECT_EQ(message.find("fail"), message.find("Nothing failed") + 8) << message;
}

TEST_F(RegisterTest, TheToolIsTheSystemFoldersRegsvr32) {
  // The TestMachine's system folder is C:\Windows\system32, so the tool is regsvr32.exe there.
  EXPECT_EQ(DefaultRegistrationTool(m_.machine().system), "C:\\Windows\\system32\\regsvr32.exe");
}

}  // namespace
}  // namespace corvane::utilities
