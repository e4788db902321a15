// Shortcut targets through the shell's link object and through our own
// reading of the link file: both must name the same target.
#include <gtest/gtest.h>

#include "platform/win32/win.h"

#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

#include "formats/shell_link.h"
#include "platform/win32/sched_com.h"
#include "platform/win32/wide.h"
#include "wine/shortcut_files.h"
#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using wine_tests::LinkSpec;
using wine_tests::Live;
using wine_tests::SaveShortcut;
using wine_tests::ScratchDir;

// The target the file's bytes name, read as on an offline machine.
std::optional<std::string> ParsedTarget(const std::string& lnk) {
  auto bytes = Live().files().ReadFile(lnk);
  if (!bytes) return std::nullopt;
  return formats::ParseShellLinkTarget(*bytes);
}

TEST(Win32ShortcutTarget, ShellAndParserReadTheSameTarget) {
  ScratchDir dir;
  auto& files = Live().files();
  ASSERT_TRUE(files.CreateDirectory(dir / "App Folder").ok());
  ASSERT_TRUE(files.WriteText(dir / "App Folder\\app.exe", "MZ").ok());
  ASSERT_TRUE(files.WriteText(dir / "Caf\xC3\xA9.txt", "x").ok());

  const LinkSpec specs[] = {
      {dir / "App Folder\\app.exe", "/min \"x y\"", dir / "App Folder", "An application"},
      {dir / "App Folder", "", "", ""},
      {dir / "Caf\xC3\xA9.txt", "", "", ""},
  };
  int n = 0;
  for (const LinkSpec& spec : specs) {
    const std::string lnk = dir / ("link" + std::to_string(++n) + ".lnk");
    SaveShortcut(lnk, spec);
    EXPECT_EQ(files.ShortcutTarget(lnk), spec.target) << lnk;
    EXPECT_EQ(ParsedTarget(lnk), spec.target) << lnk;
  }
}

TEST(Win32ShortcutTarget, TheStoredTargetStaysWhenItIsDeleted) {
  ScratchDir dir;
  auto& files = Live().files();
  const std::string target = dir / "gone.exe";
  ASSERT_TRUE(files.WriteText(target, "MZ").ok());
  const std::string lnk = dir / "Gone.lnk";
  SaveShortcut(lnk, {target, "", "", ""});
  ASSERT_TRUE(files.DeleteFile(target).ok());
  EXPECT_EQ(files.ShortcutTarget(lnk), target);
  EXPECT_EQ(ParsedTarget(lnk), target);
}

TEST(Win32ShortcutTarget, DamagedOrMissingLinksGiveNoTarget) {
  ScratchDir dir;
  auto& files = Live().files();
  const std::string damaged = dir / "damaged.lnk";
  ASSERT_TRUE(files.WriteText(damaged, "L\x01\x02 not a link at all").ok());
  EXPECT_EQ(files.ShortcutTarget(damaged).value_or(""), "");
  EXPECT_EQ(ParsedTarget(damaged), std::nullopt);
  EXPECT_EQ(files.ShortcutTarget(dir / "missing.lnk"), std::nullopt);

  // A real link cut short.
  const std::string target = dir / "app.exe";
  ASSERT_TRUE(files.WriteText(target, "MZ").ok());
  const std::string lnk = dir / "cut.lnk";
  SaveShortcut(lnk, {target, "", "", ""});
  auto bytes = *files.ReadFile(lnk);
  bytes.resize(0x60);
  ASSERT_TRUE(files.WriteFile(lnk, bytes).ok());
  EXPECT_EQ(files.ShortcutTarget(lnk).value_or(""), "");
  EXPECT_EQ(ParsedTarget(lnk), std::nullopt);
}

// Links made by Windows keep targets below folders such as Program Files also
// in an environment-variable block, which the raw path reports unexpanded.
// Wine's link object neither writes nor reports that block, so the block is
// added to a link Wine saved.
TEST(Win32ShortcutTarget, EnvironmentBlockGivesTheRawTarget) {
  ScratchDir dir;
  auto& files = Live().files();
  const std::string target = Live().system().WindowsDirectory() + "\\notepad.exe";
  const std::string lnk = dir / "Notepad.lnk";
  SaveShortcut(lnk, {target, "", "", ""});
  auto bytes = *files.ReadFile(lnk);
  ASSERT_GE(bytes.size(), 0x50u);
  ASSERT_EQ(bytes[bytes.size() - 4] | bytes[bytes.size() - 3] | bytes[bytes.size() - 2] |
                bytes[bytes.size() - 1],
            0);  // the terminal block
  bytes.resize(bytes.size() - 4);
  bytes[0x15] |= 0x02;  // HasExpString
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const std::string raw = "%windir%\\notepad.exe";
  std::vector<uint8_t> ansi(260, 0), wide(520, 0);
  for (size_t i = 0; i < raw.size(); ++i) ansi[i] = wide[2 * i] = static_cast<uint8_t>(raw[i]);
  put32(0x314);
  put32(0xA0000001);
  bytes.insert(bytes.end(), ansi.begin(), ansi.end());
  bytes.insert(bytes.end(), wide.begin(), wide.end());
  put32(0);
  ASSERT_TRUE(files.WriteFile(lnk, bytes).ok());

  EXPECT_EQ(ParsedTarget(lnk), raw);
  if (wine_tests::RunningOnWine()) {
    std::printf("[   WINE   ] reports the location path instead of the raw target\n");
    EXPECT_EQ(files.ShortcutTarget(lnk), target);
  } else {
    EXPECT_EQ(files.ShortcutTarget(lnk), raw);
  }
}

}  // namespace
}  // namespace corvane::platform
