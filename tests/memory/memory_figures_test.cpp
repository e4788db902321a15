// What one memory reading shows: whole megabytes on the charts and the
// gauge, rounded megabytes on the labels.
#include <gtest/gtest.h>

#include "memory/memory_figures.h"

namespace corvane::memory {
namespace {

constexpr uint64_t kMB = 1048576;

TEST(MemoryFigures, ChartsAndGaugeCutTheFractionLabelsRound) {
  platform::MemoryStatus s;
  s.total_physical = 2048 * kMB + kMB / 2;           // a half: to the even 2048
  s.available_physical = 1000 * kMB + kMB * 7 / 10;  // 1000.7
  s.total_page_file = 4095 * kMB + kMB / 2;          // a half: to the even 4096
  s.available_page_file = 100 * kMB + kMB / 4;       // 100.25
  const MemoryFigures f = FiguresOf(s);
  EXPECT_EQ(f.physical_total, 2048);
  EXPECT_EQ(f.chart_physical_used, 1047);    // 1047.8 cut
  EXPECT_EQ(f.chart_page_file_used, 3995);   // 3995.25 cut
  EXPECT_EQ(f.gauge_position, 2048 - 1000);  // each figure cut, then subtracted
  EXPECT_EQ(f.physical_total_label, 2048);
  EXPECT_EQ(f.physical_free_label, 1001);
  EXPECT_EQ(f.physical_used_label, 1048);
  EXPECT_EQ(f.page_file_total_label, 4096);
  EXPECT_EQ(f.page_file_free_label, 100);
  EXPECT_EQ(f.page_file_used_label, 3995);
  EXPECT_EQ(MegabyteText(f.physical_free_label), "1001 MB");
}

TEST(MemoryFigures, PageFileInUseMayExceedTheChartsPhysicalTop) {
  // The memory chart's axis stops at the physical total; the page-file line
  // is allowed above it.
  const MemoryFigures f = FiguresOf({1024 * kMB, 24 * kMB, 8192 * kMB, 2048 * kMB});
  EXPECT_EQ(f.physical_total, 1024);
  EXPECT_EQ(f.chart_page_file_used, 6144);
}

TEST(MemoryFigures, AnOddReadingWithMoreAvailableThanTotalShowsNothingInUse) {
  const MemoryFigures f = FiguresOf({512 * kMB, 600 * kMB, 0, kMB});
  EXPECT_EQ(f.chart_physical_used, 0);
  EXPECT_EQ(f.gauge_position, 0);
  EXPECT_EQ(f.physical_used_label, 0);
  EXPECT_EQ(f.page_file_used_label, 0);
}

}  // namespace
}  // namespace corvane::memory
