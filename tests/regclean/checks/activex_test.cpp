/*
 * Tests the ActiveX/COM section (section 1) of the scan against a simulated machine. SetUp plants
 * faulty keys next to healthy ones under the machine's classes and the user's classes. Each test
 * then runs the whole section with Scan, or only pass 1 with RunPass, and compares the records
 * with ones built by Server, HelpDir and TypeLib. The section has two parts. An empty-value walk
 * covers only top-level names unless ClaimWindowsXp is called first, in which case it covers the
 * whole classes tree. A type-library pass then checks each class's TypeLib reference against the
 * registered libraries. The last tests cover the ignore list, abort, recently cleaned and repair,
 * which deletes key trees below HKEY_CLASSES_ROOT and writes a backup.
 */
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean::test {
namespace {

using core::RawValue;
using core::RootKey;

// Index of the ActiveX section, passed to Scan and RunPass.
constexpr int kSection = 1;
constexpr char kClasses[] = "SOFTWARE\\Classes";
// No TypeLib key is planted under this identifier, so any class whose TypeLib points at it counts
// as unregistered.
constexpr char kMissingLib[] = "{00000000-0000-0000-0000-00000000DEAD}";

class ActiveX : public SectionFixture {
 protected:
  // A key of the machine's classes (seen through HKEY_CLASSES_ROOT).
  platform::sim::KeyPlanter Class(const std::string& path) {
    // The scan sees this key under HKEY_CLASSES_ROOT, which is why the expected records name that
    // root and not HKEY_LOCAL_MACHINE.
    return tm.Key(RootKey::LocalMachine, std::string(kClasses) + "\\" + path);
  }
  // A key of the user's own classes (also seen through HKEY_CLASSES_ROOT).
  platform::sim::KeyPlanter UserClass(const std::string& path) {
    // Keys planted here show through HKEY_CLASSES_ROOT as well, so the {U} key below is reported
    // as HKEY_CLASSES_ROOT\CLSID\{U}\LocalServer32.
    return tm.Key(RootKey::CurrentUser, "Software\\Classes\\" + path);
  }

  // The version set here makes the empty-value walk cover the whole classes tree, as the tests
  // that call this expect; tests that do not call it keep the fixture's version.
  void ClaimWindowsXp() { tm.sim().system().config().version = {5, 1, 2600}; }

  // Every test starts from these keys and then adds or removes some of its own. The expected lists
  // put the walk's findings in key-name order, CLSID before HELPDIR before TypeLib, followed by
  // the type-library pass's findings.
  void SetUp() override {
    // Empty-value walk: faults at the top level and deeper down, next to
    // their healthy twins.
    Class("HELPDIR").String("", "");
    Class("InprocServer32").String("", "");
    // {A} gives two findings before Vista: this key and the LocalServer32 key below it. A finding
    // therefore does not stop the walk from going down into the key's subkeys.
    Class("CLSID\\{A}\\InprocServer32").String("", "");
    Class("CLSID\\{A}\\InprocServer32\\LocalServer32").String("", "");     // deeper still
    Class("CLSID\\{B}\\InprocServer32").String("ThreadingModel", "Both");  // no default value
    Class("CLSID\\{C}\\LocalServer32").String("", "C:\\App\\server.exe");
    Class("CLSID\\{D}\\InprocServer").Value("", RawValue::ExpandString(""));  // not rdString
    Class("CLSID\\{E}\\InprocServer").String("", "");
    Class("CLSID\\{E}\\inprocserver32").String("", "");  // names compare exactly
    // Reported before Vista through HelpDir, with the key's own path below the root as the
    // record's data.
    Class("TypeLib\\{L}\\1.0\\HELPDIR").String("", "");
    Class("AppID\\{X}\\InprocServer32").String("", "");  // never entered
    Class("Foo\\AppID\\LocalServer32").String("", "");   // at any depth
    // Found by the pre-Vista walk because the user's classes are walked through HKEY_CLASSES_ROOT
    // as well.
    UserClass("CLSID\\{U}\\LocalServer32").String("", "");

    // Type-library pass.
    Class("TypeLib\\{OK}").String("", "registered");
    UserClass("TypeLib\\{USER}").String("", "registered per user");
    Class("CLSID\\{F}\\TypeLib").String("", "{OK}");
    Class("CLSID\\{G}\\TypeLib").String("", kMissingLib);
    Class("CLSID\\{H}\\TypeLib").String("", "");  // empty: not a reference
    Class("CLSID\\{I}\\TypeLib").Value("", RawValue::ExpandString("{Z}"));  // not rdString
    Class("CLSID\\{J}\\TypeLib").String("", "{USER}");
  }

  // Builds the expected record for a server key whose default value is empty. The record's name is
  // passed in separately because, for a nested key such as CLSID\{A}\InprocServer32\LocalServer32,
  // it is only the last component.
  static Rec Server(const std::string& path, const std::string& name) {
    const std::string key_path = "HKEY_CLASSES_ROOT\\" + path;
    return {key_path,
            name,
            "default",
            "",
            "",
            "The Key: " + key_path,
            "Value \"(Default)\" seems to not be used."};
  }
  // Example: HelpDir("TypeLib\\{L}\\1.0\\HELPDIR") gives the key path
  // "HKEY_CLASSES_ROOT\\TypeLib\\{L}\\1.0\\HELPDIR", and the bare path
  // "TypeLib\\{L}\\1.0\\HELPDIR" as its data.
  static Rec HelpDir(const std::string& path) {
    const std::string key_path = "HKEY_CLASSES_ROOT\\" + path;
    return {key_path,
            "HELPDIR",
            "default",
            path,
            "",
            "The Key:" + key_path,
            "Value \"(Default)\" seems to not be used."};
  }
  // Expected record for a class whose TypeLib value names an unregistered library. The library
  // identifier is both the data and part of the description.
  static Rec TypeLib(const std::string& clsid, const std::string& library) {
    const std::string key_path = "HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\TypeLib";
    return {key_path,
            "TypeLib",
            "default",
            library,
            "",
            "The Key:" + key_path,
            "\"TypeLib\" point to " + library + " identifier which is not register"};
  }
};

// Without ClaimWindowsXp, only HELPDIR and InprocServer32 at the top of the tree are reported.
// Every nested fault from SetUp stays silent, while the type-library pass still reports {G}.
TEST_F(ActiveX, FromVistaOnOnlyTopLevelNamesAreTested) {
  const std::vector<Rec> expected = {
      HelpDir("HELPDIR"),
      Server("InprocServer32", "InprocServer32"),
      TypeLib("{G}", kMissingLib),
  };
  EXPECT_EQ(Scan(kSection), expected);
}

TEST_F(ActiveX, BeforeVistaTheWholeClassesTreeIsWalked) {
  ClaimWindowsXp();
  const std::vector<Rec> expected = {
      Server("CLSID\\{A}\\InprocServer32", "InprocServer32"),
      Server("CLSID\\{A}\\InprocServer32\\LocalServer32", "LocalServer32"),
      Server("CLSID\\{E}\\InprocServer", "InprocServer"),
      Server("CLSID\\{U}\\LocalServer32", "LocalServer32"),
      HelpDir("HELPDIR"),
      Server("InprocServer32", "InprocServer32"),
      HelpDir("TypeLib\\{L}\\1.0\\HELPDIR"),
      TypeLib("{G}", kMissingLib),
  };
  // Eight records: seven from the walk, then {G} from the type-library pass.
  EXPECT_EQ(Scan(kSection), expected);
}

TEST_F(ActiveX, NoTypeLibraryKeyMeansNothingToCompareWith) {
  // Both library trees are removed, the machine's and the user's. Taking away only one would leave
  // the other to compare against.
  tm.registry().DeleteKeyTree(RootKey::LocalMachine, std::string(kClasses) + "\\TypeLib");
  tm.registry().DeleteKeyTree(RootKey::CurrentUser, "Software\\Classes\\TypeLib");
  // Not even {G} is reported, because there is no list of registered libraries to look it up in.
  EXPECT_EQ(RunPass(kSection, 1), std::vector<Rec>{});
}

// A class key that refuses opening does not hide its "TypeLib" key, and a
// library key that refuses opening counts as not registered.
TEST_F(ActiveX, LockedKeysAroundTypeLibrariesAnswerAsWhenOpenedByPath) {
  tm.registry().DenyOpen(RootKey::LocalMachine, std::string(kClasses) + "\\CLSID\\{G}");
  tm.registry().DenyOpen(RootKey::LocalMachine, std::string(kClasses) + "\\TypeLib\\{OK}");
  // Denying {OK} makes {F} count as unregistered, so {F} joins {G}. Denying the {G} class key
  // still lets the scan reach {G}\TypeLib.
  const std::vector<Rec> expected = {TypeLib("{F}", "{OK}"), TypeLib("{G}", kMissingLib)};
  EXPECT_EQ(RunPass(kSection, 1), expected);
}

TEST_F(ActiveX, IgnoredEntriesAreSkippedAndLaterOnesStillReported) {
  ClaimWindowsXp();
  Class("CLSID\\{K}\\TypeLib").String("", kMissingLib);
  // From this list, the value name is compared exactly while the key path is compared in any case.
  // The lower-case {a} entry removes CLSID\{A}\InprocServer32, but "Default" suppresses nothing.
  IgnoreList({
      "ActiveX, OLE/COM Entries|hkey_classes_root\\clsid\\{a}\\inprocserver32|default",
      "ActiveX, OLE/COM Entries|HKEY_CLASSES_ROOT\\CLSID\\{G}\\TypeLib|default",
      // Another section's entry, or another value name, suppresses nothing.
      "File Extensions|HKEY_CLASSES_ROOT\\HELPDIR|default",
      "ActiveX, OLE/COM Entries|HKEY_CLASSES_ROOT\\InprocServer32|Default",
  });
  // {G} is ignored, yet {K}, which is planted with the same missing library and comes after it, is
  // still reported.
  const std::vector<Rec> expected = {
      Server("CLSID\\{A}\\InprocServer32\\LocalServer32", "LocalServer32"),
      Server("CLSID\\{E}\\InprocServer", "InprocServer"),
      Server("CLSID\\{U}\\LocalServer32", "LocalServer32"),
      HelpDir("HELPDIR"),
      Server("InprocServer32", "InprocServer32"),
      HelpDir("TypeLib\\{L}\\1.0\\HELPDIR"),
      TypeLib("{K}", kMissingLib),
  };
  EXPECT_EQ(Scan(kSection), expected);
}

TEST_F(ActiveX, AbortEndsTheWalkAfterTheKeyAtHand) {
  ClaimWindowsXp();
  // The abort fires on this key's path, so everything up to and including it is recorded. Later
  // walk findings and the whole type-library pass are not.
  AbortAt abort(state, "CLSID\\{E}\\InprocServer");
  const std::vector<Rec> expected = {
      Server("CLSID\\{A}\\InprocServer32", "InprocServer32"),
      Server("CLSID\\{A}\\InprocServer32\\LocalServer32", "LocalServer32"),
      Server("CLSID\\{E}\\InprocServer", "InprocServer"),
  };
  EXPECT_EQ(Scan(kSection, &abort), expected);
  // An aborted scan leaves the state at kIdle.
  EXPECT_EQ(state.value, core::kIdle);
}

TEST_F(ActiveX, RecentlyCleanedReportsNothing) {
  // With the section marked as cleaned recently, the scan reports nothing, even though SetUp
  // planted the same faults.
  LastCleaned(1);
  EXPECT_EQ(Scan(kSection), std::vector<Rec>{});
}

TEST_F(ActiveX, RepairDeletesTheOffendingKeysAndNamesThemWithoutTheRoot) {
  ClaimWindowsXp();
  // A default value on {G} lets the test show that repair removes only {G}\TypeLib and keeps the
  // class key.
  Class("CLSID\\{G}").String("", "the class itself stays");
  // The eight findings are the pre-Vista walk's seven plus {G}'s type-library record.
  ASSERT_EQ(Scan(kSection).size(), 8u);
  // Each row names the deleted key by its path below HKEY_CLASSES_ROOT, with a leading backslash
  // and no root name.
  const std::vector<std::string> expected = {
      "\\CLSID\\{A}\\InprocServer32 => Repaired Successfully",
      // Already gone with its parent: still a success.
      "\\CLSID\\{A}\\InprocServer32\\LocalServer32 => Repaired Successfully",
      "\\CLSID\\{E}\\InprocServer => Repaired Successfully",
      "\\CLSID\\{U}\\LocalServer32 => Repaired Successfully",
      "\\HELPDIR => Repaired Successfully",
      "\\InprocServer32 => Repaired Successfully",
      "\\TypeLib\\{L}\\1.0\\HELPDIR => Repaired Successfully",
      "\\CLSID\\{G}\\TypeLib => Repaired Successfully",
  };
  EXPECT_EQ(Repair(), expected);
  EXPECT_FALSE(Exists(RootKey::ClassesRoot, "CLSID\\{A}\\InprocServer32"));
  // The {U} key lived in the user's classes, and it is gone from there, even though the repair
  // worked through HKEY_CLASSES_ROOT.
  EXPECT_FALSE(Exists(RootKey::CurrentUser, "Software\\Classes\\CLSID\\{U}\\LocalServer32"));
  EXPECT_FALSE(Exists(RootKey::ClassesRoot, "CLSID\\{G}\\TypeLib"));
  EXPECT_FALSE(Exists(RootKey::ClassesRoot, "TypeLib\\{L}\\1.0\\HELPDIR"));
  // Only the offending keys go.
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, "CLSID\\{A}"));
  // The lower-case sibling of {E}'s InprocServer key was never reported, so it survives.
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, "CLSID\\{E}\\inprocserver32"));
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, "CLSID\\{G}"));
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, "TypeLib\\{L}\\1.0"));
  EXPECT_TRUE(Exists(RootKey::ClassesRoot, "AppID\\{X}\\InprocServer32"));
  // Repair writes a backup file before deleting anything.
  EXPECT_FALSE(backup.file.empty());
}

