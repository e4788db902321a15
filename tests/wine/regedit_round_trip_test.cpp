// Our .reg reader and writer against the real regedit.exe: what we write it
// imports byte for byte, and what it exports we read back equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "formats/reg_file.h"
#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using formats::RegFile;
using formats::RegFileVersion;
using formats::RegWriter;
using wine_tests::Live;
using wine_tests::RunningOnWine;
using wine_tests::ScratchDir;
using wine_tests::ScratchKey;

struct NamedValue {
  std::string name;
  RawValue value;
};

// Every value type, and the data that is awkward to carry in a text file.
std::vector<NamedValue> AwkwardValues() {
  std::vector<uint8_t> long_binary(300);
  for (size_t i = 0; i < long_binary.size(); ++i) long_binary[i] = static_cast<uint8_t>(i);
  return {
      {"", RawValue::String("the default")},
      {"plain", RawValue::String("C:\\Program Files\\App\\app.exe")},
      {"quotes and backslashes", RawValue::String("say \"hi\" \\\\server\\share\\")},
      {"unicode Ünï 中", RawValue::String("Ünïcødé 中文 \xF0\x9F\x98\x80 €")},
      {"empty", RawValue::String("")},
      {"semicolon ; not a comment", RawValue::String("a;b ; c")},
      {"name with \"quotes\" and \\", RawValue::String("x")},
      {"line break", RawValue::String("one\r\ntwo\n")},
      {"no terminator", RawValue::Binary({'a', 0, 'b', 0}, kRegSz)},
      {"embedded nul", RawValue::Binary({'a', 0, 0, 0, 'b', 0, 0, 0}, kRegSz)},
      {"expand", RawValue::ExpandString("%SystemRoot%\\system32\\x.dll")},
      {"multi", RawValue::MultiString({"one", "two", "Ünï"})},
      {"dword", RawValue::Dword(0xDEADBEEF)},
      {"dword zero", RawValue::Dword(0)},
      {"short dword", RawValue::Binary({1, 2, 3}, kRegDword)},
      {"qword", RawValue::Qword(0x0102030405060708ull)},
      {"binary", RawValue::Binary({0x00, 0xFF, 0x10, 0x80})},
      {"long binary", RawValue::Binary(long_binary)},
      {"empty binary", RawValue::Binary({})},
      {"none", RawValue::Binary({1, 2}, kRegNone)},
      {"big endian", RawValue::Binary({1, 2, 3, 4}, kRegDwordBigEndian)},
      {"resource list", RawValue::Binary({1, 0, 0, 0, 9}, kRegResourceList)},
      {"odd type", RawValue::Binary({9, 8, 7}, 0x12345)},
  };
}

const char* const kSubkeys[] = {"", "sub", "sub\\deeper", "Ünï key", "with space"};

std::string SubkeyPath(const ScratchKey& scratch, std::string_view sub) {
  return sub.empty() ? scratch.path() : JoinKeyPath(scratch.path(), sub);
}

ProcessResult Regedit(const std::string& arguments) {
  return Live().processes().Start("regedit.exe " + arguments, ShowWindow::Hidden, true);
}

std::vector<uint8_t> WriteRegText(const std::function<void(RegWriter&)>& body) {
  std::vector<uint8_t> file;
  RegWriter writer(RegFileVersion::Regedit5, [&file](const uint8_t* data, size_t size) {
    file.insert(file.end(), data, data + size);
  });
  body(writer);
  writer.Finish();
  return file;
}

