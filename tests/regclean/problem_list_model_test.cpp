#include "regclean/problem_list_model.h"

#include <gtest/gtest.h>

namespace corvane::regclean {
namespace {

// Sections 2 (three problems), 7 (one) and 12 (two); the rest empty.
class ProblemList : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(2, 3);
    Fill(7, 1);
    Fill(12, 2);
  }
  void Fill(int section, int n) {
    for (int i = 0; i < n; ++i) {
      ProblemRecord& c = contents.Section(section).Items(contents.Section(section).Add()).Content;
      c.KeyPath = "HKEY_LOCAL_MACHINE\\S" + std::to_string(section) + "\\" + std::to_string(i);
      c.Description = "problem " + std::to_string(i);
      c.Title = "The Key: " + c.KeyPath;
    }
  }
  // The rows as text: "H2+" header of section 2 open, "H7-" closed, "P2.1" problem 1 of section 2.
  std::string Shape() const {
    std::string s;
    for (const TResultItem& r : list.rows()) {
      if (!s.empty()) s += ' ';
      if (r.header)
        s += "H" + std::to_string(r.section) + (r.expanded ? "+" : "-");
      else
        s += "P" + std::to_string(r.section) + "." + std::to_string(r.number);
    }
    return s;
  }
  int RowOfHeader(int section) const {
    for (int i = 0; i < list.size(); ++i)
      if (list.row(i).header && list.row(i).section == section) return i;
    return -1;
  }

  SectionContents contents;
  ProblemListModel list{contents};
};

TEST_F(ProblemList, BuildsOneHeaderPerNonEmptySection) {
  list.Build(false);
  EXPECT_EQ(Shape(), "H2- H7- H12-");
  const TResultItem& h = list.row(2);
  EXPECT_EQ(h.number, 3);  // the running group number, not the section
  EXPECT_EQ(h.caption, "Start Menu Items");
  EXPECT_EQ(h.count, 2);
  EXPECT_EQ(h.checked, 1);
  EXPECT_EQ(list.RowHeight(0), kHeaderRowHeight);
  EXPECT_TRUE(list.select_all());

  list.Build(true);
  EXPECT_EQ(Shape(), "H2+ P2.0 P2.1 P2.2 H7+ P7.0 H12+ P12.0 P12.1");
  EXPECT_EQ(list.RowHeight(1), kProblemRowHeight);
  EXPECT_EQ(list.ProblemText(2), "problem 1\rThe Key: HKEY_LOCAL_MACHINE\\S2\\1");
  EXPECT_EQ(list.Problem(0), nullptr);

  contents.ClearAll();
  list.Build(true);
  EXPECT_TRUE(list.empty());
}

TEST_F(ProblemList, OpeningAGroupOfThreeInsertsThemBelowAndClosingRemovesExactlyThose) {
  list.Build(false);
  auto open = list.ToggleGroup(0);
  EXPECT_EQ(open.at, 1);
  EXPECT_EQ(open.inserted, 3);
  EXPECT_EQ(open.removed, 0);
  EXPECT_EQ(Shape(), "H2+ P2.0 P2.1 P2.2 H7- H12-");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(list.RowHeight(i), kProblemRowHeight);

  // Another open group below is left alone when this one closes.
  list.ToggleGroup(RowOfHeader(12));
  EXPECT_EQ(Shape(), "H2+ P2.0 P2.1 P2.2 H7- H12+ P12.0 P12.1");
  auto close = list.ToggleGroup(0);
  EXPECT_EQ(close.removed, 3);
  EXPECT_EQ(close.inserted, 0);
  EXPECT_EQ(Shape(), "H2- H7- H12+ P12.0 P12.1");

  // A problem row is no group.
  auto none = list.ToggleGroup(3);
  EXPECT_EQ(none.removed + none.inserted, 0);
  EXPECT_EQ(Shape(), "H2- H7- H12+ P12.0 P12.1");
}

