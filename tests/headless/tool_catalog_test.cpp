/*
 * Checks the tool catalog, which links each tool to its page, its command-line verbs and its
 * refusal, and checks the command line built on it. ToolCatalog lists the tools, FindTool and
 * FindToolByVerb look them up, and CliCommandNames and FindVerb give the command line's own view,
 * which must agree with the catalog. Each verb's effect sorts a command line into reading, keeping
 * findings, writing or changing the machine. ToolRefusal decides per platform family whether a
 * tool may run. RunCli's tools command prints the catalog as text or JSON for a simulated machine.
 */
#include "headless/tool_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "app/navigation.h"
#include "headless/cli_args.h"
#include "headless/cli_runner.h"
#include "headless/sim_handle.h"
#include "regclean/test_machine.h"

namespace corvane::headless {
namespace {

// The sets gather keys, buttons and verbs across all tools, so a failed insert (second == false)
// marks a repeat in another row.
TEST(ToolCatalog, RowsAreWellFormedAndCoverEveryCommand) {
  std::set<std::string_view> keys, buttons, verbs;
  for (const ToolModule* module : ToolCatalog()) {
    const ToolModule& tool = *module;
    EXPECT_TRUE(keys.insert(tool.key).second) << tool.key;
    EXPECT_TRUE(buttons.insert(tool.button).second) << tool.button;
    EXPECT_FALSE(tool.caption.empty()) << tool.key;
    // A page must lie strictly between kHome and kPageCount, so no tool opens the home page.
    EXPECT_GT(tool.page, app::Navigation::kHome) << tool.key;
    EXPECT_LT(tool.page, app::Navigation::kPageCount) << tool.key;
    // A tool carries refusal text exactly when it needs something; a tool whose needs are Nothing
    // has an empty refusal.
    EXPECT_EQ(tool.needs != ToolNeed::Nothing, !tool.refusal.empty()) << tool.key;
    // Pointer equality: a lookup by key must return the catalog's own entry, not another row with
    // the same key.
    EXPECT_EQ(FindTool(tool.key), &tool);
    for (const CliVerb& v : tool.verbs) {
      const std::string_view verb = v.name;
      EXPECT_TRUE(verbs.insert(verb).second) << verb << " belongs to two tools";
      EXPECT_EQ(FindToolByVerb(verb), &tool);
    }
  }
  // Every command of the command line belongs to exactly one tool, except
  // the one that lists the tools and the update check (the options window's,
  // no tool's); every verb a row names is a real command.
  const auto commands = CliCommandNames();
  for (std::string_view command : commands) {
    if (command == "tools" || command == "update") continue;
    EXPECT_TRUE(verbs.count(command)) << command << " belongs to no tool";
  }
  // This is the reverse check: a verb named in a row must also be a command the command line
  // knows.
  for (std::string_view verb : verbs)
    EXPECT_NE(std::find(commands.begin(), commands.end(), verb), commands.end()) << verb;
  // An empty verb and an unknown key give nullptr rather than some default tool.
  EXPECT_EQ(FindToolByVerb(""), nullptr);
  EXPECT_EQ(FindTool("no-such-tool"), nullptr);
}

// One rule says what a command does: listings read, a scan keeps what it
// found, edits beside the program write, and a change of the machine is
// refused where the machine must not be changed.
TEST(ToolCatalog, EachCommandLineHasOneEffect) {
  using E = CommandEffect;
  // Each case is a whole command line. The first word picks the verb and the rest are operands, so
  // one verb can have different effects: backups list reads, while backups restore changes the
  // machine.
  const struct {
    std::vector<std::string> line;
    E effect;
  } cases[] = {
      {{"tools"}, E::Reads},
      {{"health"}, E::Reads},
      {{"export-reg"}, E::Reads},
      {{"update", "check"}, E::Reads},
      {{"backups", "list"}, E::Reads},
      {{"startup", "restore-list"}, E::Reads},
      {{"ie-plugins", "backups"}, E::Reads},
      {{"memory", "status"}, E::Reads},
      {{"optimize", "plan"}, E::Reads},
      {{"privacy", "scan"}, E::Reads},
      {{"privacy", "exclude", "list"}, E::Reads},
      {{"scan"}, E::KeepsFindings},
      {{"junk", "scan"}, E::KeepsFindings},
      {{"ignore", "add", "c", "k", "v"}, E::Writes},
      {{"backups", "create"}, E::Writes},
      {{"uninstall", "run", "1"}, E::Writes},
      {{"memory", "optimize"}, E::Writes},
      {{"optimize", "delete", "f"}, E::Writes},
      {{"register-activex", "run"}, E::Writes},
      {{"repair"}, E::ChangesMachine},
      {{"backups", "restore", "f"}, E::ChangesMachine},
      {{"restore-points", "create", "n"}, E::ChangesMachine},
      {{"junk", "delete"}, E::ChangesMachine},
      {{"startup", "disable", "1"}, E::ChangesMachine},
      {{"uninstall", "remove", "1"}, E::ChangesMachine},
      {{"browser-repair", "run", "1"}, E::ChangesMachine},
      {{"error-fix", "run", "x"}, E::ChangesMachine},
      {{"ie-plugins", "delete-backup", "1"}, E::ChangesMachine},
      {{"activex", "lock", "1"}, E::ChangesMachine},
      {{"optimize", "restore", "f"}, E::ChangesMachine},
      {{"privacy", "clean"}, E::ChangesMachine},
      {{"privacy", "exclude", "remove", "1"}, E::ChangesMachine},
      {{"shred", "a"}, E::ChangesMachine},
  };
  for (const auto& c : cases) {
    const CliVerb* verb = FindVerb(c.line[0]);
    ASSERT_NE(verb, nullptr) << c.line[0];
    // The operands leave out the verb itself; for privacy exclude list they are exclude and list.
    const std::vector<std::string> operands(c.line.begin() + 1, c.line.end());
    EXPECT_EQ(verb->effect(operands), c.effect) << c.line[0] << " " << FirstOperand(operands);
  }
}

TEST(ToolCatalog, RefusesNtOnlyToolsElsewhere) {
  const ToolModule* restore = FindTool("restore-points");
  const ToolModule* cleaner = FindTool(kRegistryCleanerKey);
  ASSERT_TRUE(restore && cleaner);
  using F = platform::PlatformFamily;
  // Restore points are refused on Windows9x and Win32s and run on WindowsNT; the registry cleaner
  // runs on both families tried. A refusal is any non-empty string.
  struct Case {
    const ToolModule* tool;
    F family;
    bool refused;
  } cases[] = {
      {restore, F::WindowsNT, false}, {restore, F::Windows9x, true},  {restore, F::Win32s, true},
      {cleaner, F::Windows9x, false}, {cleaner, F::WindowsNT, false},
  };
  for (const Case& c : cases) {
    const std::string refusal = ToolRefusal(*c.tool, c.family);
    EXPECT_EQ(!refusal.empty(), c.refused) << c.tool->key << " " << static_cast<int>(c.family);
    if (c.refused) {
      EXPECT_EQ(refusal, "System Restore Point for Windows 2000 and XP!");
    }
  }
}

// Every run opens a new SimHandle on the same TestMachine and ignores the folder argument, so out
// and err build up across runs unless they are cleared.
class ToolsCommand : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    CliIo io{out, err, false};
    auto opener = [this](const std::optional<std::string>&, std::string&) {
      // The handle only refers to tm's machine, so tm must outlive each run; as a member of the
      // fixture, it does.
      return std::unique_ptr<MachineHandle>(new test::SimHandle(tm.machine()));
    };
    return RunCli(args, opener, io);
  }

