#include "formats/reg_file.h"

#include <gtest/gtest.h>

#include "core/utf.h"
#include "formats/text_encoding.h"

namespace corvane::formats {
namespace {

using core::RawValue;
using core::RootKey;

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// A version 5 file as regedit writes it: BOM + UTF-16LE.
std::vector<uint8_t> Utf16File(std::string_view utf8) {
  std::vector<uint8_t> out{0xFF, 0xFE};
  for (char16_t u : core::Utf8ToUtf16(utf8)) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
  return out;
}

std::string AsText(const std::vector<uint8_t>& bytes) {
  return DecodeText(bytes);
}

RegFile ParseOk(const std::vector<uint8_t>& bytes) {
  RegFile file;
  RegParseError error;
  EXPECT_TRUE(ParseRegFile(bytes, file, error)) << "line " << error.line << ": " << error.message;
  return file;
}

std::vector<uint8_t> WriteOneKey(RegFileVersion version,
                                 const std::vector<std::pair<std::string, RawValue>>& values) {
  std::vector<uint8_t> out;
  RegWriter writer(version,
                   [&out](const uint8_t* d, size_t n) { out.insert(out.end(), d, d + n); });
  writer.Key(RootKey::CurrentUser, "Software\\Test");
  for (const auto& [name, value] : values) writer.Value(name, value);
  writer.Finish();
  return out;
}

RawValue Raw(uint32_t type, std::vector<uint8_t> bytes) {
  return RawValue::Binary(bytes, type);
}

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 37 + 11);
  return v;
}

// Whatever a key holds must come back byte for byte after writing and reading.
TEST(RegFile, EveryValueRoundTripsExactly) {
  const std::vector<std::pair<std::string, RawValue>> values = {
      {"", RawValue::String("default")},
      {"plain", RawValue::String("hello")},
      {"empty", RawValue::String("")},
      {"escapes", RawValue::String("C:\\dir\\\"quoted\" \\\\server")},
      {"unicode \u4E2D", RawValue::String("\u4E2D\u6587 \u00FC\u20AC \U0001F600")},
      {"no terminator", Raw(core::kRegSz, {'a', 0, 'b', 0})},
      {"odd length", Raw(core::kRegSz, {'a', 0, 'b'})},
      {"inner NUL", Raw(core::kRegSz, {'a', 0, 0, 0, 'b', 0, 0, 0})},
      {"two terminators", Raw(core::kRegSz, {'a', 0, 0, 0, 0, 0})},
      {"line break", RawValue::String("one\r\ntwo\nthree")},
      {"lone surrogate", Raw(core::kRegSz, {0x00, 0xD8, 'x', 0, 0, 0})},
      {"zero bytes", Raw(core::kRegSz, {})},
      {"expand", RawValue::ExpandString("%SystemRoot%\\system32\\\u4E2D.dll")},
      {"multi", RawValue::MultiString({"one", "", "\u4E2D"})},
      {"binary", RawValue::Binary(Pattern(1000))},
      {"binary empty", RawValue::Binary({})},
      {"dword", RawValue::Dword(0x00000100)},
      {"dword max", RawValue::Dword(0xFFFFFFFF)},
      {"dword short", Raw(core::kRegDword, {1, 2, 3})},
      {"dword long", Raw(core::kRegDword, {1, 2, 3, 4, 5})},
      {"dword empty", Raw(core::kRegDword, {})},
      {"qword", RawValue::Qword(0x0102030405060708ull)},
      {"none", Raw(core::kRegNone, {1, 2})},
      {"none empty", Raw(core::kRegNone, {})},
      {"big endian", Raw(core::kRegDwordBigEndian, {0, 0, 1, 0})},
      {"resource list", Raw(core::kRegResourceList, Pattern(90))},
      {"odd type", Raw(0x20, {0xFF})},
      {"huge type", Raw(0xFFFFFFFF, {0xAB})},
      {"name \"with\" \\ and ; = [x]", RawValue::Dword(7)},
      {"name\nwith break", RawValue::Dword(8)},
  };
  RegFile file = ParseOk(WriteOneKey(RegFileVersion::Regedit5, values));
  ASSERT_EQ(file.keys.size(), 1u);
  EXPECT_EQ(file.version, RegFileVersion::Regedit5);
  EXPECT_EQ(file.keys[0].root, RootKey::CurrentUser);
  EXPECT_EQ(file.keys[0].path, "Software\\Test");
  ASSERT_EQ(file.keys[0].values.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const auto& got = file.keys[0].values[i];
    EXPECT_EQ(got.name, values[i].first);
    EXPECT_FALSE(got.deleted);
    EXPECT_EQ(got.value.type, values[i].second.type) << values[i].first;
    EXPECT_EQ(got.value.data, values[i].second.data) << values[i].first;
  }
}

