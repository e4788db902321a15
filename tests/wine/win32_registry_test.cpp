// What the live registry adds to the shared behaviour suite: byte-exact raw
// values, Win32 error codes, long names and the 32/64-bit views.
#include <gtest/gtest.h>

#include "wine/registry_link.h"
#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using wine_tests::Live;
using wine_tests::ScratchKey;

std::unique_ptr<RegKey> OpenScratch(const ScratchKey& scratch) {
  return Live().registry().OpenWrite(RootKey::CurrentUser, scratch.path(), false);
}

TEST(Win32Registry, RawValuesRoundTripByteExact) {
  ScratchKey scratch;
  auto key = OpenScratch(scratch);
  ASSERT_NE(key, nullptr);
  std::vector<uint8_t> big(100000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  struct Case {
    std::string name;
    RawValue value;
  };
  const Case cases[] = {
      {"", RawValue::String("default value")},
      {"plain", RawValue::String("C:\\Program Files\\x.exe")},
      {"unicode Ünï中", RawValue::String("Ünïcødé 中文 \xF0\x9F\x98\x80")},
      {"empty string", RawValue::String("")},
      {"no bytes at all", RawValue::Binary({}, kRegSz)},
      {"no terminator", RawValue::Binary({'a', 0, 'b', 0}, kRegSz)},
      {"odd length", RawValue::Binary({'a', 0, 'b'}, kRegSz)},
      {"one byte", RawValue::Binary({'z'}, kRegExpandSz)},
      {"embedded nul", RawValue::Binary({'a', 0, 0, 0, 'b', 0, 0, 0}, kRegSz)},
      {"expand", RawValue::ExpandString("%SystemRoot%\\system32")},
      {"dword", RawValue::Dword(0xDEADBEEF)},
      {"short dword", RawValue::Binary({1, 2, 3}, kRegDword)},
      {"big endian", RawValue::Binary({1, 2, 3, 4}, kRegDwordBigEndian)},
      {"qword", RawValue::Qword(0x0102030405060708ull)},
      {"multi", RawValue::MultiString({"one", "two", "Ünï"})},
      {"none", RawValue::Binary({1, 2}, kRegNone)},
      {"odd type", RawValue::Binary({9, 8, 7}, 0x12345)},
      {"big binary", RawValue::Binary(big)},
  };
  for (const auto& c : cases) ASSERT_TRUE(key->Write(c.name, c.value).ok()) << c.name;
  for (const auto& c : cases) {
    auto read = key->Read(c.name);
    ASSERT_TRUE(read.has_value()) << c.name;
    EXPECT_EQ(read->type, c.value.type) << c.name;
    EXPECT_EQ(read->data, c.value.data) << c.name;
    EXPECT_TRUE(key->ValueExists(c.name)) << c.name;
  }
  EXPECT_EQ(key->Info().value_count, std::size(cases));
  EXPECT_EQ(key->Info().max_value_data, big.size());
  auto names = key->ValueNames();
  ASSERT_EQ(names.size(), std::size(cases));
  for (const auto& c : cases)
    EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name;
}

TEST(Win32Registry, ErrorsCarryTheWin32Code) {
  ScratchKey scratch;
  auto& registry = Live().registry();
  Status error;
  EXPECT_EQ(registry.Open(RootKey::CurrentUser, scratch.path() + "\\missing", KeyAccess::Read,
                          false, RegView::Default, &error),
            nullptr);
  EXPECT_EQ(error.error, kErrorFileNotFound);
  EXPECT_TRUE(
      registry.DeleteKeyTree(RootKey::CurrentUser, scratch.path() + "\\missing").not_found());

  auto key = OpenScratch(scratch);
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->Read("missing").has_value());
  EXPECT_FALSE(key->ValueExists("missing"));
  EXPECT_EQ(key->DeleteValue("missing").error, kErrorFileNotFound);

  // A key opened for reading refuses writes with "access denied", not "not found".
  ASSERT_TRUE(key->WriteString("v", "x").ok());
  auto read_only = registry.OpenRead(RootKey::CurrentUser, scratch.path());
  ASSERT_NE(read_only, nullptr);
  EXPECT_EQ(read_only->WriteString("v", "y").error, kErrorAccessDenied);
  EXPECT_EQ(read_only->DeleteValue("v").error, kErrorAccessDenied);
  EXPECT_EQ(key->ReadString("v"), "x");

  // The root itself is never deleted as a "tree".
  EXPECT_EQ(registry.DeleteKeyTree(RootKey::CurrentUser, "").error, kErrorInvalidParameter);
  EXPECT_EQ(registry.DeleteKeyTree(RootKey::CurrentUser, "\\").error, kErrorInvalidParameter);
  EXPECT_TRUE(registry.KeyExists(RootKey::CurrentUser, "Software"));
}

