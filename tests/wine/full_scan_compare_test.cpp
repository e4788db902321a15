// The whole 17-section scan run twice over the same data: once on the live
// Wine machine, once on a simulated machine built from a copy of its registry
// and its C: drive. Both must report exactly the same records; any difference
// is a place where the simulation and the real platform disagree.
#include <gtest/gtest.h>

#include "platform/win32/win.h"

#include <shlguid.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program_files.h"
#include "core/progress.h"
#include "core/scan_state.h"
#include "platform/sim/sim_machine.h"
#include "platform/win32/sched_com.h"
#include "platform/win32/wide.h"
#include "regclean/scan_driver.h"
#include "wine/shortcut_files.h"
#include "wine/wine_test_env.h"

namespace corvane::regclean {
namespace {

using core::RootKey;
using wine_tests::Live;
using Clock = std::chrono::steady_clock;

constexpr char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
constexpr char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
constexpr char kFonts[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kServices[] = "SYSTEM\\CurrentControlSet\\Services\\";
constexpr char kOpenSaveMru[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU\\";

// Environment names the checks may expand; the simulated machine would
// otherwise derive its own values, which need not be Wine's.
constexpr const char* kEnvironment[] = {"windir",
                                        "SystemRoot",
                                        "SystemDrive",
                                        "ComSpec",
                                        "TEMP",
                                        "TMP",
                                        "USERPROFILE",
                                        "HOMEDRIVE",
                                        "HOMEPATH",
                                        "APPDATA",
                                        "LOCALAPPDATA",
                                        "ALLUSERSPROFILE",
                                        "ProgramData",
                                        "PUBLIC",
                                        "ProgramFiles",
                                        "ProgramFiles(x86)",
                                        "ProgramW6432",
                                        "CommonProgramFiles",
                                        "CommonProgramFiles(x86)",
                                        "CommonProgramW6432",
                                        "USERNAME",
                                        "COMPUTERNAME",
                                        "OS",
                                        "Path",
                                        "PATHEXT"};

long long MillisSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

using wine_tests::SaveShortcut;

// Copies a key, its values and its subkeys from one registry to another, in
// the order the source enumerates them (so both scans meet names in the same
// order). A link key is copied with its target's tree and marked a link, as
// the simulated registry holds links. Counts what it could not read or write.
void CopyTree(platform::Registry& from, platform::sim::SimRegistry& to, RootKey root,
              const std::string& path, int depth, int& failures) {
  auto source = from.OpenRead(root, path);
  auto target = to.OpenWrite(root, path, true);
  if (!source || !target || depth > 64) {
    ++failures;
    return;
  }
  for (const std::string& name : source->ValueNames()) {
    auto value = source->Read(name);
    if (!value || !target->Write(name, *value).ok()) ++failures;
  }
  target.reset();
  for (const std::string& child : source->SubkeyNames()) {
    const std::string child_path = platform::JoinKeyPath(path, child);
    CopyTree(from, to, root, child_path, depth + 1, failures);
    if (!source->OpenSubkeyNoLink(child) && source->OpenSubkey(child))
      to.MarkLink(root, child_path);
  }
}

// The live machine's facts, with its drive C: mapped to the real C:\.
std::unique_ptr<platform::sim::SimMachine> MirrorLiveMachine(int& failures) {
  auto& live = Live().system();
  platform::sim::SimSystemConfig config;
  config.platform = live.Platform();
  config.version = live.Version();
  config.is_64bit = live.Is64BitWindows();
  config.windows_dir = live.WindowsDirectory();
  config.system_dir = live.SystemDirectory();
  config.temp_dir = live.TempDirectory();
  config.user_name = live.UserName();
  config.user_sid = live.UserSid();
  config.program_dir = live.ProgramDirectory();
  config.current_dir = live.CurrentDirectory();
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    config.drives[static_cast<size_t>(letter - 'A')] = live.GetDriveType(letter);
  for (const char* name : kEnvironment)
    if (auto value = live.EnvironmentVariable(name)) config.environment[name] = *value;

  auto sim = std::make_unique<platform::sim::SimMachine>(std::move(config));
  // The sealed prefix has no other drive.
  sim->files().MountDrive('C', "C:\\");
  // HKEY_CURRENT_USER and HKEY_CLASSES_ROOT are views of these two.
  CopyTree(Live().registry(), sim->registry(), RootKey::LocalMachine, "", 0, failures);
  CopyTree(Live().registry(), sim->registry(), RootKey::Users, "", 0, failures);
  return sim;
}

// Every planted fault, removed again when the object goes.
class PlantedFaults {
 public:
  PlantedFaults() {
    // A folder name of plain letters and digits: no dots or dashes that a
    // path check could read as something else.
    name_ = wine_tests::UniqueName("CorvaneCmp");
    std::replace(name_.begin(), name_.end(), '-', 'x');
    missing_ = "C:\\" + name_;
  }
  PlantedFaults(const PlantedFaults&) = delete;
  PlantedFaults& operator=(const PlantedFaults&) = delete;

  ~PlantedFaults() {
    auto& reg = Live().registry();
    for (const auto& [root, path] : keys_) reg.DeleteKeyTree(root, path);
    if (auto k = reg.OpenWrite(RootKey::LocalMachine, kSharedDlls, false))
      k->DeleteValue(missing_ + "\\shared.dll");
    if (auto k = reg.OpenWrite(RootKey::LocalMachine, kFonts, false))
      k->DeleteValue(name_ + " (TrueType)");
  }

  const std::string& name() const { return name_; }

  void Plant(const std::string& shortcut_dir) {
    auto& reg = Live().registry();
    // Software of the user: settings naming files that are gone (user and
    // system software, and an empty key for the empty-key walk).
    {
      auto k = Key(RootKey::CurrentUser, "Software\\" + name_);
      k->WriteString("Program", "\"" + missing_ + "\\app.exe\" /s");
      k->WriteString("", missing_ + "\\default.exe");
      k->WriteString("Folder", missing_);
      Key(RootKey::CurrentUser, "Software\\" + name_ + "\\Empty");
    }
    // An application path to a deleted program.
    {
      auto k = Key(RootKey::LocalMachine, kAppPaths + name_ + ".exe");
      k->WriteString("", missing_ + "\\" + name_ + ".exe");
      k->WriteString("Path", missing_);
    }
    // A shared DLL and a font file that are gone.
    reg.OpenWrite(RootKey::LocalMachine, kSharedDlls, true)
        ->WriteDword(missing_ + "\\shared.dll", 1);
    reg.OpenWrite(RootKey::LocalMachine, kFonts, true)
        ->WriteString(name_ + " (TrueType)", missing_ + "\\font.ttf");
    // An uninstall entry of a removed program.
    {
      auto k = Key(RootKey::LocalMachine, kUninstall + name_);
      k->WriteString("DisplayName", name_);
      k->WriteString("UninstallString", "\"" + missing_ + "\\unins000.exe\" /SILENT");
    }
    // A service whose program is gone (demand start, so Wine never runs it).
    {
      auto k = Key(RootKey::LocalMachine, kServices + name_);
      k->WriteExpandString("ImagePath", missing_ + "\\service.exe");
      k->WriteDword("Type", 16);
      k->WriteDword("Start", 3);
    }
    // A recent-files list.
    {
      auto k = Key(RootKey::CurrentUser, kOpenSaveMru + name_);
      k->WriteString("a", missing_ + "\\notes.txt");
      k->WriteString("MRUList", "a");
    }
    // An extension with an empty class name and a COM class naming an
    // unregistered type library (the services section examines nothing, so
    // nothing is planted for it). In the machine's classes only: Wine's
    // HKEY_CLASSES_ROOT does not merge the user's classes in, the simulated one does.
    Key(RootKey::LocalMachine, "SOFTWARE\\Classes\\." + name_)->WriteString("", "");
    // An extension naming a file type that does not exist.
    Key(RootKey::LocalMachine, "SOFTWARE\\Classes\\." + name_ + "b")
        ->WriteString("", name_ + ".Missing");
    {
      const std::string clsid = "SOFTWARE\\Classes\\CLSID\\{" + name_ + "}";
      Key(RootKey::LocalMachine, clsid)->WriteString("", name_);
      Key(RootKey::LocalMachine, clsid + "\\InprocServer32")
          ->WriteString("", missing_ + "\\server.dll");
      Key(RootKey::LocalMachine, clsid + "\\TypeLib")
          ->WriteString("", "{C0A7E000-0000-4000-8000-000000000000}");
    }
    // A shortcut to a deleted program.
    auto& files = Live().files();
    const std::string gone = platform::JoinPath(shortcut_dir, "gone.exe");
    ASSERT_TRUE(files.WriteText(gone, "MZ").ok());
    SaveShortcut(platform::JoinPath(shortcut_dir, name_ + ".lnk"), gone);
    ASSERT_TRUE(files.DeleteFile(gone).ok());
  }

 private:
  std::unique_ptr<platform::RegKey> Key(RootKey root, const std::string& path) {
    auto k = Live().registry().OpenWrite(root, path, true);
    EXPECT_TRUE(k) << path;
    keys_.emplace_back(root, path);
    return k;
  }

  std::string name_;
  std::string missing_;
  std::vector<std::pair<RootKey, std::string>> keys_;
};

void ScanAll(ScanDriver& driver) {
  driver.set_save_selection(false);
  driver.SetAllSelected(true);
  core::NullProgress progress;
  driver.ScanNow(progress);
}

std::string Describe(const ProblemRecord& c) {
  return "[" + c.KeyPath + "] [" + c.ValueName + "] [" + c.ValueData + "] [" + c.AuxText + "] [" +
         std::string(app::RepairKindText(c.RepairAction)) + "] " + c.Title;
}

TEST(FullScanCompare, LiveWineAndItsSimulatedCopyFindTheSameFaults) {
  wine_tests::ScratchDir dir;
  PlantedFaults faults;
  ASSERT_NO_FATAL_FAILURE(faults.Plant(dir.path()));
  struct Cleanup {
    ~Cleanup() {
      auto& fs = Live().files();
      fs.DeleteFile(platform::JoinPath(Live().system().ProgramDirectory(), app::kScanResultFile));
    }
  } cleanup;

  auto start = Clock::now();
  core::ScanState live_state;
  ScanDriver live(Live().machine(), live_state, {});
  ScanAll(live);
  const long long live_ms = MillisSince(start);

  start = Clock::now();
  int copy_failures = 0;
  auto sim = MirrorLiveMachine(copy_failures);
  EXPECT_EQ(copy_failures, 0) << "keys or values of the live registry could not be copied";
  const long long copy_ms = MillisSince(start);

  start = Clock::now();
  core::ScanState sim_state;
  ScanDriver simulated(sim->machine(), sim_state, {});
  ScanAll(simulated);
  const long long sim_ms = MillisSince(start);
  std::printf("full scan: live %lld ms, registry copy %lld ms, simulated %lld ms\n", live_ms,
              copy_ms, sim_ms);

  // Each section holds the planted faults: the comparison is not of two empty lists.
  int live_total = 0;
  std::vector<int> sections_with_planted;
  for (int section = 1; section <= kSectionCount; ++section) {
    const auto& records = live.contents().Section(section);
    live_total += records.Count();
    bool ours = false;
    for (const auto& item : records)
      ours = ours || (item.Content.KeyPath + item.Content.ValueName + item.Content.ValueData)
                             .find(faults.name()) != std::string::npos;
    if (ours) sections_with_planted.push_back(section);
    std::printf("section %2d: live %d, simulated %d%s\n", section, records.Count(),
                simulated.contents().Section(section).Count(), ours ? " (planted)" : "");
  }
  EXPECT_EQ(sections_with_planted, (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 15, 16, 17}));

  // Records in the order found: the copy holds keys and values in the order
  // Wine enumerates them (values sorted by name), so both walks meet them alike.
  for (int section = 1; section <= kSectionCount; ++section) {
    const auto& a = live.contents().Section(section);
    const auto& b = simulated.contents().Section(section);
    EXPECT_EQ(a.Count(), b.Count()) << "section " << section;
    int shown = 0;
    for (int i = 0; i < std::max(a.Count(), b.Count()) && shown < 10; ++i) {
      const bool same = i < a.Count() && i < b.Count() && a.Items(i).Content == b.Items(i).Content;
      if (same) continue;
      ++shown;
      ADD_FAILURE() << "section " << section << " record " << i
                    << "\n  live:      " << (i < a.Count() ? Describe(a.Items(i).Content) : "-")
                    << "\n  simulated: " << (i < b.Count() ? Describe(b.Items(i).Content) : "-");
    }
  }
  EXPECT_GT(live_total, 0);
}

}  // namespace
}  // namespace corvane::regclean
