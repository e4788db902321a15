/*
 * Exercises the kit's control wrappers inside a hidden host form: a virtual list view filled
 * through callbacks, a tree view holding state pictures and item data, an owner-drawn list box,
 * image-view pictures sampled pixel by pixel, tool captions measured against their button area,
 * and a checked results list sorted by header clicks. Each test builds its control on the
 * fixture's host and drives it with real window messages such as WM_PRINTCLIENT and WM_NOTIFY
 * instead of a visible screen. Render copies a view's painting into a Rendering that the picture
 * test reads by coordinates.
 */
#include "platform/win32/win.h"

#include <commctrl.h>

#include "app/gui/app_resources.h"
#include "gui_fixture.h"
#include "main/tool_buttons.h"
#include "main/tool_table.h"
#include "ui/checked_results_list.h"
#include "ui/dpi.h"
#include "ui/form.h"
#include "ui/gdi.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/owner_list_box.h"
#include "ui/tree_view.h"

namespace corvane::gui_test {
namespace {

// SetUp runs before each test, so every test parents its controls to a fresh host form.
class ControlsTest : public GuiTest {
 protected:
  void SetUp() override {
    // Left hidden: showing a window costs Wine seconds, and these need no screen.
    ASSERT_TRUE(host.CreateForm(nullptr, 400, 300, L"Controls", 5, 0, RGB(255, 255, 255)));
  }
  ui::Form host;
};

TEST_F(ControlsTest, VirtualListViewAsksItsOwnerForTexts) {
  ui::ListView list;
  ASSERT_TRUE(list.Create(host.hwnd(), RECT{0, 0, 300, 200}, true));
  list.AddColumn(L"Name", 120);
  list.AddColumn(L"Data", 120);
  std::vector<bool> checked = {false, true, false};
  // Asked per cell on demand: row 2, column 1 yields "value2".
  list.text_of = [](int row, int col) {
    return std::wstring(col == 0 ? L"key" : L"value") + std::to_wstring(row);
  };
  // Captures `checked` by reference, so the vector must outlive every query the list makes.
  list.checked_of = [&](int row) { return checked[row]; };
  list.SetRowCount(3);
  EXPECT_EQ(list.row_count(), 3);
  wchar_t text[64] = {};
  // The list holds no texts of its own, so this read only gets "value2" if text_of was consulted.
  ListView_GetItemText(list.hwnd(), 2, 1, text, 64);
  EXPECT_STREQ(text, L"value2");
  EXPECT_EQ(ListView_GetCheckState(list.hwnd(), 1), TRUE);
  EXPECT_EQ(ListView_GetCheckState(list.hwnd(), 0), FALSE);
  list.Select(2);
  EXPECT_EQ(list.selected(), 2);
}

TEST_F(ControlsTest, TreeViewKeepsStatePicturesAndData) {
  ui::TreeView tree;
  ASSERT_TRUE(tree.Create(host.hwnd(), RECT{0, 0, 300, 200}));
  ui::ImageList states = ui::ImageList::Empty(16, 16);
  // Three blank pictures, so the state index 2 set below falls within the list.
  for (int i = 0; i < 3; ++i) states.Add(ui::Bitmap::Create(16, 16));
  tree.SetImageLists(nullptr, states.get());
  // The last argument is the item data that Data reads back: 7 for the parent, 42 for the child.
  HTREEITEM parent = tree.Insert(nullptr, L"Internet Explorer", 0, 7);
  HTREEITEM child = tree.Insert(parent, L"Cookies", 0, 42);
  tree.SetStateImage(child, 2);
  EXPECT_EQ(tree.StateImage(child), 2);
  EXPECT_EQ(tree.Data(child), 42);
  EXPECT_EQ(tree.Text(tree.FirstChild(tree.Root())), L"Cookies");
  // The parent is the only top-level item, so the root has no next sibling.
  EXPECT_EQ(tree.Next(tree.Root()), nullptr);
}

TEST_F(ControlsTest, OwnerListBoxDrawsRowsThroughItsOwner) {
  ui::OwnerListBox box;
  ASSERT_TRUE(box.Create(host.hwnd(), RECT{0, 0, 300, 200}, 20));
  std::vector<int> drawn;
  box.on_draw = [&](HDC, const RECT&, int index, bool) { drawn.push_back(index); };
  box.AddItem(L"first");
  box.AddItem(L"second");
  EXPECT_EQ(box.count(), 2);
  EXPECT_EQ(box.ItemText(1), L"second");
  // WM_PRINTCLIENT into a memory DC holding this 300 x 200 bitmap makes the box paint unshown, and
  // on_draw records each index it paints.
  ui::Bitmap canvas = ui::Bitmap::Create(300, 200);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas.handle());
  SendMessageW(box.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // The old bitmap goes back into the DC before DeleteDC, so the canvas is not left selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  // Index 1 being drawn shows the painting went past the first row.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
}

// What an image view shows, drawn off-screen: one colour per pixel, row by row.
struct Rendering {
  int width = 0;
  std::vector<COLORREF> pixels;
  // Row-major layout: with width 117, pixel (3, 30) is element 30 * 117 + 3 = 3513; the size_t
  // cast keeps the product out of int arithmetic.
  COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Rendering Render(ui::ImageView& view) {
  RECT rc;
  GetClientRect(view.hwnd(), &rc);
  // Client rects start at 0, 0, so right * bottom is the pixel count read below.
  ui::Bitmap canvas = ui::Bitmap::Create(rc.right, rc.bottom);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas.handle());
  SendMessageW(view.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // Pending GDI drawing must finish before the bitmap's memory is read directly.
  GdiFlush();
  Rendering r;
  r.width = rc.right;
  for (int i = 0; i < rc.right * rc.bottom; ++i) {
    uint32_t p = canvas.pixels()[i];  // BGRA
    // Bits 16-23 are red, 8-15 green and 0-7 blue; RGB repacks them into COLORREF order and drops
    // alpha, so 0x00FF8000 becomes RGB(255, 128, 0).
    r.pixels.push_back(RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return r;
}

TEST_F(ControlsTest, ToolButtonAndTabPicturesCarryTheirCaptions) {
  ui::ImageView active, inactive, tab;
  // 117 x 35 is the tool button's design size.
  ASSERT_TRUE(active.Create(host.hwnd(), RECT{0, 0, 117, 35}, false));
  ASSERT_TRUE(inactive.Create(host.hwnd(), RECT{0, 40, 117, 75}, false));
  ASSERT_TRUE(tab.Create(host.hwnd(), RECT{0, 80, 80, 107}));
  app::ToolButtonPicture(resources, true, 0, active, L"Registry Cleaner");
  app::ToolButtonPicture(resources, false, 0, inactive, L"Registry Cleaner");
  EXPECT_NE(GetWindowLongW(active.hwnd(), GWL_STYLE) & WS_VISIBLE, 0);  // the service shows it
  Rendering on = Render(active), off = Render(inactive);
  // Height is pixels / width, 35 here, so both samples are at (3, 30): the active and inactive
  // pictures must differ there.
  EXPECT_NE(on.at(3, on.pixels.size() / on.width - 5),
            off.at(3, off.pixels.size() / off.width - 5));

  // White caption pixels lie in the middle band of the button.
  int height = static_cast<int>(on.pixels.size()) / on.width, white = 0;
  // For a height of 35 the band is rows 8 to 25.
  for (int y = height / 4; y < height * 3 / 4; ++y) {
    for (int x = 0; x < on.width; ++x) white += on.at(x, y) == RGB(255, 255, 255);
  }
  EXPECT_GT(white, 10);

  resources.TabPicture(0, L"Scan", tab);
  EXPECT_TRUE(tab.has_picture());
}

// Every caption of the tool catalog fits its button in the strip (117 x 35
// design pixels) at 100 % and 150 %, measured here by DrawText itself.
TEST_F(ControlsTest, EveryToolCaptionFitsItsButtonAtBothDpis) {
  // Used only to measure text; nothing is drawn on the screen.
  ui::WindowDc screen(nullptr);
  for (int dpi : {96, 144}) {
    const SIZE button{ui::Scale(117, dpi), ui::Scale(35, dpi)};
    const SIZE area = app::ToolCaptionArea(button, dpi);
    // The caption area must keep more than nine tenths of the button width, e.g. more than 105 of
    // 117 pixels at 96 dpi.
    ASSERT_GT(area.cx, button.cx * 9 / 10);
    for (const app::ToolRow& row : app::Tools()) {
      SCOPED_TRACE(testing::Message() << "dpi " << dpi << ", caption " << row.button);
      const ui::FittedCaption fit = app::ToolCaptionLayout(row.caption, button, dpi);
      EXPECT_GE(fit.font.points, 7);
      ASSERT_FALSE(fit.lines.empty());
      std::wstring joined;
      int height = 0;
      // Measures in the font the layout chose, scaled for this dpi.
      ui::Selected font(screen.get(), ui::GetFont(fit.font, dpi));
      for (const std::wstring& line : fit.lines) {
        if (!joined.empty()) joined += L' ';
        joined += line;
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT only measures, growing r from 0, 0 to the line's extent; DT_NOPREFIX keeps
        // any '&' as a plain character.
        DrawTextW(screen.get(), line.c_str(), static_cast<int>(line.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_LE(r.right, area.cx) << static_cast<int>(line.size());
        height += r.bottom;
      }
      // Lines rejoined with single spaces must give back the caption, so each break replaces
      // exactly one space.
      EXPECT_EQ(joined, row.caption);  // nothing dropped at the break
      EXPECT_LE(height, area.cy);
    }
  }
}

// A header click sorts by the column's value ("999 B" < "2 KB" < "10 KB",
// which text order would put the other way); check marks stay with their
// rows whatever the order.
TEST_F(ControlsTest, CheckedResultsListSortsByValueAndKeepsMarksWithTheirRows) {
  struct Row {
    std::wstring name;
    long long bytes;
    bool checked;
  };
  // In owner order the sizes 10240, 999 and 2048 show as "10 KB", "999 B" and "2 KB".
  std::vector<Row> rows = {{L"beta", 10240, false}, {L"Alpha", 999, true}, {L"gamma", 2048, false}};
  auto size_text = [](long long b) {
    // Integer division: 10240 / 1024 = 10 and 2048 / 1024 = 2; anything under 1024 stays in bytes.
    return b < 1024 ? std::to_wstring(b) + L" B" : std::to_wstring(b / 1024) + L" KB";
  };
  ui::CheckedResultsList list;
  std::vector<ui::CheckedResultsList::Column> columns;
  // No comparator here; the cases below expect the name column to sort as text with case ignored.
  columns.push_back({L"Name", 120, [&](int r) { return rows[r].name; }, nullptr});
  columns.push_back({L"Size", 80, [&](int r) { return size_text(rows[r].bytes); },
                     [&](int a, int b) { return rows[a].bytes < rows[b].bytes; }});
  ASSERT_TRUE(list.Create(host.hwnd(), RECT{0, 0, 300, 200}, std::move(columns)));
  list.is_checked = [&](int r) { return rows[r].checked; };
  list.on_check_clicked = [&](int r) { rows[r].checked = !rows[r].checked; };
  list.SetRows(3);

  // Texts by display position, which after a sort differs from the owner's row index.
  auto shown = [&](int column) {
    std::vector<std::wstring> texts;
    wchar_t text[64] = {};
    for (int i = 0; i < list.row_count(); ++i) {
      ListView_GetItemText(list.hwnd(), i, column, text, 64);
      texts.emplace_back(text);
    }
    return texts;
  };
  // Builds the LVN_COLUMNCLICK a list view sends its parent; the host must route it back to the
  // list for sorting to happen.
  auto click_header = [&](int column) {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list.hwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list.hwnd()));
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = column;
    SendMessageW(host.hwnd(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  };
  using Texts = std::vector<std::wstring>;
  EXPECT_EQ(shown(0), (Texts{L"beta", L"Alpha", L"gamma"}));  // the owner's order

  struct Case {
    int column;
    Texts names;
    bool ascending;
  };
  // The cases depend on their order: the second repeats the first header and so reverses the
  // direction.
  const Case cases[] = {
      {1, {L"Alpha", L"gamma", L"beta"}, true},   // by bytes, not by "10 KB" < "2 KB"
      {1, {L"beta", L"gamma", L"Alpha"}, false},  // the same header again: descending
      {0, {L"Alpha", L"beta", L"gamma"}, true},   // text, case ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column);
    click_header(c.column);
    EXPECT_EQ(shown(0), c.names);
    EXPECT_EQ(list.sort_column(), c.column);
    EXPECT_EQ(list.ascending(), c.ascending);
  }
  // After the name sort the size texts follow their rows, not their own order.
  EXPECT_EQ(shown(1), (Texts{L"999 B", L"10 KB", L"2 KB"}));

  // Marks follow the owner's rows: Alpha (checked) is shown first now.
  EXPECT_EQ(ListView_GetCheckState(list.hwnd(), 0), TRUE);
  EXPECT_EQ(ListView_GetCheckState(list.hwnd(), 1), FALSE);
  // Space on the selected row (beta, the owner's row 0) marks it.
  list.Select(1);
  // After the name sort, display position 1 holds beta, the owner's row 0.
  EXPECT_EQ(list.selected_row(), 0);
  NMLVKEYDOWN key{};
  key.hdr.hwndFrom = list.hwnd();
  key.hdr.code = LVN_KEYDOWN;
  key.wVKey = VK_SPACE;
  // Space on the selected row reaches on_check_clicked with the owner's row, which toggles
  // rows[0].
  SendMessageW(host.hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&key));
  EXPECT_TRUE(rows[0].checked);
  EXPECT_FALSE(rows[2].checked);
  // Display position 1 is beta, now checked.
  EXPECT_EQ(ListView_GetCheckState(list.hwnd(), 1), TRUE);

  // New rows keep the chosen order; the selection follows its row on a sort.
  rows.push_back({L"aardvark", 5, false});
  // The new row is placed under the current sort, name ascending, so aardvark comes first.
  list.SetRows(4);
  EXPECT_EQ(shown(0), (Texts{L"aardvark", L"Alpha", L"beta", L"gamma"}));
  list.Select(2);  // beta
  // A header other than the last sorted one starts ascending: 5, 999, 2048, 10240 bytes.
  click_header(1);
  EXPECT_EQ(shown(0), (Texts{L"aardvark", L"Alpha", L"gamma", L"beta"}));
  EXPECT_EQ(list.selected_row(), 0);
  // beta, the owner's row 0, has moved to display position 3, and the selection moved with it.
  EXPECT_EQ(list.selected(), 3);
}

}  // namespace
}  // namespace corvane::gui_test
