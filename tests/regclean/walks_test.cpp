/*
 * Tests the registry walk helpers on a simulated machine. Covered are WalkKeyTree's depth-first
 * order, its enter, visit and descend callbacks, and its abort check. Also covered are the per-key
 * progress ticks with a shown key every 200th, and that link keys are not walked. WalkSubkeys and
 * ForEachValue must stop on abort, and CheckContext's Record must follow the ignore list and the
 * recently-cleaned rule. Each test plants keys through the fixture's TestMachine, builds a
 * CheckContext from the fixture's fields and checks what the callbacks and the Recorder saw. The
 * walks read the fixture's state, so setting state.value inside a callback is how a test presses
 * Abort at a chosen key.
 */
#include "regclean/checks/walks.h"

#include <gtest/gtest.h>

#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

// Records what the walks show on the progress panel.
class Recorder final : public core::ProgressSink {
 public:
  // One tick per visited key is expected, so the deep walk test looks for 453.
  void Tick() override { ++ticks; }
  // Texts are kept in order so a test can check exactly which keys were put on the panel.
  void Current(std::string_view text) override { shown.emplace_back(text); }
  int ticks = 0;
  std::vector<std::string> shown;
};

class Walks : public ::testing::Test {
 protected:
  // A fresh context is built on each call; tests read what it recorded through the fixture's
  // contents and stop it through state.
  CheckContext Context() {
    return CheckContext{tm.machine(),
                        state,
                        progress,
                        paths,
                        nullptr,
                        excluded,
                        false,
                        shared,
                        17,
                        "Test",
                        RootKey::CurrentUser,
                        "Software",
                        0,
                        contents};
  }

  test::TestMachine tm;
  core::ScanState state;
  Recorder sink;
  // Members are built in declaration order, so sink already exists when progress binds to it, and
  // tm exists before paths is read from it.
  ScanProgress progress{sink};
  PathEnv paths = tm.Paths();
  std::vector<std::string> excluded;
  ScanShared shared;
  ProblemRecords contents;
};

TEST_F(Walks, DeepWalkVisitsDepthFirstAndShowsEvery200thKey) {
  // 3 branches of 150 keys each, with one leaf below each: 453 keys below "W".
  for (int b = 0; b < 3; ++b) {
    auto branch = tm.Key(RootKey::CurrentUser, "W\\b" + std::to_string(b));
    // Each branch gets 149 keys, k1000 to k1148; with the branch itself and one leaf that makes
    // 151, and 3 × 151 = 453.
    for (int k = 0; k < 149; ++k) branch.Subkey("k" + std::to_string(1000 + k));
    // k1000 is one of the 149 already planted, so only the leaf is new, which keeps the branch at
    // 151 keys.
    branch.Subkey("k1000").Subkey("leaf").String("v", "x");
  }
  auto ctx = Context();
  std::vector<std::string> visited;
  // Null enter and descend callbacks let the walk enter and descend everywhere, as the full count
  // of 453 shows.
  WalkKeyTree(
      ctx, RootKey::CurrentUser, "W",
      {nullptr, [&](const std::string& path, platform::RegKey&) { visited.push_back(path); },
       nullptr});
  ASSERT_EQ(visited.size(), 453u);
  EXPECT_EQ(visited[0], "W\\b0");
  EXPECT_EQ(visited[1], "W\\b0\\k1000");
  // The leaf comes before k1001, so a key's subtree is finished before its next sibling is
  // visited.
  EXPECT_EQ(visited[2], "W\\b0\\k1000\\leaf");  // depth first
  EXPECT_EQ(sink.ticks, 453);
  // Keys number 200 and 400 (indexes 199 and 399) are shown with the root's full name in front; a
  // walk of 453 keys reaches no 600th.
  EXPECT_EQ(sink.shown, (std::vector<std::string>{"HKEY_CURRENT_USER\\" + visited[199],
                                                  "HKEY_CURRENT_USER\\" + visited[399]}));
  // The count goes on over the next walk of the same scan.
  WalkKeyTree(ctx, RootKey::CurrentUser, "W", {});
  EXPECT_EQ(sink.shown.size(), 4u);
}

TEST_F(Walks, EnterDescendAndStop) {
  for (const char* k : {"W\\a\\x", "W\\b\\y", "W\\c\\z", "W\\d"}) tm.Key(RootKey::CurrentUser, k);
  auto ctx = Context();
  std::vector<std::string> visited;
  TreeWalk walk;
  // The name passed in is the subkey's own name, so W\a and its child x are never visited.
  walk.enter = [](const std::string&, std::string_view name) { return name != "a"; };
  walk.visit = [&](const std::string& path, platform::RegKey&) {
    visited.push_back(path);
    // Neither W\c\z nor W\d is visited, so the stop is seen before the walk goes below W\c or on
    // to W\d.
    if (path == "W\\c") state.value = core::kStopRequested;  // Abort pressed here
  };
  // W\b itself is still visited, but not W\b\y: descend only governs a key's children.
  walk.descend = [](const std::string& path) { return path != "W\\b"; };
  WalkKeyTree(ctx, RootKey::CurrentUser, "W", walk);
  EXPECT_EQ(visited, (std::vector<std::string>{"W\\b", "W\\c"}));
}

