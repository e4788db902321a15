// corvane-cli on a machine folder with links planted where it writes, wipes
// or deletes: a machine folder is data a user may be handed, and a link in it
// must never turn a run against what it points at. Each link here points out
// of the folder, at files that must come through every run unchanged.
#include <gtest/gtest.h>

#include <fstream>

#include "headless/machine_folder_fixture.h"

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;
using core::RootKey;

constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

class CliLinks : public test::MachineFolderTest {
 protected:
  CliLinks() : MachineFolderTest("cli-links") {}

  void SetUp() override {
    MachineFolderTest::SetUp();
    Write(outside_ / "precious.txt", "precious");
    Write(outside_ / "folder" / "inner.txt", "inner");
    Write(outside_ / "folder" / "a.tmp", "junk-like");
  }
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<none>";
  }
  fs::path Drive(const std::string& relative) const { return dir_ / "drives/C" / relative; }
  // A link on the machine's drive C: to a file or folder outside the folder.
  void Link(const std::string& relative, const fs::path& target) const {
    fs::create_directories(Drive(relative).parent_path());
    if (fs::is_directory(target))
      fs::create_directory_symlink(target, Drive(relative));
    else
      fs::create_symlink(target, Drive(relative));
  }
  void ExpectOutsideUnchanged() const {
    EXPECT_EQ(Read(outside_ / "precious.txt"), "precious");
    EXPECT_EQ(Read(outside_ / "folder" / "inner.txt"), "inner");
    EXPECT_EQ(Read(outside_ / "folder" / "a.tmp"), "junk-like");
  }

  fs::path outside_ = scratch_.path() / "outside";
};

