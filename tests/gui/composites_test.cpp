#include "platform/win32/win.h"

#include <dlgs.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "gui_fixture.h"
#include "ui/counted_tree.h"
#include "ui/file_dialogs.h"
#include "ui/form.h"
#include "ui/gauge.h"
#include "ui/gdi.h"
#include "ui/line_chart.h"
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

// Plays the user's part in a modal dialog: once this thread shows a dialog
// box, runs `act` on it from a timer tick, which the dialog's own loop
// dispatches.
class DialogScript {
 public:
  // act runs once the dialog is up and, when given, ready says it has
  // settled (a folder browser fills its tree after it shows).
  explicit DialogScript(std::function<void(HWND dialog)> act,
                        std::function<bool(HWND dialog)> ready = nullptr)
      : act_(std::move(act)), ready_(std::move(ready)), timer_(100, [this] { Tick(); }) {
    timer_.SetEnabled(true);
  }
  bool acted = false;

 private:
  void Tick() {
    HWND dialog = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) -> BOOL {
          wchar_t cls[16] = {};
          GetClassNameW(hwnd, cls, 16);
          if (wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
          *reinterpret_cast<HWND*>(found) = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    // Not settled after five seconds: act anyway, and let the test's checks
    // tell what the dialog shows.
    if (!dialog || (ready_ && !ready_(dialog) && ++waited_ < 50)) return;
    timer_.SetEnabled(false);
    acted = true;
    act_(dialog);
  }
  std::function<void(HWND)> act_;
  std::function<bool(HWND)> ready_;
  int waited_ = 0;
  ui::Timer timer_;
};

// The text of the selected node of the dialog's folder tree ("" when none).
std::wstring SelectedTreeText(HWND dialog) {
  HWND tree = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND hwnd, LPARAM found) -> BOOL {
        wchar_t cls[32] = {};
        GetClassNameW(hwnd, cls, 32);
        if (wcscmp(cls, WC_TREEVIEWW) != 0) return TRUE;
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&tree));
  HTREEITEM item = tree ? TreeView_GetSelection(tree) : nullptr;
  if (!item) return L"";
  wchar_t text[MAX_PATH] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = MAX_PATH;
  TreeView_GetItem(tree, &tv);
  return text;
}

