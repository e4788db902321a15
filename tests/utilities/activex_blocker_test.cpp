// The ActiveX blocker: the "Code" list, the kill bit among other flags, the
// backup of what Lock and Unlock change, and the download of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backup/backup_files.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_http.h"
#include "regclean/test_machine.h"
#include "utilities/activex_blocker.h"

namespace corvane::utilities {
namespace {

using core::RawValue;
using core::RootKey;

// The three class ids differ only in their last digit. kB's uppercase B is not the lowercase b
// kept by the parser below.
constexpr const char* kA = "{00000000-0000-0000-0000-00000000000A}";
constexpr const char* kB = "{00000000-0000-0000-0000-00000000000B}";
constexpr const char* kC = "{00000000-0000-0000-0000-00000000000C}";

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(CodeListTest, LineRules) {
  // Spaces around a line are trimmed. The name is the text before the brace, and a lone CR also
  // ends a line.
  const CodeList list =
      ParseCodeList(Bytes("  Evil Dialer {00000000-0000-0000-0000-00000000000A}  \r\n"
                          "\r\n"
                          "{00000000-0000-0000-0000-00000000000b}\n"  // no name
                          "No brace at all\n"                         // skipped
                          "Path {..\\..\\Policies}\n"  // no class id: never a key path
                          "Short {1234}\n"             // skipped
                          "Trailing {00000000-0000-0000-0000-00000000000C} junk\n"  // skipped
                          "Two{00000000-0000-0000-0000-00000000000C}\r"));
  ASSERT_TRUE(list.read);
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0].name, "Evil Dialer");
  EXPECT_EQ(list.entries[0].class_id, kA);
  EXPECT_EQ(list.entries[1].name, "");
  // The class id keeps the case it was written in.
  EXPECT_EQ(list.entries[1].class_id, "{00000000-0000-0000-0000-00000000000b}");
  EXPECT_EQ(list.entries[2].name, "Two");
  // The four skipped lines are No brace, Path, Short and Trailing. The blank line is not counted.
  EXPECT_EQ(list.skipped, 4);

  const std::vector<uint8_t> garbage = {0xff, 0xfe, 0x00, 0xd8, 0x7b, 0x00, 0x00, 0x00, 0x01};
  // Bytes that are not text give an empty list.
  EXPECT_TRUE(ParseCodeList(garbage).entries.empty());

  // A list one byte over kMaxCodeListSize is refused as a whole: read is false and an error is
  // set.
  const CodeList huge = ParseCodeList(std::vector<uint8_t>(kMaxCodeListSize + 1, 'x'));
  EXPECT_FALSE(huge.read);
  EXPECT_FALSE(huge.error.empty());
}

class ActiveXTest : public ::testing::Test {
 protected:
  std::string KeyOf(const char* id) { return std::string(kCompatibilityPath) + "\\" + id; }
  void Flags(const char* id, RawValue value) {
    // Value writes a raw value of any type, so tests can plant flags that are not a DWORD.
    m_.Key(RootKey::LocalMachine, KeyOf(id)).Value(kCompatibilityFlags, value);
  }
  std::optional<RawValue> ReadFlags(const char* id) {
    auto key = m_.registry().OpenRead(RootKey::LocalMachine, KeyOf(id));
    // This gives nullopt both when the key is missing and when it has no flags value.
    return key ? key->Read(kCompatibilityFlags) : std::nullopt;
  }
  std::vector<ActiveXEntry> Entries() { return {{"A", kA}, {"B", kB}, {"C", kC}}; }

  regclean::test::TestMachine m_;
};

TEST_F(ActiveXTest, BlockedMeansTheKillBitIsSet) {
  // Only a DWORD with bit 0x400 set counts as blocked. The string "1024" and the little-endian
  // binary 00 04 00 00 both hold the same number but are not blocked.
  const std::pair<RawValue, bool> cases[] = {
      {RawValue::Dword(0x400), true},
      {RawValue::Dword(0x401), true},  // other flags beside the kill bit
      {RawValue::Dword(0x1), false},
      {RawValue::String("1024"), false},
      {RawValue::Binary({0x00, 0x04, 0, 0}), false},
  };
  // Each case overwrites the same key's value, so no case sees an earlier one.
  for (const auto& [value, blocked] : cases) {
    Flags(kA, value);
    const auto rows = ActiveXRows(m_.registry(), {{"A", kA}});
    EXPECT_EQ(rows[0].checked, blocked) << value.type;
    EXPECT_EQ(StatusText(rows[0]), blocked ? kStatusLocked : kStatusFree);
  }
}

