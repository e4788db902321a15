/*
 * Tests the simulated registry, SimRegistry, in two ways. SimScratch plugs it into the shared
 * RegistrySuite. The SimRegistryTest fixture then checks behaviour particular to the simulation:
 * HKCU and CurrentConfig mapping onto other hives, key links, the user-over-machine merge behind
 * HKCR, Windows-style subkey ordering, walks that survive deletion, and deny and lock flags.
 * Fixture tests plant keys through KeyPlanter and then observe them through a different root or
 * path, so each check crosses a mapping rather than reading back the same location.
 */
#include "platform/sim/sim_registry.h"

#include <gtest/gtest.h>

#include "platform/registry_suite.h"
#include "platform/sim/key_planter.h"

namespace corvane::platform::sim {
namespace {

using testing_suite::RegistryBackend;
using testing_suite::RegistryScratch;
using testing_suite::RegistrySuite;

// Each SimScratch owns its own SimRegistry, so every scratch the suite asks for starts from an
// empty registry under the current user's root.
class SimScratch : public RegistryScratch {
 public:
  Registry& registry() override { return reg_; }
  RootKey root() const override { return RootKey::CurrentUser; }
  std::string path() const override { return "Software\\CorvaneTest\\Scratch"; }

 private:
  SimRegistry reg_;
};

// Registers the simulated backend with the parameterised suite; the factory lambda builds a new
// scratch on every call, and RegistryBackendName supplies the instantiation's name.
INSTANTIATE_TEST_SUITE_P(Sim, RegistrySuite,
                         ::testing::Values(RegistryBackend{
                             "SimRegistry", [] { return std::make_unique<SimScratch>(); }, true}),
                         testing_suite::RegistryBackendName);

constexpr RootKey HKCR = RootKey::ClassesRoot;
constexpr RootKey HKCU = RootKey::CurrentUser;
constexpr RootKey HKLM = RootKey::LocalMachine;
constexpr RootKey HKU = RootKey::Users;

class SimRegistryTest : public ::testing::Test {
 protected:
  // The SID is set before any test body runs, so HKCU resolves to HKU under this SID, which the
  // first test checks directly.
  SimRegistryTest() { reg_.SetUserSid("S-1-5-21-1-2-3-1000"); }
  // Machine and User plant keys under the machine's and the user's Classes trees, the two sides
  // that HKCR merges in the tests below.
  KeyPlanter Machine(std::string_view path) {
    return KeyPlanter(reg_, HKLM, JoinKeyPath("SOFTWARE\\Classes", path));
  }
  KeyPlanter User(std::string_view path) {
    return KeyPlanter(reg_, HKCU, JoinKeyPath("Software\\Classes", path));
  }
  // Returns nullopt both when the key cannot be opened and when the value is absent, so callers
  // compare against nullopt without telling the two cases apart.
  std::optional<std::string> ReadString(RootKey root, std::string_view path,
                                        std::string_view name) {
    auto key = reg_.OpenRead(root, path);
    if (!key || !key->ValueExists(name)) return std::nullopt;
    return key->ReadString(name);
  }

