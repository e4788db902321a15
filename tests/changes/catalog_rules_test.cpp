#include "changes/catalog_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"
#include "regclean/repair_plan.h"
#include "regclean/scan_driver.h"
#include "regclean/sections.h"

namespace corvane::changes {
namespace {

using core::RootKey;

TEST(CatalogRules, KeyPaths) {
  const struct {
    const char* path;
    bool ok;
  } cases[] = {
      {"", true},
      {"SOFTWARE\\Microsoft\\Windows", true},
      {"Control Panel\\Desktop", true},
      {"\\SOFTWARE\\Microsoft", false},
      {"SOFTWARE\\Microsoft\\", false},
      {"SOFTWARE\\\\Microsoft", false},
      {"SOFTWARE/Microsoft", false},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyPathProblem(c.path).empty(), c.ok) << c.path;
}

TEST(CatalogRules, StepsThatMayNeverRun) {
  const struct {
    ChangeStep step;
    bool safe;
  } cases[] = {
      {{.kind = ChangeKind::DeleteKeyTree, .root = RootKey::ClassesRoot, .path = ".bar"}, true},
      {{.kind = ChangeKind::DeleteKeyTree, .root = RootKey::CurrentUser, .path = "Software\\X"},
       true},
      {{.kind = ChangeKind::DeleteKeyTree, .root = RootKey::ClassesRoot, .path = ""}, false},
      {{.kind = ChangeKind::DeleteKeyTree, .root = RootKey::CurrentUser, .path = "\\"}, false},
      {{.kind = ChangeKind::DeleteKeyTree, .root = RootKey::LocalMachine, .path = "SOFTWARE"},
       false},
      {{.kind = ChangeKind::DeleteKeyTree, .root = RootKey::LocalMachine, .path = "SAM"}, false},
      {{.kind = ChangeKind::DeleteKeyTree, .root = RootKey::Users, .path = ".DEFAULT"}, false},
      {{.kind = ChangeKind::DeleteValue,
        .root = RootKey::LocalMachine,
        .path = "SOFTWARE",
        .value_name = "x"},
       true},
      {{.kind = ChangeKind::SetValue, .root = RootKey::CurrentUser, .path = "Software\\X"}, false},
      {{.kind = ChangeKind::RestoreValue, .root = RootKey::CurrentUser, .path = "Software\\X"},
       true},  // no value: it was absent
      {{.kind = ChangeKind::DeleteFolder, .file = "C:\\Users\\me\\AppData\\Local\\Temp"}, true},
      {{.kind = ChangeKind::DeleteFolder, .file = "\\\\server\\share\\dir"}, true},
      {{.kind = ChangeKind::DeleteFolder, .file = "\\\\server\\share"}, false},
      {{.kind = ChangeKind::DeleteFolder, .file = "C:\\\\"}, false},
      {{.kind = ChangeKind::WipeFile, .file = "secret.txt"}, false},
      {{.kind = ChangeKind::ServiceSetStart, .service = ""}, false},
      {{.kind = ChangeKind::RunCommand, .command = "regsvr32.exe /s x.dll"}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UnsafeStepReason(c.step).empty(), c.safe)
        << c.step.path << c.step.file << ": " << UnsafeStepReason(c.step);
}

TEST(CatalogRules, DuplicateAndEmptyIdsAreEachReportedOnce) {
  EXPECT_EQ(DuplicateIds({"a", "b", "a", "", "a", "c", ""}), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(DuplicateIds({"a", "b", "A"}).empty());
}

// The registry cleaner has no fixed rows of its own: its steps come from
// what the checks find. Its section table is fixed, and every step it plans
// on the fixture machines must keep the rules.
TEST(CatalogRules, RegistryCleanerKeepsThem) {
  for (const auto& section : regclean::Sections())
    for (const auto& call : section.calls)
      EXPECT_EQ(KeyPathProblem(call.start_path), "") << section.caption;

  size_t planned = 0;
  for (const char* name : {"small", "broken_app_paths"}) {
    // A copy: the scan writes its result file into the machine's folder.
    platform::sim::ScratchDir copy("catalog-rules");
    std::filesystem::copy(
        std::filesystem::path(CORVANE_SOURCE_DIR) / "tests/fixtures/machines" / name, copy.path(),
        std::filesystem::copy_options::recursive);
    std::string error;
    auto sim = platform::sim::LoadMachineFolder(copy.path(), error);
    ASSERT_TRUE(sim) << error;
    core::ScanState state;
    regclean::ScanDriver driver(sim->machine(), state, {});
    driver.set_save_selection(false);
    driver.SetAllSelected(true);
    core::NullProgress progress;
    driver.ScanNow(progress);
    for (const auto& p : regclean::PlanRepairs(regclean::BuiltInChecks(), driver.contents())) {
      ++planned;
      for (const auto& problem : StepProblems(p.step))
        ADD_FAILURE() << name << ", section " << p.section << ", " << p.step.name << ": "
                      << problem;
    }
  }
  EXPECT_GT(planned, 5u);  // the fixtures do have problems to repair
}

}  // namespace
}  // namespace corvane::changes
