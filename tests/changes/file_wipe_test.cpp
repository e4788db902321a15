#include "changes/file_wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "regclean/test_machine.h"

namespace corvane::changes {
namespace {

using platform::DirEntry;
using platform::Status;
using Bytes = std::vector<uint8_t>;

Bytes Filled(size_t n, uint8_t b) {
  return Bytes(n, b);
}

class FileWipeTest : public ::testing::Test {
 protected:
  std::string Text(const std::string& path) {
    auto data = tm.files().ReadFile(path);
    return data ? std::string(data->begin(), data->end()) : "<none>";
  }
  std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const DirEntry& e : tm.files().List(dir)) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }

  regclean::test::TestMachine tm;
};

// What reaches the disk after each pass, for a 5-byte file and a 64-byte one.
TEST_F(FileWipeTest, EachPassIsFlushedWithItsOwnPattern) {
  const std::string five = "hello";
  const std::string sixty_four(64, 'x');
  struct Case {
    const char* name;
    std::vector<WipePass> passes;
    const std::string& content;
  };
  const Case cases[] = {
      {"text", {WipePass::ZeroOneText, WipePass::ZeroOneText}, five},
      {"zeros ones random", {WipePass::Zeros, WipePass::Ones, WipePass::Random}, sixty_four},
      {"random twice", {WipePass::Random, WipePass::Random}, sixty_four},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tm.files().PlantFile("C:\\Data\\secret.txt", c.content);
    tm.files().RecordFlushes();
    EXPECT_TRUE(WipeFile(tm.machine(), "C:\\Data\\secret.txt", c.passes).ok());
    tm.files().RecordFlushes(false);
    const auto flushes = tm.files().flushes();
    ASSERT_EQ(flushes.size(), c.passes.size());
    const size_t size = c.content.size();
    for (size_t i = 0; i < flushes.size(); ++i) {
      const Bytes& got = flushes[i].content;
      switch (c.passes[i]) {
        case WipePass::ZeroOneText:
          EXPECT_EQ(std::string(got.begin(), got.end()), "010101");  // odd size grows by one
          break;
        case WipePass::Zeros:
          EXPECT_EQ(got, Filled(size, 0x00));
          break;
        case WipePass::Ones:
          EXPECT_EQ(got, Filled(size, 0xFF));
          break;
        case WipePass::Random:
          ASSERT_EQ(got.size(), size);
          EXPECT_NE(got, Filled(size, 0x00));
          EXPECT_NE(got, Filled(size, 0xFF));
          EXPECT_NE(got, Bytes(c.content.begin(), c.content.end()));
          if (i > 0) {
            EXPECT_NE(got, flushes[i - 1].content);  // a fresh stream each pass
          }
          break;
      }
    }
    EXPECT_TRUE(Names("C:\\Data").empty());  // neither the file nor its numbered name is left
    tm.files().DeleteTree("C:\\Data");
  }
}

TEST_F(FileWipeTest, AFileThatMayNotBeWrittenStaysUntouched) {
  struct Case {
    const char* name;
    void (*refuse)(platform::sim::SimFileSystem&, const std::string&);
    uint32_t error;
  };
  const Case cases[] = {
      {"read-only",
       [](platform::sim::SimFileSystem& f, const std::string& p) {
         f.SetAttributes(p, platform::kAttrReadOnly);
       },
       platform::kErrorAccessDenied},
      {"in use elsewhere",
       [](platform::sim::SimFileSystem& f, const std::string& p) { f.LockFile(p); },
       platform::kErrorSharingViolation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("C:\\Data\\") + c.name + ".txt";
    tm.files().PlantFile(path, "hello");
    c.refuse(tm.files(), path);
    tm.files().RecordFlushes();
    EXPECT_EQ(WipeFile(tm.machine(), path, 2).error, c.error);
    tm.files().RecordFlushes(false);
    tm.files().LockFile(path, false);
    EXPECT_TRUE(tm.files().flushes().empty());
    EXPECT_EQ(Text(path), "hello");
  }
  EXPECT_TRUE(WipeFile(tm.machine(), "C:\\Data\\missing.txt", 1).not_found());
  // A plan without a pass would delete the file unwiped.
  tm.files().PlantFile("C:\\Data\\no-pass.txt", "hello");
  EXPECT_EQ(WipeFile(tm.machine(), "C:\\Data\\no-pass.txt", std::span<const WipePass>{}).error,
            platform::kErrorInvalidParameter);
  EXPECT_EQ(Text("C:\\Data\\no-pass.txt"), "hello");
}

// The sim's file system, but every numbered name looks free when asked and
// turns up just before the rename to it, as when another program makes it
// meanwhile; or the rename is refused outright.
class RacingFiles final : public platform::ForwardingFileSystem {
 public:
  explicit RacingFiles(platform::sim::SimFileSystem& sim) : ForwardingFileSystem(sim), sim_(sim) {}
  int turn_up = 0;  // renames that find their target made meanwhile
  bool refuse_rename = false;

  std::optional<uint32_t> GetAttributes(std::string_view p) override {
    const std::string name = platform::ExtractFileName(p);
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
      return std::nullopt;
    return sim_.GetAttributes(p);
  }
  Status RenameNew(std::string_view from, std::string_view to) override {
    if (refuse_rename) return Status::Error(platform::kErrorAccessDenied);
    if (turn_up > 0) {
      --turn_up;
      sim_.PlantFile(to, "someone else's");
    }
    return sim_.RenameNew(from, to);
  }

 private:
  platform::sim::SimFileSystem& sim_;
};

TEST_F(FileWipeTest, NeverRenamesOverOrDeletesAnotherFile) {
  auto& sim = tm.sim();
  RacingFiles racing(tm.files());
  platform::Machine machine{sim.registry(),  racing,          sim.system(),
                            sim.clock(),     sim.processes(), sim.services(),
                            sim.scheduler(), sim.load(),      sim.url_cache()};

  // Three numbered names are taken the moment the wipe goes for them.
  tm.files().PlantFile("C:\\Data\\secret.txt", "hello");
  racing.turn_up = 3;
  EXPECT_TRUE(WipeFile(machine, "C:\\Data\\secret.txt", 1).ok());
  const auto left = Names("C:\\Data");
  ASSERT_EQ(left.size(), 3u);
  for (const std::string& name : left) EXPECT_EQ(Text("C:\\Data\\" + name), "someone else's");

  // A refused rename: the wiped file goes under its own name, nothing else.
  tm.files().PlantFile("C:\\Data\\other.txt", "hello");
  racing.refuse_rename = true;
  EXPECT_TRUE(WipeFile(machine, "C:\\Data\\other.txt", 1).ok());
  EXPECT_EQ(Names("C:\\Data"), left);
}

}  // namespace
}  // namespace corvane::changes
