// The GUI tests run the real windows in this process, on a display (Xvfb).
#include <gtest/gtest.h>

#include "ui/runtime.h"

int main(int argc, char** argv) {
  corvane::ui::InitGuiRuntime();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
