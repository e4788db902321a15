// The optimisation models: which boxes each checks on each Windows
// generation, and the texts of the model page.
#include <gtest/gtest.h>

#include "optimizer/optimize_models.h"
#include "optimizer/optimizer_run.h"
#include "optimizer/service_tweaks.h"

namespace corvane::optimizer {
namespace {

// Writes one character per service box, x for checked and . for not, in table order.
std::string Checked(const std::array<bool, kServiceCount>& boxes) {
  std::string s;
  for (bool b : boxes) s += b ? 'x' : '.';
  return s;
}

// The major version picks the service table: 5 for the 2000/XP/2003 generation, 6 for Vista and
// later. Windows Default checks everything and Customization nothing.
TEST(OptimizeModels, ServicePresetsFollowEachGenerationsCodes) {
  struct Case {
    int major, model;
    const char* boxes;  // entries 1..22
  };
  const Case cases[] = {
      {5, kWindowsDefault, "xxxxxxxxxxxxxxxxxxxxxx"},
      {6, kWindowsDefault, "xxxxxxxxxxxxxxxxxxxxxx"},
      {5, kCustomization, "......................"},
      {5, kOfficeModel, "xxxxxx...x...x.xxx...x"},
      {6, kOfficeModel, "xxxxxx...x...xx.x....."},
      {5, kInternetCafeModel, ".x.x......xx..xx....x."},
      {6, kInternetCafeModel, ".x.x......xx.........."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Checked(ServicePreset(c.major, c.model)), c.boxes) << c.major << "/" << c.model;
}

TEST(OptimizeModels, TablesShareTheirFirstFourteenEntries) {
  // The two tables list the same services in the first fourteen places and differ after that.
  const auto xp = ServiceTable(5), vista = ServiceTable(6);
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(xp[i].service, vista[i].service);
  EXPECT_EQ(xp[14].service, "RemoteRegistry");
  EXPECT_EQ(vista[16].service, "IKEEXT");
  // IKEEXT stays on with Windows Default and Office only.
  const std::string ikeext = [&] {
    std::string s;
    // One character per model in index order. The expected string puts the two models the comment
    // names at indices 0 and 1.
    for (int model = 0; model < kModelCount; ++model) s += ServicePreset(6, model)[16] ? 'x' : '.';
    return s;
  }();
  EXPECT_EQ(ikeext, "xx.....");
  // The café turns Eventlog off only on generation 5; the generation 6 string above starts with
  // "." too.
  EXPECT_FALSE(ServicePreset(5, kInternetCafeModel)[0]);  // Eventlog off in the café
}

// Rows are 1-based as on the page, so each case reads index row - 1. The same row can differ
// between majors 5 and 6.
TEST(OptimizeModels, TweakPresetsWithVersionRows) {
  struct Case {
    int model, major, row;
    bool checked;
  };
  const Case cases[] = {
      {kOfficeModel, 5, 1, true},    {kOfficeModel, 5, 2, false},
      {kHomeModel, 5, 2, true},      {kOfficeModel, 5, 34, false},
      {kOfficeModel, 6, 34, true},   {kNotebookModel, 5, 29, false},
      {kNotebookModel, 6, 31, true}, {kHomeModel, 6, 29, false},
      {kCampusModel, 6, 39, false},  {kInternetCafeModel, 5, 47, true},
      {kHomeModel, 5, 40, true},     {kWindowsDefault, 6, 1, false},
      {kCustomization, 6, 1, false}, {kNotebookModel, 5, 46, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TweakPreset(c.model, c.major)[c.row - 1], c.checked)
        << "model " << c.model << " Windows " << c.major << " row " << c.row;
  // Office on generation 6 checks exactly 18 tweak rows.
  int office = 0;
  for (bool b : TweakPreset(kOfficeModel, 6)) office += b;
  EXPECT_EQ(office, 18);
}

TEST(OptimizeModels, ItemZeroAndItsTextNameTheWindowsVersion) {
  struct Case {
    int major, minor;
    const char* caption;
    const char* text;
  };
  // The caption follows the exact version, but the default text only knows XP and Vista. 6.1 reads
  // as Vista, and an unknown 10.0 falls back to the XP text under a generic caption.
  const Case cases[] = {
      {5, 0, "Windows 2000 Default", "Reset to Windows 2000 default services"},
      {5, 1, "Windows XP Default", "Reset to Windows XP default services"},
      {5, 2, "Windows 2003 Default", "Reset to Windows 2003 default services"},
      {6, 0, "Windows Vista Default", "Reset to Windows Vista default services"},
      {6, 1, "Windows 7 Default", "Reset to Windows Vista default services"},
      {10, 0, "Windows Default", "Reset to Windows XP default services"},
  };
  for (const Case& c : cases) {
    const platform::WindowsVersion v{c.major, c.minor, 0};
    EXPECT_EQ(ModelCaptions(v)[0], c.caption);
    EXPECT_EQ(ModelDescription(kWindowsDefault, v), c.text);
  }
  EXPECT_EQ(ModelCaptions({6, 1, 0})[4], "Internet Café Model");
  EXPECT_EQ(ModelDescription(kCustomization, {6, 1, 0}),
            "Manually modify part of services settings.");
  // A model is found by its command-line name or by its caption; an unknown name gives -1.
  EXPECT_EQ(FindModel("internet-cafe"), kInternetCafeModel);
  EXPECT_EQ(FindModel("Office Model"), kOfficeModel);
  EXPECT_EQ(FindModel("turbo"), -1);
}

}  // namespace
}  // namespace corvane::optimizer
