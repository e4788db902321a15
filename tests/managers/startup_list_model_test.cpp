// The startup list as the window shows it: marks, and detail rows that open
// below their row and close again.
#include <gtest/gtest.h>

#include "managers/startup_list_model.h"

namespace corvane::managers {
namespace {

StartupRow Entry(std::string name, StartupKind kind, bool details) {
  StartupRow row;
  row.kind = kind;
  row.name = std::move(name);
  row.path = "C:\\" + row.name + ".exe";
  if (details) {
    StartupDetails d;
    d.location = "HKEY_CURRENT_USER\\Run";
    d.product_name = "Product";
    d.file_path = row.path;
    row.details = d;
  }
  return row;
}

TEST(StartupListModel, DetailRowsOpenBelowTheirRowAndMarksFollowTheEntries) {
  StartupListModel model;
  model.Load({Entry("a.lnk", StartupKind::FolderEntry, false),
              Entry("Tool", StartupKind::RegistryValue, true),
              Entry("NoFile", StartupKind::RegistryValue, false),
              Entry("Last", StartupKind::RegistryValue, true)});
  ASSERT_EQ(model.row_count(), 4);
  EXPECT_FALSE(model.Expandable(0));
  model.ToggleDetails(0);  // a folder entry has none
  EXPECT_EQ(model.row_count(), 4);

  model.ToggleMark(3);
  model.ToggleDetails(1);
  ASSERT_EQ(model.row_count(), 11);
  EXPECT_TRUE(model.Expanded(1));
  EXPECT_EQ(model.Text(2, 0), "Type");
  EXPECT_EQ(model.Text(3, 0), "Postion");
  EXPECT_EQ(model.Text(3, 1), "HKEY_CURRENT_USER\\Run");
  EXPECT_EQ(model.Text(4, 1), "Product");
  EXPECT_EQ(model.Text(8, 1), "C:\\Tool.exe");
  EXPECT_TRUE(model.IsDetail(8));
  model.ToggleMark(5);  // detail rows carry no mark
  EXPECT_FALSE(model.Marked(5));
  EXPECT_EQ(model.Text(9, 0), "NoFile");
  model.ToggleDetails(9);  // expands, but has no file to tell about
  EXPECT_EQ(model.row_count(), 11);
  EXPECT_EQ(model.Text(10, 0), "Last");
  EXPECT_TRUE(model.Marked(10));

  model.ToggleDetails(1);
  EXPECT_EQ(model.row_count(), 4);
  const auto marked = model.MarkedEntries();
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0].name, "Last");
}

}  // namespace
}  // namespace corvane::managers
