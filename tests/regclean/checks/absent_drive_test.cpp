// Every check that calls a file missing, for a file on a fixed C: (reported),
// on a drive left out (a machine folder's C: without drives/C, or another
// letter whose files were not handed over: a file that is not here because
// its disk is not here is never called missing, however its path reaches the
// drive) and on a letter the machine has no drive for (reported, as on a
// running Windows).
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <tuple>

#include "app/shared_functions.h"
#include "formats/shell_link_builder.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RootKey;
using test::TestMachine;

// Prefix of the machine's App Paths key. Both app-path plants append "gone.exe" to it, so they
// plant the same subkey.
constexpr char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Each plant writes one entry whose target does not exist, on the drive it is given. "section" is
// the scan section expected to report it, and "what" names the case in messages and test names.
struct Plant {
  const char* what;
  int section;
  void (*plant)(TestMachine& tm, const std::string& drive);  // drive: "C:" or "Q:"
};

// Every plant writes "gone" or "Gone" into the names or targets it plants. The font and
// %SystemRoot% plants take no drive; they reach the drive under test through the Windows folder,
// which the test moves there.
const Plant kPlants[] = {
    {"app path, full", 2,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::LocalMachine, std::string(kAppPaths) + "gone.exe")
           .String("", d + "\\Apps\\gone.exe");
     }},
    {"app path, bare name and Path", 2,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::LocalMachine, std::string(kAppPaths) + "gone.exe")
           .String("", "gone.exe")
           .String("Path", d + "\\Apps\\");
     }},
    {"font in the Windows folder", 5,
     [](TestMachine& tm, const std::string&) {
       tm.Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts")
           .String("Gone (TrueType)", "gone.ttf");
     }},
    {"help file", 6,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\Help")
           .String("gone.hlp", d + "\\Help");
     }},
    {"class icon", 7,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::LocalMachine, "SOFTWARE\\Classes\\goneclass\\DefaultIcon")
           .String("", "\"" + d + "\\Icons\\gone.ico\",0");
     }},
    {"shortcut on C:", 8,
     [](TestMachine& tm, const std::string& d) {
       // ASSERT_TRUE may stand here because the lambda returns void. A failed plant ends only the
       // lambda, and the scan and count still follow.
       const auto link = formats::test::LinkTo(d + "\\Apps\\gone.exe");
       ASSERT_TRUE(
           tm.files()
               .PlantFile("C:\\Users\\me\\Desktop\\Gone.lnk", std::string(link.begin(), link.end()))
               .ok());
     }},
    {"shared DLL", 10,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls")
           .Dword(d + "\\Shared\\gone.dll", 1);
     }},
    {"sound", 11,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::LocalMachine, "Control Panel\\Sounds").String("", d + "\\Media\\gone.wav");
     }},
    {"machine setting, plain", 15,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::LocalMachine, "SOFTWARE\\Acme").String("Tool", d + "\\Acme\\gone.exe");
     }},
    {"machine setting, %SystemRoot%", 15,
     [](TestMachine& tm, const std::string&) {
       tm.Key(RootKey::LocalMachine, "SOFTWARE\\Acme")
           .ExpandString("Tool", "%SystemRoot%\\system32\\gone.dll");
     }},
    {"uninstaller", 16,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::LocalMachine,
              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\GoneApp")
           .String("UninstallString", d + "\\Acme\\gone-uninst.exe /x");
     }},
    {"user setting", 17,
     [](TestMachine& tm, const std::string& d) {
       tm.Key(RootKey::CurrentUser, "Software\\Acme").String("Tool", d + "\\Acme\\gone.exe");
     }},
};

// gtest finds this PrintTo by argument lookup and prints a Plant parameter by its description.
void PrintTo(const Plant& plant, std::ostream* os) {
  *os << plant.what;
}

// The expected count follows the file heading: one finding for FixedC and for LetterNotThere (a Q:
// the machine has no drive for), none when the drive was left out.
enum class Where { FixedC, CLeftOut, LetterLeftOut, LetterNotThere };

class AbsentDrive : public test::SectionFixture,
                    public ::testing::WithParamInterface<std::tuple<Plant, Where>> {};

TEST_P(AbsentDrive, AFileOnADriveLeftOutIsNeverMissing) {
  const auto& [plant, where] = GetParam();
  const bool on_q = where == Where::LetterLeftOut || where == Where::LetterNotThere;
  const std::string drive = on_q ? "Q:" : "C:";
  auto& config = tm.sim().system().config();
  // Moving the Windows folder to the tested drive places the font and %SystemRoot% targets on that
  // drive too.
  config.windows_dir = drive + "\\Windows";
  if (where == Where::CLeftOut) {
    // Drives are indexed from A at 0, so 'C' - 'A' is 2. Giving C: no root and marking it left out
    // models a machine folder without drives/C.
    config.drives['C' - 'A'] = platform::DriveType::NoRootDir;
    config.drives_left_out['C' - 'A'] = true;
  }
  // Only the left-out flag changes for Q. Without it, Q: stays a letter with no drive, which is
  // the LetterNotThere case.
  if (where == Where::LetterLeftOut) config.drives_left_out['Q' - 'A'] = true;
  // The machine's CommonFilesDir, which the setting checks would report.
  ASSERT_TRUE(tm.files().CreateDirectory("C:\\Program Files\\Common Files").ok());
  plant.plant(tm, drive);

  // Only the plant's own section is scanned, so other sections cannot add to the count.
  ScanSections({plant.section});
  int gone = 0;
  for (const auto& item : Section(plant.section)) {
    const ProblemRecord& rec = item.Content;
    // The "|" between the fields keeps a match from joining the end of one field to the start of
    // the next.
    if (app::ContainsText(rec.KeyPath + "|" + rec.ValueName + "|" + rec.ValueData, "gone")) ++gone;
  }
  const bool tested = where == Where::FixedC || where == Where::LetterNotThere;
  // Twelve plants times four placements gives 48 cases, each expecting exactly one finding or
  // none.
  EXPECT_EQ(gone, tested ? 1 : 0) << plant.what;
}

INSTANTIATE_TEST_SUITE_P(Checks, AbsentDrive,
                         ::testing::Combine(::testing::ValuesIn(kPlants),
                                            ::testing::Values(Where::FixedC, Where::CLeftOut,
                                                              Where::LetterLeftOut,
                                                              Where::LetterNotThere)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).what;
                           // gtest test names allow only letters, digits and underscores. For
                           // example, "app path, full" becomes "app_path__full", then
                           // "app_path__full_FixedC". The cast to unsigned char keeps isalnum
                           // defined for bytes above 127.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           const Where where = std::get<1>(info.param);
                           return name + (where == Where::FixedC          ? "_FixedC"
                                          : where == Where::CLeftOut      ? "_CLeftOut"
                                          : where == Where::LetterLeftOut ? "_LetterLeftOut"
                                                                          : "_LetterNotThere");
                         });

}  // namespace
}  // namespace corvane::regclean
