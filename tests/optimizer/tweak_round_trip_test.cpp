// Every tweak, applied alone and then restored from its backup, leaves the
// registry exactly as it was: with its values absent (and its keys missing),
// and with values of another type in their place.
#include <gtest/gtest.h>

#include "optimizer/optimizer_run.h"
#include "optimizer/tweak_catalog.h"
#include "optimizer/tweak_steps.h"
#include "optimizer_test_machine.h"

namespace corvane::optimizer {
namespace {

// A value of another type than the one the tweak writes.
core::RawValue OtherType(const TweakValue& written) {
  if (written.type == core::kRegDword) return core::RawValue::String("other");
  return core::RawValue::Dword(7);
}

class TweakRoundTrip : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(TweakRoundTrip, ApplyThenRestoreGivesBackTheRegistry) {
  const auto [number, present] = GetParam();
  const TweakRow& row = TweakCatalog()[number - 1];
  test::OptimizerMachine m;
  if (present) {
    for (const TweakAction& action : row.apply) {
      if (action.kind == ActionKind::Run) continue;
      const KeyLocation where = Where(action.key);
      auto key = m.Key(where.root, std::string(where.path));
      if (action.kind == ActionKind::Set) key.Value(action.value_name, OtherType(action.value));
    }
  }
  const auto before = m.Export();
  OptimizeChoice choice;
  choice.tweaks[number - 1] = true;
  const RunReport run = Optimize(m.machine(), choice);
  EXPECT_TRUE(run.ok()) << OptimizeMessage(run, false);

  const bool writes = std::any_of(row.apply.begin(), row.apply.end(), [&](const TweakAction& a) {
    return a.kind == ActionKind::Set && (a.create || present);
  });
  if (writes) {
    EXPECT_NE(m.Export(), before) << "the tweak changed nothing";
  }
  if (row.section.empty()) {
    EXPECT_EQ(run.backup_file, "");
    return;
  }
  ASSERT_NE(run.backup_file, "");

  const RunReport restore = RestoreBackup(m.machine(), run.backup_file);
  EXPECT_TRUE(restore.ok()) << RestoreMessage(restore);
  EXPECT_EQ(m.Export(), before);
  // The commands of a row run on apply and their undo on restore.
  const auto& calls = m.sim().processes().calls();
  for (const auto* actions : {&row.apply, &row.restore}) {
    for (const TweakAction& action : *actions) {
      if (action.kind != ActionKind::Run) continue;
      const std::string line =
          ActionStep(row, action, std::nullopt, m.machine().system.SystemDirectory()).command;
      EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const auto& call) {
        return call.command_line == line;
      })) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllRows, TweakRoundTrip,
                         ::testing::Combine(::testing::Range(1, 48), ::testing::Bool()),
                         [](const auto& info) {
                           return "Row" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "OtherTypePresent" : "Absent");
                         });

}  // namespace
}  // namespace corvane::optimizer
