// corvane-cli privacy scan / clean / exclude on a machine folder.
#include <gtest/gtest.h>

#include <fstream>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "headless/machine_folder_fixture.h"

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// While held, no file the process writes may grow past `bytes`: a write past
// it fails (EFBIG) as one on a full disk does, from the host itself.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, old_.rlim_max};
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
  bool ok_ = false;
};
#endif

class CliPrivacy : public test::MachineFolderTest {
 protected:
  CliPrivacy() : MachineFolderTest("cli-privacy") {}

  void SetUp() override {
    MachineFolderTest::SetUp();
    // Planted and saved as a run would save them (a further .reg file would
    // be applied again at every load).
    std::string error;
    auto m = platform::sim::LoadMachineFolder(dir_, error);
    ASSERT_TRUE(m) << error;
    m->Key(core::RootKey::CurrentUser, "Software\\Microsoft\\Internet Explorer\\TypedURLs")
        .String("url1", "http://typed.example/");
    m->Key(core::RootKey::CurrentUser,
           "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU")
        .String("a", "notepad\\1");
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
    Write("url_cache.txt",
          "; address, local file, type\r\n"
          "http://page.example/\tC:\\Cache\\page.htm\r\n"
          "Cookie:u@c.example/\t\t1048577\r\n");
    Write("drives/C/Cache/page.htm", "12345");
  }
  void Write(const std::string& relative, const std::string& text) {
    const fs::path p = dir_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) {
    std::ifstream in(dir_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CliPrivacy, ScanListsTheRecordsWithTheirFields) {
  auto [code, out] = Run({"privacy", "scan"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Internet Explorer | Cache | http://page.example/ | 0.00 KB"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Internet Explorer | Cookies | Cookie:u@c.example/"), std::string::npos);
  EXPECT_NE(out.find("Windows System | Run History | notepad\\1"), std::string::npos);
  EXPECT_NE(out.find("4 items found that can free 5 Bytes hard disk space."), std::string::npos);

  std::tie(code, out) = Run({"privacy", "scan", "--items", "Address Bar History", "--json"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("\"item\":\"Address Bar History\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"location\":\"HKEY_CURRENT_USER\\\\Software\\\\Microsoft\\\\Internet "
                     "Explorer\\\\TypedURLs\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"kind\":2"), std::string::npos);
  EXPECT_EQ(out.find("page.example"), std::string::npos);

  std::tie(code, out) = Run({"privacy", "scan", "--items", "Nonsense"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("no evidence item \"Nonsense\""), std::string::npos) << out;
}

TEST_F(CliPrivacy, CleanNeedsYesHonoursExclusionsAndKeepsItsChanges) {
  auto [code, out] = Run({"privacy", "clean"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("add --yes"), std::string::npos) << out;

  std::tie(code, out) = Run({"privacy", "exclude", "add", "Cache", "http://page.example/"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_EQ(Read("program/Exclude1Items.est"), "Cache|http://page.example/!<\r\n");

  std::tie(code, out) = Run({"privacy", "clean", "--yes"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Deleted | Internet Explorer | Cookies"), std::string::npos) << out;
  EXPECT_NE(out.find("3 cleaned, 0 not cleaned\n"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir_ / "program" / "RepairBackup")) << "no copy of the traces is kept";
  EXPECT_EQ(Read("url_cache.txt").find("Cookie:"), std::string::npos) << "the cache file is kept";
  EXPECT_NE(Read("url_cache.txt").find("http://page.example/"), std::string::npos);

  // Kept in the folder: the next run finds nothing but the excluded page, which it skips.
  std::tie(code, out) = Run({"privacy", "scan"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("0 items found."), std::string::npos) << out;

  std::tie(code, out) = Run({"privacy", "exclude", "list"});
  EXPECT_EQ(out, "1 | Cache | http://page.example/\n");
  std::tie(code, out) = Run({"privacy", "exclude", "remove", "1"});
  ASSERT_EQ(code, 0) << out;
  std::tie(code, out) = Run({"privacy", "scan", "--json"});
  EXPECT_NE(out.find("\"name\":\"http://page.example/\""), std::string::npos) << out;
}

TEST_F(CliPrivacy, WhatCouldNotBeWrittenEndsWithTheError) {
  save_fails_ = true;
  auto [code, out] = Run({"privacy", "clean", "--yes"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("the machine's registry could not be saved"), std::string::npos) << out;
  EXPECT_NE(out.find("4 cleaned, 0 not cleaned"), std::string::npos) << out;
  save_fails_ = false;

  // The list's file is a folder here, so it cannot be written.
  fs::create_directories(dir_ / "program/Exclude1Items.est");
  std::tie(code, out) = Run({"privacy", "exclude", "add", "Cache", "http://page.example/"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("could not be saved to"), std::string::npos) << out;
  EXPECT_EQ(out.find("added"), std::string::npos) << out;
  std::tie(code, out) = Run({"privacy", "exclude", "remove", "1"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("is not a row of the list"), std::string::npos) << out;
}

#ifndef _WIN32
// The cache's list is written once the selected entries are out of it; a
// write that fails must not take the entries nobody selected with it, nor
// say the selected ones went.
TEST_F(CliPrivacy, AFailedWriteOfTheCacheListKeepsEveryEntry) {
  std::string list = "http://page.example/\tC:\\Cache\\page.htm\t1\r\n";
  for (int i = 0; i < 1500; ++i)
    list += "Cookie:u@site" + std::to_string(i) + ".example/\t\t1048577\r\n";
  Write("url_cache.txt", list);
  const std::vector<std::string> clean = {"privacy", "clean", "--items", "Cache", "--yes"};
  std::pair<int, std::string> run;
  {
    // Room for every other file the run writes, not for the list.
    FileSizeLimit limit(list.size() / 2);
    ASSERT_TRUE(limit.ok());
    run = Run(clean);
  }
  auto [code, out] = run;
  EXPECT_EQ(code, 1) << out;  // some not cleaned
  EXPECT_EQ(Read("url_cache.txt"), list);
  EXPECT_NE(out.find("Not cleaned: "), std::string::npos) << out;
  EXPECT_EQ(out.find("Deleted | "), std::string::npos) << out;
  EXPECT_NE(out.find("0 cleaned, 1 not cleaned"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir_ / "drives/C/Cache/page.htm")) << "the entry keeps its file";
  EXPECT_FALSE(fs::exists(dir_ / "url_cache.txt.tmp"));

  // With room again the page goes, and every cookie stays.
  std::tie(code, out) = Run(clean);
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("1 cleaned, 0 not cleaned"), std::string::npos) << out;
  EXPECT_EQ(Read("url_cache.txt"), list.substr(list.find("Cookie:")));
  EXPECT_FALSE(fs::exists(dir_ / "drives/C/Cache/page.htm"));
}
#endif

}  // namespace
}  // namespace corvane::headless
