#include "regclean/checks/section_fixture.h"

namespace corvane::regclean::test {
namespace {

using core::RawValue;
using core::RootKey;

constexpr int kSection = 4;
constexpr char kFileExts[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

class FileExtensions : public SectionFixture {
 protected:
  platform::sim::KeyPlanter Class(const std::string& path) {
    return tm.Key(RootKey::LocalMachine, "SOFTWARE\\Classes\\" + path);
  }
  platform::sim::KeyPlanter UserExt(const std::string& path) {
    return tm.Key(RootKey::CurrentUser, std::string(kFileExts) + "\\" + path);
  }

  void SetUp() override {
    // Pass A.
    Class(".empty").String("", "").Subkey("ShellNew").String("NullFile", "");
    Class(".nodefault").String("Content Type", "text/plain");
    Class(".full").String("", "txtfile");
    Class(".expand").Value("", RawValue::ExpandString(""));
    Class(".dword").Dword("", 0);
    Class("noext").String("", "");
    for (const char* name : {".Drive1", ".xFolder", ".Directory", ".Unknown", ".*"})
      Class(name).String("", "");
    tm.Key(RootKey::CurrentUser, "Software\\Classes\\.user").String("", "");

    // Pass B: the programs the system knows.
    Class("Applications\\Notepad.EXE");
    tm.Key(RootKey::LocalMachine,
           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AppPath.exe");
    UserExt(".txt\\OpenWithList")
        .String("a", "notepad.exe")
        .String("b", "gone.exe")
        .String("c", "apppath.EXE")
        .String("MRUList", "zcba")
        .Dword("d", 1)
        .ExpandString("e", "expanded.exe");
    UserExt(".txt\\OpenWithProgids").String("gone.exe", "");  // not a list of programs
    UserExt(".doc\\OpenWithList\\Nested").String("a", "nested.exe");
  }

  static Rec Empty(const std::string& ext) {
    return {"HKEY_CLASSES_ROOT\\" + ext,
            ext,
            "default",
            "",
            "",
            "The Key: HKEY_CLASSES_ROOT\\" + ext,
            "The key is obsolete: \"" + ext + "\""};
  }
  static Rec OpenWith(const std::string& list, const std::string& name,
                      const std::string& program) {
    const std::string path = std::string(kFileExts) + "\\" + list;
    return {"HKEY_CURRENT_USER\\" + path,
            name,
            path,
            program,
            "",
            "The Key: HKEY_CURRENT_USER\\" + path,
            "The key is obsolete: \"" + program + "\""};
  }
};

TEST_F(FileExtensions, ReportsEmptyExtensionsAndUnknownOpenWithPrograms) {
  const std::vector<Rec> expected = {
      Empty(".empty"),
      Empty(".expand"),
      Empty(".user"),
      OpenWith(".doc\\OpenWithList\\Nested", "a", "nested.exe"),
      OpenWith(".txt\\OpenWithList", "b", "gone.exe"),
  };
  EXPECT_EQ(Scan(kSection), expected);
}

TEST_F(FileExtensions, IgnoredEntriesAreSkippedAndLaterOnesStillReported) {
  IgnoreList({
      "File Extensions|HKEY_CLASSES_ROOT\\.EMPTY|default",
      // A list is ignored as a whole: the value name is the list's path.
      "File Extensions|HKEY_CURRENT_USER\\" + std::string(kFileExts) + "\\.txt\\OpenWithList|" +
          kFileExts + "\\.txt\\OpenWithList",
      "Invalid File Associations|HKEY_CLASSES_ROOT\\.expand|default",
  });
  const std::vector<Rec> expected = {
      Empty(".expand"),
      Empty(".user"),
      OpenWith(".doc\\OpenWithList\\Nested", "a", "nested.exe"),
  };
  EXPECT_EQ(Scan(kSection), expected);
}

TEST_F(FileExtensions, AbortDuringTheFirstPassSkipsTheSecond) {
  AbortAt abort(state, ".expand");
  EXPECT_EQ(Scan(kSection, &abort), (std::vector<Rec>{Empty(".empty"), Empty(".expand")}));
}

TEST_F(FileExtensions, RecentlyCleanedReportsNothing) {
  LastCleaned(3);
  EXPECT_EQ(Scan(kSection), std::vector<Rec>{});
}

TEST_F(FileExtensions, RepairDeletesExtensionKeysAndSingleListEntries) {
  // A value literally named "default" is an entry like any other: its
  // repair must not take the list key's default value instead.
  UserExt(".txt\\OpenWithList").String("", "notepad.exe").String("default", "old.exe");
  const auto found = Scan(kSection);
  ASSERT_EQ(found.size(), 6u);
  EXPECT_EQ(found[5], OpenWith(".txt\\OpenWithList", "default", "old.exe"));

  const std::string list = "HKEY_CURRENT_USER\\" + std::string(kFileExts) + "\\.txt\\OpenWithList";
  const std::vector<std::string> expected = {
      "HKEY_CLASSES_ROOT\\.empty => Repaired Successfully",
      "HKEY_CLASSES_ROOT\\.expand => Repaired Successfully",
      "HKEY_CLASSES_ROOT\\.user => Repaired Successfully",
      "HKEY_CURRENT_USER\\" + std::string(kFileExts) +
          "\\.doc\\OpenWithList\\Nested => Repaired Successfully",
      list + " => Repaired Successfully",
      list + " => Repaired Successfully",
  };
  EXPECT_EQ(Repair(), expected);

  EXPECT_FALSE(Exists(RootKey::ClassesRoot, ".empty"));  // with its subkeys
  EXPECT_FALSE(Exists(RootKey::ClassesRoot, ".user"));
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, ".nodefault"));
  const std::string txt = std::string(kFileExts) + "\\.txt\\OpenWithList";
  EXPECT_FALSE(ValueExists(RootKey::CurrentUser, txt, "b"));
  EXPECT_FALSE(ValueExists(RootKey::CurrentUser, txt, "default"));
  for (const char* kept : {"", "a", "c", "MRUList", "d", "e"})
    EXPECT_TRUE(ValueExists(RootKey::CurrentUser, txt, kept)) << kept;
  EXPECT_FALSE(ValueExists(RootKey::CurrentUser,
                           std::string(kFileExts) + "\\.doc\\OpenWithList\\Nested", "a"));
}

}  // namespace
}  // namespace corvane::regclean::test
