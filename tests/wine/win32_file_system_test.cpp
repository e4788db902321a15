#include <gtest/gtest.h>

#include <algorithm>

#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using wine_tests::Live;
using wine_tests::ScratchDir;

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Win32FileSystem, WriteReadAppendAndAttributes) {
  ScratchDir dir;
  auto& files = Live().files();
  const std::string path = dir / "Ünï file.txt";
  EXPECT_FALSE(files.Exists(path));
  EXPECT_FALSE(files.ReadFile(path).has_value());
  EXPECT_FALSE(files.FileSize(path).has_value());

  ASSERT_TRUE(files.WriteFile(path, Bytes("hello")).ok());
  ASSERT_TRUE(files.AppendFile(path, Bytes(", world")).ok());
  EXPECT_EQ(files.ReadFile(path), Bytes("hello, world"));
  EXPECT_EQ(files.FileSize(path), 12u);
  EXPECT_TRUE(files.FileExists(path));
  EXPECT_FALSE(files.DirectoryExists(path));
  EXPECT_TRUE(files.DirectoryExists(dir.path()));
  EXPECT_FALSE(files.FileSize(dir.path()).has_value());

  // Writing replaces; appending to a missing file creates it.
  ASSERT_TRUE(files.WriteFile(path, Bytes("x")).ok());
  EXPECT_EQ(files.ReadFile(path), Bytes("x"));
  ASSERT_TRUE(files.AppendFile(dir / "new.log", Bytes("line")).ok());
  EXPECT_EQ(files.ReadFile(dir / "new.log"), Bytes("line"));

  ASSERT_TRUE(files.SetAttributes(path, kAttrHidden | kAttrReadOnly).ok());
  auto attributes = files.GetAttributes(path);
  ASSERT_TRUE(attributes.has_value());
  EXPECT_EQ(*attributes & (kAttrHidden | kAttrReadOnly), kAttrHidden | kAttrReadOnly);
  EXPECT_FALSE(files.DeleteFile(path).ok());  // read-only files refuse deletion
  ASSERT_TRUE(files.SetAttributes(path, kAttrNormal).ok());
  EXPECT_TRUE(files.DeleteFile(path).ok());
  EXPECT_TRUE(files.DeleteFile(path).not_found());
}

// A device is refused by the kind of the handle held, not read as an empty
// file (NUL) or for ever.
TEST(Win32FileSystem, ReadsRefuseDevices) {
  for (const char* device : {"NUL", "\\\\.\\NUL"}) {
    Status error;
    EXPECT_FALSE(Live().files().ReadFile(device, kReadLimitDefault, &error).has_value()) << device;
    EXPECT_EQ(error.error, kErrorBadFileType) << device;
  }
}

TEST(Win32FileSystem, ListsEntriesWithSizeAttributesAndLocalTime) {
  ScratchDir dir;
  auto& files = Live().files();
  const DateTime before = Live().clock().Now();
  ASSERT_TRUE(files.WriteFile(dir / "a.bin", std::vector<uint8_t>(1234, 7)).ok());
  ASSERT_TRUE(files.CreateDirectory(dir / "sub").ok());
  ASSERT_TRUE(files.WriteFile(dir / "中.txt", Bytes("")).ok());

  auto entries = files.List(dir.path());
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "a.bin");
  EXPECT_EQ(entries[0].size, 1234u);
  EXPECT_FALSE(entries[0].is_directory());
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_TRUE(entries[1].is_directory());
  EXPECT_EQ(entries[2].name, "中.txt");
  // File times come back as local time, the same clock Now() reads.
  const double drift_s = (entries[0].write_time.ToSerial() - before.ToSerial()) * 86400.0;
  EXPECT_GT(drift_s, -120.0) << entries[0].write_time.ToIsoText() << " vs " << before.ToIsoText();
  EXPECT_LT(drift_s, 120.0) << entries[0].write_time.ToIsoText() << " vs " << before.ToIsoText();

  int visited = 0;
  EXPECT_TRUE(files.ForEachEntry(dir.path(), [&](const DirEntry&) { return ++visited < 2; }));
  EXPECT_EQ(visited, 2);
  EXPECT_TRUE(files.ForEachEntry(dir / "sub", [](const DirEntry&) { return true; }));
  EXPECT_FALSE(files.ForEachEntry(dir / "missing", [](const DirEntry&) { return true; }));
}

TEST(Win32FileSystem, CopyMoveAndFolders) {
  ScratchDir dir;
  auto& files = Live().files();
  ASSERT_TRUE(files.WriteText(dir / "src.txt", "source").ok());
  ASSERT_TRUE(files.WriteText(dir / "dst.txt", "old").ok());

  EXPECT_FALSE(files.CopyFile(dir / "src.txt", dir / "dst.txt", false).ok());
  EXPECT_EQ(files.ReadFile(dir / "dst.txt"), Bytes("old"));
  EXPECT_TRUE(files.CopyFile(dir / "src.txt", dir / "dst.txt", true).ok());
  EXPECT_EQ(files.ReadFile(dir / "dst.txt"), Bytes("source"));
  EXPECT_TRUE(files.CopyFile(dir / "missing", dir / "x", true).not_found());

  ASSERT_TRUE(files.WriteText(dir / "moved.txt", "new").ok());
  EXPECT_TRUE(files.MoveFile(dir / "moved.txt", dir / "dst.txt").ok());  // replaces
  EXPECT_EQ(files.ReadFile(dir / "dst.txt"), Bytes("new"));
  EXPECT_FALSE(files.Exists(dir / "moved.txt"));

  const std::string deep = dir / "a\\b\\c\\";
  EXPECT_TRUE(files.CreateDirectory(deep).ok());
  EXPECT_TRUE(files.DirectoryExists(dir / "a\\b\\c"));
  EXPECT_TRUE(files.CreateDirectory(deep).ok());  // already there
  ASSERT_TRUE(files.WriteText(dir / "a\\b\\c\\f", "x").ok());
  EXPECT_FALSE(files.RemoveDirectory(dir / "a\\b\\c").ok());        // not empty
  EXPECT_FALSE(files.CreateDirectory(dir / "a\\b\\c\\f\\g").ok());  // a file is in the way
  ASSERT_TRUE(files.DeleteFile(dir / "a\\b\\c\\f").ok());
  EXPECT_TRUE(files.RemoveDirectory(dir / "a\\b\\c").ok());
  EXPECT_FALSE(files.Exists(dir / "a\\b\\c"));
}

TEST(Win32FileSystem, VersionResource) {
  auto& files = Live().files();
  const std::string kernel = JoinPath(Live().system().SystemDirectory(), "kernel32.dll");
  auto info = files.VersionInfo(kernel);
  ASSERT_TRUE(info.has_value()) << kernel;
  EXPECT_FALSE(info->file_version.empty());
  EXPECT_FALSE(info->company_name.empty());
  EXPECT_FALSE(info->file_description.empty());

  ScratchDir dir;
  ASSERT_TRUE(files.WriteText(dir / "plain.dll", "no resources here").ok());
  EXPECT_FALSE(files.VersionInfo(dir / "plain.dll").has_value());
  EXPECT_FALSE(files.VersionInfo(dir / "missing.dll").has_value());
}

}  // namespace
}  // namespace corvane::platform
