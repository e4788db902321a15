#include "platform/cached_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/forwarding_file_system.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"

namespace corvane::platform {
namespace {

namespace fs = std::filesystem;
using platform::DirEntry;
using platform::Status;

// The simulated file system, counting the questions that reach it.
class CountingFiles final : public platform::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int asked = 0, listed = 0;

  std::optional<uint32_t> GetAttributes(std::string_view path) override {
    ++asked;
    return inner().GetAttributes(path);
  }
  bool ForEachEntryBrief(std::string_view dir,
                         const std::function<bool(const DirEntry&)>& visit) override {
    ++listed;
    return inner().ForEachEntryBrief(dir, visit);
  }
};

class FileCacheTest : public ::testing::Test {
 protected:
  FileCacheTest() {
    sim_.MountDrive('C', dir_.path());
    for (const char* name : {"App.exe", "core.dll", "Help.chm", "readme.txt", "Setup.ini"})
      HostFile(fs::path("Program Files") / "Acme" / name);
    fs::create_directories(dir_.path() / "Program Files" / "Acme" / "Plugins");
  }
  void HostFile(const fs::path& rel) {
    fs::create_directories((dir_.path() / rel).parent_path());
    std::ofstream(dir_.path() / rel) << "x";
  }
  // Asks through the cache and checks the answer against the file system's own.
  void Same(std::string_view path) {
    EXPECT_EQ(cache_.GetAttributes(path), sim_.GetAttributes(path)) << path;
  }

  platform::sim::ScratchDir dir_{"file-cache"};
  platform::sim::SimFileSystem sim_;
  CountingFiles counted_{sim_};
  CachedFileSystem cache_{counted_};
};

TEST_F(FileCacheTest, AFolderAskedAboutOftenIsListedOnce) {
  const char* kPaths[] = {
      "C:\\Program Files\\Acme\\App.exe",    "C:\\Program Files\\Acme\\CORE.DLL",
      "C:\\program files\\acme\\gone.dll",   "C:\\Program Files\\Acme\\help.chm",
      "C:\\Program Files\\Acme\\README.TXT", "C:\\Program Files\\Acme\\Plugins",
      "C:\\Program Files\\Acme\\other.exe",  "C:\\Program Files\\Acme\\setup.ini",
      "C:\\Program Files\\Acme\\App.exe %1",
  };
  for (const char* path : kPaths) Same(path);
  // The first few were asked one by one, then the folder was listed once.
  EXPECT_EQ(counted_.asked, CachedFileSystem::kListAfter - 1);
  EXPECT_EQ(counted_.listed, 1);
  for (const char* path : kPaths) Same(path);  // answered from memory
  EXPECT_EQ(counted_.asked, CachedFileSystem::kListAfter - 1);
  EXPECT_EQ(counted_.listed, 1);
}

// Whatever the file system would read differently from the plain name is
// still asked of it, even in a folder already listed.
TEST_F(FileCacheTest, NamesTheFileSystemReinterpretsAreAskedThemselves) {
  for (const char* name : {"a.exe", "b.exe", "c.exe", "d.exe"})
    cache_.GetAttributes(std::string("C:\\Program Files\\Acme\\") + name);
  ASSERT_EQ(counted_.listed, 1);
  const int asked = counted_.asked;
  const char* kPaths[] = {
      "C:\\Program Files\\Acme\\App.exe.",     "C:\\Program Files\\Acme\\App.exe ",
      "C:\\Program Files\\Acme\\.\\App.exe",   "C:\\Program Files\\Acme\\..\\Acme\\App.exe",
      "C:/Program Files/Acme/App.exe",         "C:\\Program Files\\Acme\\\\App.exe",
      "C:\\Program Files\\Acme\\APP~1.EXE",    "C:\\Program Files\\Acme\\App.exe:stream",
      "C:\\Program Files\\Acme\\nul",          "C:\\Program Files\\Acme\\COM1.txt",
      "C:\\Program Files\\Acme\\App.exe\" -s", "C:\\Program Files\\Acme\\\xc3\xa4.exe",
      "Program Files\\Acme\\App.exe",          "C:\\Program Files\\Acme\\",
  };
  for (const char* path : kPaths) Same(path);
  EXPECT_EQ(counted_.asked, asked + static_cast<int>(std::size(kPaths)));
  EXPECT_EQ(counted_.listed, 1);
}

TEST_F(FileCacheTest, AMissingFolderSettlesItsFilesWithOneQuestion) {
  for (int i = 0; i < 10; ++i) Same("C:\\Program Files\\Gone Inc\\file" + std::to_string(i));
  // The first few, the failed listing and the folder itself.
  EXPECT_EQ(counted_.asked, CachedFileSystem::kListAfter);
  EXPECT_EQ(counted_.listed, 1);
}

TEST_F(FileCacheTest, NamesThatCaseRulesCannotSettleGoToTheFileSystem) {
  // A name outside ASCII might match under the file system's own rules, and
  // a name a case-sensitive host holds twice can only be told by its path.
  HostFile(fs::path("Program Files") / "Acme" / "\xc3\x84rger.txt");
  HostFile(fs::path("Program Files") / "Acme" / "twin.txt");
  fs::create_directories(dir_.path() / "Program Files" / "Acme" / "TWIN.TXT");
  for (const char* name : {"a.exe", "b.exe", "c.exe", "d.exe"})
    cache_.GetAttributes(std::string("C:\\Program Files\\Acme\\") + name);
  ASSERT_EQ(counted_.listed, 1);
  const int asked = counted_.asked;
  Same("C:\\Program Files\\Acme\\App.exe");  // listed: known
  EXPECT_EQ(counted_.asked, asked);
  Same("C:\\Program Files\\Acme\\missing.exe");
  Same("C:\\Program Files\\Acme\\Twin.txt");
  EXPECT_EQ(counted_.asked, asked + 2);
}

TEST_F(FileCacheTest, ChangesMadeThroughItForgetTheListing) {
  for (const char* name : {"a.exe", "b.exe", "c.exe", "d.exe"})
    EXPECT_FALSE(cache_.Exists(std::string("C:\\Program Files\\Acme\\") + name));
  ASSERT_TRUE(cache_.WriteText("C:\\Program Files\\Acme\\d.exe", "new").ok());
  EXPECT_TRUE(cache_.FileExists("C:\\Program Files\\Acme\\d.exe"));
  ASSERT_TRUE(cache_.DeleteFile("C:\\Program Files\\Acme\\App.exe").ok());
  EXPECT_FALSE(cache_.Exists("C:\\Program Files\\Acme\\App.exe"));
}

}  // namespace
}  // namespace corvane::platform