TEST_F(ActiveXTest, LockAndUnlockTouchOnlyTheKillBit) {
  Flags(kA, RawValue::Dword(0x401));  // blocked, one more flag
  m_.Key(RootKey::LocalMachine, KeyOf(kB)).String("AlternateCLSID", "{X}");  // another value
  Flags(kC, RawValue::Dword(0x400));  // blocked, nothing else
  auto rows = ActiveXRows(m_.registry(), Entries());
  // B has no flags value, so it is the one item counted as free.
  EXPECT_EQ(ActiveXWarning(rows), "1 ActiveX items could cause potential threats to your PC!");

  // Lock with A unticked, B and C ticked.
  rows[0].checked = false;
  rows[1].checked = true;
  // Lock writes each row's tick. A, unticked, loses its kill bit but keeps 0x1, B gains 0x400, and
  // C is unchanged.
  auto result = ApplyKillBits(m_.machine(), rows, true);
  EXPECT_EQ(ActiveXApplyMessage(result, true), kLockDoneText);
  EXPECT_EQ(ReadFlags(kA), RawValue::Dword(0x1));
  EXPECT_EQ(ReadFlags(kB), RawValue::Dword(0x400));
  EXPECT_EQ(ReadFlags(kC), RawValue::Dword(0x400));
  EXPECT_EQ((std::vector<std::string_view>{StatusText(rows[0]), StatusText(rows[1]),
                                           StatusText(rows[2])}),
            (std::vector<std::string_view>{"Free", "Locked", "Locked"}));
  // The count is still 1, but now it is A that is free.
  EXPECT_EQ(ActiveXWarning(rows), "1 ActiveX items could cause potential threats to your PC!");

  // Unlock: the value keeps its other flags, goes when none are left, and
  // the key goes only when nothing else is in it.
  result = ApplyKillBits(m_.machine(), rows, false);
  EXPECT_EQ(ActiveXApplyMessage(result, false), kUnlockDoneText);
  EXPECT_EQ(ReadFlags(kA), RawValue::Dword(0x1));
  auto b = m_.registry().OpenRead(RootKey::LocalMachine, KeyOf(kB));
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->ValueExists(kCompatibilityFlags));
  EXPECT_EQ(b->ReadString("AlternateCLSID"), "{X}");
  EXPECT_FALSE(m_.registry().KeyExists(RootKey::LocalMachine, KeyOf(kC)));
  EXPECT_EQ(UnblockedCount(rows), 3);
  for (const auto& row : rows) EXPECT_FALSE(row.checked);
}

TEST_F(ActiveXTest, LockingAllHidesTheWarningAndTheBackupUndoesIt) {
  // B's other flag 0x2 must survive locking, which gives 0x402.
  Flags(kB, RawValue::Dword(0x2));
  // Lock creates keys for A and C. Equality after the import shows the backup also removes keys
  // that Lock added.
  const auto before = m_.Snapshot();
  auto rows = ActiveXRows(m_.registry(), Entries());
  for (auto& row : rows) row.checked = true;
  const auto result = ApplyKillBits(m_.machine(), rows, true);
  EXPECT_EQ(ActiveXWarning(rows), "");
  EXPECT_EQ(ReadFlags(kB), RawValue::Dword(0x402));
  ASSERT_FALSE(result.backup_file.empty());
  // The backup is written under RepairBackup with an ActiveX_ prefix.
  EXPECT_NE(result.backup_file.find("\\RepairBackup\\ActiveX_"), std::string::npos);
  // The Registry Backup window lists it as this tool's.
  const auto listed = backup::LoadBackupList(m_.machine());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].FilePath, result.backup_file);
  EXPECT_EQ(listed[0].TypeText, "Block ActiveX");

  const auto bytes = m_.files().ReadFile(result.backup_file);
  ASSERT_TRUE(bytes);
  // The backup file is applied the way regedit /s would apply it.
  m_.Import(*bytes);
  EXPECT_EQ(m_.Snapshot(), before);
}

