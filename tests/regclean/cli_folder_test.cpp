// corvane-cli on a machine folder: the scan's JSON, and a repair that is
// saved back to the folder with its backup beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/reg_file.h"
#include "headless/machine_folder_fixture.h"
#include "platform/sim/folder_lock.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;
using core::RootKey;

constexpr char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

class CliFolder : public test::MachineFolderTest {
 protected:
  CliFolder() : MachineFolderTest("cli") {}
};

TEST_F(CliFolder, ScanJson) {
  const auto [code, out] = Run({"scan", "--sections", "2", "--json"});
  ASSERT_EQ(code, 0) << out;
  const std::string base =
      "HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\";
  auto problem = [&](const std::string& name) {
    return "{\"Selected\":1,\"KeyPath\":\"" + base + name + "\",\"KeyName\":\"" + name +
           "\",\"ValueName\":\"Path\",\"ValueData\":\"C:\\\\Apps\\\\" + name +
           "\",\"AuxText\":\"\",\"RepairAction\":\"\",\"Title\":\"The Key: " + base + name +
           "\",\"Description\":\"Application does not have executable file \\\"" + name +
           "\\\" at C:\\\\Apps\\\\" + name + "\"}";
  };
  EXPECT_EQ(out,
            "{\"sections\":[{\"number\":2,\"caption\":\"Application Paths\",\"built\":true,"
            "\"problems\":[" +
                problem("bare.exe") + "," + problem("missing.exe") + "]}],\"total\":2}\n");
}

// Two runs that both load and save one folder would each save over the
// other's work: while one holds the folder, another that writes is refused
// by name, a listing still runs, and a lock file left behind holds nothing.
TEST_F(CliFolder, ARunThatWritesHoldsTheFolder) {
  {
    std::string error;
    auto held = platform::sim::FolderLock::Take(dir_, error);
    ASSERT_TRUE(held) << error;
    const auto [refused, why] = Run({"repair", "--sections", "2"});
    EXPECT_EQ(refused, 2);
    EXPECT_NE(why.find("repair refused: the machine folder is in use by another run (process "),
              std::string::npos)
        << why;
    EXPECT_EQ(Run({"ignore", "list"}).first, 0);
    EXPECT_EQ(Run({"health"}).first, 0);
  }
  // What a run that died leaves: the file, naming a process, but no hold.
  std::ofstream(dir_ / platform::sim::kFolderLockFileName) << "process 999999\n";
  const auto [code, out] = Run({"repair", "--sections", "2"});
  EXPECT_EQ(code, 0) << out;
}

TEST_F(CliFolder, RepairIsSavedAndItsBackupRestoresTheFolder) {
  const auto before = Load();
  const auto [code, out] = Run({"repair", "--sections", "2"});
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Backup: C:\\Program Files\\Corvane\\RepairBackup\\_"), std::string::npos);

  auto after = Load();
  auto& reg = after->registry();
  EXPECT_FALSE(reg.KeyExists(RootKey::LocalMachine, std::string(kAppPaths) + "\\missing.exe"));
  EXPECT_FALSE(reg.KeyExists(RootKey::LocalMachine, std::string(kAppPaths) + "\\bare.exe"));
  EXPECT_TRUE(reg.KeyExists(RootKey::LocalMachine, std::string(kAppPaths) + "\\present.exe"));
  EXPECT_TRUE(reg.KeyExists(RootKey::LocalMachine, std::string(kAppPaths) + "\\cdrom.exe"));

  // The backup lies in the folder's program/RepairBackup and holds both keys whole.
  std::vector<fs::path> backups;
  for (const auto& e : fs::directory_iterator(dir_ / "program" / "RepairBackup"))
    backups.push_back(e.path());
  ASSERT_EQ(backups.size(), 1u);
  auto bytes = after->files().ReadFile("C:\\Program Files\\Corvane\\RepairBackup\\" +
                                       backups[0].filename().string());
  ASSERT_TRUE(bytes);
  formats::RegFile file;
  formats::RegParseError error;
  ASSERT_TRUE(formats::ParseRegFile(*bytes, file, error)) << error.message;
  ASSERT_EQ(file.keys.size(), 3u);  // bare.exe, missing.exe and its SupportedTypes
  EXPECT_EQ(file.keys[2].path, std::string(kAppPaths) + "\\missing.exe\\SupportedTypes");
  for (const auto& k : file.keys) {
    auto key = reg.OpenWrite(k.root, k.path, true);
    ASSERT_TRUE(key);
    for (const auto& v : k.values) key->Write(v.name, v.value);
  }
  auto original =
      before->registry().OpenRead(RootKey::LocalMachine, std::string(kAppPaths) + "\\missing.exe");
  auto restored = reg.OpenRead(RootKey::LocalMachine, std::string(kAppPaths) + "\\missing.exe");
  ASSERT_TRUE(restored);
  for (const auto& name : original->ValueNames())
    EXPECT_EQ(restored->Read(name), original->Read(name));
  EXPECT_EQ(restored->ValueNames(), original->ValueNames());
}

}  // namespace
}  // namespace corvane::headless
