/*
 * Tests the sounds section. Only the unnamed value of the HKLM Control Panel\Sounds key is
 * checked, and it is reported when it is non-empty and does not name an existing file. An ignore
 * entry for that value has no effect, and repair deletes only that value.
 */
#include <gtest/gtest.h>

#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

constexpr int kSounds = 11;
constexpr char kKey[] = "Control Panel\\Sounds";
// KeyPath as records show it, and the key path used in the ignore entry.
const std::string kKeyPath = std::string("HKEY_LOCAL_MACHINE\\") + kKey;

using Sounds = test::SectionFixture;

TEST_F(Sounds, OnlyTheDefaultValueIsReportedAndNoIgnoreListApplies) {
  tm.Key(RootKey::LocalMachine, kKey)
      .String("Beep", "C:\\Media\\gone.wav")
      .String("", "C:\\Media\\gone.wav")
      .String("Other", "");
  // An entry for it changes nothing: this section has no ignore test.
  IgnoreList({"Sounds Section|" + kKeyPath + "|default"});
  ScanSections({kSounds});
  ASSERT_EQ(Section(kSounds).Count(), 1);
  // The unnamed value is recorded as "default". Its data is also placed in the Title in place of a
  // key name.
  const ProblemRecord& rec = Section(kSounds).Items(0).Content;
  EXPECT_EQ(rec.KeyPath, kKeyPath);
  EXPECT_EQ(rec.KeyName, "Sounds");
  EXPECT_EQ(rec.ValueName, "default");
  EXPECT_EQ(rec.ValueData, "C:\\Media\\gone.wav");
  EXPECT_EQ(rec.Title,
            "The Key C:\\Media\\gone.wav under " + kKeyPath + " contains a bad path for the value");
  EXPECT_EQ(rec.Description, "Missing or Invalid Path");
}

TEST_F(Sounds, EmptyOrExistingDefaultIsNotReported) {
  // An empty default gives no record, even though Beep names a missing file.
  tm.Key(RootKey::LocalMachine, kKey).String("", "").String("Beep", "C:\\Media\\gone.wav");
  ScanSections({kSounds});
  EXPECT_EQ(Section(kSounds).Count(), 0);

  tm.PlantFile("C:\\Media\\here.wav");
  tm.Key(RootKey::LocalMachine, kKey).String("", "C:\\Media\\here.wav");
  ScanSections({kSounds});
  EXPECT_EQ(Section(kSounds).Count(), 0);
}

TEST_F(Sounds, RepairRemovesTheDefaultValueOnly) {
  // "junk" is not a path, yet it is reported; repair removes only the unnamed value, and Beep
  // stays.
  tm.Key(RootKey::LocalMachine, kKey).String("", "junk").String("Beep", "yes");
  ScanSections({kSounds});
  ASSERT_EQ(Section(kSounds).Count(), 1);
  Repair();
  ASSERT_EQ(Outcomes().size(), 1u);
  EXPECT_EQ(Outcomes()[0].Status, "Repaired Successfully");
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, kKey, ""));
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, kKey, "Beep"));
}

}  // namespace
}  // namespace corvane::regclean
