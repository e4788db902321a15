/*
 * Tests reading Windows registry hive files into the simulated registry: MountHive places a hive's
 * tree under a root and path, and ReadHiveFile lists a hive's keys and values. The fixture skips
 * when the build reads no hive files, and it sets the user SID so that CurrentUser reaches what is
 * mounted under Users\kSid. Hives come either from shared samples, which skip the test when
 * absent, or from fixture files in the source tree. The failure cases check that a refused hive
 * leaves no key behind and that the error begins with the shown name.
 */
#include "platform/sim/hive_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/shared_hives.h"
#include "platform/sim/key_planter.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_registry.h"

namespace corvane::platform::sim {
namespace {

constexpr char kSid[] = "S-1-5-21-1-2-3-1001";

class HiveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HiveFilesSupported()) GTEST_SKIP() << "this build reads no hive files";
    // MountHive below puts the user hive under Users\kSid, and the CurrentUser reads only reach it
    // because the registry maps CurrentUser to this SID.
    reg_.SetUserSid(kSid);
  }
  std::optional<RawValue> Read(RootKey root, std::string_view path, std::string_view name) {
    auto key = reg_.OpenRead(root, path);
    // A missing key yields nullopt, so an EXPECT_EQ against a value fails with a message instead
    // of dereferencing null.
    return key ? key->Read(name) : std::nullopt;
  }
  // Copies the first `size` bytes of a file.
  std::filesystem::path Truncated(const std::filesystem::path& from, size_t size) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    auto to = dir_.path() / ("cut-" + from.filename().string());
    // If the file is shorter than size, only gcount() bytes are written, so the copy is never
    // padded with the zero bytes the buffer starts with.
    std::ofstream(to, std::ios::binary).write(bytes.data(), in.gcount());
    return to;
  }

  ScratchDir dir_{"corvane-hive"};
  SimRegistry reg_;
};

TEST_F(HiveFileTest, UserHiveReadsThroughTheCurrentUser) {
  CORVANE_UNPACK_HIVE_OR_SKIP(hive, "NTUSER.DAT", dir_.path());
  std::string error;
  // The last text argument is the name shown in errors, not the path read from; the error tests
  // below rely on this.
  ASSERT_TRUE(MountHive(reg_, RootKey::Users, kSid, hive, "hives/NTUSER.DAT", error)) << error;

  EXPECT_EQ(Read(RootKey::CurrentUser, "Environment", "TEMP"),
            RawValue::ExpandString("%USERPROFILE%\\AppData\\Local\\Temp"));
  EXPECT_EQ(Read(RootKey::CurrentUser, "Console", "ColorTable01"), RawValue::Dword(8388608));
  EXPECT_EQ(Read(RootKey::CurrentUser, "AppEvents\\Schemes", ""), RawValue::String(".Default"));
  // Names compare case-insensitively, as in the hive's own Windows.
  EXPECT_EQ(Read(RootKey::Users, std::string(kSid) + "\\CONTROL PANEL\\colors", "Scrollbar"),
            RawValue::String("200 200 200"));
  // Binary values keep their bytes and size.
  auto binary =
      Read(RootKey::CurrentUser, "Identities\\{EF208C86-65AC-4012-84A1-F1B2647B21FD}", "Password2");
  ASSERT_TRUE(binary);
  EXPECT_EQ(binary->type, kRegBinary);
  EXPECT_EQ(binary->data.size(), 146u);
  // The whole tree arrived: about 1,800 keys and 4,000 values.
  EXPECT_GT(reg_.KeyCount(), 1800u);
  EXPECT_GT(reg_.ValueCount(), 4000u);
}

TEST_F(HiveFileTest, ClassesHiveMergesIntoClassesRoot) {
  CORVANE_UNPACK_HIVE_OR_SKIP(hive, "UsrClass.dat", dir_.path());
  // Planted before the mount, so the check on .txt shows that the user's classes hive merges with
  // the machine's classes instead of replacing HKCR.
  KeyPlanter(reg_, RootKey::LocalMachine, "SOFTWARE\\Classes\\.txt").String("", "txtfile");
  std::string error;
  ASSERT_TRUE(
      MountHive(reg_, RootKey::CurrentUser, "Software\\Classes", hive, "UsrClass.dat", error))
      << error;
  EXPECT_EQ(Read(RootKey::ClassesRoot,
                 "CLSID\\{018D5C66-4533-4307-9B53-224DE2ED1FE6}\\InProcServer32", ""),
            RawValue::ExpandString("%systemroot%\\system32\\shell32.dll"));
  EXPECT_TRUE(reg_.KeyExists(RootKey::ClassesRoot, ".3gp"));
  EXPECT_EQ(Read(RootKey::ClassesRoot, ".txt", ""), RawValue::String("txtfile"));
}

