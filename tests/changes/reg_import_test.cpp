// Importing a .reg file goes through the change steps: the same refusals and
// fault switches as every other change, each told in the result.
#include "changes/reg_import.h"

#include <gtest/gtest.h>

#include "changes/reg_backup.h"
#include "regclean/test_machine.h"

namespace corvane::changes {
namespace {

using core::RawValue;
using core::RootKey;

TEST(RegImport, RefusedAndFailedChangesAreCountedAndTheRestIsWritten) {
  regclean::test::TestMachine tm;
  tm.Key(RootKey::LocalMachine, "SOFTWARE\\Keep").String("V", "x");
  tm.Key(RootKey::CurrentUser, "Software\\Locked").Dword("L", 1);
  tm.registry().LockValue(RootKey::CurrentUser, "Software\\Locked", "L");
  const std::vector<formats::RegFileKey> keys{
      {.root = RootKey::CurrentUser,
       .path = "Software\\New\\Deep",
       .values = {{.name = "A", .value = RawValue::Dword(7)}}},
      // A hive's top key is never deleted, whatever a file says.
      {.root = RootKey::LocalMachine, .path = "SOFTWARE", .deleted = true},
      {.root = RootKey::CurrentUser,
       .path = "Software\\Locked",
       .values = {{.name = "L", .value = RawValue::Dword(2)}}},
  };
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(RegFileBytes(tm.machine().system, keys, bytes, error)) << error;

  core::NullProgress progress;
  const RegImportResult r = ImportRegFile(tm.machine(), bytes, progress);
  ASSERT_TRUE(r.read) << r.error;
  EXPECT_EQ(r.keys, 3u);
  EXPECT_EQ(r.failed_changes, 2u);
  EXPECT_NE(r.first_failure.find("HKEY_LOCAL_MACHINE\\SOFTWARE"), std::string::npos)
      << r.first_failure;
  EXPECT_EQ(r.missing_keys, 1u);    // SOFTWARE is still there
  EXPECT_EQ(r.missing_values, 1u);  // L kept its data
  EXPECT_FALSE(r.complete());
  EXPECT_TRUE(tm.registry().KeyExists(RootKey::LocalMachine, "SOFTWARE\\Keep"));
  EXPECT_EQ(tm.registry().OpenRead(RootKey::CurrentUser, "Software\\New\\Deep")->ReadDword("A"),
            7u);
}

TEST(RegImport, AFileThatDoesNotParseChangesNothing) {
  regclean::test::TestMachine tm;
  const auto before = tm.Snapshot();
  const std::string text =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"V\"=dword:1\r\n\r\n[broken\r\n";
  core::NullProgress progress;
  const RegImportResult r =
      ImportRegFile(tm.machine(), std::vector<uint8_t>(text.begin(), text.end()), progress);
  EXPECT_FALSE(r.read);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(r.failed_changes, 0u);
  EXPECT_EQ(tm.Snapshot(), before);
}

}  // namespace
}  // namespace corvane::changes
