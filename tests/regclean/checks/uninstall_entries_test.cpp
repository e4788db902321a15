#include <map>

#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;

constexpr int kUninstall = 16;
constexpr char kPath[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string kBase = "HKEY_LOCAL_MACHINE\\" + std::string(kPath) + "\\";

class UninstallEntries : public test::SectionFixture {
 protected:
  void Entry(const std::string& name, const RawValue& command) {
    tm.Key(RootKey::LocalMachine, std::string(kPath) + "\\" + name)
        .String("DisplayName", name)
        .Value("UninstallString", command);
  }
  void Entry(const std::string& name, const std::string& command) {
    Entry(name, RawValue::String(command));
  }
  // KeyName -> ValueData of the records.
  std::map<std::string, std::string> Scan() {
    std::map<std::string, std::string> found;
    for (const ProblemRecord& rec : Problems(kUninstall)) found[rec.KeyName] = rec.ValueData;
    return found;
  }
};

TEST_F(UninstallEntries, ReportsEntriesWhoseUninstallerIsGone) {
  tm.PlantFile("C:\\Apps\\uninst.exe");
  Entry("Quoted", "\"C:\\Program Files\\App\\uninst.exe\" /S");
  Entry("Present", "C:\\Apps\\uninst.exe");
  Entry("PresentArgs", "\"C:\\Apps\\uninst.exe\" /remove");
  Entry("Rundll", "rundll32.exe C:\\Gone\\setup.dll,Uninstall");
  Entry("Expand", RawValue::ExpandString("C:\\Gone\\remove.exe"));
  Entry("Msi", "MsiExec.exe /X{12345678-1234-1234-1234-123456789012}");
  Entry("Network", "\\\\server\\share\\setup.exe /log:x");
  Entry("CdRom", "D:\\setup\\uninst.exe");
  Entry("Dword", RawValue::Dword(1));
  Entry("Empty", "");
  Entry("OnlyQuotes", "\"\"");
  tm.Key(RootKey::LocalMachine, std::string(kPath) + "\\NoCommand").String("DisplayName", "x");

  const std::map<std::string, std::string> expected = {
      {"Quoted", "C:\\Program Files\\App\\uninst.exe /S"},
      {"Rundll", "rundll32.exe C:\\Gone\\setup.dll,Uninstall"},
      {"Expand", "C:\\Gone\\remove.exe"},
  };
  EXPECT_EQ(Scan(), expected);
}

TEST_F(UninstallEntries, IgnoredEntryIsSkippedAndLaterOnesStillExamined) {
  for (const char* name : {"A", "B", "C"}) Entry(name, std::string("C:\\Gone\\") + name + ".exe");
  IgnoreLines("Uninstall Entries|" + kBase + "b|UninstallString\r\n");
  const auto found = Scan();
  EXPECT_EQ(found.size(), 2u);
  EXPECT_FALSE(found.count("B"));
  EXPECT_TRUE(found.count("C"));
}

TEST_F(UninstallEntries, AbortKeepsWhatWasFound) {
  for (const char* name : {"A", "B", "C", "D"})
    Entry(name, std::string("C:\\Gone\\") + name + ".exe");
  test::StopAfterTicks stop(state, 2);
  driver().SetAllSelected(false);
  driver().SetSelected(kUninstall, true);
  driver().ScanNow(stop);
  EXPECT_EQ(driver().contents().Section(kUninstall).Count(), 2);
}

TEST_F(UninstallEntries, RepairRemovesOnlyTheUninstallCommand) {
  Entry("Gone", "C:\\Gone\\u.exe");
  ASSERT_EQ(Problems(kUninstall).size(), 1u);
  EXPECT_EQ(Repair(), std::vector<std::string>{kBase + "Gone => Repaired Successfully"});
  auto key = tm.registry().OpenRead(RootKey::LocalMachine, std::string(kPath) + "\\Gone");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ValueNames(), std::vector<std::string>{"DisplayName"});
  EXPECT_FALSE(backup.file.empty());
}

}  // namespace
}  // namespace corvane::regclean
