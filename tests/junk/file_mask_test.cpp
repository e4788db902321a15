#include "junk/file_mask.h"

#include <gtest/gtest.h>

#include <set>

#include "junk/junk_patterns.h"

namespace corvane::junk {
namespace {

// One row of the table: a mask, a candidate name, and whether the mask must accept that name.
struct MaskCase {
  const char* mask;
  const char* name;
  bool matches;
};

// Every pattern of the list with a name it catches and one it must not.
constexpr MaskCase kPatternCases[] = {
    {"*.swp", "notes.SWP", true},
    {"*.swp", "swp", false},
    {"*.$$$", "setup.$$$", true},
    {"*.$$$", "setup.$$", false},
    {"*.~*", "report.~doc", true},
    {"*.~*", "report.~", true},
    {"*.~*", "~report.doc", false},
    {"*.~*", "a.~b.c", true},
    {"*.___", "x.___", true},
    {"*.___", "x.__", false},
    {"*.^", "draft.^", true},
    {"*.^", "draft^", false},
    {"*.tmp", "A.TMP", true},
    {"*.tmp", ".tmp", true},
    {"*.tmp", "a.tmp.bak", false},
    {"*.tmp", "tmp", false},
    {"*.temp", "x.Temp", true},
    {"*.temp", "x.tmp", false},
    {"*.---", "old.---", true},
    {"*.---", "old.--", false},
    {"~*.*", "~$letter.docx", true},
    {"~*.*", "~WRL0001", true},
    {"~*.*", "letter~.doc", false},
    {"*.??~", "page.ht~", true},
    {"*.??~", "page.htm~", false},
    {"*.??~", "page.h~", false},
    {"*.db$", "cache.db$", true},
    {"*.db$", "cache.db", false},
    {"*.nch", "inbox.nch", true},
    {"*.pch", "stdafx.pch", true},
    {"*.ncb", "proj.ncb", true},
    {"*.ilk", "app.ilk", true},
    {"*.exp", "app.exp", true},
    {"*.exp", "app.exp1", false},
    {"*.ilc", "a.ilc", true},
    {"*.ild", "a.ild", true},
    {"*.ils", "a.ils", true},
    {"*.ilf", "a.ilf", true},
    {"*.tds", "a.tds", true},
    {"iebak.dat", "IEBAK.DAT", true},
    {"iebak.dat", "iebak.dat.old", false},
    {"ffastun.*", "ffastun.ffl", true},
    {"ffastun.*", "ffastun", true},
    {"ffastun.*", "ffastun0.ffx", false},
    {"chklist.*", "CHKLIST.MS", true},
    {"chklist.*", "chklist", true},
    {"chklist.*", "chklists.ms", false},
    {"*.sik", "a.sik", true},
    {"*.gid", "windows.GID", true},
    {"*.fts", "help.fts", true},
    {"*.ftg", "help.ftg", true},
    {"*.err", "setup.err", true},
    {"*.dmp", "MEMORY.DMP", true},
    {"*.chk", "file0000.chk", true},
    {"file????._dd", "FILE0001._DD", true},
    {"file????._dd", "file1._dd", true},
    {"file????._dd", "file00001._dd", false},
    {"file????._dd", "file0001.dd", false},
    {"*.diz", "file_id.diz", true},
    {"*.prv", "a.prv", true},
    {"*.old", "config.old", true},
    {"*.bak", "a.b.bak", true},
    {"*.bak", "bak", false},
    {"*.nu3", "a.nu3", true},
    {"system.1st", "SYSTEM.1ST", true},
    {"suhdlog.dat", "suhdlog.dat", true},
    {"modemdet.txt", "modemdet.txt", true},
    {"modemdet.txt", "modemdet.tx", false},
    {"twain???.mtx", "twain001.mtx", true},
    {"twain???.mtx", "TWAIN32.MTX", true},
    {"twain???.mtx", "twain0001.mtx", false},
    {"thumbs.db", "Thumbs.db", true},
    {"thumbs.db", "thumbs.db2", false},
    {"mscreate.dir", "MSCREATE.DIR", true},
    {"*.*", "README", true},
    {"*.*", "a.b", true},
    {"*", ".hidden", true},
};

// Each case is checked twice, once on a single FileMask and once on a one-item MaskSet, so both
// matching paths must agree on every row.
TEST(FileMaskTest, WindowsWildcardRules) {
  for (const MaskCase& c : kPatternCases) {
    // Streaming the mask and name labels which row failed, since the loop runs all rows in one
    // test.
    EXPECT_EQ(FileMask(c.mask).Matches(c.name), c.matches) << c.mask << " vs " << c.name;
    // The set, with its look-ups for plain names and extensions, agrees.
    EXPECT_EQ(MaskSet(std::string(c.mask) + "; ").Matches(c.name), c.matches)
        << c.mask << " vs " << c.name << " (as a set)";
  }
}

// Ensures no pattern in JunkPatterns is left without a row in the table above.
TEST(FileMaskTest, EveryPatternOfTheListHasCases) {
  std::set<std::string> covered;
  for (const MaskCase& c : kPatternCases) covered.insert(c.mask);
  // Pinning the count at 44 means a pattern added or removed from the list fails here until this
  // test and the table are updated.
  ASSERT_EQ(JunkPatterns().size(), 44u);
  for (const JunkPattern& p : JunkPatterns())
    EXPECT_TRUE(covered.count(std::string(p.mask))) << p.mask;
}

// Builds one set from the whole list, joined the same way the criterion strings are, and checks
// that a repeated mask is stored once.
TEST(FileMaskTest, SetOfTheWholeListCountsARepeatOnce) {
  std::string all;
  for (const JunkPattern& p : JunkPatterns()) all += std::string(p.mask) + "; ";
  const MaskSet set(all);
  EXPECT_EQ(set.size(), 43u);  // "chklist.*" is in twice
  EXPECT_TRUE(set.Matches("chklist.ms"));
  EXPECT_TRUE(set.Matches("~$x.docx"));
  EXPECT_FALSE(set.Matches("report.docx"));
  EXPECT_FALSE(set.Matches("notes.txt"));
  // An empty string and a string of only spaces and separators both give an empty set rather than
  // a set holding an empty mask.
  EXPECT_TRUE(MaskSet("").empty());
  EXPECT_TRUE(MaskSet(" ;  ; ").empty());
}

// Spaces around each item are trimmed, and the empty item between ";;" and the one after the last
// ";" are dropped.
TEST(FileMaskTest, SplitListTrimsAndDropsEmptyItems) {
  EXPECT_EQ(SplitList(" *.tmp; *.bak ;;"), (std::vector<std::string>{"*.tmp", "*.bak"}));
  EXPECT_TRUE(SplitList("").empty());
}

}  // namespace
}  // namespace corvane::junk