  SimRegistry reg_;
};

TEST_F(SimRegistryTest, CurrentUserIsTheUsersKeyOfTheSid) {
  KeyPlanter(reg_, HKCU, "Software\\Acme").String("v", "user");
  EXPECT_EQ(ReadString(HKU, "S-1-5-21-1-2-3-1000\\Software\\Acme", "v"), "user");
  // Changing the SID moves HKCU: the key written under the old SID stays under HKU for that SID
  // and is no longer visible through HKCU.
  reg_.SetUserSid("S-1-5-21-9-9-9-1001");
  EXPECT_FALSE(reg_.KeyExists(HKCU, "Software\\Acme"));
  EXPECT_TRUE(reg_.KeyExists(HKCU, ""));  // the new user's key exists on demand
  EXPECT_TRUE(reg_.KeyExists(HKU, "S-1-5-21-9-9-9-1001"));
}

TEST_F(SimRegistryTest, CurrentConfigIsTheCurrentHardwareProfile) {
  // A write through CurrentConfig lands under HKLM's current hardware profile, where a plain HKLM
  // open finds it.
  KeyPlanter(reg_, RootKey::CurrentConfig, "Software\\Fonts").Dword("LogPixels", 96);
  auto key =
      reg_.OpenRead(HKLM, "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ReadDword("LogPixels"), 96u);
}

// A link made by MakeLink is one key in two places: writes through it
// change its target, walks that pass links over skip it, deleting it takes
// only the link, and the saved form leaves it out.
TEST_F(SimRegistryTest, ALinkLeadsToItsTargetAndGoesByItself) {
  KeyPlanter(reg_, HKLM, "SYSTEM\\ControlSet002\\Services\\Spooler").Dword("Start", 2);
  // MakeLink returns false for a target that was never planted (ControlSet009) and for a link
  // placed inside its own target (Loop under ControlSet002); the call after the successful one
  // shows it also refuses a name that already holds a link.
  EXPECT_FALSE(reg_.MakeLink(HKLM, "SYSTEM\\CurrentControlSet", HKLM, "SYSTEM\\ControlSet009"));
  EXPECT_FALSE(reg_.MakeLink(HKLM, "SYSTEM\\ControlSet002\\Loop", HKLM, "SYSTEM\\ControlSet002"));
  ASSERT_TRUE(reg_.MakeLink(HKLM, "SYSTEM\\CurrentControlSet", HKLM, "SYSTEM\\ControlSet002"));
  EXPECT_FALSE(reg_.MakeLink(HKLM, "SYSTEM\\CurrentControlSet", HKLM, "SYSTEM\\ControlSet002"));

  // Writes through the link path land in ControlSet002: Start goes from 2 to 4 and New appears
  // there. The CurrentConfig write also ends under ControlSet002, because its mapping passes
  // through CurrentControlSet.
  KeyPlanter(reg_, HKLM, "SYSTEM\\CurrentControlSet\\Services\\Spooler").Dword("Start", 4);
  KeyPlanter(reg_, HKLM, "SYSTEM\\CurrentControlSet\\Services\\New").Dword("Start", 3);
  KeyPlanter(reg_, RootKey::CurrentConfig, "Software\\Fonts").Dword("LogPixels", 96);
  auto set = reg_.OpenRead(HKLM, "SYSTEM\\ControlSet002");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->OpenSubkey("Services")->OpenSubkey("Spooler")->ReadDword("Start"), 4u);
  EXPECT_TRUE(reg_.KeyExists(HKLM, "SYSTEM\\ControlSet002\\Services\\New"));
  EXPECT_TRUE(
      reg_.KeyExists(HKLM, "SYSTEM\\ControlSet002\\Hardware Profiles\\Current\\Software\\Fonts"));
  auto system = reg_.OpenRead(HKLM, "SYSTEM");
  EXPECT_NE(system->OpenSubkey("CurrentControlSet"), nullptr);
  // OpenSubkeyNoLink does not follow the link, so it yields null where OpenSubkey yields the
  // target.
  EXPECT_EQ(system->OpenSubkeyNoLink("CurrentControlSet"), nullptr);

  std::string saved;
  // The sink appends every chunk the writer emits to saved; after Finish, the text holds the
  // target's keys but never the link's name.
  formats::RegWriter writer(
      formats::RegFileVersion::Regedit4,
      [&](const uint8_t* data, size_t size) { saved.append(data, data + size); });
  reg_.ExportPhysical(writer);
  writer.Finish();
  EXPECT_EQ(saved.find("CurrentControlSet"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet002\\Services\\New]"),
            std::string::npos);

  // A key deleted through the link goes from the target; the link itself
  // goes alone.
  EXPECT_TRUE(reg_.DeleteKeyTree(HKLM, "SYSTEM\\CurrentControlSet\\Services\\New").ok());
  EXPECT_FALSE(reg_.KeyExists(HKLM, "SYSTEM\\ControlSet002\\Services\\New"));
  // Deleting the link path removes only the link; Spooler under the target survives.
  EXPECT_TRUE(reg_.DeleteKeyTree(HKLM, "SYSTEM\\CurrentControlSet").ok());
  EXPECT_FALSE(reg_.KeyExists(HKLM, "SYSTEM\\CurrentControlSet"));
  EXPECT_TRUE(reg_.KeyExists(HKLM, "SYSTEM\\ControlSet002\\Services\\Spooler"));

  // A link whose target went leads nowhere, and nothing is made behind it.
  ASSERT_TRUE(reg_.MakeLink(HKLM, "SYSTEM\\CurrentControlSet", HKLM, "SYSTEM\\ControlSet002"));
  EXPECT_TRUE(reg_.DeleteKeyTree(HKLM, "SYSTEM\\ControlSet002").ok());
  // Once the target is gone the dangling link reports as missing, and Open with its create
  // argument set returns null instead of building Services behind it.
  EXPECT_FALSE(reg_.KeyExists(HKLM, "SYSTEM\\CurrentControlSet"));
  EXPECT_EQ(reg_.Open(HKLM, "SYSTEM\\CurrentControlSet\\Services", KeyAccess::ReadWrite, true),
            nullptr);
}

TEST_F(SimRegistryTest, ClassesRootMergesUserOverMachine) {
  // The machine's .txt holds a default of txtfile; the user's default MyEditor.txt shadows it. The
  // merged key lists the default name once plus Content Type, and lists the union of subkeys
  // sorted, with Info agreeing on the count of 2.
  Machine(".txt").String("", "txtfile").String("Content Type", "text/plain");
  Machine(".txt\\ShellNew").String("NullFile", "");
  Machine(".bmp");
  User(".txt").String("", "MyEditor.txt");
  User(".txt\\OpenWithList");
  User(".zzz");

  auto txt = reg_.OpenRead(HKCR, ".txt");
  ASSERT_NE(txt, nullptr);
  EXPECT_EQ(txt->ReadString(""), "MyEditor.txt");            // the user's value wins
  EXPECT_EQ(txt->ReadString("Content Type"), "text/plain");  // the machine's shows through
  EXPECT_EQ(txt->ValueNames(), (std::vector<std::string>{"", "Content Type"}));
  EXPECT_EQ(txt->SubkeyNames(), (std::vector<std::string>{"OpenWithList", "ShellNew"}));
  EXPECT_EQ(txt->Info().subkey_count, 2u);

  // A key exists when it exists on either side; the root lists the union.
  EXPECT_TRUE(reg_.KeyExists(HKCR, ".zzz"));
  EXPECT_TRUE(reg_.KeyExists(HKCR, ".bmp"));
  // The root lists .bmp (machine only), .txt (both sides) and .zzz (user only) once each.
  EXPECT_EQ(reg_.OpenRead(HKCR, "")->SubkeyNames(),
            (std::vector<std::string>{".bmp", ".txt", ".zzz"}));
}

// Opening from a parent handle finds what opening the full path finds: both
// sides of a merged key, and either side alone.
TEST_F(SimRegistryTest, ClassesRootSubkeysOpenFromTheMergedParent) {
  Machine(".txt\\ShellNew").String("NullFile", "machine");
  Machine(".txt\\Both").String("m", "machine").String("shared", "machine");
  User(".txt\\OpenWithList").String("a", "user");
  User(".txt\\Both").String("shared", "user");
  Machine("locked");
  // Marking locked unopenable makes the parent-based open at the end of the test honour the deny
  // as well.
  ASSERT_TRUE(reg_.DenyOpen(HKCR, "locked"));

  auto root = reg_.OpenRead(HKCR, "");
  // Opening .TXT finds .txt because lookups ignore case; the same holds for both further down.
  auto txt = root->OpenSubkey(".TXT");
  ASSERT_NE(txt, nullptr);
  // The three names cover machine only, user only and both, and each handle-based open must list
  // the same value names as the full-path open.
  for (const char* name : {"ShellNew", "OpenWithList", "Both"}) {
    auto by_path = reg_.OpenRead(HKCR, JoinKeyPath(".txt", name));
    auto by_parent = txt->OpenSubkey(name);
    ASSERT_NE(by_parent, nullptr) << name;
    EXPECT_EQ(by_parent->ValueNames(), by_path->ValueNames()) << name;
  }
  auto both = txt->OpenSubkey("both");
  // In the merged Both, the user's shared shadows the machine's, while the machine-only m still
  // reads through.
  EXPECT_EQ(both->ReadString("shared"), "user");
  EXPECT_EQ(both->ReadString("m"), "machine");
  EXPECT_EQ(root->OpenSubkey("locked"), nullptr);
}

TEST_F(SimRegistryTest, ClassesRootWritesGoWhereWindowsPutsThem) {
  Machine(".txt");
  Machine(".bmp");
  User(".txt");
  User(".zzz");

  // To the user's key where it exists, else to the machine's.
  reg_.OpenWrite(HKCR, ".txt", false)->WriteString("", "user side");
  reg_.OpenWrite(HKCR, ".bmp", false)->WriteString("", "machine side");
  EXPECT_EQ(ReadString(HKCU, "Software\\Classes\\.txt", ""), "user side");
  EXPECT_EQ(ReadString(HKLM, "SOFTWARE\\Classes\\.txt", ""), std::nullopt);
  EXPECT_EQ(ReadString(HKLM, "SOFTWARE\\Classes\\.bmp", ""), "machine side");

  // New keys: into the machine's classes, unless the parent is the user's alone.
  ASSERT_NE(reg_.OpenWrite(HKCR, "newclass\\shell", true), nullptr);
  ASSERT_NE(reg_.OpenWrite(HKCR, ".txt\\fresh", true), nullptr);
  ASSERT_NE(reg_.OpenWrite(HKCR, ".zzz\\fresh", true), nullptr);
  EXPECT_TRUE(reg_.KeyExists(HKLM, "SOFTWARE\\Classes\\newclass\\shell"));
  EXPECT_TRUE(reg_.KeyExists(HKLM, "SOFTWARE\\Classes\\.txt\\fresh"));
  EXPECT_TRUE(reg_.KeyExists(HKCU, "Software\\Classes\\.zzz\\fresh"));
  EXPECT_FALSE(reg_.KeyExists(HKLM, "SOFTWARE\\Classes\\.zzz"));
}

TEST_F(SimRegistryTest, ClassesRootDeletesOnBothSides) {
  Machine("CLSID\\{1}\\InprocServer32").String("", "a.dll");
  User("CLSID\\{1}").String("", "user");
  Machine(".doc").String("Shared", "m");
  User(".doc").String("Shared", "u");

  auto doc = reg_.OpenWrite(HKCR, ".doc", false);
  // Deleting only the user's copy would let the machine's m show through, so both copies must go.
  ASSERT_TRUE(doc->DeleteValue("Shared").ok());
  // Neither copy may survive to make the delete a lie.
  EXPECT_FALSE(doc->ValueExists("Shared"));
  EXPECT_EQ(ReadString(HKLM, "SOFTWARE\\Classes\\.doc", "Shared"), std::nullopt);

  // The lowercase clsid still matches. The delete removes {1} from both sides, including the
  // machine-only InprocServer32 subtree, but leaves the parent CLSID.
  ASSERT_TRUE(reg_.DeleteKeyTree(HKCR, "clsid\\{1}").ok());
  EXPECT_FALSE(reg_.KeyExists(HKCR, "CLSID\\{1}"));
  EXPECT_FALSE(reg_.KeyExists(HKLM, "SOFTWARE\\Classes\\CLSID\\{1}"));
  EXPECT_FALSE(reg_.KeyExists(HKCU, "Software\\Classes\\CLSID\\{1}"));
  EXPECT_TRUE(reg_.KeyExists(HKCR, "CLSID"));
}

TEST_F(SimRegistryTest, SubkeyOrderFollowsWindowsUpperCasing) {
  // Windows compares upper-cased names, so "_" (after "Z") sorts after letters.
  for (const char* n : {"_first", "b", "A", "ÿ", "z"}) KeyPlanter(reg_, HKLM, JoinKeyPath("T", n));
  // A plain byte-wise sort would put _first second, between A and b; here case is ignored, so b
  // and z follow A directly.
  EXPECT_EQ(reg_.OpenRead(HKLM, "T")->SubkeyNames(),
            (std::vector<std::string>{"A", "b", "z", "_first", "ÿ"}));
}

TEST_F(SimRegistryTest, WalkSurvivesDeletionsByTheVisitor) {
  for (const char* n : {"a", "b", "c", "d", "e"}) KeyPlanter(reg_, HKLM, JoinKeyPath("W", n));
  auto key = reg_.OpenRead(HKLM, "W");
  std::vector<std::string> seen;
  // The visitor deletes the current key b and the upcoming c. The walk neither repeats nor reports
  // c, giving a, b, d, e.
  key->ForEachSubkey([&](std::string_view name) {
    seen.emplace_back(name);
    if (name == "b") {
      reg_.DeleteKeyTree(HKLM, "W\\b");  // the current one
      reg_.DeleteKeyTree(HKLM, "W\\c");  // the next one
    }
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "d", "e"}));

