#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main/live_session.h"
#include "main/main_form.h"
#include "ui/counted_tree.h"
#include "ui/message_loop.h"
#include "ui/pumping_progress.h"
#include "ui/window.h"

namespace corvane::gui_test {

// The program's shared state on the live (Wine) machine, as main sets it up,
// and a user's hands: clicks and keys go through the message queue and are
// handed on by the program's own loop (ui::DispatchLoopMessage), and after
// every action the program must still answer and take input.
class GuiTest : public testing::Test, protected app::LiveSession {
 protected:
  // The test program's own arguments name no scheduled job: left in place,
  // they would turn the main window to a scan on its first activation.
  GuiTest() {
    data.first_param.clear();
    program_window_ = nullptr;
  }
  ~GuiTest() override {
    if (safety_timer_) KillTimer(nullptr, safety_timer_);
    safety_timer_ = 0;
    modal_action_ = nullptr;
  }

  // Handles what is waiting, as the message loop would.
  static void Pump() { ui::PumpMessages(); }

  // The window whose answers every action checks: the main window once
  // OpenMainWindow made it, else the top-level window of what was used.
  static HWND ProgramWindow(HWND used) {
    if (program_window_ && IsWindow(program_window_)) return program_window_;
    return used && IsWindow(used) ? GetAncestor(used, GA_ROOT) : nullptr;
  }