TEST_F(ProblemList, UncheckingOneProblemLeavesItsHeaderCheckedAndTheHeaderReachesClosedProblems) {
  list.Build(true);
  list.ToggleProblemCheck(2);  // P2.1
  EXPECT_FALSE(list.ProblemChecked(2));
  EXPECT_EQ(contents.Section(2).Items(1).Content.Selected, 0);
  EXPECT_EQ(list.CheckPicture(0), kChecked);
  EXPECT_EQ(list.CheckPicture(2), kUnchecked);
  EXPECT_EQ(contents.CheckedCount(2), 2);

  // Close the group, uncheck its header: every problem of the section goes off.
  list.ToggleGroup(0);
  list.ToggleHeaderCheck(0);
  EXPECT_EQ(list.CheckPicture(0), kUnchecked);
  EXPECT_EQ(contents.CheckedCount(2), 0);
  EXPECT_EQ(contents.CheckedCount(7), 1);  // other sections untouched
  // Reopened, the problems show what the records hold.
  list.ToggleGroup(0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(list.CheckPicture(i), kUnchecked);
  list.ToggleHeaderCheck(0);
  EXPECT_EQ(contents.CheckedCount(2), 3);
  // Records stay counted whatever their marks.
  EXPECT_EQ(list.total(), 6);
}

TEST_F(ProblemList, SelectAllFlipsEveryProblemAndEveryHeader) {
  list.Build(false);
  list.ToggleProblemCheck(-1);  // bad rows are ignored
  list.SelectAllClick();
  EXPECT_FALSE(list.select_all());
  for (int s : {2, 7, 12}) EXPECT_EQ(contents.CheckedCount(s), 0);
  for (int i = 0; i < list.size(); ++i) EXPECT_EQ(list.CheckPicture(i), kUnchecked);
  list.SelectAllClick();
  EXPECT_TRUE(list.select_all());
  for (int s : {2, 7, 12}) EXPECT_EQ(contents.CheckedCount(s), contents.Section(s).Count());
  for (int i = 0; i < list.size(); ++i) EXPECT_EQ(list.CheckPicture(i), kChecked);
}

TEST(ProblemListHits, AreasBelongToTheirRowKind) {
  TResultItem header;
  header.header = 1;
  TResultItem problem;
  const int width = 600, zero = 7;  // links: locate 256..438, ignore 466..592
  struct Case {
    const TResultItem* row;
    int x, y;
    ListHit hit;
  };
  const Case cases[] = {
      {&header, 4, 4, ListHit::kOpenClose},
      {&header, 20, 20, ListHit::kOpenClose},
      {&header, 21, 10, ListHit::kNothing},
      {&header, 30, 10, ListHit::kHeaderCheck},
      {&header, 30, 21, ListHit::kNothing},
      {&header, 30, 30, ListHit::kNothing},  // the problem's check area
      {&header, 500, 70, ListHit::kNothing},
      {&problem, 10, 10, ListHit::kNothing},  // the header's open area
      {&problem, 30, 10, ListHit::kNothing},
      {&problem, 30, 27, ListHit::kProblemCheck},
      {&problem, 40, 43, ListHit::kProblemCheck},
      {&problem, 30, 44, ListHit::kNothing},
      {&problem, 466, 66, ListHit::kAddToIgnore},
      {&problem, 592, 82, ListHit::kAddToIgnore},
      {&problem, 593, 70, ListHit::kNothing},
      {&problem, 465, 70, ListHit::kNothing},
      {&problem, 450, 70, ListHit::kNothing},  // the blanks between the links
      {&problem, 256, 70, ListHit::kLocate},
      {&problem, 438, 70, ListHit::kLocate},
      {&problem, 255, 70, ListHit::kNothing},
      {&problem, 439, 70, ListHit::kNothing},
      {&problem, 300, 65, ListHit::kNothing},
      {&problem, 300, 83, ListHit::kNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTest(*c.row, c.x, c.y, width, zero), c.hit)
        << (c.row->header ? "header " : "problem ") << c.x << "," << c.y;
  }
  const LinkLayout links = LinksOf(width, zero);
  EXPECT_EQ(links.locate_left, 592 - 48 * 7);
  EXPECT_EQ(links.ignore_left, 592 - 18 * 7);

  // At 144 DPI the fixed offsets grow by half; the links follow the "0".
  EXPECT_EQ(HitTest(header, 29, 29, 900, 10, 144), ListHit::kOpenClose);
  EXPECT_EQ(HitTest(header, 31, 29, 900, 10, 144), ListHit::kNothing);
  EXPECT_EQ(HitTest(problem, 40, 60, 900, 10, 144), ListHit::kProblemCheck);
  EXPECT_EQ(HitTest(problem, 900 - 12 - 180, 100, 900, 10, 144), ListHit::kAddToIgnore);
  EXPECT_EQ(HitTest(problem, 900 - 12 - 181, 100, 900, 10, 144), ListHit::kNothing);
}

TEST_F(ProblemList, MouseDownActsOnTheHitAndDoubleClickOnlyOnHeaders) {
  list.Build(false);
  auto press = list.MouseDown(0, 10, 10, 600, 7);
  EXPECT_EQ(press.hit, ListHit::kOpenClose);
  EXPECT_EQ(press.change.inserted, 3);
  EXPECT_EQ(Shape(), "H2+ P2.0 P2.1 P2.2 H7- H12-");

  press = list.MouseDown(1, 30, 30, 600, 7);
  EXPECT_EQ(press.hit, ListHit::kProblemCheck);
  EXPECT_FALSE(list.ProblemChecked(1));
  press = list.MouseDown(1, 30, 10, 600, 7);  // the header's check area on a problem row
  EXPECT_EQ(press.hit, ListHit::kNothing);
  EXPECT_EQ(list.CheckPicture(0), kChecked);

  // The links are left to the window; the model changes nothing for them.
  press = list.MouseDown(2, 500, 70, 600, 7);
  EXPECT_EQ(press.hit, ListHit::kAddToIgnore);
  EXPECT_EQ(list.size(), 6);
  EXPECT_EQ(list.MouseDown(2, 300, 70, 600, 7).hit, ListHit::kLocate);

  press = list.MouseDown(4, 30, 10, 600, 7);
  EXPECT_EQ(press.hit, ListHit::kHeaderCheck);
  EXPECT_EQ(contents.CheckedCount(7), 0);

  EXPECT_EQ(list.DoubleClick(2).removed + list.DoubleClick(2).inserted, 0);
  EXPECT_EQ(list.DoubleClick(0).removed, 3);
  EXPECT_EQ(Shape(), "H2- H7- H12-");
  EXPECT_EQ(list.DoubleClick(2).inserted, 2);
  EXPECT_EQ(Shape(), "H2- H7- H12+ P12.0 P12.1");
}

}  // namespace
}  // namespace corvane::regclean