  // Deleting the walked key itself ends the walk.
  seen.clear();
  key->ForEachSubkey([&](std::string_view name) {
    seen.emplace_back(name);
    // The visitor deletes W itself on the first name; the walk stops after a even though the
    // visitor returns true.
    reg_.DeleteKeyTree(HKLM, "W");
    return true;
  });
  EXPECT_EQ(seen, std::vector<std::string>{"a"});
}

TEST_F(SimRegistryTest, UndeletableKeyBlocksTheWholeTree) {
  KeyPlanter(reg_, HKLM, "SOFTWARE\\Vendor\\App\\Locked").String("v", "1");
  KeyPlanter(reg_, HKLM, "SOFTWARE\\Vendor\\Other");
  ASSERT_TRUE(reg_.DenyDelete(HKLM, "SOFTWARE\\Vendor\\App\\Locked"));

  // The whole-tree delete fails with access denied because of one deny-delete key deep inside.
  // Nothing is removed, not even the unprotected sibling Other, and deleting Locked directly is
  // also denied.
  EXPECT_EQ(reg_.DeleteKeyTree(HKLM, "SOFTWARE\\Vendor").error, kErrorAccessDenied);
  EXPECT_EQ(reg_.DeleteKeyTree(HKLM, "SOFTWARE\\Vendor\\App\\Locked").error, kErrorAccessDenied);
  EXPECT_TRUE(reg_.KeyExists(HKLM, "SOFTWARE\\Vendor\\Other"));  // nothing went
  EXPECT_TRUE(reg_.KeyExists(HKLM, "SOFTWARE\\Vendor\\App\\Locked"));
  EXPECT_TRUE(reg_.DeleteKeyTree(HKLM, "SOFTWARE\\Vendor\\Other").ok());

  // Passing false clears the deny flag. Afterwards DenyDelete on the removed key returns false,
  // reporting that the key could not be found.
  reg_.DenyDelete(HKLM, "SOFTWARE\\Vendor\\App\\Locked", false);
  EXPECT_TRUE(reg_.DeleteKeyTree(HKLM, "SOFTWARE\\Vendor").ok());
  EXPECT_FALSE(reg_.DenyDelete(HKLM, "SOFTWARE\\Vendor"));  // no such key any more
}

TEST_F(SimRegistryTest, UnopenableKeyAndLockedValue) {
  KeyPlanter(reg_, HKLM, "SOFTWARE\\Secret\\Inner");
  KeyPlanter(reg_, HKLM, "SOFTWARE\\Run").String("Locked", "x").String("Free", "y");
  ASSERT_TRUE(reg_.DenyOpen(HKLM, "SOFTWARE\\Secret"));
  ASSERT_TRUE(reg_.LockValue(HKLM, "SOFTWARE\\Run", "locked"));

  Status error;
  // The deny applies despite the different case, and the error arrives through the out parameter.
  // The deny covers only that key: its child Inner still opens by full path and its parent is
  // unaffected.
  EXPECT_EQ(reg_.Open(HKLM, "software\\secret", KeyAccess::Read, false, RegView::Default, &error),
            nullptr);
  EXPECT_EQ(error.error, kErrorAccessDenied);
  EXPECT_NE(reg_.OpenRead(HKLM, "SOFTWARE\\Secret\\Inner"), nullptr);
  EXPECT_TRUE(reg_.KeyExists(HKLM, "SOFTWARE"));

  auto run = reg_.OpenWrite(HKLM, "SOFTWARE\\Run", false);
  // The lock ignores name case (locked, LOCKED). It blocks both delete and overwrite but leaves
  // the value readable, and other values in the key stay free.
  EXPECT_EQ(run->DeleteValue("LOCKED").error, kErrorAccessDenied);
  EXPECT_EQ(run->WriteString("Locked", "z").error, kErrorAccessDenied);
  EXPECT_EQ(run->ReadString("Locked"), "x");
  EXPECT_TRUE(run->DeleteValue("Free").ok());
}

TEST_F(SimRegistryTest, ManyValuesStayConsistentThroughDeletes) {
  auto key = reg_.OpenWrite(HKLM, "SOFTWARE\\SharedDLLs", true);
  // Deleting i = 0, 3, ..., 198 removes 67 of 200 values and leaves 133, using other letter cases
  // to exercise case-insensitive lookup. f0 is deleted, so the list starts at f1. A name-sorted
  // list would end with f98, so ending with f199 shows names keep write order.
  for (int i = 0; i < 200; ++i) key->WriteDword("C:\\f" + std::to_string(i) + ".dll", i);
  for (int i = 0; i < 200; i += 3)
    ASSERT_TRUE(key->DeleteValue("c:\\F" + std::to_string(i) + ".DLL").ok());
  std::vector<std::string> names = key->ValueNames();
  ASSERT_EQ(names.size(), 133u);
  EXPECT_EQ(names.front(), "C:\\f1.dll");
  EXPECT_EQ(names.back(), "C:\\f199.dll");
  // Each kept i reads back as i; each multiple of 3 reads as nullopt.
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(key->ReadDword("C:\\F" + std::to_string(i) + ".dll"),
              i % 3 ? std::optional<uint32_t>(i) : std::nullopt)
        << i;
}

TEST_F(SimRegistryTest, RootsCannotBeDeletedAndTreesHaveADepthLimit) {
  // A root cannot be deleted whether its path is given as empty or as a lone separator.
  EXPECT_EQ(reg_.DeleteKeyTree(HKLM, "").error, kErrorAccessDenied);
  EXPECT_EQ(reg_.DeleteKeyTree(HKCU, "\\").error, kErrorAccessDenied);
  std::string deep;
  // deep has exactly kMaxDepth components. Creating it succeeds, and one more component fails.
  for (size_t i = 0; i < SimRegistry::kMaxDepth; ++i) deep = JoinKeyPath(deep, "k");
  EXPECT_NE(reg_.OpenWrite(HKLM, deep, true), nullptr);
  EXPECT_EQ(reg_.OpenWrite(HKLM, deep + "\\k", true), nullptr);
}

}  // namespace
}  // namespace corvane::platform::sim