// Types beyond REG_QWORD (device property types in SYSTEM, or any odd word a
// damaged hive holds) come through as they are; reading them through hivex's
// enum was undefined behaviour.
TEST_F(HiveFileTest, ValueTypesBeyondTheKnownOnesAreKept) {
  const auto file =
      std::filesystem::path(CORVANE_SOURCE_DIR) / "tests" / "fixtures" / "hives" / "odd-types.hiv";
  std::vector<HiveKey> keys;
  std::string error;
  ASSERT_TRUE(ReadHiveFile(file, "odd-types.hiv", keys, error)) << error;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].path, "Properties");
  ASSERT_EQ(keys[1].values.size(), 2u);
  EXPECT_EQ(keys[1].values[0].first, "Low");
  // Types are compared as raw 32-bit words, so a type with no name still comes back with its data
  // untouched.
  EXPECT_EQ(keys[1].values[0].second.type, 0x1001u);
  EXPECT_EQ(keys[1].values[0].second.data, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(keys[1].values[1].first, "High");
  EXPECT_EQ(keys[1].values[1].second.type, 0xFFFF0012u);
  EXPECT_EQ(keys[1].values[1].second.data, (std::vector<uint8_t>{9, 0, 0, 0}));
}

// hivex hands names over cut at a NUL, so such a key would land on another
// one. The hive is refused as the .reg readers refuse the name, in one line
// that names the file and where the name is.
TEST_F(HiveFileTest, NamesHoldingANulAreRefused) {
  const auto fixtures = std::filesystem::path(CORVANE_SOURCE_DIR) / "tests" / "fixtures" / "hives";
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"nul-key.hiv", "a key name holds a NUL character (key \"Bad<NUL>...\")"},
      {"nul-value.hiv",
       "a value name holds a NUL character (value \"Va<NUL>...\" of key \"Properties\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    // Every case mounts at the same place, and a refusal must leave SOFTWARE\Hive absent so the
    // next case starts from nothing.
    EXPECT_FALSE(
        MountHive(reg_, RootKey::LocalMachine, "SOFTWARE\\Hive", fixtures / c.file, c.file, error));
    // The whole error is compared: the file name, a colon, then the message with the NUL shown as
    // <NUL> followed by an ellipsis.
    EXPECT_EQ(error, std::string(c.file) + ": " + c.says);
    EXPECT_FALSE(reg_.KeyExists(RootKey::LocalMachine, "SOFTWARE\\Hive"));
  }
}

TEST_F(HiveFileTest, DamagedAndTruncatedHivesAreRefusedByName) {
  CORVANE_UNPACK_HIVE_OR_SKIP(corrupt, "corrupted_system_hive", dir_.path());
  CORVANE_UNPACK_HIVE_OR_SKIP(user, "NTUSER.DAT", dir_.path());
  auto not_a_hive = dir_.path() / "notes.txt";
  std::ofstream(not_a_hive) << "Windows Registry Editor Version 5.00\r\n";

  struct Case {
    std::filesystem::path file;
    std::string shown;
    std::string says;
  } cases[] = {
      {corrupt, "hives/SYSTEM", "damaged registry hive"},
      {Truncated(user, 400000), "hives/NTUSER.DAT", "truncated registry hive"},
      {Truncated(user, 3000), "hives/NTUSER.DAT", "truncated registry hive"},
      {not_a_hive, "hives/notes.txt", "not a registry hive"},
      {dir_.path() / "missing", "hives/missing", "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    EXPECT_FALSE(MountHive(reg_, RootKey::LocalMachine, "SYSTEM", c.file, c.shown, error));
    // rfind at position 0 can only match at the start, so this checks that the error begins with
    // the shown name and a colon.
    EXPECT_EQ(error.rfind(c.shown + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // ControlSet001 stands for any content of a SYSTEM hive; its absence shows that nothing was
    // merged before the refusal.
    EXPECT_FALSE(reg_.KeyExists(RootKey::LocalMachine, "SYSTEM\\ControlSet001"));
  }
}

}  // namespace
}  // namespace corvane::platform::sim
