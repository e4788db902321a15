// IE Plugins: the add-on list, its backup and removal, and the import that
// puts everything back.
#include <gtest/gtest.h>

#include "formats/text_encoding.h"
#include "regclean/test_machine.h"
#include "utilities/ie_plugins.h"
#include "utilities/ie_plugins_import.h"

namespace corvane::utilities {
namespace {

using core::RawValue;
using core::RootKey;

constexpr const char* kBarClass = "{11111111-2222-3333-4444-555555555555}";
constexpr const char* kToolbarClass = "{AAAAAAAA-0000-0000-0000-000000000001}";

class IePluginsTest : public ::testing::Test {
 protected:
  void PlantAddOns() {
    m_.Key(RootKey::CurrentUser, std::string(kMenuExtPath) + "\\&Translate")
        .String("", "res://translate.dll/menu.htm")
        .Dword("Contexts", 0x31)
        .Subkey("Extra")
        .Binary("Blob", {1, 2, 3});
    m_.Key(RootKey::LocalMachine, std::string(kToolbarPath))
        .String(kToolbarClass, "")
        .Dword("{DWORD}", 5)
        .Binary("{BIN}", {0x0a, 0xff, 0x00})
        .MultiString("{MULTI}", {"a", "b"});
    m_.Key(RootKey::ClassesRoot, std::string("CLSID\\") + kToolbarClass).String("", "Acme Bar");
    m_.Key(RootKey::ClassesRoot, std::string("CLSID\\") + kBarClass).String("", "Side Bar");
    m_.Key(RootKey::CurrentUser, std::string(kUserExplorerBarsPath) + "\\" + kBarClass)
        .ExpandString("Path", "%ProgramFiles%\\bar")
        .Subkey("Settings")
        .Dword("Width", 200);
    m_.Key(RootKey::LocalMachine,
           std::string(kMachineExplorerBarsPath) + "\\{99999999-9999-9999-9999-999999999999}")
        .Dword("x", 1);
  }
  const app::ProblemRecord* Find(const app::ProblemRecords& list, std::string_view name) {
    for (const auto& item : list)
      if (item.Content.AuxText == name) return &item.Content;
    ADD_FAILURE() << name << " is not listed";
    return nullptr;
  }