void PressDialogButton(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class FileDialogTest : public CompositesTest {
 protected:
  void SetUp() override {
    CompositesTest::SetUp();
    folder = std::filesystem::temp_directory_path() / L"corvane-dialogs";
    std::filesystem::create_directories(folder / L"inner");
    std::ofstream(folder / L"cleanup.reg") << "REGEDIT4\n";
    elsewhere = std::filesystem::temp_directory_path();
    std::filesystem::current_path(folder);
  }
  void TearDown() override {
    std::filesystem::current_path(elsewhere);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  static bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    return _wcsicmp(std::filesystem::weakly_canonical(a).c_str(),
                    std::filesystem::weakly_canonical(b).c_str()) == 0;
  }
  std::filesystem::path folder, elsewhere;
  const ui::FileFilter filters[2] = {{L"Registry files", L"*.reg"}, {L"All files", L"*.*"}};
};

TEST_F(FileDialogTest, OpenFileGivesTheChosenPathOrNothingAndKeepsTheCurrentDirectory) {
  const std::filesystem::path wanted = folder / L"cleanup.reg";
  DialogScript choose([&](HWND dialog) {
    // Typed into the name box, as the user would; the box is edt1 in the
    // classic layout and the combo cmb13 in the explorer one.
    SetDlgItemTextW(dialog, edt1, wanted.c_str());
    SetDlgItemTextW(dialog, cmb13, wanted.c_str());
    PressDialogButton(dialog, IDOK);
  });
  auto chosen = ui::ChooseOpenFile(host.hwnd(), L"Open", filters, folder.wstring());
  EXPECT_TRUE(choose.acted);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_TRUE(SamePath(*chosen, wanted)) << *chosen;
  EXPECT_TRUE(SamePath(std::filesystem::current_path(), folder));

  DialogScript browse_then_cancel([&](HWND dialog) {
    // Browsing moves the current directory, whatever the flags say.
    SetCurrentDirectoryW(elsewhere.c_str());
    PressDialogButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(ui::ChooseOpenFile(host.hwnd(), L"Open", filters, L""), std::nullopt);
  EXPECT_TRUE(browse_then_cancel.acted);
  EXPECT_TRUE(SamePath(std::filesystem::current_path(), folder));
}

TEST_F(FileDialogTest, FolderBrowserStartsAtTheGivenFolderAndCancelGivesNothing) {
  const std::filesystem::path start = folder / L"inner";
  DialogScript accept([](HWND dialog) { PressDialogButton(dialog, IDOK); },
                      [](HWND dialog) { return SelectedTreeText(dialog) == L"inner"; });
  auto chosen = ui::ChooseFolder(host.hwnd(), L"Choose a folder", start.wstring());
  EXPECT_TRUE(accept.acted);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_TRUE(SamePath(*chosen, start)) << *chosen;

  DialogScript cancel([&](HWND dialog) {
    SetCurrentDirectoryW(elsewhere.c_str());
    PressDialogButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(ui::ChooseFolder(host.hwnd(), L"Choose a folder", start.wstring()), std::nullopt);
  EXPECT_TRUE(cancel.acted);
  EXPECT_TRUE(SamePath(std::filesystem::current_path(), folder));
}

class CountedTreeTest : public CompositesTest {
 protected:
  void SetUp() override {
    CompositesTest::SetUp();
    ASSERT_TRUE(tree.Create(host.hwnd(), RECT{0, 0, 300, 200}));
    browser = tree.Add(nullptr, L"Internet Explorer");
    cookies = tree.Add(browser, L"Cookies");
    session = tree.Add(cookies, L"Session");
    history = tree.Add(browser, L"History");
    tree.Expand(browser);
    tree.Expand(cookies);
    tree.on_check = [this](HTREEITEM item, bool checked) { reported.push_back({item, checked}); };
  }
  std::vector<bool> Marks() const {
    return {tree.Checked(browser), tree.Checked(cookies), tree.Checked(session),
            tree.Checked(history)};
  }
  // Whether the right end of the item's row holds text-dark pixels, as the
  // tree paints itself into a bitmap.
  bool DarkAtRightOf(HTREEITEM item) {
    RECT client;
    GetClientRect(tree.hwnd(), &client);
    return DarkIn(item, client.right - client.right / 4, client.right);
  }
  // The same for the columns from x up to (not including) to.
  bool DarkIn(HTREEITEM item, int from, int to) {
    RECT client, row;
    GetClientRect(tree.hwnd(), &client);
    if (!TreeView_GetItemRect(tree.hwnd(), item, &row, FALSE)) return false;
    ui::WindowDc screen(tree.hwnd());
    ui::MemoryDc dc(screen.get());
    ui::BitmapHandle canvas(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    ui::Selected into(dc.get(), canvas.get());
    SendMessageW(tree.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    for (int y = row.top; y < row.bottom; ++y) {
      for (int x = from; x < to; ++x) {
        COLORREF c = GetPixel(dc.get(), x, y);
        if (GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128) return true;
      }
    }
    return false;
  }
  ui::CountedTree tree;
  HTREEITEM browser, cookies, session, history;
  std::vector<std::pair<HTREEITEM, bool>> reported;
};

TEST_F(CountedTreeTest, SpaceTogglesTheSelectedNodeAndEverythingUnderIt) {
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, false}));
  ShowWindow(host.hwnd(), SW_SHOW);
  SetFocus(tree.hwnd());
  ASSERT_EQ(GetFocus(), tree.hwnd());

  TreeView_SelectItem(tree.hwnd(), browser);
  PressKey(host.hwnd(), VK_SPACE);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true, true}));

  // A child cleared alone leaves its parent and its siblings as they were.
  TreeView_SelectItem(tree.hwnd(), cookies);
  PressKey(host.hwnd(), VK_SPACE);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, true}));

  tree.SetChecked(browser, false);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, false}));
  // Only the user's toggles are reported.
  EXPECT_EQ(reported, (std::vector<std::pair<HTREEITEM, bool>>{{browser, true}, {cookies, false}}));
}

TEST_F(CountedTreeTest, CountsAreKeptPerNodeAndDrawnAtTheRightOfTheirRow) {
  tree.SetCount(cookies, L"1,234 files");
  tree.SetCount(history, L"56 files");
  tree.SetCount(history, L"");
  EXPECT_EQ(tree.Count(cookies), L"1,234 files");
  EXPECT_EQ(tree.Count(history), L"");
  EXPECT_EQ(tree.Count(session), L"");
  EXPECT_TRUE(DarkAtRightOf(cookies));
  EXPECT_FALSE(DarkAtRightOf(history));
  EXPECT_FALSE(DarkAtRightOf(session));
}

// A caption wider than the tree stops short of its count, a gap before it.
TEST_F(CountedTreeTest, ALongCaptionStopsShortOfItsCount) {
  HTREEITEM wide = tree.Add(nullptr, std::wstring(60, L'W'));
  tree.SetCount(wide, L"7");
  SIZE count{};
  {
    ui::WindowDc screen(tree.hwnd());
    auto font = reinterpret_cast<HFONT>(SendMessageW(tree.hwnd(), WM_GETFONT, 0, 0));
    ui::Selected with(screen.get(), font);
    GetTextExtentPoint32W(screen.get(), L"7", 1, &count);
  }
  RECT client;
  GetClientRect(tree.hwnd(), &client);
  const int count_left = client.right - 6 - count.cx;
  EXPECT_TRUE(DarkIn(wide, client.right / 2, client.right / 2 + 40)) << "the caption is drawn";
  EXPECT_FALSE(DarkIn(wide, count_left - 5, count_left - 1)) << "nothing in the gap";
  EXPECT_TRUE(DarkIn(wide, count_left, client.right)) << "the count is drawn";
}

