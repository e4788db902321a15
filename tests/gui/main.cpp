// The GUI tests run the real windows in this process, on a display (Xvfb).
#include <gtest/gtest.h>

#include "ui/runtime.h"
#include "wine/fake_registrar.h"

int main(int argc, char** argv) {
  if (corvane::test_tools::IsRegistrarCall(argc, argv))
    return corvane::test_tools::ActAsRegistrar(argv[2]);
  corvane::ui::InitGuiRuntime();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