  regclean::test::TestMachine m_;
};

TEST_F(IePluginsTest, ListsTheThreeKindsWithTheirFields) {
  PlantAddOns();
  const auto list = LoadIePlugins(m_.registry(), {});
  std::vector<std::array<std::string, 5>> rows;
  for (const auto& item : list) rows.push_back(IePluginRowTexts(item.Content));
  const std::string hkcu_menu = "HKEY_CURRENT_USER\\" + std::string(kMenuExtPath);
  const std::string toolbar = "HKEY_LOCAL_MACHINE\\" + std::string(kToolbarPath);
  const std::vector<std::array<std::string, 5>> expected = {
      {"&Translate", hkcu_menu + "\\&Translate", std::string(kMenuExtPath) + "\\", "&Translate",
       "1"},
      {"Acme Bar", toolbar, kToolbarClass, "Acme Bar", "2"},  // empty text: the class's name
      {"0x00000005(5)", toolbar, "{DWORD}", "0x00000005(5)", "2"},
      {"0a ff 00", toolbar, "{BIN}", "0a ff 00", "2"},
      {"", toolbar, "{MULTI}", "", "2"},  // other types have no name
      {"Side Bar", "HKEY_CURRENT_USER\\" + std::string(kUserExplorerBarsPath) + "\\" + kBarClass,
       kBarClass, "Side Bar", "3"},
      {"",  // the class is not registered
       "HKEY_LOCAL_MACHINE\\" + std::string(kMachineExplorerBarsPath) +
           "\\{99999999-9999-9999-9999-999999999999}",
       "{99999999-9999-9999-9999-999999999999}", "", "3"},
  };
  EXPECT_EQ(rows, expected);

  EXPECT_EQ(LoadIePlugins(m_.registry(), {false, false, false}).Count(), 0);
  EXPECT_EQ(LoadIePlugins(m_.registry(), {false, true, false}).Count(), 4);
}

TEST(ToolbarValueTextTest, Types) {
  const std::pair<RawValue, std::string> cases[] = {
      {RawValue::Dword(5), "0x00000005(5)"},
      {RawValue::Dword(0xffffffffu), "0xffffffff(-1)"},
      {RawValue::Binary({0x0a, 0xff, 0x00}), "0a ff 00"},
      {RawValue::Binary({}), ""},
      {RawValue::Binary({1, 2}, core::kRegDword), "0x00000201(513)"},  // a short DWORD
      {RawValue::Qword(7), ""},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ToolbarValueText(value), text);
}

TEST_F(IePluginsTest, RemoveBacksUpAndImportRestoresExactly) {
  PlantAddOns();
  const auto before = m_.Snapshot();
  const auto list = LoadIePlugins(m_.registry(), {});
  std::vector<app::ProblemRecord> checked = {*Find(list, "&Translate"), *Find(list, "Acme Bar"),
                                             *Find(list, "Side Bar")};

  const IeRemoveResult removed = RemoveIePlugins(m_.machine(), checked);
  ASSERT_TRUE(removed.all_removed()) << IeRemoveMessage(removed);
  EXPECT_EQ(IeRemoveMessage(removed), "");
  EXPECT_EQ(removed.backup_file,
            "C:\\Program Files\\Corvane\\IEBackUp\\Backup_" + m_.Now().ToFileStamp() + "_IE.reg");

  // Only the checked toolbar's value went; the menu extension and the bar
  // went with their subkeys.
  const auto after = LoadIePlugins(m_.registry(), {});
  EXPECT_EQ(after.Count(), 4);
  auto toolbar = m_.registry().OpenRead(RootKey::LocalMachine, kToolbarPath);
  ASSERT_TRUE(toolbar);
  EXPECT_FALSE(toolbar->ValueExists(kToolbarClass));
  EXPECT_TRUE(toolbar->ValueExists("{DWORD}"));
  EXPECT_FALSE(m_.registry().KeyExists(RootKey::CurrentUser,
                                       std::string(kMenuExtPath) + "\\&Translate\\Extra"));

  // The backup holds every value of the toolbar key, not only the removed one.
  const auto bytes = m_.files().ReadFile(removed.backup_file);
  ASSERT_TRUE(bytes);
  const std::string text = formats::DecodeText(*bytes);
  EXPECT_NE(text.find("\"{DWORD}\"=dword:00000005"), std::string::npos) << text;

  const auto rows = LoadIeBackups(m_.machine());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].file, removed.backup_file);
  const IeRestoreResult restored =
      RestoreIeBackup(m_.files(), rows[0].file, utilities::RegistryImporter(m_.machine()));
  EXPECT_TRUE(restored.ok) << restored.message;
  EXPECT_EQ(m_.Snapshot(), before);
  EXPECT_EQ(LoadIePlugins(m_.registry(), {}).Count(), list.Count());
}

TEST_F(IePluginsTest, NothingIsRemovedWithoutABackup) {
  PlantAddOns();
  const auto list = LoadIePlugins(m_.registry(), {});
  m_.files().DenyAccess("C:\\Program Files\\Corvane");
  const IeRemoveResult result = RemoveIePlugins(m_.machine(), {*Find(list, "Side Bar")});
  EXPECT_FALSE(result.backup_written);
  EXPECT_TRUE(result.items.empty());
  EXPECT_NE(IeRemoveMessage(result).find("Nothing was removed"), std::string::npos);
  EXPECT_EQ(LoadIePlugins(m_.registry(), {}).Count(), list.Count());
}