TEST(RegFile, WritesRegeditsLayoutAndForms) {
  std::vector<uint8_t> bytes =
      WriteOneKey(RegFileVersion::Regedit5, {{"", RawValue::String("a\\b\"c")},
                                             {"dw", RawValue::Dword(256)},
                                             {"short", Raw(core::kRegDword, {1, 2})},
                                             {"nt", Raw(core::kRegSz, {'A', 0})},
                                             {"bin", RawValue::Binary({0x00, 0xAB})},
                                             {"exp", RawValue::ExpandString("%A%")},
                                             {"multi", RawValue::MultiString({"x"})},
                                             {"q", RawValue::Qword(1)},
                                             {"t", Raw(0x1c, {})},
                                             {"\u4E2D", RawValue::String("\u4E2D")}});
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  EXPECT_EQ(AsText(bytes),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
            "@=\"a\\\\b\\\"c\"\r\n"
            "\"dw\"=dword:00000100\r\n"
            "\"short\"=hex(4):01,02\r\n"
            "\"nt\"=hex(1):41,00\r\n"
            "\"bin\"=hex:00,ab\r\n"
            "\"exp\"=hex(2):25,00,41,00,25,00,00,00\r\n"
            "\"multi\"=hex(7):78,00,00,00,00,00\r\n"
            "\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n"
            "\"t\"=hex(1c):\r\n"
            "\"\u4E2D\"=\"\u4E2D\"\r\n"
            "\r\n");
}

// The wrapping as Wine's regedit /e wrote these very values.
TEST(RegFile, WrapsHexLinesLikeRegedit) {
  std::vector<uint8_t> data(60);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  std::string long_name = "averyveryveryveryveryveryveryveryveryveryveryveryveryveryverylongname";
  std::string text =
      AsText(WriteOneKey(RegFileVersion::Regedit5,
                         {{"x", RawValue::Binary(data)}, {long_name, RawValue::Binary(data)}}));
  EXPECT_NE(
      text.find(
          "\"x\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
          "  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\\\r\n"
          "  30,31,32,33,34,35,36,37,38,39,3a,3b\r\n"),
      std::string::npos)
      << text;
  EXPECT_NE(
      text.find(
          "verylongname\"=hex:00,\\\r\n"
          "  01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,\\\r\n"),
      std::string::npos)
      << text;
}

// Shaped like Wine's "regedit /e" output: UTF-16LE, CRLF, wrapped hex(2),
// empty keys, escaped strings.
constexpr std::string_view kWineExport =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager]\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager\\Environment]\r\n"
    "\"ComSpec\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,\\\r\n"
    "  74,00,25,00,5c,00,73,00,79,00,73,00,74,00,65,00,6d,00,33,00,32,00,5c,00,63,\\\r\n"
    "  00,6d,00,64,00,2e,00,65,00,78,00,65,00,00,00\r\n"
    "\"NUMBER_OF_PROCESSORS\"=\"2\"\r\n"
    "\"winsysdir\"=\"C:\\\\windows\\\\system32\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Classes\\txtfile\\shell\\open\\command]\r\n"
    "@=\"\\\"C:\\\\windows\\\\system32\\\\notepad.exe\\\" \\\"%1\\\"\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Hardware\\Description\\System\\BIOS]\r\n"
    "\"BiosMajorRelease\"=dword:000000ff\r\n"
    "\"Lucida Sans Unicode\"=hex(7):4d,00,53,00,00,00,00,00\r\n"
    "\r\n";

TEST(RegFile, ReadsWineExportAndWritesItBackIdentically) {
  std::vector<uint8_t> bytes = Utf16File(kWineExport);
  RegFile file = ParseOk(bytes);
  ASSERT_EQ(file.keys.size(), 4u);
  EXPECT_EQ(file.keys[0].root, RootKey::LocalMachine);
  EXPECT_EQ(file.keys[0].path, "System\\CurrentControlSet\\Control\\Session Manager");
  EXPECT_TRUE(file.keys[0].values.empty());
  EXPECT_EQ(file.keys[1].line, 5);
  const auto& env = file.keys[1].values;
  ASSERT_EQ(env.size(), 3u);
  EXPECT_EQ(env[0].name, "ComSpec");
  EXPECT_EQ(env[0].value, RawValue::ExpandString("%SystemRoot%\\system32\\cmd.exe"));
  EXPECT_EQ(env[2].value.AsString(), "C:\\windows\\system32");
  EXPECT_EQ(file.keys[2].values[0].name, "");
  EXPECT_EQ(file.keys[2].values[0].value.AsString(),
            "\"C:\\windows\\system32\\notepad.exe\" \"%1\"");
  EXPECT_EQ(file.keys[3].values[0].value, RawValue::Dword(0xFF));
  EXPECT_EQ(file.keys[3].values[1].value, RawValue::MultiString({"MS"}));
  EXPECT_EQ(WriteRegFile(file), bytes);
}

