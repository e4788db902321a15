// IE Plugins, the ActiveX blocker and Register ActiveX on Wine's real
// registry, web client and processes.
#include <gtest/gtest.h>

#include <random>

#include "app/program_files.h"
#include "platform/win32/win32_http.h"
#include "utilities/activex_blocker.h"
#include "utilities/activex_register.h"
#include "utilities/ie_plugins.h"
#include "utilities/ie_plugins_import.h"
#include "wine/fake_registrar.h"
#include "wine/local_http_server.h"
#include "wine/wine_test_env.h"

namespace corvane::wine_tests {
namespace {

using core::RawValue;
using core::RootKey;

// Builds a random brace-wrapped id of 8-4-4-4-12 uppercase hex digits, so the planted keys and
// values are unlikely to meet existing ones. The engine is static, so it is seeded once per
// process.
std::string RandomClassId() {
  static std::mt19937 random{std::random_device{}()};
  const char* hex = "0123456789ABCDEF";
  std::string id = "{";
  for (int group : {8, 4, 4, 4, 12}) {
    for (int i = 0; i < group; ++i) id += hex[random() % 16];
    // A hyphen follows each group except the 12-digit one, which closes the brace.
    id += group == 12 ? "}" : "-";
  }
  return id;
}

// Removes a file or folder beside the program that a test made.
class BesideProgramGuard {
 public:
  // existed_ is taken before the test creates anything, so a path that was already there is never
  // removed.
  explicit BesideProgramGuard(std::string_view name)
      : path_(app::BesideProgram(Live().system(), name)), existed_(Live().files().Exists(path_)) {}
  ~BesideProgramGuard() {
    if (existed_) return;
    // A folder is removed with all its contents. Anything else is deleted as a file.
    if (Live().files().DirectoryExists(path_))
      RemoveTree(Live().files(), path_);
    else
      Live().files().DeleteFile(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool existed_;
};

// Snapshots every value of a key by name. A missing key gives an empty map. A value that cannot be
// read maps to a default RawValue, so the comparison still shows its name.
std::map<std::string, RawValue> ValuesOf(RootKey root, const std::string& path) {
  std::map<std::string, RawValue> values;
  auto key = Live().registry().OpenRead(root, path);
  if (!key) return values;
  for (const auto& name : key->ValueNames()) values[name] = key->Read(name).value_or(RawValue{});
  return values;
}

// Three add-ons are planted: a menu extension key with a subkey, an Explorer bar key, and a
// toolbar value under HKEY_LOCAL_MACHINE. Removing them writes a backup, which is restored once
// through RestoreIeBackup and once through regedit. Both must bring back identical values.
TEST(WineIePlugins, RemovedAddOnsComeBackExactlyThroughTheImportAndRegedit) {
  BesideProgramGuard folder(utilities::kIeBackupFolder);
  const std::string menu = std::string(utilities::kMenuExtPath) + "\\" + UniqueName("Menu");
  const std::string bar = std::string(utilities::kUserExplorerBarsPath) + "\\" + RandomClassId();
  const std::string toolbar_value = RandomClassId();
  auto& registry = Live().registry();
  {
    auto k = registry.OpenWrite(RootKey::CurrentUser, menu, true);
    ASSERT_TRUE(k);
    k->WriteString("", "res://x.dll/menu.htm");
    k->Write("Bin", RawValue::Binary({0, 1, 0xfe}));
    k->Write("Multi", RawValue::MultiString({"a", "b"}));
    registry.OpenWrite(RootKey::CurrentUser, menu + "\\Sub", true)->WriteDword("D", 7);
    registry.OpenWrite(RootKey::CurrentUser, bar, true)->WriteExpandString("P", "%TEMP%\\bar");
    ASSERT_TRUE(registry.OpenWrite(RootKey::LocalMachine, utilities::kToolbarPath, true)
                    ->WriteDword(toolbar_value, 5)
                    .ok());
  }
  // The snapshots are taken after the writes and compared after each restore.
  const auto menu_values = ValuesOf(RootKey::CurrentUser, menu);
  const auto sub_values = ValuesOf(RootKey::CurrentUser, menu + "\\Sub");
  const auto bar_values = ValuesOf(RootKey::CurrentUser, bar);

  std::vector<app::ProblemRecord> checked;
  // LoadIePlugins lists every add-on present. Only the three planted here are kept: the two keys
  // by path, and the toolbar by ValueData equal to its class id.
  for (const auto& item : utilities::LoadIePlugins(registry, {})) {
    const auto& c = item.Content;
    if (c.KeyPath == "HKEY_CURRENT_USER\\" + menu || c.KeyPath == "HKEY_CURRENT_USER\\" + bar ||
        c.ValueData == toolbar_value)
      checked.push_back(c);
  }
  ASSERT_EQ(checked.size(), 3u);

  // The same three records from the first load are used in both rounds. The second removal
  // therefore needs the first restore to have recreated keys and values that those records still
  // match.
  for (const bool through_regedit : {false, true}) {
    const auto removed = utilities::RemoveIePlugins(Live().machine(), checked);
    ASSERT_TRUE(removed.all_removed()) << utilities::IeRemoveMessage(removed);
    EXPECT_FALSE(registry.KeyExists(RootKey::CurrentUser, menu));
    EXPECT_FALSE(registry.KeyExists(RootKey::CurrentUser, bar));
    EXPECT_FALSE(registry.OpenRead(RootKey::LocalMachine, utilities::kToolbarPath)
                     ->ValueExists(toolbar_value));

    if (through_regedit) {
      // The backup file is imported as a .reg file. /s imports it without a prompt.
      const auto run = Live().processes().Start("regedit.exe /s \"" + removed.backup_file + "\"",
                                                platform::ShowWindow::Hidden, true);
      ASSERT_TRUE(run.status.ok());
    } else {
      const auto restored = utilities::RestoreIeBackup(
          Live().files(), removed.backup_file, utilities::RegistryImporter(Live().machine()));
      EXPECT_TRUE(restored.ok) << restored.message;
    }
    EXPECT_EQ(ValuesOf(RootKey::CurrentUser, menu), menu_values) << through_regedit;
    EXPECT_EQ(ValuesOf(RootKey::CurrentUser, menu + "\\Sub"), sub_values);
    EXPECT_EQ(ValuesOf(RootKey::CurrentUser, bar), bar_values);
    EXPECT_EQ(
        registry.OpenRead(RootKey::LocalMachine, utilities::kToolbarPath)->Read(toolbar_value),
        RawValue::Dword(5));
  }
  // These run only if every assertion above passed.
  registry.DeleteKeyTree(RootKey::CurrentUser, menu);
  registry.DeleteKeyTree(RootKey::CurrentUser, bar);
  registry.OpenWrite(RootKey::LocalMachine, utilities::kToolbarPath, false)
      ->DeleteValue(toolbar_value);
}

// Locking ORs 0x400 into each class's Compatibility Flags and keeps the other bits: 0x20 becomes
// 0x420, and a class with no key gets 0x400. Unlocking clears that bit again: 0x420 goes back to
// 0x20, and the key made for the bare class must be gone.
TEST(WineActiveXBlocker, KillBitsKeepTheOtherFlags) {
  BesideProgramGuard backups(changes::kRepairBackupFolder);
  const utilities::ActiveXEntry flagged{"Flagged", RandomClassId()};
  const utilities::ActiveXEntry bare{"Bare", RandomClassId()};
  const std::string flagged_key =
      std::string(utilities::kCompatibilityPath) + "\\" + flagged.class_id;
  auto& registry = Live().registry();
  // Only the flagged class has a key beforehand, holding just bit 0x20.
  ASSERT_TRUE(registry.OpenWrite(RootKey::LocalMachine, flagged_key, true)
                  ->WriteDword(utilities::kCompatibilityFlags, 0x20)
                  .ok());

  auto rows = utilities::ActiveXRows(registry, {flagged, bare});
  for (auto& row : rows) row.checked = true;
  auto result = utilities::ApplyKillBits(Live().machine(), rows, true);
  EXPECT_EQ(utilities::ActiveXApplyMessage(result, true), utilities::kLockDoneText);
  EXPECT_EQ(utilities::CompatibilityFlags(registry, flagged.class_id), 0x420u);
  EXPECT_EQ(utilities::CompatibilityFlags(registry, bare.class_id), 0x400u);
  EXPECT_EQ(utilities::ActiveXWarning(rows), "");

  result = utilities::ApplyKillBits(Live().machine(), rows, false);
  EXPECT_EQ(utilities::ActiveXApplyMessage(result, false), utilities::kUnlockDoneText);
  EXPECT_EQ(utilities::CompatibilityFlags(registry, flagged.class_id), 0x20u);
  EXPECT_FALSE(registry.KeyExists(
      RootKey::LocalMachine, std::string(utilities::kCompatibilityPath) + "\\" + bare.class_id));
  registry.DeleteKeyTree(RootKey::LocalMachine, flagged_key);
}

// EnsureCodeList must write the list file only after a complete download. Both a cut transfer and
// a server that has been stopped must leave no file.
TEST(WineActiveXBlocker, TheListIsDownloadedWholeOrNotAtAll) {
  BesideProgramGuard code(utilities::kCodeListFile);
  // Any list already present is deleted, so the Exists checks reflect only this test's downloads.
  Live().files().DeleteFile(code.path());
  LocalHttpServer server;
  ASSERT_TRUE(server.running());
  // Two CRLF-ended lines, each a name and a class id. This is why LoadCodeList is expected to give
  // two entries.
  const std::string body = "Evil " + RandomClassId() + "\r\nWorse " + RandomClassId() + "\r\n";
  server.Serve("/update/Code", body);
  platform::win32::Win32Http http;
  const app::AppConfig config{.vendor_base_url = server.Url("")};

  // Only the first 20 bytes of the body are sent.
  server.CutAfter("/update/Code", 20);
  auto result = utilities::EnsureCodeList(Live().machine(), &http, config);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(Live().files().Exists(code.path()));

  std::string gone;
  {
    // The server is stopped when the block ends, so gone is a URL with nothing serving behind it.
    LocalHttpServer stopped;
    gone = stopped.Url("");
  }
  result = utilities::EnsureCodeList(Live().machine(), &http, {.vendor_base_url = gone});
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(Live().files().Exists(code.path()));

  server.CutAfter("/update/Code", body.size() + 1);  // no cut: the whole body
  result = utilities::EnsureCodeList(Live().machine(), &http, config);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(utilities::LoadCodeList(Live().machine()).entries.size(), 2u);
  // The list is fetched from /update/Code under vendor_base_url.
  EXPECT_EQ(server.requests().back(), "/update/Code");
}

// The registration tool is this test program. Its outcome for each file, as the expected statuses
// show, is: the _mark files register and leave a .registered file, fail.ocx exits with 5, and
// hang.dll runs past the limit and is ended.
TEST(WineRegisterActiveX, EachRegistrationIsWaitedForAndJudged) {
  ScratchDir dir;
  std::vector<utilities::RegisterRow> rows;
  for (const char* name : {"good_mark.dll", "fail.ocx", "hang.dll", "later_mark.dll"}) {
    ASSERT_TRUE(Live().files().WriteText(dir / name, "MZ").ok());
    rows.push_back({dir / name, std::string(utilities::kStatusReady)});
  }
  const utilities::RegisterOptions options{.tool = test_tools::OwnProgramPath(),
                                           .time_limit_ms = 3000};
  // More than 10 pump calls shows that the waits keep calling pump while each registration runs.
  int pumps = 0;
  const auto summary =
      utilities::RunRegistrations(Live().processes(), rows, options, {.pump = [&] { ++pumps; }});
  EXPECT_EQ(rows[0].status, utilities::kStatusRegistered);
  EXPECT_EQ(rows[1].status, "Re-register failed (exit code 5)");
  EXPECT_EQ(rows[2].status, "Re-register did not finish within 3 seconds and was ended");
  // later_mark.dll comes after the timed-out hang.dll, so one ended registration must not stop the
  // rest.
  EXPECT_EQ(rows[3].status, utilities::kStatusRegistered);
  EXPECT_EQ(summary.succeeded, 2u);
  EXPECT_GT(pumps, 10);
  EXPECT_TRUE(Live().files().Exists(dir / "good_mark.dll.registered"));
  EXPECT_TRUE(Live().files().Exists(dir / "later_mark.dll.registered"));
}

}  // namespace
}  // namespace corvane::wine_tests
