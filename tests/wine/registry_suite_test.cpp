// The shared registry behaviour, held by the live registry under a scratch key.
#include "platform/registry_suite.h"

#include "wine/wine_test_env.h"

namespace corvane::platform::testing_suite {
namespace {

class LiveScratch : public RegistryScratch {
 public:
  Registry& registry() override { return wine_tests::Live().registry(); }
  RootKey root() const override { return RootKey::CurrentUser; }
  std::string path() const override { return key_.path(); }

 private:
  wine_tests::ScratchKey key_;
};

INSTANTIATE_TEST_SUITE_P(Win32, RegistrySuite,
                         testing::Values(RegistryBackend{
                             "Win32", [] { return std::make_unique<LiveScratch>(); },
                             // Wine's server keeps values sorted by name; Windows
                             // keeps creation order.
                             !wine_tests::RunningOnWine()}),
                         RegistryBackendName);

}  // namespace
}  // namespace corvane::platform::testing_suite
