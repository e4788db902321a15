#include "changes/capture.h"

#include <gtest/gtest.h>

#include "changes/perform_change.h"
#include "regclean/test_machine.h"

namespace corvane::changes {
namespace {

using core::RawValue;
using core::RootKey;

// A tweak run: values overwritten, added, set twice, set into keys that do
// not exist yet, and deleted; every type a tweak may write, odd ones too.
std::vector<ChangeStep> TweakRun() {
  const RawValue odd{.type = 0x2A, .data = {0x01, 0x02, 0x03}};
  auto set = [](std::string path, std::string name, RawValue v) {
    return ChangeStep{.kind = ChangeKind::SetValue,
                      .root = RootKey::CurrentUser,
                      .path = std::move(path),
                      .value_name = std::move(name),
                      .value = std::move(v),
                      .create_key = true};
  };
  return {
      set("Control Panel\\Desktop", "MenuShowDelay", RawValue::String("0")),
      set("Control Panel\\Desktop", "Odd", RawValue::Dword(7)),
      set("Control Panel\\Desktop", "Added", odd),
      set("Control Panel\\Desktop", "MenuShowDelay", RawValue::String("100")),
      set("Control Panel\\Desktop", "", RawValue::ExpandString("%windir%")),
      set("Software\\Tweaks\\New\\Deeper", "Flag", RawValue::Binary({0xFF})),
      {.kind = ChangeKind::DeleteValue,
       .root = RootKey::CurrentUser,
       .path = "Control Panel\\Desktop",
       .value_name = "Wallpaper"},
  };
}

class CaptureTest : public ::testing::Test {
 protected:
  CaptureTest() {
    tm.Key(RootKey::CurrentUser, "Control Panel\\Desktop")
        .String("MenuShowDelay", "400")
        .Value("Odd", RawValue{.type = 0x4000'0000, .data = {0xAB}})
        .Value("Wallpaper", RawValue{.type = core::kRegSz, .data = {'x', 0}})  // no UTF-16
        .Subkey("Colors");
    tm.Key(RootKey::CurrentUser, "Software\\Tweaks").Dword("Kept", 1);
  }
  regclean::test::TestMachine tm;
};

TEST_F(CaptureTest, SetThenUndoRestoresExactly) {
  const auto before = tm.Snapshot();
  std::vector<CapturedValue> captures;
  for (const ChangeStep& step : TweakRun()) {
    std::string reason;
    ASSERT_TRUE(CaptureValue(tm.registry(), step, captures, reason)) << reason;
    ASSERT_TRUE(PerformChange(tm.machine(), step).succeeded()) << step.value_name;
  }
  ASSERT_NE(tm.Snapshot(), before);
  // The absent value of the new key and the absence of the key are both known.
  EXPECT_FALSE(captures[2].value);
  ASSERT_TRUE(captures[5].existing_parent);
  EXPECT_EQ(*captures[5].existing_parent, "Software\\Tweaks");

  for (const ChangeStep& step : RestoreSteps(captures)) {
    const ChangeOutcome out = PerformChange(tm.machine(), step);
    EXPECT_TRUE(out.succeeded()) << step.name << ": " << out.text;
  }
  EXPECT_EQ(tm.Snapshot(), before);
}

TEST_F(CaptureTest, UndoLeavesKeysThatGainedOtherContent) {
  std::vector<CapturedValue> captures;
  std::string reason;
  const ChangeStep step = TweakRun()[5];
  ASSERT_TRUE(CaptureValue(tm.registry(), step, captures, reason));
  PerformChange(tm.machine(), step);
  tm.Key(RootKey::CurrentUser, "Software\\Tweaks\\New").String("Someone", "else");
  PerformChange(tm.machine(), RestoreStep(captures[0]));
  EXPECT_FALSE(tm.registry().KeyExists(RootKey::CurrentUser, "Software\\Tweaks\\New\\Deeper"));
  EXPECT_TRUE(tm.registry().KeyExists(RootKey::CurrentUser, "Software\\Tweaks\\New"));
}

TEST_F(CaptureTest, RegBackupOfTheRunImportsBackExactly) {
  // As a tool does it: the backup of every step first, then the changes.
  const auto before = tm.Snapshot();
  std::vector<uint8_t> bytes;
  formats::RegWriter writer(
      formats::RegFileVersion::Regedit5,
      [&bytes](const uint8_t* d, size_t n) { bytes.insert(bytes.end(), d, d + n); });
  for (const ChangeStep& step : TweakRun()) {
    std::vector<formats::RegFileKey> keys;
    std::string reason;
    ASSERT_TRUE(CollectRemovedData(tm.registry(), step, keys, reason)) << reason;
    formats::WriteRegKeys(writer, keys);
  }
  writer.Finish();
  for (const ChangeStep& step : TweakRun()) PerformChange(tm.machine(), step);
  ASSERT_NE(tm.Snapshot(), before);

  tm.Import(bytes);
  EXPECT_EQ(tm.Snapshot(), before);
}

TEST_F(CaptureTest, AnUnreadableValueOrKeyStopsTheCapture) {
  tm.registry().DenyOpen(RootKey::CurrentUser, "Software\\Tweaks");
  std::vector<CapturedValue> captures;
  std::string reason;
  EXPECT_FALSE(CaptureValue(tm.registry(), TweakRun()[5], captures, reason));
  EXPECT_NE(reason.find("access denied"), std::string::npos) << reason;
  std::vector<formats::RegFileKey> keys;
  EXPECT_FALSE(CollectRemovedData(tm.registry(), TweakRun()[5], keys, reason));
  EXPECT_TRUE(captures.empty());
}

}  // namespace
}  // namespace corvane::changes