TEST_F(IePluginsTest, AFailedRemovalIsReported) {
  PlantAddOns();
  const auto list = LoadIePlugins(m_.registry(), {});
  const std::string bar = std::string(kUserExplorerBarsPath) + "\\" + kBarClass;
  ASSERT_TRUE(m_.registry().DenyDelete(RootKey::CurrentUser, bar));
  const IeRemoveResult result =
      RemoveIePlugins(m_.machine(), {*Find(list, "Side Bar"), *Find(list, "&Translate")});
  ASSERT_TRUE(result.backup_written);
  ASSERT_EQ(result.items.size(), 2u);
  EXPECT_FALSE(result.items[0].outcome.succeeded());
  EXPECT_TRUE(result.items[1].outcome.succeeded());
  EXPECT_NE(IeRemoveMessage(result).find("Side Bar"), std::string::npos);
}

TEST(IePluginRemovalStepTest, RefusesRecordsItDidNotMake) {
  app::ProblemRecord menu{.KeyPath = "HKEY_CURRENT_USER\\" + std::string(kMenuExtPath) + "\\",
                          .ValueData = std::string(kMenuExtPath) + "\\",
                          .AuxText = "",
                          .RepairAction = kActionMenuExtension};
  app::ProblemRecord no_root{
      .KeyPath = "Software\\X", .ValueData = "v", .RepairAction = kActionToolbar};
  // A record of another tool's kind.
  app::ProblemRecord unknown{.KeyPath = "HKEY_CURRENT_USER\\Software\\X",
                             .RepairAction = app::RepairKind::DeleteValue};
  app::ProblemRecord bar_mismatch{.KeyPath = "HKEY_CURRENT_USER\\Software\\Elsewhere\\{X}",
                                  .KeyName = "{X}",
                                  .RepairAction = kActionExplorerBar};
  for (const auto* record : {&menu, &no_root, &unknown, &bar_mismatch})
    EXPECT_FALSE(IePluginRemovalStep(*record).refused.empty()) << record->KeyPath;
}

TEST_F(IePluginsTest, BackupFilesAreListedDeletedAndCheckedOnImport) {
  const std::string folder = "C:\\Program Files\\Corvane\\IEBackUp\\";
  ASSERT_TRUE(m_.files().CreateDirectory(folder).ok());
  m_.WriteText(folder + "Backup_20240101_101010_IE.reg", "not a registry file");
  m_.WriteText(folder + "notes.txt", "x");
  auto rows = LoadIeBackups(m_.machine());
  ASSERT_EQ(rows.size(), 1u);

  const IeRestoreResult bad =
      RestoreIeBackup(m_.files(), rows[0].file, utilities::RegistryImporter(m_.machine()));
  EXPECT_FALSE(bad.ok);

  // A value the registry refuses to write is found missing by the read-back.
  m_.WriteText(folder + "Backup_20240101_101011_IE.reg",
               "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Locked]\r\n\"a\"=\"b\"\r\n");
  m_.Key(RootKey::LocalMachine, "SOFTWARE\\Locked").String("a", "old");
  ASSERT_TRUE(m_.registry().LockValue(RootKey::LocalMachine, "SOFTWARE\\Locked", "a"));
  const IeRestoreResult partial =
      RestoreIeBackup(m_.files(), folder + "Backup_20240101_101011_IE.reg",
                      utilities::RegistryImporter(m_.machine()));
  EXPECT_FALSE(partial.ok);
  EXPECT_NE(partial.message.find("could not be restored completely"), std::string::npos)
      << partial.message;

  EXPECT_TRUE(DeleteIeBackup(m_.files(), rows[0].file));
  EXPECT_TRUE(DeleteIeBackup(m_.files(), rows[0].file));  // gone already
  EXPECT_EQ(LoadIeBackups(m_.machine()).size(), 1u);
  m_.files().LockFile(folder + "Backup_20240101_101011_IE.reg");
  EXPECT_FALSE(DeleteIeBackup(m_.files(), folder + "Backup_20240101_101011_IE.reg"));
}

}  // namespace
}  // namespace corvane::utilities