// A link key (CurrentControlSet beside ControlSet001) shows the same tree a
// second time; the walk meets that tree once, where it lives.
TEST_F(Walks, LinkKeysAreNotEntered) {
  for (const char* set : {"W\\ControlSet001\\Services\\svc", "W\\CurrentControlSet\\Services\\svc"})
    tm.Key(RootKey::CurrentUser, set).String("ImagePath", "C:\\svc.exe");
  // The link is marked after both trees are planted; the rest runs only if marking succeeded.
  ASSERT_TRUE(tm.registry().MarkLink(RootKey::CurrentUser, "W\\CurrentControlSet"));
  auto ctx = Context();
  std::vector<std::string> visited;
  WalkKeyTree(
      ctx, RootKey::CurrentUser, "W",
      {nullptr, [&](const std::string& path, platform::RegKey&) { visited.push_back(path); },
       nullptr});
  // Neither the link key nor anything below it is visited.
  EXPECT_EQ(visited, (std::vector<std::string>{"W\\ControlSet001", "W\\ControlSet001\\Services",
                                               "W\\ControlSet001\\Services\\svc"}));
  // Looked up by its path, the link still leads to the tree.
  EXPECT_TRUE(
      tm.machine().registry.KeyExists(RootKey::CurrentUser, "W\\CurrentControlSet\\Services"));
}

TEST_F(Walks, SubkeyAndValueLoopsStopOnAbort) {
  tm.Key(RootKey::CurrentUser, "V").String("a", "1").Dword("b", 2).String("c", "3");
  for (const char* k : {"S\\1", "S\\2", "S\\3"}) tm.Key(RootKey::CurrentUser, k);
  auto ctx = Context();
  std::vector<std::string> names;
  // A walk cut short by Abort still returns true; only a key that cannot be opened returns false,
  // as the Missing case below shows.
  EXPECT_TRUE(WalkSubkeys(ctx, RootKey::CurrentUser, "S", [&](std::string_view n) {
    names.emplace_back(n);
    if (n == "2") state.value = core::kStopRequested;
  }));
  EXPECT_EQ(names, (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(WalkSubkeys(ctx, RootKey::CurrentUser, "Missing", [](std::string_view) {}));

  // The abort set in the subkey loop is cleared so the value loop starts as a normal scan.
  state.value = core::kScanning;
  names.clear();
  auto key = tm.machine().registry.OpenRead(RootKey::CurrentUser, "V");
  ForEachValue(ctx, *key, [&](const std::string& n, const core::RawValue& v) {
    // The number after each name is the registry type: REG_SZ is 1 and REG_DWORD is 4, so the
    // value c is never reached.
    names.push_back(n + "=" + std::to_string(v.type));
    if (n == "b") state.value = core::kStopRequested;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"a=1", "b=4"}));
}

TEST_F(Walks, RecordTestsTheIgnoreListAndRecentlyCleaned) {
  // The entry holds a category, a full key path and a value name; "test" differs in case from the
  // "Test" category given in Context().
  std::vector<app::IgnoreEntry> ignore = {{"test", "HKEY_CURRENT_USER\\x", "v"}};
  auto ctx = Context();
  ctx.ignore_list = &ignore;
  EXPECT_EQ(ctx.Record("hkey_current_user\\X", "v"), nullptr);  // key and category: any case
  // This record is made because the value name differs in case; it is the first of the two counted
  // below.
  ASSERT_NE(ctx.Record("HKEY_CURRENT_USER\\x", "V"), nullptr);  // value name: exact
  ctx.recently_cleaned = true;
  // With recently_cleaned set, Record makes nothing even for a key that is not on the ignore list.
  EXPECT_EQ(ctx.Record("HKEY_CURRENT_USER\\y", "v"), nullptr);
  // RecordAlways records x/v even though both the ignore list and recently_cleaned would have
  // stopped Record.
  ProblemRecord* rec = ctx.RecordAlways("HKEY_CURRENT_USER\\x", "v");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Title, "The Key: HKEY_CURRENT_USER\\x");
  // The two records are the "V" one and the RecordAlways one.
  EXPECT_EQ(contents.Count(), 2);
}

}  // namespace
}  // namespace corvane::regclean
