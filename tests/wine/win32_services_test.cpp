// The service control manager as Wine presents it: the RPC service Wine
// itself runs, read through the control manager and compared with what its
// registry key says.
#include <gtest/gtest.h>

#include "changes/perform_change.h"
#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using wine_tests::Live;

constexpr char kServicesKey[] = "SYSTEM\\CurrentControlSet\\Services\\";

// Wine starts RpcSs for every COM and RPC client, as Windows does at boot.
constexpr char kRunning[] = "RpcSs";

TEST(Win32Services, StartTypeAndStateOfARealService) {
  Services& services = Live().services();
  uint32_t start = 99;
  ASSERT_TRUE(services.QueryStartType(kRunning, start).ok());
  auto key =
      Live().registry().OpenRead(RootKey::LocalMachine, std::string(kServicesKey) + kRunning);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadDword("Start"), start);

  // The manager answers for any spelling of the name.
  uint32_t again = 99;
  ASSERT_TRUE(services.QueryStartType("rpcss", again).ok());
  EXPECT_EQ(again, start);

  ServiceState state{};
  ASSERT_TRUE(services.QueryState(kRunning, state).ok());
  EXPECT_EQ(state, ServiceState::Running);
}

TEST(Win32Services, AMissingServiceIsNotPresent) {
  Services& services = Live().services();
  uint32_t start = 0;
  EXPECT_EQ(services.QueryStartType("CorvaneNoSuchService", start).error,
            kErrorServiceDoesNotExist);
  ServiceState state{};
  EXPECT_EQ(services.QueryState("CorvaneNoSuchService", state).error, kErrorServiceDoesNotExist);
  const changes::ChangeOutcome out = changes::PerformChange(
      Live().machine(),
      {.kind = changes::ChangeKind::ServiceStop, .service = "CorvaneNoSuchService"});
  EXPECT_EQ(out.result, changes::ChangeResult::NotPresent) << out.text;
}

TEST(Win32Services, StartTypeChangesAndComesBack) {
  Services& services = Live().services();
  uint32_t before = 0;
  ASSERT_TRUE(services.QueryStartType(kRunning, before).ok());
  const uint32_t other = before == kServiceDemandStart ? kServiceAutoStart : kServiceDemandStart;
  ASSERT_TRUE(services.SetStartType(kRunning, other).ok());
  uint32_t now = 0;
  ASSERT_TRUE(services.QueryStartType(kRunning, now).ok());
  EXPECT_EQ(now, other);
  ASSERT_TRUE(services.SetStartType(kRunning, before).ok());
  ASSERT_TRUE(services.QueryStartType(kRunning, now).ok());
  EXPECT_EQ(now, before);

  // Starting a service that runs already asks nothing of it.
  const changes::ChangeOutcome out = changes::PerformChange(
      Live().machine(), {.kind = changes::ChangeKind::ServiceStart, .service = kRunning});
  EXPECT_EQ(out.result, changes::ChangeResult::AlreadyDone) << out.text;
}

}  // namespace
}  // namespace corvane::platform
