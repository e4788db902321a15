#include "formats/ini_file.h"
#include "platform/ini_files.h"
#include "platform/sim/link_target.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane::formats {
namespace {

using core::DateTime;
using platform::Status;

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// Just enough of a file system for load and save: files in a map, with
// switches that make writes fail half-way (disk full) or renames fail.
class MemoryFileSystem : public platform::FileSystem {
 public:
  std::map<std::string, std::vector<uint8_t>> files;
  bool fail_writes = false;
  bool fail_moves = false;

  std::optional<uint32_t> GetAttributes(std::string_view path) override {
    if (files.count(std::string(path))) return platform::kAttrArchive;
    return std::nullopt;
  }
  Status SetAttributes(std::string_view, uint32_t) override { return Status::Ok(); }
  bool ForEachEntry(std::string_view,
                    const std::function<bool(const platform::DirEntry&)>&) override {
    return false;
  }
  std::optional<uint64_t> FileSize(std::string_view path) override {
    auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second.size();
  }
  std::optional<std::vector<uint8_t>> ReadLimited(std::string_view path, uint64_t,
                                                  Status*) override {
    auto it = files.find(std::string(path));
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  Status WriteFile(std::string_view path, const std::vector<uint8_t>& data) override {
    if (fail_writes) {
      files[std::string(path)].assign(data.begin(), data.begin() + data.size() / 2);
      return Status::Error(platform::kErrorDiskFull);
    }
    files[std::string(path)] = data;
    return Status::Ok();
  }
  Status AppendFile(std::string_view path, const std::vector<uint8_t>& data) override {
    auto& f = files[std::string(path)];
    f.insert(f.end(), data.begin(), data.end());
    return Status::Ok();
  }
  Status CopyFile(std::string_view, std::string_view, bool) override {
    return Status::Error(platform::kErrorAccessDenied);
  }
  Status MoveFile(std::string_view from, std::string_view to) override {
    auto it = files.find(std::string(from));
    if (it == files.end()) return Status::Error(platform::kErrorFileNotFound);
    if (fail_moves) return Status::Error(platform::kErrorAccessDenied);
    files[std::string(to)] = std::move(it->second);
    files.erase(std::string(from));
    return Status::Ok();
  }
  Status DeleteFile(std::string_view path) override {
    return files.erase(std::string(path)) ? Status::Ok()
                                          : Status::Error(platform::kErrorFileNotFound);
  }
  Status CreateDirectory(std::string_view) override { return Status::Ok(); }
  Status RemoveDirectory(std::string_view) override { return Status::Ok(); }
  Status DeleteToRecycleBin(std::string_view path) override { return DeleteFile(path); }
  Status OverwriteFile(std::string_view, uint64_t, const std::vector<uint8_t>&) override {
    return Status::Error(platform::kErrorAccessDenied);
  }
  std::optional<platform::FileVersionInfo> VersionInfo(std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> ShortcutTarget(std::string_view path) override {
    return platform::ReadLinkTarget(*this, path);
  }
};

TEST(IniFile, ParsesTolerantlyAndReadsWithDefaults) {
  IniFile ini =
      IniFile::Parse(Bytes("orphan=ignored before any section\r\n"
                           "  [ Scan ]  \r\n"
                           "Registry = C:\\x = y  \r\n"
                           "no equals sign here\n"
                           "; comment=not a key\n"
                           "Count=42\n"
                           "Neg=-7\n"
                           "Hex=$1F\n"
                           "Bad=12abc\n"
                           "On=1\n"
                           "Off=0\n"
                           "When=2009-03-12 17:45:02\n"
                           "Broken=yesterday\n"
                           "count=second copy is not read\n"
                           "=no key\n"
                           "[Other]\r"
                           "Empty=\n"));
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Scan", "Other"}));
  EXPECT_EQ(ini.ReadString("scan", "REGISTRY"), " C:\\x = y  ");
  EXPECT_EQ(ini.ReadString("Scan", "orphan", "def"), "def");
  EXPECT_EQ(ini.ReadString("Missing", "x", "def"), "def");
  EXPECT_EQ(ini.ReadString("Other", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadInteger("Scan", "Count", 5), 42);
  EXPECT_EQ(ini.ReadInteger("Scan", "Neg"), -7);
  EXPECT_EQ(ini.ReadInteger("Scan", "Hex"), 31);
  EXPECT_EQ(ini.ReadInteger("Scan", "Bad", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Scan", "Missing", 5), 5);
  EXPECT_TRUE(ini.ReadBool("Scan", "On", false));
  EXPECT_FALSE(ini.ReadBool("Scan", "Off", true));
  EXPECT_TRUE(ini.ReadBool("Scan", "Missing", true));
  EXPECT_TRUE(ini.ReadBool("Scan", "Broken", true));
  const DateTime def{2000, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(ini.ReadDateTime("Scan", "When", def), (DateTime{2009, 3, 12, 17, 45, 2, 0}));
  EXPECT_EQ(ini.ReadDateTime("Scan", "Broken", def), def);
  EXPECT_EQ(ini.Keys("SCAN"), (std::vector<std::string>{"Registry", "Count", "Neg", "Hex", "Bad",
                                                        "On", "Off", "When", "Broken"}));
}

TEST(IniFile, DecodesEveryTextEncoding) {
  const std::vector<std::vector<uint8_t>> files = {
      Bytes("[S]\r\nName=caf\xC3\xA9\r\n"),
      Bytes("\xEF\xBB\xBF[S]\r\nName=caf\xC3\xA9\r\n"),
      Bytes("[S]\r\nName=caf\xE9\r\n"),  // Windows-1252
      {0xFF, 0xFE, '[', 0, 'S', 0, ']', 0, '\n', 0, 'N', 0, 'a',  0,
       'm',  0,    'e', 0, '=', 0, 'c', 0, 'a',  0, 'f', 0, 0xE9, 0},
  };
  for (const auto& bytes : files)
    EXPECT_EQ(IniFile::Parse(bytes).ReadString("S", "Name"), "caf\u00E9");
}

TEST(IniFile, WritesEditsAndRoundTripsInOrder) {
  IniFile ini;
  ini.WriteString("Evidence", "Address Bar History", "x");
  ini.WriteBool("Evidence", "Cookies", true);
  ini.WriteInteger("Result", "Faults", -12);
  ini.WriteDateTime("Result", "LastScan", DateTime{2024, 1, 2, 3, 4, 5, 0});
  ini.WriteString("EVIDENCE", "address bar history", "replaced");
  ini.WriteString("Evidence", "Injected", "a\r\n[Other]\r\nb=c");
  EXPECT_EQ(ini.ToText(),
            "[Evidence]\r\nAddress Bar History=replaced\r\nCookies=1\r\n"
            "Injected=a  [Other]  b=c\r\n"
            "\r\n[Result]\r\nFaults=-12\r\nLastScan=2024-01-02 03:04:05\r\n");
  IniFile back = IniFile::Parse(Bytes(ini.ToText()));
  EXPECT_EQ(back.ToText(), ini.ToText());
  EXPECT_EQ(back.ReadDateTime("Result", "LastScan", {}), (DateTime{2024, 1, 2, 3, 4, 5, 0}));
  EXPECT_FALSE(back.SectionExists("Other"));

  ini.DeleteKey("evidence", "COOKIES");
  EXPECT_FALSE(ini.ValueExists("Evidence", "Cookies"));
  EXPECT_TRUE(ini.ValueExists("Evidence", "Injected"));
  ini.EraseSection("result");
  EXPECT_FALSE(ini.SectionExists("Result"));
  EXPECT_EQ(ini.Sections(), std::vector<std::string>{"Evidence"});
}

TEST(IniFile, SaveReplacesTheFileOnlyWhenTheWriteSucceeds) {
  MemoryFileSystem fs;
  const std::string path = "C:\\Corvane\\ScanSection.ini";
  IniFile ini;
  ini.WriteString("S", "k", "old");
  ASSERT_TRUE(platform::SaveIniFile(fs, path, ini).ok());
  EXPECT_EQ(platform::LoadIniFile(fs, path).ReadString("S", "k"), "old");
  EXPECT_FALSE(fs.Exists(path + ".tmp"));

  ini.WriteString("S", "k", "new");
  fs.fail_writes = true;
  EXPECT_EQ(platform::SaveIniFile(fs, path, ini).error, platform::kErrorDiskFull);
  fs.fail_writes = false;
  fs.fail_moves = true;
  EXPECT_EQ(platform::SaveIniFile(fs, path, ini).error, platform::kErrorAccessDenied);
  EXPECT_EQ(platform::LoadIniFile(fs, path).ReadString("S", "k"), "old");
  EXPECT_FALSE(fs.Exists(path + ".tmp"));

  fs.fail_moves = false;
  ASSERT_TRUE(platform::SaveIniFile(fs, path, ini).ok());
  EXPECT_EQ(platform::LoadIniFile(fs, path).ReadString("S", "k"), "new");
  EXPECT_TRUE(platform::LoadIniFile(fs, "C:\\missing.ini").Sections().empty());
}

}  // namespace
}  // namespace corvane::formats
