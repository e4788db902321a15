// corvane-cli junk scan / junk delete on a machine folder.
#include <gtest/gtest.h>

#include <fstream>

#include "headless/machine_folder_fixture.h"

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;

class CliJunk : public test::MachineFolderTest {
 protected:
  CliJunk() : MachineFolderTest("cli-junk") {}

  // Plants two files the default patterns catch (a.tmp, report.BAK) and two they do not (keep.txt,
  // notes.doc) under drives/C, which the machine sees as C:\.
  void SetUp() override {
    MachineFolderTest::SetUp();
    Plant("Temp/a.tmp", "aaaa");
    Plant("Temp/keep.txt", "k");
    Plant("Data/Old/report.BAK", "bb");
    Plant("Data/Old/notes.doc", "n");
  }
  // The sizes the scan reports are these byte counts: 4 for aaaa and 2 for bb.
  void Plant(const std::string& relative, const std::string& text) {
    const fs::path p = dir_ / "drives/C" / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  bool OnDrive(const std::string& relative) { return fs::exists(dir_ / "drives/C" / relative); }
};

TEST_F(CliJunk, ScanListsWhatThePatternsCatchAndChangesNothing) {
  auto [code, out] = Run({"junk", "scan"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("C:\\Temp\\a.tmp | 4 Byte | "), std::string::npos) << out;
  EXPECT_NE(out.find("C:\\Data\\Old\\report.BAK | 2 Byte | "), std::string::npos) << out;
  EXPECT_EQ(out.find("keep.txt"), std::string::npos) << out;
  EXPECT_NE(out.find(" file(s) found - "), std::string::npos) << out;
  EXPECT_TRUE(OnDrive("Temp/a.tmp"));

  std::tie(code, out) =
      Run({"junk", "scan", "--locations", "C:\\Data\\", "--types", "*.bak,*.doc", "--json"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("\"path\":\"C:\\\\Data\\\\Old\\\\notes.doc\""), std::string::npos) << out;
  // A size of 2 is report.BAK's; notes.doc holds 1 byte.
  EXPECT_NE(out.find("\"size\":2"), std::string::npos) << out;
  EXPECT_EQ(out.find("a.tmp"), std::string::npos) << out;
}

TEST_F(CliJunk, DeleteNeedsYesAndMovesTheFilesToTheRecycleBin) {
  // Without --yes, delete is refused with 2 and nothing moves.
  auto [code, out] = Run({"junk", "delete"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("add --yes"), std::string::npos) << out;
  EXPECT_TRUE(OnDrive("Temp/a.tmp"));

  std::tie(code, out) = Run({"junk", "delete", "--yes"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Deleted | C:\\Temp\\a.tmp"), std::string::npos) << out;
  // The two files are a.tmp and report.BAK, the same ones the default scan finds.
  EXPECT_NE(out.find("2 file(s) moved to the Recycle Bin, 0 failed"), std::string::npos) << out;
  EXPECT_FALSE(OnDrive("Temp/a.tmp"));
  EXPECT_TRUE(OnDrive("Temp/keep.txt"));

  // The next run finds the machine's Recycle Bin holding them, and NukeOnDelete written.
  auto m = Load();
  // The index checks depend on recycled entries coming back with C:\Data before C:\Temp.
  const auto bin = m->files().recycled();
  ASSERT_EQ(bin.size(), 2u);
  EXPECT_EQ(bin[0].original, "C:\\Data\\Old\\report.BAK");
  EXPECT_EQ(bin[1].original, "C:\\Temp\\a.tmp");
  auto key = m->machine().registry.OpenRead(
      core::RootKey::LocalMachine,
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket");
  ASSERT_TRUE(key);
  // The next run reads 0 here, which shows the delete saved this value into the folder's registry.
  EXPECT_EQ(key->ReadDword("NukeOnDelete"), 0u);

  // What is in the Recycle Bin is not junk to find again.
  std::tie(code, out) = Run({"junk", "scan"});
  // Zero found means recycled files are skipped, while keep.txt and notes.doc still match no
  // default pattern.
  EXPECT_NE(out.find("0 file(s) found"), std::string::npos) << out;
}

TEST_F(CliJunk, ADeleteWhoseMachineCannotBeSavedEndsWithTheError) {
  save_fails_ = true;
  auto [code, out] = Run({"junk", "delete", "--yes"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("the machine's registry could not be saved"), std::string::npos) << out;
  // The files move before the registry save, so the move is still reported even though the run
  // ends with 2.
  EXPECT_NE(out.find("2 file(s) moved to the Recycle Bin"), std::string::npos) << out;
}

TEST_F(CliJunk, OptionsAreCheckedBeforeAnythingRuns) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The last case gives the plain scan a junk-only option to show that it is refused, not ignored.
  for (const Case& c :
       {Case{{"junk"}, "junk needs scan or delete"}, Case{{"junk", "wipe"}, "use scan or delete"},
        Case{{"junk", "scan", "--types"}, "--types needs a list of masks"},
        Case{{"scan", "--locations", "C:\\"}, "only apply to junk"}}) {
    auto [code, out] = Run(c.args);
    // Streaming the last argument tells the cases apart when one fails.
    EXPECT_EQ(code, 2) << c.args.back();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace corvane::headless