TEST(Win32Registry, SubkeyWalkSeesEveryNameAndStopsOnRequest) {
  ScratchKey scratch;
  auto& registry = Live().registry();
  std::vector<std::string> made;
  for (int i = 0; i < 300; ++i) made.push_back(std::to_string(i) + "k");
  made.push_back(std::string(255, 'L'));  // the longest name a key may have
  made.push_back("Ünïcødé 中");
  for (const auto& name : made)
    ASSERT_NE(registry.OpenWrite(RootKey::CurrentUser, scratch.path() + "\\" + name, true), nullptr)
        << name;

  auto key = registry.OpenRead(RootKey::CurrentUser, scratch.path());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Info().subkey_count, made.size());
  EXPECT_EQ(key->Info().max_subkey_name, 255u);
  auto seen = key->SubkeyNames();
  std::sort(seen.begin(), seen.end());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(seen, made);

  int visited = 0;
  key->ForEachSubkey([&](std::string_view) { return ++visited < 10; });
  EXPECT_EQ(visited, 10);
}

TEST(Win32Registry, DeleteKeyTreeRemovesNestedKeysAndValues) {
  ScratchKey scratch;
  auto& registry = Live().registry();
  const std::string doomed = scratch.path() + "\\doomed";
  for (const char* sub : {"\\a\\b\\c", "\\a\\d", "\\e"}) {
    auto key = registry.OpenWrite(RootKey::CurrentUser, doomed + sub, true);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->WriteDword("n", 1).ok());
  }
  ASSERT_NE(registry.OpenWrite(RootKey::CurrentUser, scratch.path() + "\\doomed kept", true),
            nullptr);
  EXPECT_TRUE(registry.DeleteKeyTree(RootKey::CurrentUser, doomed + "\\").ok());
  EXPECT_FALSE(registry.KeyExists(RootKey::CurrentUser, doomed));
  // A sibling whose name starts alike is untouched.
  EXPECT_TRUE(registry.KeyExists(RootKey::CurrentUser, scratch.path() + "\\doomed kept"));
}

TEST(Win32Registry, ViewsReachTheirOwnSoftwareBranch) {
  auto& registry = Live().registry();
  const std::string name = wine_tests::UniqueName("view");
  const std::string path = "Software\\CorvaneTest\\" + name;
  auto key32 =
      registry.Open(RootKey::LocalMachine, path, KeyAccess::ReadWrite, true, RegView::Force32);
  ASSERT_NE(key32, nullptr);
  ASSERT_TRUE(key32->WriteString("bits", "32").ok());
  key32.reset();

  // The 32-bit view of HKLM\Software is Wow6432Node in the 64-bit view.
  EXPECT_TRUE(registry.Open(RootKey::LocalMachine, "Software\\Wow6432Node\\CorvaneTest\\" + name,
                            KeyAccess::Read, false, RegView::Force64) != nullptr);
  EXPECT_EQ(registry.Open(RootKey::LocalMachine, path, KeyAccess::Read, false, RegView::Force64),
            nullptr);
  auto again = registry.Open(RootKey::LocalMachine, path, KeyAccess::Read, false, RegView::Force32);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ReadString("bits"), "32");
  again.reset();

  EXPECT_TRUE(registry.DeleteKeyTree(RootKey::LocalMachine, path, RegView::Force32).ok());
  EXPECT_FALSE(
      registry.Open(RootKey::LocalMachine, path, KeyAccess::Read, false, RegView::Force32));
}

// A symbolic link key (as CurrentControlSet is on Windows) shows another key's
// tree a second time: a walk passes it over and meets that tree where it
// lives, while a lookup by path still goes through the link.
TEST(Win32Registry, WalksPassOverLinkKeys) {
  ScratchKey scratch;
  ASSERT_TRUE(
      Live().registry().OpenWrite(RootKey::CurrentUser, scratch.path() + "\\target\\child", true));
  wine_tests::RegistryLink link(scratch.path() + "\\link", Live().system().UserSid(),
                                scratch.path() + "\\target");
  ASSERT_TRUE(link.made());

  auto key = Live().registry().OpenRead(RootKey::CurrentUser, scratch.path());
  ASSERT_NE(key, nullptr);
  auto through = key->OpenSubkey("link");
  ASSERT_NE(through, nullptr);
  EXPECT_EQ(through->SubkeyNames(), std::vector<std::string>{"child"});
  EXPECT_EQ(key->OpenSubkeyNoLink("link"), nullptr);
  auto real = key->OpenSubkeyNoLink("target");
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->SubkeyNames(), std::vector<std::string>{"child"});
}

TEST(Win32Registry, CurrentUserIsTheUsersHiveOfTheProcessSid) {
  ScratchKey scratch;
  auto key = OpenScratch(scratch);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->WriteString("marker", "here").ok());
  const std::string sid = Live().system().UserSid();
  auto same = Live().registry().OpenRead(RootKey::Users, sid + "\\" + scratch.path());
  ASSERT_NE(same, nullptr) << sid;
  EXPECT_EQ(same->ReadString("marker"), "here");
}

}  // namespace
}  // namespace corvane::platform
