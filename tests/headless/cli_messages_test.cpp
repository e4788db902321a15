// What corvane-cli prints and refuses on a machine folder, where the text
// comes from the machine or from the user: never raw control characters,
// never a megabyte echoed back, and the real cause of a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "headless/cli_args.h"
#include "headless/machine_folder_fixture.h"
#include "headless/shown_text.h"

namespace corvane::headless {
namespace {

using core::RootKey;

constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

class CliMessages : public test::MachineFolderTest {
 protected:
  CliMessages() : MachineFolderTest("cli-messages") {}
  void AddRunValue(const std::string& name, const std::string& data) {
    auto m = Load();
    m->Key(RootKey::CurrentUser, kRun).String(name, data);
    std::string error;
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
  }
};

// A line break in a name would fake rows of the listing, and escape
// sequences would reach the terminal (screen clear, clipboard writes).
TEST_F(CliMessages, TextOutputShowsControlCharactersEscaped) {
  AddRunValue("Evil\n2 | Enable | Registration | Fake", "\x1B]52;c;ZXZpbA==\x07\x1B[2JC:\\x.exe");
  const auto [code, out] = Run({"startup", "list"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out,
            "1 | Enable | Registration | Evil\\n2 | Enable | Registration | Fake | "
            "\\x1b]52;c;ZXZpbA==\\x07\\x1b[2JC:\\x.exe | "
            "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\n");
  // JSON was escaped already and stays as it was.
  const auto [json_code, json] = Run({"startup", "list", "--json"});
  EXPECT_NE(json.find("\"Evil\\n2 | Enable"), std::string::npos) << json;
  EXPECT_NE(json.find("\\u001b]52"), std::string::npos) << json;
}

TEST_F(CliMessages, AFailedSaveNamesItsCause) {
  AddRunValue("Tool", "C:\\Tool\\tool.exe");
  save_fails_ = true;  // the disk is full
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"startup", "disable", "1", "--yes"},
        std::vector<std::string>{"repair", "--sections", "2"}}) {
    const auto [code, out] = Run(args);
    EXPECT_EQ(code, 2) << out;
    EXPECT_NE(out.find("the machine's registry could not be saved: the disk is full"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Windows error"), std::string::npos) << out;
  }
}

TEST_F(CliMessages, ListsTooLongAndMissingSubcommandsSayWhatIsWrong) {
  std::vector<std::string> args = {"startup", "disable"};
  for (int i = 1; i <= 300; ++i) args.push_back(std::to_string(i));
  args.push_back("--yes");
  auto [code, out] = Run(args);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(out.rfind("corvane-cli: startup disable takes at most 255 row numbers at a time "
                      "(300 given); give the rest in another run\n",
                      0),
            0u)
      << out;
  std::tie(code, out) = Run({"startup"});
  EXPECT_EQ(out.rfind("corvane-cli: startup needs list, restore-list, disable, enable, remove or "
                      "restore\n",
                      0),
            0u)
      << out;
  std::tie(code, out) = Run({"uninstall"});
  EXPECT_EQ(out.rfind("corvane-cli: uninstall needs list, run or remove\n", 0), 0u) << out;
}

TEST_F(CliMessages, ARefusedNameIsCutWithItsLength) {
  AddRunValue("Tool", "C:\\Tool\\tool.exe");
  const std::string huge(1 << 20, '7');
  const std::string cut = "\"" + std::string(kShownNameLength, '7') + "…\" (1048576 characters)";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"startup", "disable", huge, "--yes"},
        std::vector<std::string>{huge}, std::vector<std::string>{"scan", "--sections", huge},
        std::vector<std::string>{"optimize", "restore", huge, "--yes"}}) {
    const auto [code, out] = Run(args);
    EXPECT_EQ(code, 2);
    EXPECT_LT(out.size(), 6000u);
    EXPECT_NE(out.find(cut), std::string::npos) << out.substr(0, 300);
  }
}

TEST_F(CliMessages, RestorePointsTakeTheMachinesClock) {
  SetMachineClock("2025-07-08 09:10:11");
  ASSERT_EQ(Run({"restore-points", "create", "Before"}).first, 0);
  const auto [code, out] = Run({"restore-points", "list"});
  EXPECT_EQ(out, "1 | 2025-07-08 09:10:11 | Before\n");
}

// A folder that cannot be written cannot be held, nor changed by anyone:
// a scan runs there and says it keeps nothing; a repair is refused.
TEST_F(CliMessages, AFolderThatCannotBeWrittenIsStillScanned) {
  folder_read_only_ = true;
  auto [code, out] = Run({"scan", "--sections", "2"});
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("corvane-cli: note: the machine folder cannot be written (Read-only file "
                     "system): nothing of this run will be saved\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("[2] Application Paths: 2 problems"), std::string::npos) << out;
  std::tie(code, out) = Run({"repair", "--sections", "2"});
  EXPECT_EQ(code, 2);
  EXPECT_EQ(out,
            "corvane-cli: repair refused: the machine folder cannot be written (Read-only file "
            "system)\n");
}

}  // namespace
}  // namespace corvane::headless