TEST(RegFile, ReaderToleratesWhatRegeditAccepts) {
  // UTF-8 without BOM, LF line ends, comments, blank and comment lines inside
  // a continuation, abbreviated and lower-case roots, loose spacing,
  // single-digit hex, comments after data, Wine's \n and \r escapes.
  const std::string text =
      "  Windows Registry Editor Version 5.00  \n"
      "; a comment\n"
      "[HKLM\\Software\\A\\]\n"
      "  \"s\" = \"line\\nbreak\\r\\0end\" ; comment\n"
      "\"u\"=\"\xE4\xB8\xAD\"\n"
      "\"h\"=hex:1,2, 0a ,\\\n"
      "\n"
      "; between\n"
      "     ff\n"
      "\"d\"=DWORD:1f\n"
      "\"x\"=hex(0):\n"
      "[hkey_current_user]\n"
      "@=-\n"
      "\"gone\"=-\n"
      "[-HKCR\\.bad]\n"
      "[HKU\\S-1-5]\n"
      "[HKCC\\x]\n";
  for (bool bom : {false, true}) {
    RegFile file = ParseOk(Bytes((bom ? "\xEF\xBB\xBF" : "") + text));
    ASSERT_EQ(file.keys.size(), 5u);
    EXPECT_EQ(file.keys[0].root, RootKey::LocalMachine);
    EXPECT_EQ(file.keys[0].path, "Software\\A");
    const auto& v = file.keys[0].values;
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].value, Raw(core::kRegSz,
                              {'l', 0, 'i', 0, 'n',  0, 'e', 0, '\n', 0, 'b', 0, 'r', 0, 'e', 0,
                               'a', 0, 'k', 0, '\r', 0, 0,   0, 'e',  0, 'n', 0, 'd', 0, 0,   0}));
    EXPECT_EQ(v[1].value, RawValue::String("\u4E2D"));
    EXPECT_EQ(v[2].value, RawValue::Binary({1, 2, 0x0a, 0xff}));
    EXPECT_EQ(v[3].value, RawValue::Dword(0x1f));
    EXPECT_EQ(v[4].value, Raw(core::kRegNone, {}));
    EXPECT_EQ(file.keys[1].root, RootKey::CurrentUser);
    EXPECT_EQ(file.keys[1].path, "");
    ASSERT_EQ(file.keys[1].values.size(), 2u);
    EXPECT_TRUE(file.keys[1].values[0].deleted);
    EXPECT_EQ(file.keys[1].values[0].name, "");
    EXPECT_TRUE(file.keys[1].values[1].deleted);
    EXPECT_TRUE(file.keys[2].deleted);
    EXPECT_EQ(file.keys[2].root, RootKey::ClassesRoot);
    EXPECT_EQ(file.keys[3].root, RootKey::Users);
    EXPECT_EQ(file.keys[4].root, RootKey::CurrentConfig);
  }
}

TEST(RegFile, DeletionsRoundTrip) {
  RegFile file;
  file.keys.push_back({RootKey::LocalMachine, "Software\\Gone", true, {}, 0});
  RegFileKey key{RootKey::CurrentUser, "Software\\Kept", false, {}, 0};
  key.values.push_back({"old", true, {}});
  key.values.push_back({"", true, {}});
  file.keys.push_back(key);
  std::vector<uint8_t> bytes = WriteRegFile(file);
  EXPECT_EQ(AsText(bytes),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[-HKEY_LOCAL_MACHINE\\Software\\Gone]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kept]\r\n\"old\"=-\r\n@=-\r\n\r\n");
  RegFile back = ParseOk(bytes);
  ASSERT_EQ(back.keys.size(), 2u);
  EXPECT_TRUE(back.keys[0].deleted);
  EXPECT_EQ(back.keys[0].path, "Software\\Gone");
  EXPECT_EQ(back.keys[1].values.size(), 2u);
  EXPECT_TRUE(back.keys[1].values[0].deleted && back.keys[1].values[1].deleted);
}