// A window's own painting, captured into a bitmap for reading pixels.
class Rendered {
 public:
  explicit Rendered(HWND window) : screen_(window), dc_(screen_.get()) {
    GetClientRect(window, &client_);
    canvas_.reset(CreateCompatibleBitmap(screen_.get(), client_.right, client_.bottom));
    into_.emplace(dc_.get(), canvas_.get());
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.get()), PRF_CLIENT);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_.get(), x, y); }
  // Whether `color` is at (x, y) or one pixel above or below it.
  bool Near(int x, int y, COLORREF color) const {
    return At(x, y - 1) == color || At(x, y) == color || At(x, y + 1) == color;
  }
  // Whether `color` appears anywhere in rows [top, bottom).
  bool InRows(int top, int bottom, COLORREF color) const {
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < client_.right; ++x) {
        if (At(x, y) == color) return true;
      }
    }
    return false;
  }

 private:
  ui::WindowDc screen_;
  ui::MemoryDc dc_;
  RECT client_{};
  ui::BitmapHandle canvas_;
  std::optional<ui::Selected> into_;
};

TEST_F(CompositesTest, LineChartDrawsValuesAgainstItsFixedAxisAndCutsThoseBeyondIt) {
  constexpr COLORREF kLime = RGB(0, 255, 0), kOrange = RGB(255, 128, 64);
  ui::LineChart chart;
  ASSERT_TRUE(chart.Create(host.hwnd(), RECT{0, 0, 240, 160}, L"Memory Usage History"));
  const int physical = chart.AddSeries(kOrange, L"Physical Memory");
  const int cpu = chart.AddSeries(kLime);
  chart.SetAxisMax(400);
  chart.Reset(50);
  for (int i = 0; i < 50; ++i) {
    chart.Push(physical, 200);  // half the axis
    chart.Push(cpu, 1000);      // far over the axis
  }
  chart.Push(cpu, 100);  // the newest point, a quarter of the axis
  EXPECT_EQ(chart.Values(cpu).size(), 50u);
  EXPECT_EQ(chart.Values(cpu).back(), 100);
  EXPECT_EQ(chart.Values(cpu).front(), 1000);

  const RECT plot = chart.PlotArea();
  const int h = plot.bottom - plot.top - 1;
  const int mid_x = (plot.left + plot.right) / 2;
  Rendered pic(chart.hwnd());
  EXPECT_TRUE(pic.Near(mid_x, plot.bottom - 1 - h / 2, kOrange));
  EXPECT_FALSE(pic.Near(mid_x, plot.bottom - 1 - h / 4, kOrange));
  EXPECT_TRUE(pic.Near(plot.right - 1, plot.bottom - 1 - h / 4, kLime));
  // The line over the axis runs along the plot's top edge, never above it.
  EXPECT_TRUE(pic.InRows(plot.top, plot.top + 1, kLime));
  EXPECT_FALSE(pic.InRows(0, plot.top, kLime));
  // The legend square for the labelled series only.
  EXPECT_TRUE(pic.InRows(plot.bottom + 1, 160, kOrange));
  EXPECT_FALSE(pic.InRows(plot.bottom + 1, 160, kLime));
}

TEST_F(CompositesTest, UpwardGaugeFillsItsShareFromTheBottom) {
  constexpr COLORREF kFill = RGB(0, 128, 0), kBack = RGB(0, 0, 0);
  ui::Gauge gauge;
  ASSERT_TRUE(
      gauge.Create(host.hwnd(), RECT{0, 0, 20, 100}, kFill, kBack, ui::Gauge::Direction::kUp));
  gauge.SetMax(2048);
  gauge.SetPosition(512);
  RECT rc;
  GetClientRect(gauge.hwnd(), &rc);
  const int filled_top = rc.bottom - rc.bottom / 4;
  Rendered pic(gauge.hwnd());
  EXPECT_EQ(pic.At(rc.right / 2, rc.bottom - 1), kFill);
  EXPECT_EQ(pic.At(rc.right / 2, filled_top + 1), kFill);
  EXPECT_EQ(pic.At(rc.right / 2, filled_top - 2), kBack);
  EXPECT_EQ(pic.At(rc.right / 2, 0), kBack);
}

}  // namespace
}  // namespace corvane::gui_test
