// A machine of real hive files, exported with export-reg and loaded again as
// a machine folder, is the same machine: the links Windows makes at load time
// (CurrentControlSet, the user's Software\Classes) are made again, so scans
// and the optimizer find and change the same keys on both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "headless/cli_runner.h"
#include "headless/sim_handle.h"
#include "platform/shared_hives.h"
#include "platform/sim/hive_file.h"
#include "platform/sim/offline_target.h"
#include "platform/sim/scratch_dir.h"

#if __has_include(<hivex.h>)
#include <hivex.h>
#endif

namespace corvane::headless {
namespace {

namespace fs = std::filesystem;
using platform::RawValue;
using platform::RootKey;

constexpr char kSid[] = "S-1-5-21-1111111111-2222222222-3333333333-1001";

// Keeps the loaded machine for the test to look at after the run. A hive
// machine is kept in memory only (hive files are never written); this lets
// the optimizer run on it as on the exported copy, to compare where each
// writes.
struct CliRun {
  int code = 0;
  std::string out, err;
  std::shared_ptr<platform::sim::OfflineTarget> machine;
};

// Runs corvane-cli on the folder, loading it afresh unless a machine
// loaded by an earlier run is given (each load of real hives takes a while).
CliRun RunOn(const fs::path& dir, std::vector<std::string> args,
             std::shared_ptr<platform::sim::OfflineTarget> loaded = nullptr) {
  args.insert(args.begin(), {"--machine", dir.string()});
  CliRun run;
  std::ostringstream out, err;
  CliIo io{out, err, false};
  auto opener = [&](const std::optional<std::string>& folder,
                    std::string& error) -> std::unique_ptr<MachineHandle> {
    std::shared_ptr<platform::sim::OfflineTarget> target =
        loaded ? loaded : platform::sim::LoadOfflineMachineFolder(*folder, error);
    if (!target) return nullptr;
    run.machine = target;
    return std::make_unique<test::SimHandle>(target);
  };
  run.code = RunCli(args, opener, io);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::optional<RawValue> Read(platform::sim::OfflineTarget& target, RootKey root,
                             std::string_view path, std::string_view name) {
  auto key = target.sim->registry().OpenRead(root, path);
  return key ? key->Read(name) : std::nullopt;
}

#if __has_include(<hivex.h>)
// A SYSTEM hive with two control sets, the second selected, each with its
// own start types for some of the optimizer's services; made by adding them
// to a copy of a real hive (hivex writes no new hive).
bool WriteSystemHive(const fs::path& base, const fs::path& out) {
  hive_h* h = hivex_open(base.c_str(), HIVEX_OPEN_WRITE);
  if (!h) return false;
  const hive_node_h root = hivex_root(h);
  auto dword = [&](hive_node_h node, const char* name, uint32_t value) {
    hive_set_value v{const_cast<char*>(name), hive_t_REG_DWORD, 4, reinterpret_cast<char*>(&value)};
    hivex_node_set_values(h, node, 1, &v, 0);
  };
  dword(hivex_node_add_child(h, root, "Select"), "Current", 2);
  struct Service {
    const char* name;
    uint32_t start_in_set1;
    uint32_t start_in_set2;
  };
  constexpr Service kServices[] = {
      {"Spooler", 3, 2}, {"Themes", 4, 2}, {"wuauserv", 3, 2}, {"W32Time", 4, 3}};
  for (int set = 1; set <= 2; ++set) {
    const hive_node_h control =
        hivex_node_add_child(h, root, set == 1 ? "ControlSet001" : "ControlSet002");
    const hive_node_h services = hivex_node_add_child(h, control, "Services");
    for (const Service& s : kServices)
      dword(hivex_node_add_child(h, services, s.name), "Start",
            set == 1 ? s.start_in_set1 : s.start_in_set2);
  }
  const bool ok = hivex_commit(h, out.c_str(), 0) == 0;
  hivex_close(h);
  return ok;
}

class ExportReload : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::sim::HiveFilesSupported()) GTEST_SKIP() << "this build reads no hive files";
    for (const fs::path& dir : {hive_, reg_}) fs::create_directories(dir / "drives" / "C");
    fs::create_directories(hive_ / "hives");
  }
  static std::string SystemSection() {
    return std::string("[System]\nuser=Alice\nsid=") + kSid + "\nnow=2024-05-06 07:08:09\n";
  }

  platform::sim::ScratchDir scratch_{"corvane-export-reload"};
  fs::path hive_ = scratch_.path() / "hive";
  fs::path reg_ = scratch_.path() / "reg";
};