bool IsStringType(uint32_t type) {
  return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

bool EndsInNulUnit(const std::vector<uint8_t>& data) {
  return data.size() >= 2 && data[data.size() - 1] == 0 && data[data.size() - 2] == 0;
}

// Where Wine's regedit (8.0) parts from Windows', as these tests found it:
//  - import: string-typed hex data (hex(1), hex(2), hex(7)) that does not end
//    in a NUL character gets one appended;
//  - import: string-typed hex data of a single byte crashes regedit, and the
//    rest of the file is not imported (see the test below);
//  - export: a REG_SZ is always written as a quoted string, cut at its first
//    NUL, and its last character is dropped when it has no terminator;
//  - export: a REG_DWORD of other than 4 bytes is written as "dword:", so it
//    comes back as 4 bytes, the missing ones taken from whatever Wine's buffer held.
// Windows keeps all of these byte for byte; off Wine the tests expect exactly that.
RawValue ExpectedAfterImport(const RawValue& written) {
  RawValue expected = written;
  if (RunningOnWine() && IsStringType(written.type) && !written.data.empty() &&
      written.data.size() % 2 == 0 && !EndsInNulUnit(written.data)) {
    expected.data.push_back(0);
    expected.data.push_back(0);
  }
  return expected;
}

testing::AssertionResult MatchesExport(const RawValue& exported, const RawValue& stored) {
  RawValue expected = stored;
  size_t compared = stored.data.size();
  if (RunningOnWine() && stored.type == kRegSz && !stored.data.empty()) {
    std::u16string units;
    for (size_t i = 0; i + 1 < stored.data.size(); i += 2)
      units.push_back(static_cast<char16_t>(stored.data[i] | (stored.data[i + 1] << 8)));
    if (!units.empty()) units.pop_back();  // the terminator, or the last character
    units = units.substr(0, units.find(u'\0'));
    expected = RawValue::String(Utf16ToUtf8(units));
    compared = expected.data.size();
  } else if (RunningOnWine() && stored.type == kRegDword && stored.data.size() != 4) {
    expected.data.resize(4);
    compared = std::min<size_t>(stored.data.size(), 4);
  }
  if (exported.type != expected.type)
    return testing::AssertionFailure()
           << "type " << exported.type << ", expected " << expected.type;
  if (exported.data.size() != expected.data.size() ||
      !std::equal(expected.data.begin(), expected.data.begin() + compared, exported.data.begin()))
    return testing::AssertionFailure() << testing::PrintToString(exported.data) << ", expected "
                                       << testing::PrintToString(expected.data);
  return testing::AssertionSuccess();
}

TEST(RegeditRoundTrip, RegeditImportsWhatWeWriteByteForByte) {
  ScratchKey scratch;
  ScratchDir dir;
  const auto values = AwkwardValues();
  const std::string reg = dir / "import me.reg";
  ASSERT_TRUE(Live()
                  .files()
                  .WriteFile(reg, WriteRegText([&](RegWriter& writer) {
                               for (const char* sub : kSubkeys) {
                                 writer.Key(RootKey::CurrentUser, SubkeyPath(scratch, sub));
                                 for (const auto& v : values) writer.Value(v.name, v.value);
                               }
                             }))
                  .ok());

  auto result = Regedit("/s \"" + reg + "\"");
  ASSERT_TRUE(result.status.ok()) << result.status.error;
  EXPECT_EQ(result.exit_code, 0u);

  for (const char* sub : kSubkeys) {
    auto key = Live().registry().OpenRead(RootKey::CurrentUser, SubkeyPath(scratch, sub));
    ASSERT_NE(key, nullptr) << sub;
    EXPECT_EQ(key->ValueNames().size(), values.size()) << sub;
    for (const auto& v : values) {
      auto read = key->Read(v.name);
      ASSERT_TRUE(read.has_value()) << sub << " / " << v.name;
      const RawValue expected = ExpectedAfterImport(v.value);
      EXPECT_EQ(read->type, expected.type) << sub << " / " << v.name;
      EXPECT_EQ(read->data, expected.data) << sub << " / " << v.name;
    }
  }
}

TEST(RegeditRoundTrip, WeReadWhatRegeditExports) {
  ScratchKey scratch;
  ScratchDir dir;
  const auto values = AwkwardValues();
  for (const char* sub : kSubkeys) {
    auto key = Live().registry().OpenWrite(RootKey::CurrentUser, SubkeyPath(scratch, sub), true);
    ASSERT_NE(key, nullptr) << sub;
    for (const auto& v : values) ASSERT_TRUE(key->Write(v.name, v.value).ok()) << v.name;
  }
  const std::string reg = dir / "exported.reg";
  auto result = Regedit("/e \"" + reg + "\" \"HKEY_CURRENT_USER\\" + scratch.path() + "\"");
  ASSERT_TRUE(result.status.ok()) << result.status.error;
  EXPECT_EQ(result.exit_code, 0u);
  auto bytes = Live().files().ReadFile(reg);
  ASSERT_TRUE(bytes.has_value());

  RegFile parsed;
  formats::RegParseError error;
  ASSERT_TRUE(formats::ParseRegFile(*bytes, parsed, error))
      << "line " << error.line << ": " << error.message;
  EXPECT_EQ(parsed.version, RegFileVersion::Regedit5);
  ASSERT_EQ(parsed.keys.size(), std::size(kSubkeys));
  for (const char* sub : kSubkeys) {
    SCOPED_TRACE(sub);
    auto key = std::find_if(parsed.keys.begin(), parsed.keys.end(),
                            [&](const auto& k) { return k.path == SubkeyPath(scratch, sub); });
    ASSERT_NE(key, parsed.keys.end());
    EXPECT_EQ(key->root, RootKey::CurrentUser);
    EXPECT_FALSE(key->deleted);
    ASSERT_EQ(key->values.size(), values.size());
    for (const auto& v : values) {
      auto found = std::find_if(key->values.begin(), key->values.end(),
                                [&](const formats::RegFileValue& f) { return f.name == v.name; });
      ASSERT_NE(found, key->values.end()) << v.name;
      EXPECT_FALSE(found->deleted);
      EXPECT_TRUE(MatchesExport(found->value, v.value)) << v.name;
    }
  }
}

TEST(RegeditRoundTrip, DeletionLinesRemoveKeysAndValues) {
  ScratchKey scratch;
  ScratchDir dir;
  auto& registry = Live().registry();
  auto key = registry.OpenWrite(RootKey::CurrentUser, scratch.path(), true);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->WriteString("kept", "1").ok());
  ASSERT_TRUE(key->WriteString("gone", "2").ok());
  ASSERT_NE(registry.OpenWrite(RootKey::CurrentUser, scratch.path() + "\\tree\\leaf", true),
            nullptr);
  const std::string reg = dir / "delete.reg";
  ASSERT_TRUE(Live()
                  .files()
                  .WriteFile(reg, WriteRegText([&](RegWriter& writer) {
                               writer.DeletedKey(RootKey::CurrentUser, scratch.path() + "\\tree");
                               writer.Key(RootKey::CurrentUser, scratch.path());
                               writer.DeletedValue("gone");
                             }))
                  .ok());
  auto result = Regedit("/s \"" + reg + "\"");
  ASSERT_TRUE(result.status.ok());
  EXPECT_FALSE(registry.KeyExists(RootKey::CurrentUser, scratch.path() + "\\tree"));
  EXPECT_FALSE(key->ValueExists("gone"));
  EXPECT_EQ(key->ReadString("kept"), "1");
}

