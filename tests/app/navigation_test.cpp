#include "app/navigation.h"

#include <gtest/gtest.h>

namespace corvane::app {
namespace {

// Tools 0-1 on the Scan page, 2 on Backup, 3-4 on Utilities.
Navigation Make() {
  return Navigation({Navigation::kScan, Navigation::kScan, Navigation::kBackup,
                     Navigation::kAdvanced, Navigation::kAdvanced});
}

TEST(NavigationTest, PageOpensItsFirstToolAndToolsStayOnTheirPage) {
  Navigation nav = Make();
  core::ScanState idle;
  EXPECT_EQ(nav.page(), Navigation::kHome);
  EXPECT_EQ(nav.active_tool(), -1);

  ASSERT_TRUE(nav.ClickPage(Navigation::kAdvanced, idle));
  EXPECT_EQ(nav.ToolsOn(Navigation::kAdvanced), (std::vector<int>{3, 4}));
  EXPECT_EQ(nav.active_tool(), 3);
  EXPECT_TRUE(nav.ClickTool(4, idle));
  EXPECT_EQ(nav.active_tool(), 4);
  EXPECT_FALSE(nav.ClickTool(0, idle));  // a Scan page tool
  EXPECT_EQ(nav.active_tool(), 4);

  ASSERT_TRUE(nav.ClickPage(Navigation::kOptimize, idle));  // no tools in this table
  EXPECT_EQ(nav.active_tool(), -1);
  ASSERT_TRUE(nav.ClickPage(Navigation::kHome, idle));
  EXPECT_TRUE(nav.ToolsOn(Navigation::kHome).empty());
  EXPECT_FALSE(nav.ClickPage(7, idle));
}

TEST(NavigationTest, NothingChangesWhileAScanRuns) {
  Navigation nav = Make();
  core::ScanState state;
  ASSERT_TRUE(nav.ClickPage(Navigation::kScan, state));
  state.value = core::kScanning;
  EXPECT_FALSE(nav.ClickPage(Navigation::kBackup, state));
  EXPECT_FALSE(nav.ClickTool(1, state));
  EXPECT_EQ(nav.page(), Navigation::kScan);
  EXPECT_EQ(nav.active_tool(), 0);
  // Only a running scan blocks: a stop request or a junk deletion does not.
  state.value = core::kStopRequested;
  EXPECT_TRUE(nav.ClickTool(1, state));
}

}  // namespace
}  // namespace corvane::app
