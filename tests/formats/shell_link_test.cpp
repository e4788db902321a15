#include "formats/shell_link.h"

#include <gtest/gtest.h>

#include <random>

#include "formats/shell_link_builder.h"

namespace corvane::formats {
namespace {

using test::BuildShellLink;
using test::ShellLinkParts;

// A typical item list: My Computer, then drive C:.
std::vector<uint8_t> SomeIdList() {
  std::vector<uint8_t> ids = {0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA,
                              0x3A, 0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30,
                              0x30, 0x9D, 0x19, 0x00, 0x2F, 'C',  ':',  '\\'};
  ids.resize(ids.size() + 21, 0);
  ids.push_back(0);
  ids.push_back(0);
  return ids;
}

struct Case {
  const char* what;
  ShellLinkParts parts;
  std::string target;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto add = [&](const char* what, std::string target, auto setup) {
    ShellLinkParts p;
    setup(p);
    cases.push_back({what, p, std::move(target)});
  };
  add("local base path", "C:\\Apps\\app.exe",
      [](ShellLinkParts& p) { p.local_base_path = "C:\\Apps\\app.exe"; });
  add("base path and suffix", "C:\\Apps\\app.exe", [](ShellLinkParts& p) {
    p.local_base_path = "C:\\Apps\\";
    p.suffix = "app.exe";
  });
  add("single-byte path in code page 1252", "C:\\Caf\xC3\xA9\\app.exe",
      [](ShellLinkParts& p) { p.local_base_path = "C:\\Caf\xC3\xA9\\app.exe"; });
  add("Unicode location", "C:\\\xE4\xB8\xAD\\app.exe", [](ShellLinkParts& p) {
    p.local_base_path = "C:\\\xE4\xB8\xAD\\app.exe";
    p.unicode_location = true;
  });
  add("item list before the location", "C:\\Apps\\app.exe", [](ShellLinkParts& p) {
    p.id_list = SomeIdList();
    p.local_base_path = "C:\\Apps\\app.exe";
  });
  add("network share and suffix", "\\\\server\\share\\doc.txt", [](ShellLinkParts& p) {
    p.network_share = "\\\\server\\share";
    p.suffix = "doc.txt";
  });
  add("network share in Unicode", "\\\\server\\share\\doc.txt", [](ShellLinkParts& p) {
    p.network_share = "\\\\server\\share";
    p.suffix = "doc.txt";
    p.unicode_location = true;
  });
  add("string data is stepped over", "C:\\Apps\\app.exe", [](ShellLinkParts& p) {
    p.local_base_path = "C:\\Apps\\app.exe";
    p.name = "My App";
    p.relative_path = "..\\Apps\\app.exe";
    p.working_dir = "C:\\Apps";
    p.arguments = "/min";
    p.icon_location = "C:\\Apps\\app.ico";
  });
  add("environment target wins, unexpanded", "%windir%\\system32\\notepad.exe",
      [](ShellLinkParts& p) {
        p.local_base_path = "C:\\Windows\\system32\\notepad.exe";
        p.name = "Notepad";
        p.environment_target = "%windir%\\system32\\notepad.exe";
      });
  add("environment target in single-byte form only", "%ProgramFiles%\\App\\app.exe",
      [](ShellLinkParts& p) {
        p.local_base_path = "C:\\Program Files\\App\\app.exe";
        p.unicode_strings = false;
        p.arguments = "-x";
        p.environment_target = "%ProgramFiles%\\App\\app.exe";
        p.environment_unicode = false;
      });
  add("environment block after other blocks", "%USERPROFILE%\\doc.txt", [](ShellLinkParts& p) {
    p.local_base_path = "C:\\Users\\me\\doc.txt";
    p.other_blocks = {{0xA0000003, std::vector<uint8_t>(0x58, 1)},
                      {0xA0000009, std::vector<uint8_t>(12, 2)}};
    p.environment_target = "%USERPROFILE%\\doc.txt";
  });
  add("item list only: no path", "", [](ShellLinkParts& p) {
    p.id_list = SomeIdList();
    p.link_info = false;
  });
  add("location ignored when the link says so", "", [](ShellLinkParts& p) {
    p.local_base_path = "C:\\Apps\\app.exe";
    p.force_no_link_info = true;
  });
  add("no terminal block", "C:\\a.txt", [](ShellLinkParts& p) {
    p.local_base_path = "C:\\a.txt";
    p.terminal_block = false;
  });
  return cases;
}

TEST(ShellLink, ReadsTheTargetTheShellReports) {
  for (const Case& c : Cases())
    EXPECT_EQ(ParseShellLinkTarget(BuildShellLink(c.parts)), c.target) << c.what;
}

TEST(ShellLink, RejectsWhatIsNoShellLink) {
  const std::vector<uint8_t> good = test::LinkTo("C:\\a.txt");
  auto with = [&](size_t at, uint8_t byte) {
    auto bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  EXPECT_EQ(ParseShellLinkTarget({}), std::nullopt);
  EXPECT_EQ(ParseShellLinkTarget(with(0, 0x4D)), std::nullopt);  // header size
  EXPECT_EQ(ParseShellLinkTarget(with(4, 0x02)), std::nullopt);  // class
  const std::string text = "[InternetShortcut]\r\nURL=http://example.com/\r\n";
  EXPECT_EQ(ParseShellLinkTarget(std::vector<uint8_t>(text.begin(), text.end())), std::nullopt);
}

// Offsets and sizes that point outside their structure make the link damaged.
TEST(ShellLink, DamagedStructuresGiveNoTarget) {
  ShellLinkParts parts;
  parts.id_list = SomeIdList();
  parts.local_base_path = "C:\\Apps\\app.exe";
  const std::vector<uint8_t> good = BuildShellLink(parts);
  const size_t info = 0x4C + 2 + SomeIdList().size();
  auto set32 = [&](size_t at, uint32_t v) {
    auto bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return bytes;
  };
  auto set16 = [&](size_t at, uint16_t v) {
    auto bytes = good;
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    return bytes;
  };
  ASSERT_EQ(ParseShellLinkTarget(good), "C:\\Apps\\app.exe");
  EXPECT_EQ(ParseShellLinkTarget(set16(0x4C, 0xFFFF)), std::nullopt);           // item list size
  EXPECT_EQ(ParseShellLinkTarget(set32(info, 0xFFFFFFF0)), std::nullopt);       // LinkInfo size
  EXPECT_EQ(ParseShellLinkTarget(set32(info, 8)), std::nullopt);                // below its header
  EXPECT_EQ(ParseShellLinkTarget(set32(info + 0x10, 0xFFFFFF)), std::nullopt);  // base path
  EXPECT_EQ(ParseShellLinkTarget(set32(info + 0x18, 0x7FFFFFFF)), std::nullopt);  // suffix

  // A base path with no terminator inside the LinkInfo.
  auto unterminated = good;
  const size_t info_size = unterminated[info] | (unterminated[info + 1] << 8);
  std::fill(unterminated.begin() + static_cast<long>(info) + 0x2D,
            unterminated.begin() + static_cast<long>(info + info_size), 'x');
  EXPECT_EQ(ParseShellLinkTarget(unterminated), std::nullopt);
}

// Every prefix of a link, and the link with bytes overwritten at random,
// parses without a crash; a cut inside the structures gives no target.
TEST(ShellLink, TruncatedAndGarbageInputNeverCrash) {
  ShellLinkParts parts;
  parts.id_list = SomeIdList();
  parts.local_base_path = "C:\\Apps\\";
  parts.suffix = "app.exe";
  parts.unicode_location = true;
  parts.name = "App";
  parts.arguments = "/x";
  parts.environment_target = "%ProgramFiles%\\Apps\\app.exe";
  const std::vector<uint8_t> good = BuildShellLink(parts);
  ASSERT_EQ(ParseShellLinkTarget(good), "%ProgramFiles%\\Apps\\app.exe");

  for (size_t n = 0; n < good.size(); ++n) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    const auto target = ParseShellLinkTarget(cut);
    // Only a cut after the whole environment block can still name it.
    if (n < good.size() - 4) {
      EXPECT_NE(target, "%ProgramFiles%\\Apps\\app.exe") << n;
      if (target) {
        EXPECT_EQ(*target, "C:\\Apps\\app.exe") << n;
      }
    }
  }

  std::mt19937 random(20240310);
  std::uniform_int_distribution<size_t> position(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 5000; ++round) {
    auto bytes = good;
    const int changes = 1 + round % 8;
    for (int i = 0; i < changes; ++i) bytes[position(random)] = static_cast<uint8_t>(byte(random));
    (void)ParseShellLinkTarget(bytes);
  }
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(good.begin(), good.begin() + 0x4C);  // a valid header
    bytes.resize(0x4C + static_cast<size_t>(round % 600));
    for (size_t i = 0x4C; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(byte(random));
    (void)ParseShellLinkTarget(bytes);
  }
}

}  // namespace
}  // namespace corvane::formats