// The ANSI format of the old Registry Editor: text limited to the Windows-1252
// characters, the string types stored as UTF-16 once imported.
TEST(RegeditRoundTrip, Regedit4FilesImport) {
  ScratchKey scratch;
  ScratchDir dir;
  const std::vector<NamedValue> values = {
      {"", RawValue::String("default")},
      {"western Ünï €", RawValue::String("Ünïcødé € \"q\" \\ end")},
      {"expand", RawValue::ExpandString("%TEMP%\\ä")},
      {"multi", RawValue::MultiString({"a", "ß"})},
      {"dword", RawValue::Dword(42)},
      {"binary", RawValue::Binary({1, 2, 3})},
  };
  std::vector<uint8_t> file;
  RegWriter writer(RegFileVersion::Regedit4, [&file](const uint8_t* data, size_t size) {
    file.insert(file.end(), data, data + size);
  });
  writer.Key(RootKey::CurrentUser, scratch.path());
  for (const auto& v : values) writer.Value(v.name, v.value);
  writer.Finish();
  const std::string reg = dir / "old.reg";
  ASSERT_TRUE(Live().files().WriteFile(reg, file).ok());
  auto result = Regedit("/s \"" + reg + "\"");
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(result.exit_code, 0u);
  auto key = Live().registry().OpenRead(RootKey::CurrentUser, scratch.path());
  ASSERT_NE(key, nullptr);
  for (const auto& v : values) EXPECT_EQ(key->Read(v.name), v.value) << v.name;
}

// Wine's regedit reads the character before a one-byte string value and
// crashes; what follows in the file is lost. A restore under Wine of a backup
// holding such a value is therefore incomplete. On Windows the value imports.
TEST(RegeditRoundTrip, OneByteStringValueAndWhatFollowsIt) {
  ScratchKey scratch;
  ScratchDir dir;
  const std::string reg = dir / "one byte.reg";
  ASSERT_TRUE(Live()
                  .files()
                  .WriteFile(reg, WriteRegText([&](RegWriter& writer) {
                               writer.Key(RootKey::CurrentUser, scratch.path());
                               writer.Value("before", RawValue::String("x"));
                               writer.Value("one byte", RawValue::Binary({'z'}, kRegSz));
                               writer.Value("after", RawValue::String("y"));
                             }))
                  .ok());
  // Through cmd so that Wine's crash report goes to NUL, not into the test log.
  auto result = Live().processes().Start("cmd.exe /c regedit.exe /s \"" + reg + "\" >NUL 2>&1",
                                         ShowWindow::Hidden, true);
  ASSERT_TRUE(result.status.ok());
  auto key = Live().registry().OpenRead(RootKey::CurrentUser, scratch.path());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ReadString("before"), "x");
  if (RunningOnWine()) {
    EXPECT_NE(result.exit_code, 0u);
    EXPECT_FALSE(key->ValueExists("one byte"));
    EXPECT_FALSE(key->ValueExists("after"));
  } else {
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_EQ(key->Read("one byte"), RawValue::Binary({'z'}, kRegSz));
    EXPECT_EQ(key->ReadString("after"), "y");
  }
}

}  // namespace
}  // namespace corvane::platform
