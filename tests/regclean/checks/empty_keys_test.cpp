/*
 * Tests the empty-registry-keys section (section 3) over HKEY_USERS. The local Scan reduces each
 * problem the section reports to its key name, in the order found. The tests show which empty keys
 * are reported and which are passed over. They also cover how the ignore list, a stop after a set
 * number of progress ticks, and repair act. The last test checks that the current user's classes
 * hive is shown as HKEY_CURRENT_USER\Software\Classes, both in titles and in repair rows, and that
 * app::UserKnownKeyPath does that renaming.
 */
#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;

constexpr int kEmptyKeys = 3;
// A user SID other than the simulated user's own, so its hive keeps its HKEY_USERS name.
constexpr char kLongSid[] = "S-1-5-21-1111111111-2222222222-3333333333-1001";

class EmptyKeys : public test::SectionFixture {
 protected:
  platform::sim::KeyPlanter Users(const std::string& path) { return tm.Key(RootKey::Users, path); }
  // The optional sink is passed to Problems unchanged, which lets a test stop the scan through
  // progress ticks.
  std::vector<std::string> Scan(core::ProgressSink* sink = nullptr) {
    std::vector<std::string> found;
    for (const ProblemRecord& rec : Problems(kEmptyKeys, sink)) found.push_back(rec.KeyName);
    return found;
  }
};

TEST_F(EmptyKeys, ReportsKeysWithNeitherSubkeysNorValues) {
  Users("S-1-5-18\\Software\\Empty");
  Users("S-1-5-18\\Software\\Value").String("x", "");
  Users("S-1-5-18\\Software\\Default").String("", "");
  Users("S-1-5-18\\Software\\Binary").Binary("b", {});
  Users("S-1-5-18\\Software\\Classes\\MIME\\Database\\Content Type\\text/x");
  Users("S-1-5-18\\Software\\AppMimeTypes");
  Users("S-1-5-19_Classes");
  Users("S-1-5-19\\Software\\Classes");
  Users("S-1-5-20\\Software\\Classes");
  Users("S-1-5-20_Classes\\Deep\\Leaf");
  Users(".DEFAULT\\Software\\Empty");
  Users(std::string(kLongSid) + "\\Software\\Empty");
  Users(std::string(kLongSid) + "_Classes");

  // Only three keys are reported. The others either hold a value (even an empty string or empty
  // binary), have subkeys, or lie where the section is not expected to report anything: the MIME
  // content types, AppMimeTypes, the S-1-5-19 and S-1-5-20 Software\Classes keys, the empty
  // S-1-5-19_Classes hive, .DEFAULT, and the long SID's Software\Empty.
  EXPECT_EQ(Scan(), (std::vector<std::string>{
                        "S-1-5-18\\Software\\Empty",
                        "S-1-5-20_Classes\\Deep\\Leaf",
                        std::string(kLongSid) + "_Classes",
                    }));
}

TEST_F(EmptyKeys, IgnoreAbortAndRepair) {
  // Four empty keys, A to D, directly below the S-1-5-18 hive.
  for (const char* name : {"A", "B", "C", "D"}) Users(std::string("S-1-5-18\\") + name);
  IgnoreLines("Empty Registry Keys|HKEY_USERS\\S-1-5-18\\B|Default\r\n");  // value name case
  // The first ignore line writes the value name as "Default" and matches nothing, so all four keys
  // are still found.
  EXPECT_EQ(Scan().size(), 4u);
  IgnoreLines("Empty Registry Keys|hkey_users\\s-1-5-18\\b|default\r\n");
  // In this line everything except the section name is lower case, and it removes B. Key paths
  // match in any case, but the value name must be exactly "default".
  EXPECT_EQ(Scan(), (std::vector<std::string>{"S-1-5-18\\A", "S-1-5-18\\C", "S-1-5-18\\D"}));

  // Ticks: the hive S-1-5-18, A, then B (ignored): only A is recorded.
  test::StopAfterTicks stop(state, 3);
  EXPECT_EQ(Scan(&stop).size(), 1u);

  // A full scan again, which builds the record list that Repair works from.
  ASSERT_EQ(Scan().size(), 3u);
  const auto rows = Repair();
  EXPECT_EQ(rows.front(), "HKEY_USERS\\S-1-5-18\\A => Repaired Successfully");
  EXPECT_FALSE(tm.registry().KeyExists(RootKey::Users, "S-1-5-18\\A"));
  EXPECT_TRUE(tm.registry().KeyExists(RootKey::Users, "S-1-5-18\\B"));
  // Repair deletes only the reported keys, never the hive above them.
  EXPECT_TRUE(tm.registry().KeyExists(RootKey::Users, "S-1-5-18"));
}

// The user's own classes hive is named as the user knows it, in the
// problems list and in the rows of the repair (a hive itself is never
// deleted: the row says so under the name the user knows).
TEST_F(EmptyKeys, TheUsersOwnHiveReadsAsCurrentUser) {
  // The simulated user's SID; the hive named after it followed by "_Classes" is the user's own
  // classes hive.
  const std::string sid = tm.machine().system.UserSid();
  ASSERT_FALSE(sid.empty());
  Users(sid + "_Classes");
  Users(std::string(kLongSid) + "_Classes");
  std::vector<std::string> titles;
  for (const ProblemRecord& rec : Problems(kEmptyKeys)) titles.push_back(rec.Title);
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "The Key: HKEY_USERS\\" + std::string(kLongSid) + "_Classes",
                        "The Key: HKEY_CURRENT_USER\\Software\\Classes",
                    }));
  const auto rows = Repair();
  ASSERT_EQ(rows.size(), 2u);
  // rfind(prefix, 0) == 0 checks that the row starts with the prefix. Whatever follows " => " is
  // left open, because a hive itself is never deleted.
  EXPECT_EQ(rows[0].rfind("HKEY_USERS\\" + std::string(kLongSid) + "_Classes => ", 0), 0u)
      << rows[0];
  EXPECT_EQ(rows[1].rfind("HKEY_CURRENT_USER\\Software\\Classes => ", 0), 0u) << rows[1];

  // HKEY_USERS\<sid> is replaced by HKEY_CURRENT_USER, and the rest of the path is kept as it was.
  EXPECT_EQ(app::UserKnownKeyPath("HKEY_USERS\\" + sid + "\\Software\\X", sid),
            "HKEY_CURRENT_USER\\Software\\X");
  // The root name is matched in any case, and the bare hive maps to HKEY_CURRENT_USER with nothing
  // after it.
  EXPECT_EQ(app::UserKnownKeyPath("hkey_users\\" + sid, sid), "HKEY_CURRENT_USER");
  EXPECT_EQ(app::UserKnownKeyPath("HKEY_USERS\\S-1-5-18\\X", sid), "HKEY_USERS\\S-1-5-18\\X");
  // The SID must be a whole path component. With an extra "1" after it, the path is not the user's
  // and is left unchanged.
  EXPECT_EQ(app::UserKnownKeyPath("HKEY_USERS\\" + sid + "1\\X", sid),
            "HKEY_USERS\\" + sid + "1\\X");
}

}  // namespace
}  // namespace corvane::regclean
