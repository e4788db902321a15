#include <filesystem>
#include <map>

#include "formats/shell_link_builder.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

constexpr int kShortcuts = 8;

class InvalidShortcuts : public test::SectionFixture {
 protected:
  void Link(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(tm.files().PlantFile(path, std::string(bytes.begin(), bytes.end())).ok()) << path;
  }
  void Link(const std::string& path, const std::string& target) {
    Link(path, formats::test::LinkTo(target));
  }
  void Folder(const std::string& path) { ASSERT_TRUE(tm.files().CreateDirectory(path).ok()); }

  // Shortcut path -> target of the records.
  std::map<std::string, std::string> Scan(core::ProgressSink* sink = nullptr) {
    std::map<std::string, std::string> found;
    for (const ProblemRecord& rec : Problems(kShortcuts, sink)) found[rec.KeyPath] = rec.ValueName;
    return found;
  }
};

TEST_F(InvalidShortcuts, ReportsLinksWhoseTargetIsGone) {
  tm.PlantFile("C:\\Apps\\here.exe");
  tm.PlantFile("C:\\Windows\\system32\\notepad.exe");
  Folder("C:\\Data");
  const std::string desk = "C:\\Users\\me\\Desktop\\";
  Link(desk + "Gone.lnk", "C:\\Apps\\gone.exe");
  Link(desk + "Here.lnk", "C:\\Apps\\here.exe");
  Link(desk + "Folder.lnk", "C:\\Data");
  Link(desk + "GoneFolder.lnk", "C:\\Nowhere");
  Link(desk + "CdRom.lnk", "D:\\setup.exe");
  Link(desk + "Removable.lnk", "E:\\stick\\run.exe");
  Link(desk + "Floppy.lnk", "a:\\disk.exe");
  Link(desk + "Web.lnk", "file://C:/gone/page.html");
  formats::test::ShellLinkParts item_list_only;  // a Control Panel item, say
  item_list_only.id_list = std::vector<uint8_t>{4, 0, 0x1F, 0x00, 0, 0};
  item_list_only.link_info = false;
  Link(desk + "NoPath.lnk", formats::test::BuildShellLink(item_list_only));
  Link(desk + "Damaged.lnk", std::vector<uint8_t>{'L', 0, 0, 0, 1, 2, 3});
  Link(desk + "Capitals.LNK", "C:\\Apps\\gone.exe");  // the extension is compared exactly
  // Targets the shell stores with variables, handed over unexpanded.
  formats::test::ShellLinkParts env;
  env.local_base_path = "C:\\Windows\\system32\\notepad.exe";
  env.environment_target = "%windir%\\system32\\notepad.exe";
  Link(desk + "Notepad.lnk", formats::test::BuildShellLink(env));
  env.environment_target = "%windir%\\gone.exe";
  Link(desk + "EnvGone.lnk", formats::test::BuildShellLink(env));
  env.environment_target = "%NOSUCHVARIABLE%\\gone.exe";
  Link(desk + "Unknown.lnk", formats::test::BuildShellLink(env));

  const std::map<std::string, std::string> expected = {
      {desk + "Gone.lnk", "C:\\Apps\\gone.exe"},
      {desk + "GoneFolder.lnk", "C:\\Nowhere"},
      {desk + "EnvGone.lnk", "%windir%\\gone.exe"},
  };
  EXPECT_EQ(Scan(), expected);
}

// Windows ships junctions such as ProgramData\Application Data that point
// back at their own parent; a walk that entered them would never end, or
// report one shortcut over and over.
TEST_F(InvalidShortcuts, LinksToFoldersAreNotEntered) {
  Link("C:\\ProgramData\\Menu\\Gone.lnk", "C:\\Apps\\gone.exe");
  const auto data = tm.files().ToHost("C:\\ProgramData");
  ASSERT_TRUE(data);
  std::filesystem::create_directory_symlink(*data, *data / "Application Data");
  std::filesystem::create_directory_symlink(*data / "Menu", *data / "Menu" / "Again");

  const std::map<std::string, std::string> expected = {
      {"C:\\ProgramData\\Menu\\Gone.lnk", "C:\\Apps\\gone.exe"}};
  EXPECT_EQ(Scan(), expected);
  EXPECT_EQ(Problems(kShortcuts).size(), 1u);
}

