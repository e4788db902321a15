// The tweak catalog as data: what every row must hold so the engine that
// walks it backs up, applies and restores the row soundly.
#include <gtest/gtest.h>

#include <set>

#include "changes/catalog_rules.h"
#include "core/text.h"
#include "optimizer/tweak_catalog.h"
#include "optimizer/tweak_steps.h"

namespace corvane::optimizer {
namespace {

// Rows with number 0 carry no section and no steps, and they are left out of the section, number
// and lookup checks.
TEST(TweakCatalog, RowsBoxesSectionsAndNumbersAreDistinct) {
  const auto rows = TweakCatalog();
  ASSERT_EQ(rows.size(), 47u);
  std::vector<std::string> boxes, vista, sections, numbers;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TweakRow& row = rows[i];
    EXPECT_EQ(row.row, static_cast<int>(i + 1));
    boxes.push_back(std::string(row.box));
    if (!row.vista_box.empty()) vista.push_back(std::string(row.vista_box));
    // A row has a Vista box name exactly when it is not XpOnly.
    EXPECT_EQ(row.vista_box.empty(), row.place == BoxPlace::XpOnly) << row.box;
    if (row.number == 0) {
      EXPECT_TRUE(row.section.empty() && row.apply.empty() && row.restore.empty()) << row.box;
      continue;
    }
    sections.push_back(std::string(row.section));
    // Numbers go in as strings so the same DuplicateIds check covers them.
    numbers.push_back(std::to_string(row.number));
    EXPECT_LE(row.saved.size(), 4u) << row.box;
    // A row without a saved value still writes F1, so its section counts.
    EXPECT_GE(row.saved.size(), 1u) << row.box;
    // Pointer equality with &row means the lookups return the row in the catalog's own storage,
    // not a copy.
    EXPECT_EQ(TweakByNumber(row.number), &row);
    EXPECT_EQ(TweakByBox(row.box), &row);
  }
  EXPECT_EQ(changes::DuplicateIds(boxes), std::vector<std::string>{});
  EXPECT_EQ(changes::DuplicateIds(vista), std::vector<std::string>{});
  EXPECT_EQ(changes::DuplicateIds(sections), std::vector<std::string>{});
  EXPECT_EQ(changes::DuplicateIds(numbers), std::vector<std::string>{});
  // An unknown box name gives nullptr rather than a row.
  EXPECT_EQ(TweakByBox("Ochk44"), nullptr);
  EXPECT_EQ(rows[19].help, "");  // "Unresponsive Program" has no help text
  for (const TweakRow& row : rows)
    if (row.row != 20) {
      EXPECT_FALSE(row.help.empty()) << row.box;
    }
}

// Multisets catch both a number left out and one visited twice; the last number, 51, is above the
// 47 rows, so numbers are not row positions.
TEST(TweakCatalog, RestoreOrderVisitsEveryNumberedRowOnce) {
  std::multiset<int> order(RestoreOrder().begin(), RestoreOrder().end());
  std::multiset<int> numbers;
  for (const TweakRow& row : TweakCatalog())
    if (row.number) numbers.insert(row.number);
  EXPECT_EQ(order, numbers);
  EXPECT_EQ(RestoreOrder().front(), 1);
  EXPECT_EQ(RestoreOrder().back(), 51);
}

TEST(TweakCatalog, EveryStepIsSoundAndFieldsExist) {
  for (const TweakRow& row : TweakCatalog()) {
    for (const auto* actions : {&row.apply, &row.restore}) {
      for (const TweakAction& action : *actions) {
        // Each step is built with the raw value and a fixed system directory, then checked by the
        // shared step rules.
        const auto step = ActionStep(row, action, action.value.Raw(), "C:\\Windows\\system32");
        auto problems = changes::StepProblems(step);
        // "/ControlPanel/Desktop" is one key named with forward slashes.
        if (action.key == TweakKey::SlashDesktop)
          std::erase(problems, "the key path has a forward slash");
        EXPECT_EQ(problems, std::vector<std::string>{}) << row.box << " " << step.name;
        // A field above zero names one of the row's saved values, so it may not pass their count,
        // and such an action cannot have Fixed use.
        EXPECT_LE(action.field, static_cast<int>(row.saved.size())) << row.box;
        if (action.field > 0) {
          EXPECT_NE(action.use, FieldUse::Fixed) << row.box;
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvane::optimizer
