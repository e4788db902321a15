// The System Optimizer's wizard without its window: pages, buttons and the
// boxes each transition sets.
#include <gtest/gtest.h>

#include "optimizer/optimize_wizard.h"

namespace corvane::optimizer {
namespace {

std::string Buttons(const OptimizeWizard& w) {
  std::string s;
  for (const auto* b :
       {&w.fast, &w.back, &w.next, &w.optimize, &w.default_button, &w.restore, &w.remove})
    s += !b->visible ? '-' : b->enabled ? 'E' : 'd';
  return s;  // Fast Back Next Optimize Default Restore Delete
}

TEST(OptimizeWizard, WalksThePagesAsTheButtonsSay) {
  OptimizeWizard w({5, 1, 2600});
  EXPECT_EQ(w.captions()[0], "Windows XP Default");
  EXPECT_EQ(w.page(), 1);
  EXPECT_EQ(Buttons(w), "EEE-E--");
  EXPECT_EQ(w.model(), kOfficeModel);

  w.SelectModel(kHomeModel);
  EXPECT_EQ(w.services, (std::array<bool, kServiceCount>{}));  // a click changes no box
  w.Next();
  EXPECT_EQ(w.page(), 2);
  EXPECT_EQ(Buttons(w), "EEE-d--");
  EXPECT_EQ(w.services, ServicePreset(5, kHomeModel));
  w.Next();
  EXPECT_EQ(w.page(), 3);
  EXPECT_TRUE(w.shows_xp_boxes());
  EXPECT_EQ(Buttons(w), "EE-Ed--");
  EXPECT_EQ(w.xp_boxes, TweakPreset(kHomeModel, 5));
  EXPECT_EQ(w.vista_boxes, w.xp_boxes);

  // Back and Next again puts the presets back over the user's choice.
  w.ClickVistaBox(0, false);
  EXPECT_FALSE(w.xp_boxes[0]);
  w.Back();
  EXPECT_EQ(w.page(), 2);
  EXPECT_EQ(Buttons(w), "EEE-d--");
  w.Next();
  EXPECT_TRUE(w.xp_boxes[0]);

  // Reset stays disabled on page 3; after a custom run it opens the list.
  EXPECT_FALSE(w.Default());
  EXPECT_EQ(w.page(), 3);
  w.Optimized();
  EXPECT_TRUE(w.Default());
  EXPECT_EQ(w.page(), 4);
  EXPECT_EQ(w.reset_picture, "Return");
  EXPECT_EQ(Buttons(w), "----EEE");
  EXPECT_FALSE(w.Default());
  EXPECT_EQ(w.page(), 1);
  EXPECT_EQ(w.reset_picture, "Reset");
  EXPECT_EQ(Buttons(w), "EEEEE--");
  EXPECT_TRUE(w.next_in_front);

  w.Back();  // on page 1 nothing but the two buttons
  EXPECT_EQ(w.page(), 1);
  EXPECT_EQ(Buttons(w), "EEE-E--");
}

TEST(OptimizeWizard, FastChoiceTakesTheModelsBoxes) {
  OptimizeWizard w({6, 1, 7601});
  EXPECT_FALSE(w.shows_xp_boxes());
  w.SelectModel(kCustomization);
  const OptimizeChoice custom = w.FastChoice();
  EXPECT_EQ(custom.services, (std::array<bool, kServiceCount>{}));
  EXPECT_EQ(custom.tweaks, (std::array<bool, kTweakCount>{}));
  w.SelectModel(kNotebookModel);
  const OptimizeChoice notebook = w.FastChoice();
  EXPECT_EQ(notebook.services, ServicePreset(6, kNotebookModel));
  EXPECT_TRUE(notebook.tweaks[28]);  // row 29, a Vista row
  EXPECT_EQ(w.vista_boxes, notebook.tweaks);
}

}  // namespace
}  // namespace corvane::optimizer
