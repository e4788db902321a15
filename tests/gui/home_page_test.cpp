/*
 * The home page's summary is checked against a scan result file in the program directory: with
 * none there, the counts read zero and no rating shows; with one written, the open faults per
 * section, their total, the age of the last scan and the rating follow from it. SetUp deletes any
 * leftover file before the form is created, and TearDown deletes it again. The form is created but
 * never shown, so these tests read its controls directly rather than clicking them.
 */
#include "formats/ini_file.h"
#include "gui_fixture.h"
#include "main/main_form.h"
#include "platform/ini_files.h"
#include "regclean/sections.h"

namespace corvane::gui_test {
namespace {

class HomePageTest : public GuiTest {
 protected:
  void SetUp() override {
    // A result left by an earlier run would show instead of the state each test sets up, so it is
    // deleted first.
    path = platform::JoinPath(live.system().ProgramDirectory(), "ScanResult");
    live.files().DeleteFile(path);
    // As in OpenMainWindow, closing the form then ends nothing.
    form.on_terminate = [] {};
    ASSERT_TRUE(form.Create());
  }
  void TearDown() override { live.files().DeleteFile(path); }

  std::string path;
  app::TCorvaneMainForm form{ctx};
};

TEST_F(HomePageTest, WithoutAScanResultShowsNoFaultsAndNoRating) {
  app::THomePage& home = form.home();
  EXPECT_EQ(home.LabelFaults.text(), L"0");
  EXPECT_EQ(home.LabelLastDays.text(), L"0 Second Ago");
  EXPECT_FALSE(home.LabelLastScanned.text().empty());
  EXPECT_TRUE(home.abPCHealth.text().empty());
  EXPECT_NE(GetWindowLongW(home.picUnknown.hwnd(), GWL_STYLE) & WS_VISIBLE, 0);
  for (auto& star : home.Stars) EXPECT_FALSE(star.has_picture());
}

TEST_F(HomePageTest, ShowsOpenFaultsPerSectionAndTheRating) {
  formats::IniFile result;
  auto sections = regclean::Sections();
  for (const auto& s : sections) {
    result.WriteInteger("Scan", s.caption, 0);
    result.WriteInteger("Clean", s.caption, 0);
  }
  // Open faults are the Scan count less the Clean count: here 4 - 4 = 0, and for Sounds Section 3
  // - 0 = 3, so the total expected below is 3.
  result.WriteInteger("Scan", "Application Paths", 4);  // all repaired
  result.WriteInteger("Clean", "Application Paths", 4);
  result.WriteInteger("Scan", "Sounds Section", 3);  // still open
  // One day is 1.0 in the serial, so subtracting 2.0 gives the "2 Days Ago" expected below.
  core::DateTime two_days_ago = core::DateTime::FromSerial(live.clock().Now().ToSerial() - 2.0);
  result.WriteDateTime("Scan Time", "Last Scan", two_days_ago);
  ASSERT_TRUE(platform::SaveIniFile(live.files(), path, result).ok());

  // The file is written after the form exists, so the home page must reread it.
  form.RefreshHome();
  app::THomePage& home = form.home();
  EXPECT_EQ(home.abItemCount[1].text(), L"0");  // Application Paths
  // A section with nothing open is shown in black, one with faults still open in red.
  EXPECT_EQ(home.abItemCount[1].color(), RGB(0, 0, 0));
  EXPECT_EQ(home.abItemCount[10].text(), L"3");  // Sounds Section
  EXPECT_EQ(home.abItemCount[10].color(), RGB(219, 0, 0));
  EXPECT_EQ(home.LabelFaults.text(), L"3");
  EXPECT_EQ(home.LabelLastDays.text(), L"2 Days Ago");
  EXPECT_EQ(home.abPCHealth.text(), L"95");
  EXPECT_EQ(GetWindowLongW(home.picUnknown.hwnd(), GWL_STYLE) & WS_VISIBLE, 0);
  for (auto& star : home.Stars) EXPECT_EQ(star.picture_name(), L"Start1");
}

}  // namespace
}  // namespace corvane::gui_test