  regclean::test::TestMachine tm;
  std::ostringstream out, err;
};

TEST_F(ToolsCommand, ListsEveryToolWithItsCommandsAndRefusals) {
  // Setting Windows9x makes restore-points a refused tool, so its JSON row carries the refusal
  // text, while the registry cleaner's refused stays null.
  tm.sim().system().config().platform = platform::PlatformFamily::Windows9x;
  ASSERT_EQ(Run({"tools", "--json"}), 0) << err.str();
  const std::string json = out.str();
  EXPECT_NE(json.find(R"({"key":"registry-cleaner","caption":"Registry Cleaner","page":"Scan",)"
                      R"("commands":["scan","repair","ignore","health"],"refused":null})"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("key":"restore-points","caption":"Restore Point","page":"Backup",)"
                      R"("commands":["restore-points"],)"
                      R"("refused":"System Restore Point for Windows 2000 and XP!")"),
            std::string::npos)
      << json;
  size_t rows = 0;
  // Counts the "key" fields, one per tool row, to show each catalog entry is printed once; no
  // other field may be named key.
  for (size_t at = json.find("\"key\""); at != std::string::npos; at = json.find("\"key\"", at + 1))
    ++rows;
  EXPECT_EQ(rows, ToolCatalog().size());

  // The refused tool's own commands are refused on this machine too.
  out.str("");
  // Only out was cleared. The refusal goes to err with exit code 2, and out stays empty.
  EXPECT_EQ(Run({"restore-points", "list"}), 2);
  EXPECT_NE(err.str().find("restore-points refused: System Restore Point for Windows 2000 and XP!"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "");

  // The text form prints one line per tool: the caption, then the key and page in parentheses,
  // then its commands after a colon.
  ASSERT_EQ(Run({"tools"}), 0);
  EXPECT_NE(out.str().find("System Optimizer (system-optimizer, Optimize page): optimize\n"),
            std::string::npos)
      << out.str();
  // A tool whose engine has no commands yet says so.
  for (const ToolModule* module : ToolCatalog()) {
    const ToolModule& tool = *module;
    // Only the first tool without verbs is checked, and then the loop stops; if every tool has
    // verbs, nothing is checked.
    if (!tool.verbs.empty()) continue;
    const std::string text = out.str();
    const size_t line = text.find(std::string(tool.caption) + " (" + std::string(tool.key) + ", ");
    ASSERT_NE(line, std::string::npos) << text;
    // The line is cut from its start to the next newline, so the suffix check sees only that
    // tool's line.
    EXPECT_EQ(text.substr(line, text.find('\n', line) - line)
                  .ends_with("page): not available from the command line yet"),
              true)
        << text;
    break;
  }
}

}  // namespace
}  // namespace corvane::headless