// REGEDIT4 files are ANSI, and so are the bytes of their string-type hex data.
TEST(RegFile, Regedit4IsAnsiThroughout) {
  std::vector<uint8_t> bytes =
      WriteOneKey(RegFileVersion::Regedit4, {{"n\u00FC", RawValue::String("\u20AC\u00FC")},
                                             {"exp", RawValue::ExpandString("%A%\u00E9")},
                                             {"multi", RawValue::MultiString({"a", "b"})},
                                             {"odd", Raw(core::kRegSz, {'A', 0})},
                                             {"bin", RawValue::Binary({0x00, 0xE9})}});
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
            "\"n\xFC\"=\"\x80\xFC\"\r\n"
            "\"exp\"=hex(2):25,41,25,e9,00\r\n"
            "\"multi\"=hex(7):61,00,62,00,00\r\n"
            "\"odd\"=hex(1):41\r\n"
            "\"bin\"=hex:00,e9\r\n"
            "\r\n");
  RegFile file = ParseOk(bytes);
  EXPECT_EQ(file.version, RegFileVersion::Regedit4);
  const auto& v = file.keys.at(0).values;
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].name, "n\u00FC");
  EXPECT_EQ(v[0].value, RawValue::String("\u20AC\u00FC"));
  EXPECT_EQ(v[1].value, RawValue::ExpandString("%A%\u00E9"));
  EXPECT_EQ(v[2].value, RawValue::MultiString({"a", "b"}));
  EXPECT_EQ(v[3].value, Raw(core::kRegSz, {'A', 0}));
  EXPECT_EQ(v[4].value, RawValue::Binary({0x00, 0xE9}));
}

// A name a .reg file cannot carry is refused, never written: what the writer
// did write loads again, without the refused key and its values.
TEST(RegFile, WriterRefusesNamesWithANul) {
  std::vector<uint8_t> out;
  RegWriter w(RegFileVersion::Regedit5,
              [&](const uint8_t* d, size_t n) { out.insert(out.end(), d, d + n); });
  w.Key(RootKey::CurrentUser, "Software\\Good");
  w.Value("a", RawValue::Dword(1));
  w.Key(RootKey::CurrentUser, std::string("Software\\Bad\0Key", 16));
  w.Value("lost with its key", RawValue::Dword(2));
  w.Key(RootKey::CurrentUser, "Software\\Also");
  w.Value(std::string("v\0x", 3), RawValue::Dword(3));
  w.DeletedValue(std::string("w\0y", 3));
  w.Value("b", RawValue::Dword(4));
  w.Finish();
  EXPECT_FALSE(w.ok());
  EXPECT_NE(w.error().find("HKEY_CURRENT_USER\\Software\\Bad\\0Key"), std::string::npos)
      << w.error();

  RegFile file = ParseOk(out);
  ASSERT_EQ(file.keys.size(), 2u);
  EXPECT_EQ(file.keys[0].path, "Software\\Good");
  ASSERT_EQ(file.keys[0].values.size(), 1u);
  EXPECT_EQ(file.keys[1].path, "Software\\Also");
  ASSERT_EQ(file.keys[1].values.size(), 1u);
  EXPECT_EQ(file.keys[1].values[0].name, "b");
}

