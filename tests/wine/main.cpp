// The Wine tier: the Win32 platform layer against Wine's real registry, file
// system, processes and regedit.exe. Run by scripts/wine-tests in a throwaway prefix.
#include <gtest/gtest.h>

#include "wine/fake_registrar.h"
#include "wine/wine_test_env.h"

int main(int argc, char** argv) {
  if (corvane::test_tools::IsRegistrarCall(argc, argv))
    return corvane::test_tools::ActAsRegistrar(argv[2]);
  corvane::wine_tests::SaveArguments(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