TEST_F(ActiveXTest, NothingChangesWithoutABackupAndFailuresAreNamed) {
  auto rows = ActiveXRows(m_.registry(), Entries());
  rows[0].checked = true;
  // The backup cannot be written into the program folder, so Lock must write nothing, and A gets
  // no flags value.
  m_.files().DenyAccess("C:\\Program Files\\Corvane");
  auto result = ApplyKillBits(m_.machine(), rows, true);
  EXPECT_FALSE(result.backup_ok);
  EXPECT_FALSE(ReadFlags(kA));
  m_.files().DenyAccess("C:\\Program Files\\Corvane", false);

  Flags(kB, RawValue::Dword(0x400));
  // Unlocking B would delete its key, which holds only the flags. Denying the delete makes B fail,
  // and its id appears in the failure.
  ASSERT_TRUE(m_.registry().DenyDelete(RootKey::LocalMachine, KeyOf(kB)));
  rows = ActiveXRows(m_.registry(), Entries());
  result = ApplyKillBits(m_.machine(), rows, false);
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_NE(result.failures[0].find(kB), std::string::npos);
  EXPECT_NE(ActiveXApplyMessage(result, false), kUnlockDoneText);
  // The row is read back after applying, so it shows Locked rather than the tick it was given.
  EXPECT_EQ(StatusText(rows[1]), kStatusLocked);  // read back: still blocked
}

class CodeDownloadTest : public ::testing::Test {
 protected:
  // web_ is declared before http_, so its path exists when http_ is built from it.
  CodeDownloadTest() : http_(web_.path()) {
    std::filesystem::create_directories(web_.path() / "update");
  }
  void ServeList(const std::string& body) {
    std::ofstream(web_.path() / "update" / "Code", std::ios::binary) << body;
  }
  std::string CodePath() { return "C:\\Program Files\\Corvane\\Code"; }

  regclean::test::TestMachine m_;
  platform::sim::ScratchDir web_{"activex_web"};
  platform::sim::SimHttp http_;
  // The list is fetched from this base URL plus /update/Code.
  app::AppConfig config_{.vendor_base_url = "https://vendor.example"};
};

TEST_F(CodeDownloadTest, DownloadsOnceAndOnlyAWholeList) {
  ServeList(std::string("Evil ") + kA + "\r\n");

  http_.SetDown();
  auto result = EnsureCodeList(m_.machine(), &http_, config_);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(m_.files().Exists(CodePath()));

  http_.SetDown(false);
  http_.CutAfter(10);
  result = EnsureCodeList(m_.machine(), &http_, config_);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(m_.files().Exists(CodePath()));
  // A cut transfer leaves neither the Code file nor the .tmp file it was being written to.
  EXPECT_FALSE(m_.files().Exists(CodePath() + ".tmp"));

  http_.CutAfter(std::nullopt);
  result = EnsureCodeList(m_.machine(), &http_, config_);
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.attempted);
  EXPECT_EQ(http_.requests().back(), "https://vendor.example/update/Code");
  EXPECT_EQ(LoadCodeList(m_.machine()).entries.size(), 1u);

  // Once Code holds a list, no request is made and attempted is false.
  const size_t asked = http_.requests().size();
  result = EnsureCodeList(m_.machine(), &http_, config_);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(result.attempted);
  EXPECT_EQ(http_.requests().size(), asked);
}

TEST_F(CodeDownloadTest, AnEmptyListOrAPageOfGarbageIsNotKept) {
  // An empty Code file is not taken as a list, so a download is tried. The served page gives no
  // entries, so it is not kept and the size stays 0.
  m_.WriteText(CodePath(), "");  // left by an older failed download
  ServeList("<html>Not Found</html>");
  auto result = EnsureCodeList(m_.machine(), &http_, config_);
  EXPECT_TRUE(result.attempted);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(m_.files().FileSize(CodePath()), 0u);

  // With no HTTP client, nothing can be fetched and the result is not ok.
  EXPECT_FALSE(EnsureCodeList(m_.machine(), nullptr, config_).ok);
}

}  // namespace
}  // namespace corvane::utilities
