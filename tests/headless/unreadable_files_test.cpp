// corvane-cli on a machine folder whose list, INI and backup files are
// pipes or far past their size: each command refuses the file by name and
// ends, and leaves the file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "headless/machine_folder_fixture.h"
#include "platform/ends_within.h"

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;

class UnreadableFiles : public test::MachineFolderTest {
 protected:
  UnreadableFiles() : MachineFolderTest("cli-unreadable") {}

  // Runs the command on a thread of its own; a command that blocks fails.
  std::pair<int, std::string> RunWithin(const std::vector<std::string>& args,
                                        const fs::path& fifo = {}) {
    std::pair<int, std::string> result{-1, "<did not end>"};
    EXPECT_TRUE(corvane::test::EndsWithin(
        std::chrono::seconds(20), [&] { result = Run(args); },
        fifo.empty() ? std::vector<fs::path>{} : std::vector<fs::path>{fifo}))
        << args.front() << " blocked";
    return result;
  }
};

TEST_F(UnreadableFiles, APipeInPlaceOfAnyFileIsRefusedByName) {
  struct Case {
    const char* file;  // in the machine folder
    std::vector<std::string> args;
    const char* says;  // "" when the command goes on without the file
  };
  const Case cases[] = {
      {"url_cache.txt", {"health"}, "url_cache.txt: is not a regular file"},
      {"program/RepairBackup/startup.dat",
       {"startup", "list"},
       "startup.dat is not a regular file"},
      {"program/RepairBackup/removestartup.dat",
       {"startup", "restore-list"},
       "removestartup.dat is not a regular file"},
      {"program/RepairBackup/del.txt", {"startup", "list"}, "del.txt is not a regular file"},
      {"drives/C/Windows/win.ini", {"startup", "list"}, "win.ini is not a regular file"},
      {"program/Exclude1Items.est",
       {"privacy", "exclude", "list"},
       "Exclude1Items.est is not a regular file"},
      {"program/RepairBackup/speedRestore20090312_174502.ini",
       {"optimize", "restore", "speedRestore20090312_174502.ini", "--yes"},
       "could not be read: it is not a regular file"},
      {"program/errorlist.txt", {"error-fix", "list"}, "It is not a regular file"},
      {"program/IEBackUp/IE_20090312.reg",
       {"ie-plugins", "restore", "1", "--yes"},
       "could not be read: it is not a regular file"},
      {"program/AlreadyRestore.ini", {"backups", "list"}, ""},
      {"program/ScanSection.ini", {"scan"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path fifo = dir_ / c.file;
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto [code, out] = RunWithin(c.args, fifo);
    if (*c.says) {
      EXPECT_NE(code, 0) << out;
      EXPECT_NE(out.find(c.says), std::string::npos) << out;
    } else {
      EXPECT_EQ(code, 0) << out;
    }
    EXPECT_TRUE(fs::is_fifo(fifo)) << "left as it was";
    fs::remove(fifo);
  }
}

// A 48 MB line in startup.dat is refused at once, and no action writes over
// the file it could not read.
TEST_F(UnreadableFiles, AListPastItsSizeIsRefusedAndKept) {
  const fs::path list = dir_ / "program/RepairBackup/startup.dat";
  fs::create_directories(list.parent_path());
  std::ofstream(list, std::ios::binary) << "HKEY_CURRENT_USER\\Software#Tool|";
  fs::resize_file(list, uint64_t{48} << 20);
  auto [code, out] = RunWithin({"startup", "list"});
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("startup.dat is larger than 16 MB, more than such a file holds; not read"),
            std::string::npos)
      << out;

  auto m = Load();
  m->Key(core::RootKey::CurrentUser, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run")
      .String("Tool", "C:\\Apps\\present.exe");
  std::string error;
  ASSERT_TRUE(m->SaveRegistry(error)) << error;
  std::tie(code, out) = RunWithin({"startup", "disable", "1", "--yes"});
  EXPECT_NE(code, 0);
  EXPECT_NE(out.find("startup.dat is larger than 16 MB"), std::string::npos) << out;
  EXPECT_NE(out.find("nothing was changed"), std::string::npos) << out;
  EXPECT_EQ(fs::file_size(list), uint64_t{48} << 20);
  EXPECT_TRUE(
      Load()
          ->machine()
          .registry
          .OpenRead(core::RootKey::CurrentUser, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run")
          ->ValueExists("Tool"));
}

}  // namespace
}  // namespace corvane::headless
