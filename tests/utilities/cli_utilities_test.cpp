// corvane-cli ie-plugins, activex and register-activex on a machine folder.
#include <gtest/gtest.h>

#include <fstream>

#include "headless/machine_folder_fixture.h"
#include "utilities/activex_blocker.h"
#include "utilities/ie_plugins.h"

namespace corvane::utilities {
namespace {

using core::RootKey;

constexpr const char* kClsid = "{0A0A0A0A-0000-0000-0000-000000000001}";

// Each test gets its own machine folder; every Run call loads that folder and saves it again.
class UtilitiesCliTest : public headless::test::MachineFolderTest {
 protected:
  UtilitiesCliTest() : MachineFolderTest("utilities_cli") {}

  // Edits the saved registry by loading it, handing it to the callback and saving it, so the next
  // CLI run sees the change. An ASSERT inside this void helper ends only the helper, not the test.
  void Plant(const std::function<void(platform::Registry&)>& plant) {
    auto m = Load();
    ASSERT_TRUE(m);
    plant(m->machine().registry);
    std::string error;
    ASSERT_TRUE(m->SaveRegistry(error)) << error;
  }
};

TEST_F(UtilitiesCliTest, IePluginsRemoveAndRestore) {
  Plant([](platform::Registry& r) {
    // A MenuExt subkey whose name is the entry's caption and whose default value is its resource.
    // The list shows the entry by that subkey name.
    r.OpenWrite(RootKey::CurrentUser, std::string(kMenuExtPath) + "\\Send to Acme", true)
        ->WriteString("", "res://acme.dll/send.htm");
  });
  auto [code, out] = Run({"ie-plugins", "list", "--json"});
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("\"name\":\"Send to Acme\""), std::string::npos) << out;

  // Without --yes, remove refuses with exit code 2 and says that --yes is needed.
  std::tie(code, out) = Run({"ie-plugins", "remove", "1"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("--yes"), std::string::npos);
  // Only one plugin is listed, so row 2 is refused.
  std::tie(code, out) = Run({"ie-plugins", "remove", "2", "--yes"});
  EXPECT_EQ(code, 2);  // not a row

  std::tie(code, out) = Run({"ie-plugins", "remove", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  // Removal prints where its IEBackUp backup went, and afterwards the registry lists no plugins.
  EXPECT_NE(out.find("IEBackUp"), std::string::npos) << out;
  EXPECT_EQ(LoadIePlugins(Load()->machine().registry, {}).Count(), 0);

  // Backups are listed as files ending in _IE.reg. Restoring backup 1 brings the removed entry
  // back with its caption.
  std::tie(code, out) = Run({"ie-plugins", "backups"});
  EXPECT_NE(out.find("_IE.reg"), std::string::npos) << out;
  std::tie(code, out) = Run({"ie-plugins", "restore", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  const auto list = LoadIePlugins(Load()->machine().registry, {});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0).Content.AuxText, "Send to Acme");
}

TEST_F(UtilitiesCliTest, ActiveXLockAndUnlock) {
  std::filesystem::create_directories(dir_ / "program");
  // The "Code" list holds a name and then a class id on each CRLF line. The second line has no
  // class id, so it is counted rather than listed.
  std::ofstream(dir_ / "program" / "Code") << "Evil " << kClsid << "\r\nbad line\r\n";
  auto [code, out] = Run({"activex", "list"});
  EXPECT_EQ(code, 0) << out;
  // A class id that is listed but not yet blocked shows as Free.
  EXPECT_NE(out.find("1 | Free | Evil | " + std::string(kClsid)), std::string::npos) << out;
  EXPECT_NE(out.find("1 ActiveX items could cause potential threats to your PC!"),
            std::string::npos);
  EXPECT_NE(out.find("1 lines of the list name no class id"), std::string::npos);

  std::tie(code, out) = Run({"activex", "lock", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  // Locking blocks the class id in the saved registry, and the list then reports it as Locked.
  EXPECT_TRUE(IsBlocked(Load()->machine().registry, kClsid));
  std::tie(code, out) = Run({"activex", "list", "--json"});
  EXPECT_NE(out.find("\"status\":\"Locked\""), std::string::npos) << out;

  std::tie(code, out) = Run({"activex", "unlock", "1", "--yes"});
  EXPECT_EQ(code, 0) << out;
  // Unlocking removes the class id's key under the compatibility path altogether.
  EXPECT_FALSE(Load()->machine().registry.KeyExists(
      RootKey::LocalMachine, std::string(kCompatibilityPath) + "\\" + kClsid));
}

TEST_F(UtilitiesCliTest, ActiveXWithoutListOrServerSaysSo) {
  // With no Code file and no server to fetch it from, list exits with code 2 and prints the
  // download-failed text.
  auto [code, out] = Run({"activex", "list"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find(kDownloadFailedText), std::string::npos) << out;
}

TEST_F(UtilitiesCliTest, RegisterActiveXListsButRunsOnlyOnThisPc) {
  // Files under drives/C of the machine folder are what the list sees on drive C:, so it finds
  // ole32.dll there.
  std::filesystem::create_directories(dir_ / "drives/C/Windows/system32");
  std::ofstream(dir_ / "drives/C/Windows/system32/ole32.dll") << "x";
  auto [code, out] = Run({"register-activex", "list"});
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("ole32.dll"), std::string::npos) << out;
  // Registration runs only on the live PC, so on a machine folder run exits with code 2 and says
  // so.
  std::tie(code, out) = Run({"register-activex", "run", "--yes"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("only on this PC"), std::string::npos) << out;
}

}  // namespace
}  // namespace corvane::utilities
