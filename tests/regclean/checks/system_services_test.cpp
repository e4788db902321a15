#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

class SystemServices : public test::SectionFixture {};

TEST_F(SystemServices, ReportsNothingWhateverTheServicesHold) {
  tm.Key(RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Broken")
      .ExpandString("ImagePath", "C:\\Gone\\svc.exe")
      .Subkey("Empty");
  tm.Key(RootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\NoImage");
  const auto before = tm.Snapshot();
  EXPECT_TRUE(Problems(14).empty());
  EXPECT_TRUE(driver().IsCheckBuilt(14));
  EXPECT_EQ(driver().outcomes().Items(0).Content.Name, "Faults Found: 0");
  EXPECT_EQ(tm.Snapshot(), before);
}

TEST_F(SystemServices, ARecordWouldLoseOnlyItsValue) {
  ProblemRecord rec;
  rec.KeyPath = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Broken";
  rec.ValueName = "ImagePath";
  const ChangeStep step = RepairServices(rec);
  EXPECT_EQ(step.kind, ChangeKind::DeleteValue);
  EXPECT_EQ(step.root, RootKey::LocalMachine);
  EXPECT_EQ(step.path, "SYSTEM\\CurrentControlSet\\Services\\Broken");
  EXPECT_EQ(step.value_name, "ImagePath");
}

}  // namespace
}  // namespace corvane::regclean
