/*
 * Tests the invalid-file-associations section (section 7), which runs four passes over class keys.
 * Pass A checks extensions whose default names an unregistered file type, and pass B checks
 * extension keys without usable data. Pass C runs sub-tests C1 to C10 over the machine's class
 * keys, and pass D checks the user's shell keys that have no verb. The fixture plants machine
 * classes through Class and user classes through UserClass, runs one pass through RunPass, and
 * compares the result with records built inline or by MachineKey and Useless. FileAssociationsScan
 * adds a shared set of faults to test the whole section: pass order, ignore list, recently
 * cleaned, abort, and a repair whose backup restores what it removed. The last test maps each
 * repair tag of RepairFileAssociations to a root and an action.
 */
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean::test {
namespace {

using core::RawValue;
using core::RootKey;

constexpr int kSection = 7;
// Pass indices given to RunPass, in the order the section runs the passes.
constexpr int kPassA = 0, kPassB = 1, kPassC = 2, kPassD = 3;
constexpr char kFileExts[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";
constexpr char kGuid1[] = "{11111111-1111-1111-1111-111111111111}";
constexpr char kGuid2[] = "{22222222-2222-2222-2222-222222222222}";
// Shared tail of the "does not exist" descriptions, used by Useless and by pass B's records.
constexpr char kUseless[] = "\" does not exist; this value is useless.";

class FileAssociations : public SectionFixture {
 protected:
  // The machine's classes and the user's own; both show through
  // HKEY_CLASSES_ROOT, pass C looks only at the machine's, pass D only at
  // the user's.
  platform::sim::KeyPlanter Class(const std::string& path) {
    return tm.Key(RootKey::LocalMachine, "SOFTWARE\\Classes\\" + path);
  }
  platform::sim::KeyPlanter UserClass(const std::string& path) {
    return tm.Key(RootKey::CurrentUser, "Software\\Classes\\" + path);
  }

  // A record of pass C's default form: the key below the local machine.
  static Rec MachineKey(const std::string& path, const std::string& data,
                        const std::string& description) {
    // For example, MachineKey("SOFTWARE\\Classes\\.c2", ...) gives the key path
    // "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.c2", the name "\\SOFTWARE\\Classes\\.c2", the value
    // name "default" and the repair tag "delkey2".
    return {"HKEY_LOCAL_MACHINE\\" + path,          "\\" + path, "default", data, "delkey2",
            "The Key: HKEY_LOCAL_MACHINE\\" + path, description};
  }
  static std::string Useless(const std::string& id) {
    // For example, Useless(".c2") gives: File type identifier ".c2" does not exist; this value is
    // useless.
    return "File type identifier \"" + id + kUseless;
  }
};

// Pass A: extensions naming a file type that is registered nowhere.
TEST_F(FileAssociations, PassAReportsExtensionsNamingMissingFileTypes) {
  Class("barfile");
  UserClass("bazfile");
  UserClass(".foo").String("", "foofile").String("Content Type", "x/foo");
  UserClass(".bar").String("", "barfile");
  // Matches the user class "bazfile" in spite of the case, so .baz is not reported.
  UserClass(".baz").String("", "BAZFILE");  // the user's own class, any case
  // An expandable string is still read as a type name. With "expfile" registered nowhere, .exp is
  // reported.
  UserClass(".exp").Value("", RawValue::ExpandString("expfile"));
  UserClass(".dw").Dword("", 1);
  UserClass(".empty").String("", "");
  UserClass(".slash").String("", "a\\b");
  UserClass(".cd").String("", "D:cdfile");  // D: is a CD-ROM drive
  UserClass(".user").String("", "userfile");
  UserClass(".prog").String("", "progfile");
  UserClass(".xFolder").String("", "gone");  // never a file type
  // An extension with its own FileExts key is passed over. Pass A does not report .user, although
  // "userfile" is not registered.
  tm.Key(RootKey::CurrentUser, std::string(kFileExts) + "\\.user");
  // A ProgId listed under any extension's OpenWithProgids counts as known, so .prog is not
  // reported even though "progfile" has no class key.
  tm.Key(RootKey::CurrentUser, std::string(kFileExts) + "\\.other\\OpenWithProgids")
      .String("progfile", "");

  // In pass A's record, the name is the extension itself and there is no repair tag; in the
  // driver's output that shows as an empty tag text.
  auto a = [](const std::string& ext, const std::string& type) {
    return Rec{"HKEY_CLASSES_ROOT\\" + ext,
               ext,
               "default",
               type,
               "",
               "The Key " + type + " under HKEY_CLASSES_ROOT\\" + ext +
                   " contains a bad path for the value",
               "Missing or Invalid Path"};
  };
  // Only two extensions are reported. A DWORD, an empty string, data containing a backslash, a
  // type on the D: drive, and .xFolder are all skipped, and the other types resolve.
  EXPECT_EQ(RunPass(kSection, kPassA),
            (std::vector<Rec>{a(".exp", "expfile"), a(".foo", "foofile")}));
}

// Pass B: extension keys without usable data.
TEST_F(FileAssociations, PassBReportsExtensionKeysWithoutUsableData) {
  Class("okfile");
  Class(".bar");                            // nothing at all
  Class(".nullval").Dword("EditFlags", 0);  // no text
  Class(".emptystr").String("", "");        // empty text
  Class(".ok").String("", "okfile");
  Class(".owl\\OpenWithList");  // both lists and nothing else
  Class(".owl\\OpenWithProgIds");
  Class(".owlph\\OpenWithList");
  Class(".owlph\\OpenWithProgIds");
  Class(".owlph\\PersistentHandler");
  Class(".owlcase\\openwithlist");  // names compare exactly
  Class(".owlcase\\OpenWithProgIds");
  Class(".owltext\\OpenWithList");
  Class(".owltext\\OpenWithProgIds");
  // A Content Type value is usable data, so .owltext is not reported although it only has the two
  // lists otherwise.
  Class(".owltext").String("Content Type", "text/x");
  Class(".foo").String("", "foofile");  // missing type, its only value
  // With a Content Type value beside the missing type, the key is kept. Without one, .foo and
  // .foo3 are reported, and .foo3's ShellNew subkey does not save it.
  Class(".foo2").String("", "foofile2").String("Content Type", "x/y");
  Class(".foo3").String("", "foofile3").Subkey("ShellNew");
  UserClass(".usr");  // the user's classes count too
  Class(".denied").String("", "okfile");
  // A key that refuses opening is reported even though its default names a registered type.
  tm.registry().DenyOpen(RootKey::LocalMachine, "SOFTWARE\\Classes\\.denied");
  Class("plain");  // not an extension

  auto b = [](const std::string& ext) {
    return Rec{"HKEY_CLASSES_ROOT\\" + ext,
               "\\" + ext,
               "default",
               "",
               "delkey",
               "The Key: HKEY_CLASSES_ROOT\\" + ext,
               "File type identifier \"" + ext + kUseless};
  };
  // The expected records are in key-name order. .owlph (PersistentHandler besides the lists),
  // .owlcase (lower-case list name), .ok, .foo2 and "plain" are absent.
  const std::vector<Rec> expected = {b(".bar"),  b(".denied"),  b(".emptystr"), b(".foo"),
                                     b(".foo3"), b(".nullval"), b(".owl"),      b(".usr")};
  EXPECT_EQ(RunPass(kSection, kPassB), expected);
}

// Pass C: class keys of the machine's classes, sub-test by sub-test.
TEST_F(FileAssociations, PassCReportsBrokenClassKeys) {
  Class("txtfile");
  Class("Applications\\known.exe");
  Class(std::string("CLSID\\") + kGuid1);
  // Makes the %SystemRoot% icon path of c4ok resolve to a file that exists.
  tm.PlantFile("C:\\Windows\\system32\\shell32.dll");

  // C1 and C2 (extensions).
  Class(".sn").String("", "txtfile").Subkey("ShellNew");
  Class(".sn\\ShellNew\\Config");
  // C1: a ShellNew key with a value, or spelled in lower case, is not reported. Only the .sn keys
  // appear below.
  Class(".sn2\\ShellNew").String("NullFile", "");
  Class(".sn3\\shellnew");
  Class(".c2").String("", "c2file");
  // C2: type names match in any case, so TXTFILE resolves to txtfile.
  Class(".c2ok").String("", "TXTFILE");
  // C3.
  Class("c3class\\CurVer").String("", "c3class.2");
  Class("c3ok\\CurVer").String("", "txtfile");
  // C4.
  Class("c4class\\DefaultIcon").String("", "\"C:\\Gone\\icon.ico\",0");
  Class("c4ok\\DefaultIcon").String("", "%SystemRoot%\\system32\\shell32.dll,3");
  Class("c4rel\\DefaultIcon").String("", "%1");
  // C5 and C6.
  Class("c5class\\CLSID").String("", kGuid2);
  Class("c5ok\\CLSID").String("", kGuid1);
  // C5: a value too short to be a class id is not looked up. Only the registered-nowhere kGuid2 is
  // reported.
  Class("c5short\\CLSID").String("", "{short}");
  Class("CLSID\\CLSID").String("", kGuid2);  // the class-id key itself is not a class
  // C6: the description names the missing handler identifier, not the extension.
  Class(".c6").String("", "txtfile").Subkey("PersistentHandler").String("", kGuid2);
  // C7 and C8.
  Class("c7class\\Insertable");
  Class("c7ok\\Insertable").String("", "yes");
  // C7 and C8: an Insertable key with a default value or a subkey is kept. An empty one is
  // reported, and so is an empty NotInsertable key.
  Class("c7sub\\Insertable\\sub");
  Class("c8class\\NotInsertable");
  // C9.
  Class("c9class\\OpenWithList\\known.exe");
  // C9: known.exe is registered under Applications; gone.exe is not.
  Class("c9class\\OpenWithList\\gone.exe");
  // C10.
  Class("c10class\\shell\\open\\command").String("", "x.exe %1").Binary("command", {1, 2});
  Class("c10ok\\shell\\open\\command").String("", "x.exe %1");
  Class("c10three\\shell\\open\\command")
      .String("", "x.exe")
      .Binary("command", {1})
      .String("x", "y");
  // The user's classes are not this pass's business.
  UserClass("u7\\Insertable");

  const std::string c9_list = "\\Software\\Classes\\c9class\\OpenWithList";
  const std::string c10 = "\\Software\\Classes\\c10class\\shell\\open\\command";
  // The records are in key-name order, so "c10class" sorts before "c3class". The C9 record carries
  // the list as its key path and the unregistered entry as its name.
  const std::vector<Rec> expected = {
      MachineKey("SOFTWARE\\Classes\\.c2", "c2file", Useless(".c2")),
      MachineKey("SOFTWARE\\Classes\\.c6\\PersistentHandler", kGuid2, Useless(kGuid2)),
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.sn\\ShellNew", "\\SOFTWARE\\Classes\\.sn\\ShellNew",
       "ShellNew", "ShellNew", "delkey2",
       "The Key: HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.sn\\ShellNew", Useless("ShellNew")},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.sn\\ShellNew\\Config",
       "\\SOFTWARE\\Classes\\.sn\\ShellNew\\Config", "Config", "Config", "delkey2",
       "The Key: HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.sn\\ShellNew\\Config",
       Useless("ShellNew")},
      {"HKEY_LOCAL_MACHINE" + c10, "\\" + c10, "command", "", "delvalue",
       "The Key: HKEY_LOCAL_MACHINE" + c10, "Value \"command\" has invalid data type"},
      MachineKey("SOFTWARE\\Classes\\c3class\\CurVer", "c3class.2", Useless("c3class")),
      MachineKey("SOFTWARE\\Classes\\c4class\\DefaultIcon", "C:\\Gone\\icon.ico",
                 Useless("c4class")),
      MachineKey("SOFTWARE\\Classes\\c5class\\CLSID", kGuid2, Useless("c5class")),
      MachineKey("SOFTWARE\\Classes\\c7class\\Insertable", "",
                 "Value\"(Default)\"seems to not be used."),
      MachineKey("SOFTWARE\\Classes\\c8class\\NotInsertable", "",
                 "Value\"(Default)\"seems to not be used."),
      {"HKEY_LOCAL_MACHINE\\" + c9_list, c9_list + "\\gone.exe", "default", "", "delkey2",
       "The Key: HKEY_LOCAL_MACHINE\\" + c9_list,
       "\"OpenWithList\" points to \"gone.exe\" identifier which is not registered;this value is "
       "useless."},
  };
  EXPECT_EQ(RunPass(kSection, kPassC), expected);
}

// Keys below a class key (or a verb key) that refuses opening are still
// tested, as a key opened by its full path would be.
TEST_F(FileAssociations, PassCLooksBelowKeysThatRefuseOpening) {
  Class("locked\\CurVer").String("", "locked.2");
  Class("locked2\\shell\\open\\command").String("", "x.exe %1").Binary("command", {1});
  // Both denials are above the reported keys, yet CurVer and command are found as if opened by
  // full path.
  tm.registry().DenyOpen(RootKey::LocalMachine, "SOFTWARE\\Classes\\locked");
  tm.registry().DenyOpen(RootKey::LocalMachine, "SOFTWARE\\Classes\\locked2\\shell\\open");

  const std::string command = "\\Software\\Classes\\locked2\\shell\\open\\command";
  const std::vector<Rec> expected = {
      MachineKey("SOFTWARE\\Classes\\locked\\CurVer", "locked.2", Useless("locked")),
      {"HKEY_LOCAL_MACHINE" + command, "\\" + command, "command", "", "delvalue",
       "The Key: HKEY_LOCAL_MACHINE" + command, "Value \"command\" has invalid data type"},
  };
  EXPECT_EQ(RunPass(kSection, kPassC), expected);
}

// Pass D: per-user "shell" keys without a verb.
TEST_F(FileAssociations, PassDReportsUserShellKeysWithoutVerbs) {
  // The shell key has a default value but no verb subkey, so it is reported with the tag
  // "deluser".
  UserClass("dclass\\shell").String("", "open");
  UserClass("dverb\\shell\\open\\command").String("", "x.exe");
  UserClass("dnoshell").String("", "x");
  Class("mclass\\shell");  // the machine's classes are not looked at

  const std::string path = "\\Software\\Classes\\dclass\\shell";
  // dverb has a verb, dnoshell has no shell key, and the machine's mclass\shell is outside pass D.
  const std::vector<Rec> expected = {{"HKEY_CURRENT_USER" + path, path, "default", "", "deluser",
                                      "The Key: HKEY_CURRENT_USER" + path,
                                      "Subkey \"shell\" has no required data."}};
  EXPECT_EQ(RunPass(kSection, kPassD), expected);
}

// The scan driver's side: the four passes in order on one collection.
class FileAssociationsScan : public FileAssociations {
 protected:
  void SetUp() override {
    Class(".foo").String("", "foofile");  // pass A, pass B (finding 3) and C2
    Class("c7class\\Insertable");
    Class("c8class\\NotInsertable");
    UserClass("dclass\\shell");
  }
  // Each entry is "key path, space, tag text". A record without a tag ends in a space, as pass A's
  // do.
  std::vector<std::string> KeyPaths() {
    std::vector<std::string> paths;
    for (const auto& item : driver().contents().Section(kSection))
      paths.push_back(item.Content.KeyPath + " " +
                      std::string(app::RepairKindText(item.Content.RepairAction)));
    return paths;
  }
};

TEST_F(FileAssociationsScan, PassesRunInOrderOnOneCollection) {
  Scan(kSection);
  // Six records, in pass order A, B, C, D, all gathered in one section collection.
  EXPECT_EQ(KeyPaths(), (std::vector<std::string>{
                            "HKEY_CLASSES_ROOT\\.foo ",
                            "HKEY_CLASSES_ROOT\\.foo delkey",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.foo delkey2",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\c7class\\Insertable delkey2",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\c8class\\NotInsertable delkey2",
                            "HKEY_CURRENT_USER\\Software\\Classes\\dclass\\shell deluser",
                        }));
}

TEST_F(FileAssociationsScan, IgnoreListSkipsEntriesButNotUserShellKeys) {
  // Pass A's and pass B's findings for HKEY_CLASSES_ROOT\.foo share key path and value name, so
  // one line removes both. HKEY_LOCAL_MACHINE's .foo from C2 stays.
  IgnoreList({
      "Invalid File Associations|HKEY_CLASSES_ROOT\\.foo|default",
      "Invalid File "
      "Associations|HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\c7class\\Insertable|default",
      "Invalid File Associations|HKEY_CURRENT_USER\\Software\\Classes\\dclass\\shell|default",
  });
  Scan(kSection);
  // The ignored dclass\shell is still listed: pass D's findings are not filtered by the ignore
  // list.
  EXPECT_EQ(KeyPaths(), (std::vector<std::string>{
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.foo delkey2",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\c8class\\NotInsertable delkey2",
                            "HKEY_CURRENT_USER\\Software\\Classes\\dclass\\shell deluser",
                        }));
}

TEST_F(FileAssociationsScan, RecentlyCleanedStillReportsUserShellKeys) {
  // Here the section counts as cleaned recently: passes A to C report nothing, but pass D still
  // runs.
  LastCleaned(2);
  Scan(kSection);
  EXPECT_EQ(
      KeyPaths(),
      (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\Classes\\dclass\\shell deluser"}));
  EXPECT_TRUE(driver().recently_cleaned());
}

TEST_F(FileAssociationsScan, AbortStopsTheSectionAfterTheKeyAtHand) {
  Class(".zzz");  // after .foo in pass A, would be reported by pass B
  // The abort on .foo in pass A keeps .foo, drops .zzz, and stops passes B to D.
  AbortAt abort(state, ".foo");
  Scan(kSection, &abort);
  EXPECT_EQ(KeyPaths(), std::vector<std::string>{"HKEY_CLASSES_ROOT\\.foo "});
}

TEST_F(FileAssociationsScan, RepairActsOnEachTag) {
  Class("c10class\\shell\\open\\command").String("", "x.exe %1").Binary("command", {1, 2});
  Class("c9class\\OpenWithList\\gone.exe");
  Class("c9class\\OpenWithList\\other.exe");
  Class("Applications\\other.exe");
  Class("c7class").String("", "keeps its class key");
  UserClass(".bar");
  // Nine findings: A's .foo; B's .bar and .foo; C's .foo, c10class, c7class, c8class and c9class
  // gone.exe; and D's dclass\shell.
  ASSERT_EQ(Scan(kSection).size(), 9u);

  const std::string lm = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\";
  // Each row prints the record's key path. For C9 that is the list, while the delete uses the
  // record's name, so only gone.exe goes.
  const std::vector<std::string> expected = {
      // Pass A takes the default value; pass B then the whole key.
      "HKEY_CLASSES_ROOT\\.foo => Repaired Successfully",
      "HKEY_CLASSES_ROOT\\.bar => Repaired Successfully",
      "HKEY_CLASSES_ROOT\\.foo => Repaired Successfully",
      lm + ".foo => Repaired Successfully",  // already gone with pass B's repair
      "HKEY_LOCAL_MACHINE\\Software\\Classes\\c10class\\shell\\open\\command => Repaired "
      "Successfully",
      lm + "c7class\\Insertable => Repaired Successfully",
      lm + "c8class\\NotInsertable => Repaired Successfully",
      "HKEY_LOCAL_MACHINE\\\\Software\\Classes\\c9class\\OpenWithList => Repaired Successfully",
      "HKEY_CURRENT_USER\\Software\\Classes\\dclass\\shell => Repaired Successfully",
  };
  EXPECT_EQ(Repair(), expected);

  EXPECT_FALSE(Exists(RootKey::ClassesRoot, ".foo"));
  EXPECT_FALSE(Exists(RootKey::ClassesRoot, ".bar"));
  EXPECT_FALSE(Exists(RootKey::CurrentUser, "Software\\Classes\\.bar"));
  const std::string command = "SOFTWARE\\Classes\\c10class\\shell\\open\\command";
  // DeleteValue removes only the "command" value; the default value of the same key stays.
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, command, "command"));
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, command, ""));
  EXPECT_FALSE(Exists(RootKey::LocalMachine, "SOFTWARE\\Classes\\c7class\\Insertable"));
  EXPECT_TRUE(Exists(RootKey::LocalMachine, "SOFTWARE\\Classes\\c7class"));
  // other.exe is registered under Applications and was never reported, so it stays in the list.
  EXPECT_FALSE(Exists(RootKey::LocalMachine, "SOFTWARE\\Classes\\c9class\\OpenWithList\\gone.exe"));
  EXPECT_TRUE(Exists(RootKey::LocalMachine, "SOFTWARE\\Classes\\c9class\\OpenWithList\\other.exe"));
  EXPECT_FALSE(Exists(RootKey::CurrentUser, "Software\\Classes\\dclass\\shell"));
  EXPECT_TRUE(Exists(RootKey::CurrentUser, "Software\\Classes\\dclass"));

  // The backup brings back everything the repair removed.
  auto saved = tm.machine().files.ReadFile(backup.file);
  ASSERT_TRUE(saved.has_value());
  tm.Import(*saved);
  auto foo = tm.machine().registry.OpenRead(RootKey::ClassesRoot, ".foo");
  ASSERT_TRUE(foo);
  EXPECT_EQ(foo->ReadString(""), "foofile");
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, ".bar"));
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, command, "command"));
  EXPECT_TRUE(Exists(RootKey::LocalMachine, "SOFTWARE\\Classes\\c7class\\Insertable"));
  EXPECT_TRUE(Exists(RootKey::LocalMachine, "SOFTWARE\\Classes\\c9class\\OpenWithList\\gone.exe"));
  EXPECT_TRUE(Exists(RootKey::CurrentUser, "Software\\Classes\\dclass\\shell"));
}

