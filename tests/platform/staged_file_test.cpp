#include "platform/staged_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"

namespace corvane::platform {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

class StagedFileTest : public ::testing::Test {
 protected:
  StagedFileTest() {
    std::filesystem::create_directories(dir_.path() / "C" / "Backups");
    files_.MountDrive('C', dir_.path() / "C");
  }
  std::string Text(std::string_view path) {
    auto data = files_.ReadFile(path);
    return data ? std::string(data->begin(), data->end()) : "<none>";
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : files_.List("C:\\Backups")) names.push_back(e.name);
    return names;
  }

  static constexpr char kFile[] = "C:\\Backups\\b.reg";
  sim::ScratchDir dir_{"staged"};
  sim::SimFileSystem files_;
};

// Whatever stops the write, the final name keeps what it had (nothing, or the
// old file) and no temporary file is left.
TEST_F(StagedFileTest, AFailedWriteLeavesTheNameAsItWas) {
  const struct Case {
    const char* name;
    std::function<void(sim::SimFileSystem&)> fault;
    uint32_t error;
  } cases[] = {
      {"the disk fills up part-way", [](auto& f) { f.SetFreeSpace('C', 5); }, kErrorDiskFull},
      {"the disk is full", [](auto& f) { f.SetDiskFull('C'); }, kErrorDiskFull},
      {"the folder is refused", [](auto& f) { f.DenyAccess("C:\\Backups"); }, kErrorAccessDenied},
  };
  for (const Case& c : cases) {
    for (bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (existing ? ", over an old file" : ", a new file"));
      files_.DeleteFile(kFile);
      if (existing) {
        ASSERT_TRUE(files_.WriteText(kFile, "old backup").ok());
      }
      c.fault(files_);
      const Status s = existing ? WriteFileReplacing(files_, kFile, Bytes("new backup text"))
                                : WriteNewFile(files_, kFile, Bytes("new backup text"));
      EXPECT_EQ(s.error, c.error);
      files_.SetDiskFull('C', false);
      files_.DenyAccess("C:\\Backups", false);
      EXPECT_EQ(Names(), existing ? std::vector<std::string>{"b.reg"} : std::vector<std::string>{});
      EXPECT_EQ(Text(kFile), existing ? "old backup" : "<none>");
    }
  }
}

TEST_F(StagedFileTest, NameAppearsOnlyWhenComplete) {
  {
    StagedFile file(files_, kFile);
    ASSERT_TRUE(file.Append(Bytes("one,")).ok());
    ASSERT_TRUE(file.Append(Bytes("two")).ok());
    EXPECT_FALSE(files_.Exists(kFile));  // still under the temporary name
    ASSERT_TRUE(file.Commit(StagedFile::Put::New).ok());
  }
  EXPECT_EQ(Text(kFile), "one,two");
  {
    StagedFile abandoned(files_, kFile);
    ASSERT_TRUE(abandoned.Append(Bytes("half")).ok());
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"b.reg"});
  EXPECT_EQ(Text(kFile), "one,two");
}

}  // namespace
}  // namespace corvane::platform
