#include "platform/win32/win.h"

#include <vector>

#include "gui_fixture.h"
#include "ui/form.h"
#include "ui/popup_menu.h"
#include "ui/timer.h"

namespace corvane::gui_test {
namespace {

class CompositesTest : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateForm(nullptr, 400, 300, L"Composites", 5, 0, RGB(255, 255, 255)));
  }
  ui::Form host;
};

// Ends whatever modal loop is still running after a few seconds, so a test
// whose scripted input went astray fails instead of hanging the run.
class Watchdog {
 public:
  explicit Watchdog(std::function<void()> on_expiry)
      : timer_(5000, [this, on_expiry] {
          expired = true;
          timer_.SetEnabled(false);
          on_expiry();
        }) {
    timer_.SetEnabled(true);
  }
  bool expired = false;

 private:
  ui::Timer timer_;
};

TEST_F(CompositesTest, PopupMenuReturnsTheRowChosenByKeyboardOrZeroWhenDismissed) {
  const ui::MenuRow rows[] = {
      {.id = 10, .caption = L"Open"},
      {.separator = true},
      {.id = 20, .caption = L"Unavailable", .enabled = false},
      {.id = 30, .caption = L"Marked", .checked = true},
  };
  ui::PopupMenu menu(rows);
  ASSERT_NE(menu.handle(), nullptr);
  EXPECT_EQ(GetMenuItemCount(menu.handle()), 4);
  EXPECT_NE(GetMenuState(menu.handle(), 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_NE(GetMenuState(menu.handle(), 20, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(GetMenuState(menu.handle(), 10, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
  EXPECT_NE(GetMenuState(menu.handle(), 30, MF_BYCOMMAND) & MF_CHECKED, 0u);

  struct Case {
    std::vector<WPARAM> keys;
    UINT chosen;
  };
  const Case cases[] = {
      {{VK_DOWN, VK_RETURN}, 10},  // first row
      {{VK_UP, VK_RETURN}, 30},    // up from nothing wraps to the last row
      {{VK_ESCAPE}, 0},            // dismissed
  };
  for (const Case& c : cases) {
    // The keys wait in the queue; the menu's own loop reads them once it tracks.
    for (WPARAM key : c.keys) {
      PostMessageW(host.hwnd(), WM_KEYDOWN, key, 1);
      PostMessageW(host.hwnd(), WM_KEYUP, key, 0xC0000001);
    }
    Watchdog watchdog([] { EndMenu(); });
    EXPECT_EQ(menu.Show(host.hwnd(), POINT{100, 100}), c.chosen) << c.keys.front();
    EXPECT_FALSE(watchdog.expired);
    Pump();
  }
}

}  // namespace
}  // namespace corvane::gui_test
