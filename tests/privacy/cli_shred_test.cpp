/*
 * Drives the command-line shred command through RunCli against a simulated machine and checks exit
 * codes, output text and what stays on the simulated disk. The fixture's Run empties both streams
 * first, so each call's output stands alone. It hands RunCli an opener that wraps the fixture's
 * test machine, so the command sees the files planted before Run. Refused commands exit 2 and
 * touch nothing, a shred that leaves something exits 1, and a complete shred exits 0.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "headless/cli_runner.h"
#include "headless/sim_handle.h"
#include "regclean/test_machine.h"

namespace corvane::headless {
namespace {

class ShredCommand : public ::testing::Test {
 protected:
  // Returns RunCli's exit code; out and err hold only this call's text because both are emptied
  // before the run.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    CliIo io{out, err, false};
    // The opener ignores both of its arguments and always wraps the same machine, so a later run
    // sees what an earlier run deleted or unlocked.
    auto opener = [this](const std::optional<std::string>&, std::string&) {
      return std::unique_ptr<MachineHandle>(new test::SimHandle(tm.machine()));
    };
    return RunCli(args, opener, io);
  }

  // Shared by every Run in one test.
  regclean::test::TestMachine tm;
  std::ostringstream out, err;
};

TEST_F(ShredCommand, RefusesWithoutYesOrWithAWrongLevel) {
  tm.files().PlantFile("C:\\Data\\secret.txt", "hello");
  // Without --yes nothing is shredded, and the hint goes to err rather than out.
  EXPECT_EQ(Run({"shred", "C:\\Data\\secret.txt"}), 2);
  EXPECT_NE(err.str().find("add --yes"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"shred", "--level", "paranoid", "C:\\Data\\secret.txt", "--yes"}), 2);
  EXPECT_NE(err.str().find("--level wants quick, safe or thorough"), std::string::npos);
  // --level with a value that shred accepts is still refused under junk scan.
  EXPECT_EQ(Run({"junk", "scan", "--level", "safe"}), 2);
  // --yes with no path is refused too.
  EXPECT_EQ(Run({"shred", "--yes"}), 2);
  // After all four refusals the file is still there and out stayed empty.
  EXPECT_TRUE(tm.files().Exists("C:\\Data\\secret.txt"));
  EXPECT_EQ(out.str(), "");
}

TEST_F(ShredCommand, ReportsPerPathWhatWasShreddedAndWhatWasNot) {
  tm.files().PlantFile("C:\\Data\\secret.txt", "hello");
  tm.files().PlantFile("C:\\Old\\a.txt", "a");
  tm.files().PlantFile("C:\\Old\\in-use.txt", "b");
  tm.files().LockFile("C:\\Old\\in-use.txt");
  // --level=safe is the attached form of the option; one path is a file, the other a folder
  // holding a locked file, so the run exits 1.
  EXPECT_EQ(Run({"shred", "--level=safe", "C:\\Data\\secret.txt", "C:\\Old", "--yes"}), 1)
      << err.str();
  // The folder line counts a.txt as wiped but no folder removed, because the locked file keeps
  // C:\Old in place; the summary then repeats each left item with its reason.
  EXPECT_EQ(out.str(),
            "Shredded | C:\\Data\\secret.txt | 1 file(s) wiped, 0 folder(s) removed\n"
            "Not shredded | C:\\Old | 1 file(s) wiped, 0 folder(s) removed\n"
            "  left: C:\\Old\\in-use.txt (the file is in use)\n"
            "1 item could not be shredded:\n\nC:\\Old\\in-use.txt (the file is in use)\n");
  EXPECT_FALSE(tm.files().Exists("C:\\Data\\secret.txt"));
  EXPECT_TRUE(tm.files().Exists("C:\\Old\\in-use.txt"));

  // Unlocking lets the second run finish the folder: in-use.txt is the one file wiped and the
  // folder itself is the one folder removed.
  tm.files().LockFile("C:\\Old\\in-use.txt", false);
  // No --level is given, so the JSON reports the default level quick.
  EXPECT_EQ(Run({"shred", "C:\\Old", "--yes", "--json"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            R"({"level":"quick","paths":[{"path":"C:\\Old","found":true,"folder":true,)"
            R"("shredded":true,"files_wiped":1,"folders_removed":1,"stopped":false,"left":[]}]})"
            "\n");
  EXPECT_FALSE(tm.files().Exists("C:\\Old"));
}

}  // namespace
}  // namespace corvane::headless