TEST(RegFile, BadInputIsRejectedWithItsLine) {
  const std::string h = "Windows Registry Editor Version 5.00\r\n\r\n";
  const std::string k = h + "[HKEY_CURRENT_USER\\X]\r\n";  // values start on line 4
  struct Case {
    std::vector<uint8_t> bytes;
    int line;
  };
  std::vector<uint8_t> truncated_utf16 = Utf16File(k + "\"a\"=\"b\"\r\n");
  truncated_utf16.pop_back();
  std::vector<uint8_t> utf16_no_bom(truncated_utf16.begin() + 2, truncated_utf16.end() - 1);
  std::vector<uint8_t> big_endian{0xFE, 0xFF, 0, 'R'};
  const Case cases[] = {
      {Bytes(""), 0},                                                      // empty
      {Bytes("REGEDIT5\r\n[HKEY_CURRENT_USER\\X]\r\n"), 0},                // wrong header
      {Bytes("\r\nREGEDIT4\r\n"), 0},                                      // header not first
      {Bytes("[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"b\"\r\n"), 0},             // no header at all
      {truncated_utf16, 0},                                                // odd UTF-16 byte count
      {utf16_no_bom, 0},                                                   // UTF-16 without BOM
      {big_endian, 0},                                                     // big-endian UTF-16
      {Bytes(h + "\"a\"=\"b\"\r\n"), 3},                                   // value before any key
      {Bytes(h + "[HKEY_LOCAL_MACHINE\\X\r\n"), 3},                        // unclosed key
      {Bytes(h + "[HKEY_LOCAL\\X]\r\n"), 3},                               // unknown root
      {Bytes(h + "[HKEY_DYN_DATA]\r\n"), 3},                               // unsupported root
      {Bytes(h + "[]\r\n"), 3},                                            // empty key name
      {Bytes(h + "[HKCU\\X] junk\r\n"), 3},                                // text after key
      {Bytes(h + "[-HKCU\\X]\r\n\"a\"=\"b\"\r\n"), 4},                     // value in deleted key
      {Bytes(k + "garbage\r\n"), 4},                                       // garbage line
      {Bytes(k + "\"a\"=\"b\r\n"), 4},                                     // unterminated string
      {Bytes(k + "\"a=\"b\"\r\n"), 4},                                     // broken name quoting
      {Bytes(k + "\"a\"\"b\"\r\n"), 4},                                    // missing "="
      {Bytes(k + "\"a\"=\"b\" c\r\n"), 4},                                 // text after string
      {Bytes(k + "\"a\"=dword:\r\n"), 4},                                  // empty dword
      {Bytes(k + "\"a\"=dword:123456789\r\n"), 4},                         // dword too long
      {Bytes(k + "\"a\"=dword:12x\r\n"), 4},                               // dword garbage
      {Bytes(k + "\"a\"=hex:0g\r\n"), 4},                                  // bad hex digit
      {Bytes(k + "\"a\"=hex:123\r\n"), 4},                                 // three digits
      {Bytes(k + "\"a\"=hex:01,,02\r\n"), 4},                              // empty byte
      {Bytes(k + "\"a\"=hex:01 02\r\n"), 4},                               // missing comma
      {Bytes(k + "\"a\"=hex(2:00\r\n"), 4},                                // broken type
      {Bytes(k + "\"a\"=hex(zz):00\r\n"), 4},                              // non-hex type
      {Bytes(k + "\"a\"=hex(123456789):00\r\n"), 4},                       // type too long
      {Bytes(k + "\"a\"=hex(2)00\r\n"), 4},                                // missing ":"
      {Bytes(k + "\"a\"=hex:01,\\\r\n  02,\\\r\n  zz\r\n"), 6},            // bad continuation
      {Bytes(k + "\"a\"=hex:01,\\\r\n  02,\\\r\n"), 5},                    // truncated inside value
      {Bytes(k + "\"a\"=hex:01,\\ 02\r\n"), 4},                            // text after backslash
      {Bytes(k + "\"a\"=string\r\n"), 4},                                  // unknown data form
      {Bytes(k + "\"a\"=\r\n"), 4},                                        // no data
      {Bytes(k + "\"a\"=- x\r\n"), 4},                                     // text after "-"
      {Bytes(k + "\"a\\0b\"=\"x\"\r\n"), 4},                               // NUL in a name
      {Bytes(k + std::string("\"a\"=\"b\"\r\n\"c\"=\"\0\"\r\n", 15)), 5},  // NUL in a line
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    RegFile file;
    file.keys.push_back({RootKey::Users, "untouched", false, {}, 0});
    RegParseError error;
    EXPECT_FALSE(ParseRegFile(cases[i].bytes, file, error)) << "case " << i;
    EXPECT_EQ(error.line, cases[i].line) << "case " << i << ": " << error.message;
    EXPECT_FALSE(error.message.empty()) << "case " << i;
    ASSERT_EQ(file.keys.size(), 1u) << "case " << i;
    EXPECT_EQ(file.keys[0].path, "untouched") << "case " << i;
  }
}

// A value past the reader's limit is refused with the line it begins on,
// whether it is hex spread over lines or a string; one at the limit is read.
TEST(RegFile, ValuesPastTheLimitAreRefused) {
  const std::string k = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n";
  const RegParseLimits limits{.max_value_bytes = 8};
  struct Case {
    std::string value;
    bool read;
  };
  const Case cases[] = {
      {"\"a\"=hex:01,02,03,04,\\\r\n  05,06,07,08\r\n", true},
      {"\"a\"=hex:01,02,03,04,\\\r\n  05,06,07,08,09\r\n", false},
      {"\"a\"=\"abc\"\r\n", true},  // UTF-16 with its terminator: 8 bytes
      {"\"a\"=\"abcd\"\r\n", false},
  };
  for (const Case& c : cases) {
    RegFile file;
    RegParseError error;
    EXPECT_EQ(ParseRegFile(Bytes(k + c.value), file, error, limits), c.read) << c.value;
    if (c.read) continue;
    EXPECT_EQ(error.line, 4) << c.value;
    EXPECT_EQ(error.message, "the value is larger than 8 bytes, more than a registry value holds");
  }
}

}  // namespace
}  // namespace corvane::formats
