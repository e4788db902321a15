#include "platform/sim/sim_services.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_machine.h"

namespace corvane::platform::sim {
namespace {

constexpr char kKey[] = "SYSTEM\\CurrentControlSet\\Services\\Spooler";

TEST(SimServices, StartTypeLivesInTheRegistry) {
  SimMachine m;
  m.Key(RootKey::LocalMachine, kKey).Dword("Start", kServiceDemandStart);
  Services& services = m.machine().services;
  uint32_t start = 0;
  ASSERT_TRUE(services.QueryStartType("SPOOLER", start).ok());
  EXPECT_EQ(start, kServiceDemandStart);
  ASSERT_TRUE(services.SetStartType("spooler", kServiceDisabled).ok());
  EXPECT_EQ(m.registry().OpenRead(RootKey::LocalMachine, kKey)->ReadDword("Start"),
            kServiceDisabled);
  EXPECT_EQ(services.SetStartType("spooler", 9).error, kErrorInvalidParameter);

  EXPECT_EQ(services.QueryStartType("Missing", start).error, kErrorServiceDoesNotExist);
  EXPECT_EQ(services.SetStartType("Missing", kServiceAutoStart).error, kErrorServiceDoesNotExist);
  EXPECT_EQ(services.SetStartType("Spooler\\..\\Other", kServiceAutoStart).error,
            kErrorServiceDoesNotExist);
  EXPECT_FALSE(m.registry().KeyExists(RootKey::LocalMachine,
                                      "SYSTEM\\CurrentControlSet\\Services\\Missing"));
}

TEST(SimServices, RunStateFollowsStartAndStop) {
  SimMachine m;
  m.Key(RootKey::LocalMachine, kKey).Dword("Start", kServiceAutoStart);
  Services& services = m.machine().services;
  ServiceState state{};
  ASSERT_TRUE(services.QueryState("Spooler", state).ok());
  EXPECT_EQ(state, ServiceState::Stopped);
  EXPECT_EQ(services.Stop("Spooler").error, kErrorServiceNotActive);
  EXPECT_TRUE(services.Start("Spooler").ok());
  EXPECT_EQ(services.Start("Spooler").error, kErrorServiceAlreadyRunning);
  services.QueryState("Spooler", state);
  EXPECT_EQ(state, ServiceState::Running);
  EXPECT_TRUE(services.Stop("Spooler").ok());

  services.SetStartType("Spooler", kServiceDisabled);
  EXPECT_EQ(services.Start("Spooler").error, kErrorServiceDisabled);
  m.services().FailCalls("Spooler", kErrorAccessDenied);
  EXPECT_EQ(services.QueryState("Spooler", state).error, kErrorAccessDenied);
}

}  // namespace
}  // namespace corvane::platform::sim