  // The program answers (a message sent to its window comes back at once)
  // and takes input: the window is enabled, unless a dialog of its own that
  // takes input is up in front of it.
  static void ExpectProgramAnswers(HWND window) {
    if (!window || !IsWindow(window)) return;
    DWORD_PTR result = 0;
    EXPECT_NE(
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &result), 0)
        << "the program does not answer";
    if (IsWindowEnabled(window)) return;
    struct Search {
      HWND owner;
      bool dialog_up;
    } search{window, false};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) {
          auto* s = reinterpret_cast<Search*>(p);
          if (w != s->owner && GetWindow(w, GW_OWNER) == s->owner && IsWindowVisible(w) &&
              IsWindowEnabled(w)) {
            s->dialog_up = true;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    EXPECT_TRUE(search.dialog_up)
        << "the program's window takes no input and no dialog of its is up";
  }

  // A left click in the middle of a control as a user makes it: the control
  // must be shown, enabled and not under another control of its window; the
  // button messages go through the queue and the program's loop.
  static void Click(HWND control) {
    RECT rc{};
    GetClientRect(control, &rc);
    ClickAt(control, POINT{rc.right / 2, rc.bottom / 2});
  }
  // The same at a point of the control's client area (a row of a list).
  static void ClickAt(HWND control, POINT at) {
    ASSERT_TRUE(IsWindow(control));
    EXPECT_TRUE(IsWindowVisible(control)) << "a user cannot click a hidden control";
    for (HWND w = control; w; w = GetAncestor(w, GA_PARENT)) {
      if (w == GetDesktopWindow()) break;
      EXPECT_TRUE(IsWindowEnabled(w)) << "a user cannot click a disabled control";
    }
    const HWND root = GetAncestor(control, GA_ROOT);
    // Without a window manager another top-level window may lie in front;
    // within its own window the control must be what the pointer is over.
    POINT screen = at;
    ClientToScreen(control, &screen);
    const HWND hit = WindowFromPoint(screen);
    if (hit && GetAncestor(hit, GA_ROOT) == root && IsWindowVisible(root)) {
      EXPECT_TRUE(hit == control || IsChild(control, hit))
          << "another control lies over the one clicked";
    }
    PostClick(control, at);
    Pump();
    ExpectProgramAnswers(ProgramWindow(root));
  }
  // Only puts a click's button messages in the queue, for a click that is
  // to wait there behind another (an Abort made while a scan runs).
  static void PostClick(HWND control, POINT at = {5, 5}) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(control, WM_LBUTTONUP, 0, where);
  }
  static void ClickOn(HWND control) { Click(control); }
  // A tree node's box ticked or cleared as a user does from the keyboard: a
  // click on the node's caption selects it, Space flips its box.
  static void ToggleNode(ui::CountedTree& tree, HTREEITEM node) {
    ASSERT_NE(node, nullptr);
    TreeView_EnsureVisible(tree.hwnd(), node);
    RECT r{};
    ASSERT_TRUE(TreeView_GetItemRect(tree.hwnd(), node, &r, TRUE));
    ClickAt(tree.hwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_EQ(TreeView_GetSelection(tree.hwnd()), node);
    Key(VK_SPACE, false, tree.hwnd());
  }

  // A key pressed and released where the keyboard focus is (or on `to`),
  // through the queue and the program's loop; with shift held if asked.
  static void Key(WPARAM key, bool shift = false, HWND to = nullptr) {
    if (!to) to = GetFocus();
    if (!to) to = GetActiveWindow();
    if (!to) to = program_window_;
    ASSERT_NE(to, nullptr) << "no window takes the key";
    const HWND root = GetAncestor(to, GA_ROOT);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE old_shift = keys[VK_SHIFT];
    if (shift) {
      keys[VK_SHIFT] = 0x80;
      SetKeyboardState(keys);
    }
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), 0)) << 16;
    PostMessageW(to, WM_KEYDOWN, key, 1 | scan);
    PostMessageW(to, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001) | scan);
    Pump();
    if (shift) {
      keys[VK_SHIFT] = old_shift;
      SetKeyboardState(keys);
    }
    ExpectProgramAnswers(ProgramWindow(root));
  }
  // The same, for tests that name the window whose loop handles it.
  static void PressKey(HWND /*main_window*/, WPARAM key) { Key(key); }

  // The window focused after Tab pressed (Shift+Tab with back) from where the
  // focus is.
  static HWND TabFocus(bool back = false) {
    Key(VK_TAB, back);
    return GetFocus();
  }

  // Creates and shows the main window without activating it; closing it
  // ends nothing. From here on every action checks that it answers.
  [[nodiscard]] static bool OpenMainWindow(app::TCorvaneMainForm& form) {
    form.on_terminate = [] {};
    if (!form.Create()) return false;
    ShowWindow(form.hwnd(), SW_SHOWNOACTIVATE);
    program_window_ = form.hwnd();
    Pump();
    return true;
  }

  // Runs `during` from inside the next modal loop the program enters (a
  // message box, a pop-up menu, a modal window), as a user acts on what that
  // loop shows; a safety stop ends the loop if `during` did not.
  static void WhileModal(std::function<void()> during) {
    modal_action_ = std::move(during);
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      auto act = std::move(modal_action_);
      modal_action_ = nullptr;
      if (act) act();
    });
    if (safety_timer_) KillTimer(nullptr, safety_timer_);
    safety_timer_ = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      safety_timer_ = 0;
      ADD_FAILURE() << "a modal loop was still running 10 s later";
      EndMenu();
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND w, LPARAM) {
            wchar_t name[16] = {};
            GetClassNameW(w, name, 16);
            if (std::wstring(name) == L"#32770") PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
            if (ui::Window::FromHandle(w) && w != program_window_ && IsWindowVisible(w))
              PostMessageW(w, WM_CLOSE, 0, 0);
            return TRUE;
          },
          0);
    });
  }

  // Shows the program's question as the real message box and presses Enter
  // in it, as a user who accepts what the box offers; returns its answer.
  static int AnswerWithEnter(HWND owner, std::wstring_view text, std::wstring_view title,
                             UINT type) {
    WhileModal([] {
      HWND box = nullptr;
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND w, LPARAM p) {
            wchar_t name[16] = {};
            GetClassNameW(w, name, 16);
            if (std::wstring(name) != L"#32770" || !IsWindowVisible(w)) return TRUE;
            *reinterpret_cast<HWND*>(p) = w;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&box));
      if (!box) return;
      HWND focus = GetFocus();
      PostKey(focus && IsChild(box, focus) ? focus : box, VK_RETURN);
    });
    const std::wstring t(text), c(title);
    return MessageBoxW(owner, t.c_str(), c.c_str(), type);
  }

  // The text of every row of a menu as Windows has it (separators: "-").
  static std::vector<std::wstring> MenuTexts(HMENU menu) {
    std::vector<std::wstring> texts;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_FTYPE | MIIM_STRING;
      wchar_t buffer[256] = {};
      info.dwTypeData = buffer;
      info.cch = 255;
      if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
        texts.push_back(L"?");
        continue;
      }
      texts.push_back(info.fType & MFT_SEPARATOR ? L"-" : std::wstring(buffer));
    }
    return texts;
  }

  // Posts a key press to the window of a modal loop the program runs (a
  // pop-up menu, a message box), which handles it itself.
  static void PostKey(HWND to, WPARAM key) {
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), 0)) << 16;
    PostMessageW(to, WM_KEYDOWN, key, 1 | scan);
    PostMessageW(to, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001) | scan);
  }

  // The pop-up menu on screen now (inside its tracking loop), or null.
  static HMENU ShownPopupMenu() {
    HWND w = FindWindowW(L"#32768", nullptr);
    if (!w || !IsWindowVisible(w)) return nullptr;
    return reinterpret_cast<HMENU>(SendMessageW(w, MN_GETHMENU, 0, 0));
  }

  template <typename T = ui::Window>
  static T* Find(HWND root, const wchar_t* name) {
    return dynamic_cast<T*>(ui::Window::FindByName(root, name));
  }

 private:
  static inline HWND program_window_ = nullptr;
  static inline std::function<void()> modal_action_;
  static inline UINT_PTR safety_timer_ = 0;
};

}  // namespace corvane::gui_test
