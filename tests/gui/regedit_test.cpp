/*
 * Checks LocateInRegedit against the registry editor: a blank path starts nothing, and a real key
 * path starts the editor when none is open. The editor is found by its window class and waited for
 * by polling, and the second test closes it again.
 */
#include "platform/win32/win.h"

#include "app/gui/shell_actions.h"

#include "gui_fixture.h"

namespace corvane::gui_test {
namespace {

// Polls every 50 ms for a window of the editor's class until one appears or ms milliseconds pass;
// returns nullptr on timeout.
HWND WaitForRegedit(DWORD ms) {
  DWORD until = GetTickCount() + ms;
  HWND editor = nullptr;
  while (!(editor = FindWindowW(L"RegEdit_RegEdit", nullptr)) && GetTickCount() < until) {
    Sleep(50);
  }
  return editor;
}

// Runs first: no editor is open in a fresh prefix.
TEST(LocateInRegeditTest, ABlankPathStartsNothing) {
  // Precondition: no editor window exists yet.
  ASSERT_EQ(FindWindowW(L"RegEdit_RegEdit", nullptr), nullptr);
  app::LocateInRegedit("   ");
  // Waits a while in case an editor starts late; none may appear.
  EXPECT_EQ(WaitForRegedit(1500), nullptr);
}

TEST(LocateInRegeditTest, StartsTheEditorWhenItIsNotOpen) {
  ASSERT_EQ(FindWindowW(L"RegEdit_RegEdit", nullptr), nullptr);
  app::LocateInRegedit("HKEY_LOCAL_MACHINE\\Software");
  // A long wait, because starting the editor can take a while.
  HWND editor = WaitForRegedit(30000);
  ASSERT_NE(editor, nullptr);
  // Closes the editor so no window of its class is left behind.
  PostMessageW(editor, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace corvane::gui_test