TEST_F(InvalidShortcuts, SkipsRecentFoldersAndFoldersWithOtherAttributes) {
  Link("C:\\Users\\me\\Recent\\Old.lnk", "C:\\Gone\\old.txt");
  Link("C:\\Users\\me\\My reCENT things\\Deep\\Old.lnk", "C:\\Gone\\old.txt");
  Link("C:\\Users\\me\\Sibling.lnk", "C:\\Gone\\sibling.txt");
  Link("C:\\ReadOnly\\Inside.lnk", "C:\\Gone\\inside.txt");
  Link("C:\\Archived\\Inside.lnk", "C:\\Gone\\inside.txt");
  Link("C:\\Hidden\\Inside.lnk", "C:\\Gone\\hidden.txt");
  ASSERT_TRUE(tm.files().SetAttributes("C:\\ReadOnly", 17).ok());
  ASSERT_TRUE(tm.files().SetAttributes("C:\\Archived", 48).ok());
  ASSERT_TRUE(tm.files().SetAttributes("C:\\Hidden", 22).ok());
  // A read-only shortcut in a walked folder is still tested.
  Link("C:\\Top.lnk", "C:\\Gone\\top.txt");
  ASSERT_TRUE(tm.files().SetAttributes("C:\\Top.lnk", 33).ok());

  const std::map<std::string, std::string> expected = {
      {"C:\\Users\\me\\Sibling.lnk", "C:\\Gone\\sibling.txt"},
      {"C:\\Hidden\\Inside.lnk", "C:\\Gone\\hidden.txt"},
      {"C:\\Top.lnk", "C:\\Gone\\top.txt"},
  };
  EXPECT_EQ(Scan(), expected);
}

TEST_F(InvalidShortcuts, IgnoredShortcutIsSkipped) {
  Link("C:\\a.lnk", "C:\\Gone\\a.exe");
  Link("C:\\b.lnk", "C:\\Gone\\b.exe");
  Link("C:\\c.lnk", "C:\\Gone\\c.exe");
  IgnoreLines(
      "Invalid Shortcuts|c:\\B.LNK|C:\\Gone\\b.exe\r\n"
      // The target must match exactly.
      "Invalid Shortcuts|C:\\c.lnk|C:\\GONE\\c.exe\r\n");
  const auto found = Scan();
  EXPECT_EQ(found.size(), 2u);
  EXPECT_TRUE(found.count("C:\\a.lnk"));
  EXPECT_TRUE(found.count("C:\\c.lnk"));
}

TEST_F(InvalidShortcuts, AbortEndsTheWalk) {
  for (char c = 'a'; c <= 'f'; ++c)
    Link(std::string("C:\\") + c + ".lnk", std::string("C:\\Gone\\") + c + ".exe");
  test::StopAfterTicks stop(state, 3);
  const auto found = Scan(&stop);
  EXPECT_EQ(found.size(), 3u);
  EXPECT_TRUE(found.count("C:\\c.lnk"));
  EXPECT_FALSE(found.count("C:\\d.lnk"));
}

TEST_F(InvalidShortcuts, RepairDeletesTheShortcutFileOnly) {
  Link("C:\\Desk\\Gone.lnk", "C:\\Apps\\gone.exe");
  Link("C:\\Desk\\Also.lnk", "C:\\Apps\\also.exe");
  ASSERT_EQ(Problems(kShortcuts).size(), 2u);
  const ChangeStep step = RepairShortcuts(driver().contents().Section(kShortcuts).Items(1).Content);
  EXPECT_EQ(step.kind, ChangeKind::DeleteFile);
  EXPECT_EQ(step.file, "C:\\Desk\\Gone.lnk");

  // One is already gone by hand: still repaired.
  ASSERT_TRUE(tm.files().DeleteFile("C:\\Desk\\Also.lnk").ok());
  EXPECT_EQ(Repair(), (std::vector<std::string>{"C:\\Desk\\Also.lnk => Repaired Successfully",
                                                "C:\\Desk\\Gone.lnk => Repaired Successfully"}));
  EXPECT_FALSE(tm.files().Exists("C:\\Desk\\Gone.lnk"));
  EXPECT_TRUE(tm.files().DirectoryExists("C:\\Desk"));
  // Nothing of the registry is touched, so no repair backup is written.
  EXPECT_TRUE(backup.ok);
  EXPECT_EQ(backup.file, "");
}

TEST_F(InvalidShortcuts, ALockedShortcutReportsTheFailure) {
  Link("C:\\Gone.lnk", "C:\\Apps\\gone.exe");
  ASSERT_EQ(Problems(kShortcuts).size(), 1u);
  tm.files().LockFile("C:\\Gone.lnk");
  EXPECT_EQ(Repair(), std::vector<std::string>{"C:\\Gone.lnk => Error: the file is in use"});
  EXPECT_TRUE(tm.files().Exists("C:\\Gone.lnk"));
}

}  // namespace
}  // namespace corvane::regclean