TEST(FileAssociationsRepair, EachTagChoosesItsRootAndAction) {
  struct Case {
    app::RepairKind kind_of_repair;
    const char* key_name;
    const char* key_path;
    const char* value_name;
    ChangeKind kind;
    RootKey root;
    const char* path;
    const char* deleted_value;
  };
  // The cases show the mapping. Key tags delete the tree at the record's name with its leading
  // backslashes stripped, for example "\\.bar" becomes ".bar". DeleteValue removes the record's
  // value name. None deletes the default value ("" for "default") at the name. In every case the
  // step's name is the record's key path.
  const Case cases[] = {
      {app::RepairKind::DeleteClassesKey, "\\.bar", "HKEY_CLASSES_ROOT\\.bar", "default",
       ChangeKind::DeleteKeyTree, RootKey::ClassesRoot, ".bar", ""},
      {app::RepairKind::DeleteMachineKey, "\\SOFTWARE\\Classes\\x\\CurVer",
       "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\x\\CurVer", "default", ChangeKind::DeleteKeyTree,
       RootKey::LocalMachine, "SOFTWARE\\Classes\\x\\CurVer", ""},
      {app::RepairKind::DeleteUserKey, "\\Software\\Classes\\x\\shell",
       "HKEY_CURRENT_USER\\Software\\Classes\\x\\shell", "default", ChangeKind::DeleteKeyTree,
       RootKey::CurrentUser, "Software\\Classes\\x\\shell", ""},
      {app::RepairKind::DeleteValue, "\\\\Software\\Classes\\x\\shell\\open\\command",
       "HKEY_LOCAL_MACHINE\\Software\\Classes\\x\\shell\\open\\command", "command",
       ChangeKind::DeleteValue, RootKey::LocalMachine, "Software\\Classes\\x\\shell\\open\\command",
       "command"},
      {app::RepairKind::None, ".foo", "HKEY_CLASSES_ROOT\\.foo", "default", ChangeKind::DeleteValue,
       RootKey::ClassesRoot, ".foo", ""},
  };
  for (const Case& c : cases) {
    ProblemRecord rec;
    rec.RepairAction = c.kind_of_repair;
    rec.KeyName = c.key_name;
    rec.KeyPath = c.key_path;
    rec.ValueName = c.value_name;
    const ChangeStep step = RepairFileAssociations(rec);
    EXPECT_EQ(step.name, c.key_path) << app::RepairKindText(c.kind_of_repair);
    EXPECT_TRUE(step.refused.empty()) << app::RepairKindText(c.kind_of_repair);
    EXPECT_EQ(step.kind, c.kind) << app::RepairKindText(c.kind_of_repair);
    EXPECT_EQ(step.root, c.root) << app::RepairKindText(c.kind_of_repair);
    EXPECT_EQ(step.path, c.path) << app::RepairKindText(c.kind_of_repair);
    EXPECT_EQ(step.value_name, c.deleted_value) << app::RepairKindText(c.kind_of_repair);
  }
  // A key tag without a key below its root never deletes the root itself.
  ProblemRecord rec;
  rec.RepairAction = app::RepairKind::DeleteUserKey;
  rec.KeyName = "\\";
  // A name of only "\\" leaves nothing below the root, so the step refuses instead of deleting the
  // user's root.
  EXPECT_FALSE(RepairFileAssociations(rec).refused.empty());
}

}  // namespace
}  // namespace corvane::regclean::test