TEST(ActiveXRepair, StepDeletesBelowTheClassesRoot) {
  ProblemRecord rec;
  rec.KeyPath = "HKEY_CLASSES_ROOT\\CLSID\\{G}\\TypeLib";
  // The step strips "HKEY_CLASSES_ROOT\\" from the key path. For example,
  // "HKEY_CLASSES_ROOT\\CLSID\\{G}\\TypeLib" becomes the path "CLSID\\{G}\\TypeLib", deleted as a
  // tree, and the name "\\CLSID\\{G}\\TypeLib".
  const ChangeStep step = RepairActiveX(rec);
  EXPECT_EQ(step.name, "\\CLSID\\{G}\\TypeLib");
  EXPECT_EQ(step.kind, ChangeKind::DeleteKeyTree);
  EXPECT_EQ(step.root, RootKey::ClassesRoot);
  EXPECT_EQ(step.path, "CLSID\\{G}\\TypeLib");
  EXPECT_TRUE(step.refused.empty());

  // A record that names no key below the classes root deletes nothing.
  rec.KeyPath = "HKEY_CLASSES_ROOT";
  // The bare root has nothing below it, so the step refuses instead of deleting the whole classes
  // root.
  EXPECT_FALSE(RepairActiveX(rec).refused.empty());
  rec.KeyPath = "HKEY_LOCAL_MACHINE\\SOFTWARE";
  // A path under another root is refused as well, because this step only ever deletes below the
  // classes root.
  EXPECT_FALSE(RepairActiveX(rec).refused.empty());
}

}  // namespace
}  // namespace corvane::regclean::test