// The lock file is written by every run that writes: a link or a second name
// there would have the run empty what it points at.
TEST_F(CliLinks, TheFolderLockIsNeverWrittenThroughALinkOrASecondName) {
  fs::create_symlink(outside_ / "precious.txt", dir_ / "machine.lock");
  auto [code, out] = Run({"repair", "--sections", "2"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("machine.lock: is a link, and nothing is written through one"),
            std::string::npos)
      << out;
  ExpectOutsideUnchanged();

  fs::remove(dir_ / "machine.lock");
  fs::create_hard_link(outside_ / "precious.txt", dir_ / "machine.lock");
  std::tie(code, out) = Run({"repair", "--sections", "2"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("machine.lock: has other names (hard links)"), std::string::npos) << out;
  ExpectOutsideUnchanged();

  fs::remove(dir_ / "machine.lock");
  std::tie(code, out) = Run({"repair", "--sections", "2"});
  EXPECT_EQ(code, 0) << out;
}

// The registry is saved through "registry.reg.tmp": a link left at that name
// goes by itself and the save makes a file of its own there.
TEST_F(CliLinks, ALinkAtTheSavesTemporaryNameIsNotWrittenThrough) {
  fs::create_symlink(outside_ / "precious.txt", dir_ / "registry.reg.tmp");
  auto [code, out] = Run({"repair", "--sections", "2"});
  EXPECT_EQ(code, 0) << out;
  ExpectOutsideUnchanged();
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "registry.reg")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "registry.reg.tmp")));
  auto m = Load();
  EXPECT_FALSE(m->registry().KeyExists(
      RootKey::LocalMachine,
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\missing.exe"));
}

// A link to a file, a link to a folder, a path through a linked folder and a
// file with a second name are all left, each with its reason.
TEST_F(CliLinks, ShredLeavesLinksAndFilesWithOtherNames) {
  Link("Links/to-file", outside_ / "precious.txt");
  Link("Links/to-folder", outside_ / "folder");
  fs::create_directories(Drive("Data"));
  fs::create_hard_link(outside_ / "precious.txt", Drive("Data/second-name.txt"));
  Write(Drive("Data/own.txt"), "mine");

  auto [code, out] = Run({"shred", "C:\\Links\\to-file", "C:\\Links\\to-folder",
                          "C:\\Links\\to-folder\\inner.txt", "C:\\Data", "--yes"});
  EXPECT_EQ(code, 1) << out;
  const std::string through_link = "(the path is a link or passes through one";
  for (const char* left :
       {"C:\\Links\\to-file ", "C:\\Links\\to-folder ", "C:\\Links\\to-folder\\inner.txt "})
    EXPECT_NE(out.find(std::string("\n") + left + through_link), std::string::npos) << left << "\n"
                                                                                    << out;
  EXPECT_NE(out.find("C:\\Data\\second-name.txt (the file has other names (hard links)"),
            std::string::npos)
      << out;
  ExpectOutsideUnchanged();
  EXPECT_TRUE(fs::is_symlink(Drive("Links/to-file")));
  EXPECT_TRUE(fs::is_symlink(Drive("Links/to-folder")));
  EXPECT_FALSE(fs::exists(Drive("Data/own.txt")));  // the rest of the folder was shredded
}

// The Recent folder and the Recycle Bin are emptied file by file; when either
// is a link, nothing it points at is wiped or deleted.
TEST_F(CliLinks, PrivacyCleanLeavesWhatALinkedRecentFolderOrRecycleBinPointsAt) {
  {
    auto m = Load();
    m->Key(RootKey::CurrentUser,
           "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders")
        .String("Recent", "C:\\Users\\Me\\Recent");
    std::string error;
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
  }
  Link("Users/Me/Recent", outside_ / "folder");
  auto [code, out] = Run({"privacy", "clean", "--yes", "--items", "Recent Files"});
  EXPECT_NE(out.find("inner.txt"), std::string::npos) << "the scan finds the files\n" << out;
  ExpectOutsideUnchanged();

  Link("$Recycle.Bin", outside_ / "folder");
  std::tie(code, out) = Run({"privacy", "clean", "--yes", "--items", "RecycleBin"});
  ExpectOutsideUnchanged();
  // The bin may go as a link; the folder it points at stays.
  EXPECT_TRUE(!fs::exists(fs::symlink_status(Drive("$Recycle.Bin"))) ||
              fs::is_symlink(Drive("$Recycle.Bin")));
}

// An uninstall string holding "rundll32" runs whole; here it is the
// simulated regedit exporting to a linked folder and onto a link.
TEST_F(CliLinks, AnUninstallersExportIsNotWrittenThroughALink) {
  Link("Linked", outside_ / "folder");
  Link("Exports/rundll32.reg", outside_ / "precious.txt");
  {
    auto m = Load();
    m->Key(RootKey::LocalMachine, std::string(kUninstall) + "\\Through")
        .String("DisplayName", "Through")
        .String("UninstallString", "regedit /e C:\\Linked\\inner.txt rundll32");
    m->Key(RootKey::LocalMachine, std::string(kUninstall) + "\\Onto")
        .String("DisplayName", "Onto")
        .String("UninstallString", "regedit /e C:\\Exports\\rundll32.reg");
    std::string error;
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
  }
  for (const char* row : {"1", "2"}) {
    Run({"uninstall", "run", row, "--yes"});  // started without waiting: its outcome is not known
    ExpectOutsideUnchanged();
  }
  EXPECT_TRUE(fs::is_symlink(Drive("Exports/rundll32.reg")));
}

// The junk walk may start in a linked folder, but nothing there is moved.
TEST_F(CliLinks, JunkDeleteMovesNothingOutOfALinkedFolder) {
  Link("Linked", outside_ / "folder");
  auto [code, out] = Run({"junk", "delete", "--locations", "C:\\Linked\\", "--yes"});
  EXPECT_NE(code, 0) << out;
  EXPECT_NE(out.find("Fail | C:\\Linked\\a.tmp"), std::string::npos) << out;
  EXPECT_NE(out.find("0 file(s) moved to the Recycle Bin, 1 failed"), std::string::npos) << out;
  ExpectOutsideUnchanged();
}

}  // namespace
}  // namespace corvane::headless
