#include "changes/perform_change.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "changes/catalog_rules.h"
#include "regclean/test_machine.h"

namespace corvane::changes {
namespace {

using core::RawValue;
using core::RootKey;
using platform::ServiceState;

constexpr char kServices[] = "SYSTEM\\CurrentControlSet\\Services";

class PerformChangeTest : public ::testing::Test {
 protected:
  PerformChangeTest() {
    tm.Key(RootKey::CurrentUser, "Software\\Acme").String("Keep", "k").Dword("Runs", 3);
    tm.Key(RootKey::LocalMachine, std::string(kServices) + "\\Spooler").Dword("Start", 2);
    tm.Key(RootKey::LocalMachine, std::string(kServices) + "\\Themes").Dword("Start", 4);
  }
  ChangeOutcome Do(const ChangeStep& step) { return PerformChange(tm.machine(), step); }
  std::optional<RawValue> Read(const std::string& path, const std::string& name) {
    auto key = tm.registry().OpenRead(RootKey::CurrentUser, path);
    return key ? key->Read(name) : std::nullopt;
  }
  std::string Text(const std::string& path) {
    auto data = tm.files().ReadFile(path);
    return data ? std::string(data->begin(), data->end()) : "<none>";
  }

  regclean::test::TestMachine tm;
};

TEST_F(PerformChangeTest, RegistryStepsTellDoneAlreadyDoneAndNotPresentApart) {
  struct Case {
    const char* what;
    ChangeStep step;
    ChangeResult result;
  };
  const Case cases[] = {
      {"delete a value",
       {.kind = ChangeKind::DeleteValue,
        .root = RootKey::CurrentUser,
        .path = "Software\\Acme",
        .value_name = "Runs"},
       ChangeResult::Done},
      {"delete it again",
       {.kind = ChangeKind::DeleteValue,
        .root = RootKey::CurrentUser,
        .path = "Software\\Acme",
        .value_name = "Runs"},
       ChangeResult::AlreadyDone},
      {"delete a value of a missing key",
       {.kind = ChangeKind::DeleteValue,
        .root = RootKey::CurrentUser,
        .path = "Software\\Gone",
        .value_name = "x"},
       ChangeResult::AlreadyDone},
      {"set into a missing key without creating it",
       {.kind = ChangeKind::SetValue,
        .root = RootKey::CurrentUser,
        .path = "Software\\New",
        .value_name = "x",
        .value = RawValue::Dword(1)},
       ChangeResult::NotPresent},
      {"set creating the key",
       {.kind = ChangeKind::SetValue,
        .root = RootKey::CurrentUser,
        .path = "Software\\New\\Deep",
        .value_name = "x",
        .value = RawValue::Dword(1),
        .create_key = true},
       ChangeResult::Done},
      {"delete a key tree",
       {.kind = ChangeKind::DeleteKeyTree, .root = RootKey::CurrentUser, .path = "Software\\New"},
       ChangeResult::Done},
      {"delete a gone key tree",
       {.kind = ChangeKind::DeleteKeyTree, .root = RootKey::CurrentUser, .path = "Software\\New"},
       ChangeResult::AlreadyDone},
      {"nothing to do", {.kind = ChangeKind::None, .name = "row"}, ChangeResult::Done},
  };
  for (const Case& c : cases) {
    const ChangeOutcome out = Do(c.step);
    EXPECT_EQ(out.result, c.result) << c.what << ": " << out.text;
  }
  EXPECT_FALSE(Read("Software\\Acme", "Runs"));
  EXPECT_TRUE(Read("Software\\Acme", "Keep"));
  EXPECT_FALSE(tm.registry().KeyExists(RootKey::CurrentUser, "Software\\New"));
}

TEST_F(PerformChangeTest, SetValueWritesAnyTypeByteForByte) {
  const RawValue odd{.type = 0x4000'0001, .data = {0xFF, 0x00, 0x7F}};  // no known type, odd length
  const RawValue values[] = {RawValue::String("x"), RawValue::Qword(1ull << 40),
                             RawValue::MultiString({"a", "b"}),
                             RawValue::Binary({1, 2, 3}, core::kRegDword), odd};
  for (const RawValue& v : values) {
    ASSERT_EQ(Do({.kind = ChangeKind::SetValue,
                  .root = RootKey::CurrentUser,
                  .path = "Software\\Acme",
                  .value_name = "v",
                  .value = v})
                  .result,
              ChangeResult::Done);
    EXPECT_EQ(Read("Software\\Acme", "v"), v);
  }
}

TEST_F(PerformChangeTest, FailuresCarryTheErrorAndItsText) {
  tm.registry().LockValue(RootKey::CurrentUser, "Software\\Acme", "Keep");
  const ChangeOutcome locked = Do({.kind = ChangeKind::SetValue,
                                   .root = RootKey::CurrentUser,
                                   .path = "Software\\Acme",
                                   .value_name = "Keep",
                                   .value = RawValue::String("new")});
  EXPECT_EQ(locked.result, ChangeResult::Failed);
  EXPECT_EQ(locked.error, platform::kErrorAccessDenied);
  EXPECT_EQ(locked.text, "Error: access denied");
  EXPECT_EQ(Read("Software\\Acme", "Keep"), RawValue::String("k"));

  tm.registry().DenyDelete(RootKey::CurrentUser, "Software\\Acme");
  EXPECT_EQ(Do({.kind = ChangeKind::DeleteKeyTree,
                .root = RootKey::CurrentUser,
                .path = "Software\\Acme"})
                .text,
            "Error: access denied");

  tm.PlantFile("C:\\Data\\used.txt");
  tm.files().LockFile("C:\\Data\\used.txt");
  const ChangeOutcome used = Do({.kind = ChangeKind::DeleteFile, .file = "C:\\Data\\used.txt"});
  EXPECT_EQ(used.error, platform::kErrorSharingViolation);
  EXPECT_EQ(used.text, "Error: the file is in use");
}

TEST_F(PerformChangeTest, RefusedStepsChangeNothing) {
  const ChangeStep steps[] = {
      {.kind = ChangeKind::DeleteKeyTree,
       .root = RootKey::CurrentUser,
       .path = "Software\\Acme",
       .refused = "the record says so"},
      {.kind = ChangeKind::DeleteKeyTree, .root = RootKey::CurrentUser, .path = ""},
      {.kind = ChangeKind::DeleteKeyTree, .root = RootKey::LocalMachine, .path = "SYSTEM"},
      {.kind = ChangeKind::DeleteKeyTree, .root = RootKey::Users, .path = "\\S-1-5-18\\"},
      {.kind = ChangeKind::DeleteFolder, .file = "C:\\"},
      {.kind = ChangeKind::DeleteFolder, .file = ""},
      {.kind = ChangeKind::DeleteFolder, .file = "Windows"},
      {.kind = ChangeKind::RecycleFile, .file = "D:"},
      {.kind = ChangeKind::SetValue,
       .root = RootKey::CurrentUser,
       .path = "Software\\Acme",
       .value_name = "Keep"},
      {.kind = ChangeKind::ServiceStop, .service = "..\\Spooler"},
      {.kind = ChangeKind::RunCommand},
  };
  const auto before = tm.Snapshot();
  for (const ChangeStep& step : steps) {
    const ChangeOutcome out = Do(step);
    EXPECT_EQ(out.result, ChangeResult::Refused) << out.text;
    EXPECT_EQ(out.text.rfind("Error: ", 0), 0u) << out.text;
  }
  EXPECT_EQ(Do(steps[0]).text, "Error: the record says so");
  EXPECT_EQ(Do(steps[1]).text, "Error: a root key is never deleted");
  EXPECT_EQ(tm.Snapshot(), before);
  EXPECT_TRUE(tm.files().DirectoryExists("C:\\Windows"));
}

TEST_F(PerformChangeTest, FileSteps) {
  tm.files().PlantFile("C:\\Data\\a.txt", "aaa");
  tm.files().PlantFile("C:\\Data\\b.txt", "bbb");
  tm.files().PlantFile("C:\\Data\\Tree\\Sub\\c.txt", "ccc");
  tm.files().SetAttributes("C:\\Data\\Tree\\Sub\\c.txt", platform::kAttrReadOnly);

  EXPECT_EQ(Do({.kind = ChangeKind::DeleteFile, .file = "C:\\Data\\a.txt"}).result,
            ChangeResult::Done);
  EXPECT_EQ(Do({.kind = ChangeKind::DeleteFile, .file = "C:\\Data\\a.txt"}).result,
            ChangeResult::AlreadyDone);

  EXPECT_EQ(Do({.kind = ChangeKind::RecycleFile, .file = "C:\\Data\\b.txt"}).result,
            ChangeResult::Done);
  EXPECT_FALSE(tm.files().Exists("C:\\Data\\b.txt"));
  ASSERT_EQ(tm.files().recycled().size(), 1u);
  EXPECT_EQ(tm.files().recycled()[0].original, "C:\\Data\\b.txt");
  EXPECT_EQ(Text(tm.files().recycled()[0].stored), "bbb");

  EXPECT_EQ(Do({.kind = ChangeKind::DeleteFolder, .file = "C:\\Data\\Tree"}).result,
            ChangeResult::Done);
  EXPECT_FALSE(tm.files().Exists("C:\\Data\\Tree"));
  EXPECT_EQ(Do({.kind = ChangeKind::DeleteFolder, .file = "C:\\Data\\Tree"}).result,
            ChangeResult::AlreadyDone);
  EXPECT_TRUE(tm.files().DirectoryExists("C:\\Data"));
}

TEST_F(PerformChangeTest, WipeOverwritesInPlaceRenamesAndDeletes) {
  tm.files().PlantFile("C:\\Data\\secret.txt", "hello");
  tm.files().PlantFile("C:\\Data\\5", "an unrelated file with a number for a name");
  // What the last pass left on the disk shows what was written over the file
  // once the file itself is gone. (A second host name would not: a file with
  // one is refused.)
  tm.files().RecordFlushes();

  EXPECT_EQ(
      Do({.kind = ChangeKind::WipeFile, .file = "C:\\Data\\secret.txt", .wipe_passes = 2}).result,
      ChangeResult::Done);
  EXPECT_FALSE(tm.files().Exists("C:\\Data\\secret.txt"));
  const auto& flushes = tm.files().flushes();
  const std::string overwritten =
      flushes.empty() ? std::string()
                      : std::string(flushes.back().content.begin(), flushes.back().content.end());
  tm.files().RecordFlushes(false);
  EXPECT_EQ(overwritten, "010101");  // whole "01" pairs: an odd size grows by one
  // Only the unrelated file is left: the numbered name the wipe used is gone too.
  ASSERT_EQ(tm.files().List("C:\\Data").size(), 1u);
  EXPECT_EQ(Text("C:\\Data\\5"), "an unrelated file with a number for a name");

  // A read-only file is neither overwritten nor deleted.
  tm.files().PlantFile("C:\\Data\\kept.txt", "hello");
  tm.files().SetAttributes("C:\\Data\\kept.txt", platform::kAttrReadOnly);
  const ChangeOutcome kept = Do({.kind = ChangeKind::WipeFile, .file = "C:\\Data\\kept.txt"});
  EXPECT_EQ(kept.result, ChangeResult::Failed);
  EXPECT_EQ(kept.error, platform::kErrorAccessDenied);
  EXPECT_EQ(Text("C:\\Data\\kept.txt"), "hello");
}

TEST_F(PerformChangeTest, ServiceSteps) {
  auto& services = tm.sim().services();
  struct Case {
    ChangeStep step;
    ChangeResult result;
  };
  const Case cases[] = {
      {{.kind = ChangeKind::ServiceStart, .service = "spooler"}, ChangeResult::Done},
      {{.kind = ChangeKind::ServiceStart, .service = "Spooler"}, ChangeResult::AlreadyDone},
      {{.kind = ChangeKind::ServiceStop, .service = "Spooler"}, ChangeResult::Done},
      {{.kind = ChangeKind::ServiceStop, .service = "Spooler"}, ChangeResult::AlreadyDone},
      {{.kind = ChangeKind::ServiceStart, .service = "Themes"}, ChangeResult::Failed},  // disabled
      {{.kind = ChangeKind::ServiceSetStart, .service = "Themes", .start_type = 2},
       ChangeResult::Done},
      {{.kind = ChangeKind::ServiceStart, .service = "Themes"}, ChangeResult::Done},
      {{.kind = ChangeKind::ServiceSetStart, .service = "Missing", .start_type = 4},
       ChangeResult::NotPresent},
      {{.kind = ChangeKind::ServiceStop, .service = "Missing"}, ChangeResult::NotPresent},
  };
  for (const Case& c : cases) {
    const ChangeOutcome out = Do(c.step);
    EXPECT_EQ(out.result, c.result) << c.step.service << ": " << out.text;
  }
  uint32_t start = 0;
  ASSERT_TRUE(services.QueryStartType("Themes", start).ok());
  EXPECT_EQ(start, platform::kServiceAutoStart);
  ServiceState state{};
  ASSERT_TRUE(services.QueryState("Themes", state).ok());
  EXPECT_EQ(state, ServiceState::Running);
  EXPECT_FALSE(
      tm.registry().KeyExists(RootKey::LocalMachine, std::string(kServices) + "\\Missing"));

  services.FailCalls("Spooler", platform::kErrorAccessDenied);
  EXPECT_EQ(Do({.kind = ChangeKind::ServiceStart, .service = "Spooler"}).error,
            platform::kErrorAccessDenied);
}

TEST_F(PerformChangeTest, RunCommandJudgesTheExitCodeOnlyWhenWaiting) {
  auto& processes = tm.sim().processes();
  processes.ScriptExitCode("regsvr32", 3);
  processes.ScriptFailure("missing.exe", platform::kErrorFileNotFound);

  const ChangeOutcome waited =
      Do({.kind = ChangeKind::RunCommand, .command = "regsvr32 /s x.dll", .wait = true});
  EXPECT_EQ(waited.result, ChangeResult::Failed);
  EXPECT_EQ(waited.exit_code, 3u);
  EXPECT_EQ(waited.text, "Error: exit code 3");

  EXPECT_EQ(Do({.kind = ChangeKind::RunCommand, .command = "regsvr32 /s x.dll"}).result,
            ChangeResult::Done);
  const ChangeOutcome missing = Do({.kind = ChangeKind::RunCommand, .command = "missing.exe"});
  EXPECT_EQ(missing.result, ChangeResult::Failed);
  EXPECT_EQ(missing.text, "Error: not found");
  ASSERT_EQ(processes.calls().size(), 3u);
  EXPECT_EQ(processes.calls()[0].show, platform::ShowWindow::Hidden);
}

}  // namespace
}  // namespace corvane::changes