TEST_F(ExportReload, ExportedHiveMachineLoadsAsTheSameMachine) {
  CORVANE_UNPACK_HIVE_OR_SKIP(user, "NTUSER.DAT", hive_ / "hives");
  CORVANE_UNPACK_HIVE_OR_SKIP(classes, "UsrClass.dat", hive_ / "hives");
  CORVANE_UNPACK_HIVE_OR_SKIP(base, "NTUSER.DAT", scratch_.path());
  ASSERT_TRUE(WriteSystemHive(base, hive_ / "hives" / "SYSTEM"));
  std::ofstream(hive_ / "machine.ini") << SystemSection() << "[Hives]\n"
                                       << "HKLM\\SYSTEM=hives/SYSTEM\n"
                                       << "HKCU=hives/NTUSER.DAT\n"
                                       << "HKU\\" << kSid << "_Classes=hives/UsrClass.dat\n";

  const CliRun exported = RunOn(hive_, {"export-reg"});
  ASSERT_EQ(exported.code, 0) << exported.err;
  // The links are left out of the export; their targets are there.
  EXPECT_EQ(exported.out.find("[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet"), std::string::npos);
  EXPECT_EQ(exported.out.find(std::string(kSid) + "\\Software\\Classes]"), std::string::npos);
  EXPECT_NE(exported.out.find("[HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet002\\Services\\Spooler]"),
            std::string::npos);
  std::ofstream(reg_ / "machine.ini") << SystemSection();
  std::ofstream(reg_ / "registry.reg", std::ios::binary) << exported.out;

  // The file associations come from the user's classes hive and the service
  // states from the selected control set, on both machines alike.
  const std::vector<std::string> scan = {"scan", "--sections", "7,14"};
  const CliRun scan_hive = RunOn(hive_, scan, exported.machine);
  const CliRun scan_reg = RunOn(reg_, scan);
  ASSERT_EQ(scan_hive.code, 0) << scan_hive.err;
  EXPECT_EQ(scan_hive.out.find("[7] Invalid File Associations: 0 problems"), std::string::npos)
      << scan_hive.out;
  EXPECT_EQ(scan_reg.out, scan_hive.out);

  const std::vector<std::string> plan = {"optimize", "plan", "--model", "internet-cafe"};
  const CliRun plan_hive = RunOn(hive_, plan, exported.machine);
  ASSERT_EQ(plan_hive.code, 0) << plan_hive.err;
  EXPECT_NE(plan_hive.out.find("service | Spooler | Enable printer support | automatic"),
            std::string::npos)
      << plan_hive.out;
  EXPECT_EQ(RunOn(reg_, plan, scan_reg.machine).out, plan_hive.out);

  // The optimizer writes through CurrentControlSet into the set Windows
  // uses, and the exported machine keeps that when saved and loaded again.
  const std::vector<std::string> apply = {"optimize", "apply", "--model", "internet-cafe", "--yes"};
  const CliRun apply_hive = RunOn(hive_, apply, exported.machine);
  const CliRun apply_reg = RunOn(reg_, apply, scan_reg.machine);
  ASSERT_EQ(apply_hive.code, 0) << apply_hive.err;
  EXPECT_EQ(apply_reg.code, 0) << apply_reg.err;
  EXPECT_EQ(apply_reg.out, apply_hive.out);
  const CliRun reloaded = RunOn(reg_, {"health"});
  ASSERT_TRUE(reloaded.machine) << reloaded.err;
  for (auto* machine : {apply_hive.machine.get(), reloaded.machine.get()}) {
    EXPECT_EQ(
        Read(*machine, RootKey::LocalMachine, "SYSTEM\\ControlSet002\\Services\\Spooler", "Start"),
        RawValue::Dword(4));
    EXPECT_EQ(Read(*machine, RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Spooler",
                   "Start"),
              RawValue::Dword(4));
    EXPECT_EQ(
        Read(*machine, RootKey::LocalMachine, "SYSTEM\\ControlSet001\\Services\\Spooler", "Start"),
        RawValue::Dword(3));
  }
  // Saved without the link, which the next load makes again.
  std::ifstream saved(reg_ / "registry.reg", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                    (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  EXPECT_EQ(text.find(u"[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet"), std::u16string::npos);
  EXPECT_NE(text.find(u"ControlSet002\\Services\\Spooler]"), std::u16string::npos);
}
#endif

}  // namespace
}  // namespace corvane::headless
