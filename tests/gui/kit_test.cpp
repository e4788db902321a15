#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "app/gui/wait_hint.h"
#include "gui_fixture.h"
#include "ui/dpi.h"
#include "ui/form.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/layout_table.h"
#include "ui/long_operation.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "ui/picture_resource.h"
#include "ui/wizard_page.h"

namespace corvane::gui_test {
namespace {

class KitTest : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateForm(nullptr, 200, 200, L"Kit", 5, 0, RGB(255, 255, 255)));
    ASSERT_TRUE(image.Create(host.hwnd(), RECT{0, 0, 96, 96}));
  }
  ui::Form host;
  ui::ImageView image;
};

TEST_F(KitTest, JpegResourcesLoadAndASelectedPictureStays) {
  EXPECT_TRUE(ui::LoadJpegResource(image, L"Start"));
  EXPECT_EQ(image.picture_name(), L"Start");
  image.tag = 1;  // selected: left as it is
  EXPECT_TRUE(ui::LoadJpegResource(image, L"Start1"));
  EXPECT_EQ(image.picture_name(), L"Start");
  image.tag = 0;
  EXPECT_FALSE(ui::LoadJpegResource(image, L"NoSuchPicture"));
  EXPECT_EQ(image.picture_name(), L"Start");

  auto pic = ui::JpegPicture(L"TitleBar");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->width(), 780);
  EXPECT_EQ(pic->height(), 64);
}

TEST_F(KitTest, GifResourcesAreAnimatedWithDistinctFrames) {
  EXPECT_TRUE(ui::LoadGifResource(L"BigFastScan", image));
  auto anim = ui::GifAnimation(L"BigFastScan");
  ASSERT_NE(anim, nullptr);
  ASSERT_GT(anim->frames.size(), 10u);
  std::set<uint32_t> frame_hashes;
  for (const auto& frame : anim->frames) {
    ASSERT_EQ(frame.width(), 96);
    uint32_t h = 0;
    for (int i = 0; i < frame.width() * frame.height(); ++i) h = h * 31 + frame.pixels()[i];
    frame_hashes.insert(h);
  }
  // The sweep moves: every frame differs from the others.
  EXPECT_EQ(frame_hashes.size(), anim->frames.size());
}

TEST_F(KitTest, WaitHintShowsItsTextOnTop) {
  auto hint = app::ShowWaitHint(nullptr, L"Please wait until the backup operation is finished.");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), L"Please wait until the backup operation is finished.");
  EXPECT_TRUE(IsWindowVisible(hint->hwnd()));
  EXPECT_NE(GetWindowLongW(hint->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  RECT rc;
  GetClientRect(hint->hwnd(), &rc);
  int dpi = ui::DpiOf(hint->hwnd());
  EXPECT_EQ(rc.right, ui::Scale(409, dpi));
  EXPECT_EQ(rc.bottom, ui::Scale(48, dpi));
}

TEST_F(KitTest, PictureButtonsAreTabStopsThatEnterAndSpaceClick) {
  int first_clicks = 0, second_clicks = 0;
  ui::PictureButton first, second;
  ASSERT_TRUE(first.Create(host.hwnd(), RECT{0, 100, 80, 30}, L"Start", [&] { ++first_clicks; }));
  ASSERT_TRUE(
      second.Create(host.hwnd(), RECT{90, 100, 80, 30}, L"Start", [&] { ++second_clicks; }));
  ShowWindow(host.hwnd(), SW_SHOW);
  // A plain picture is no stop; a clickable one is.
  EXPECT_EQ(GetWindowLongW(image.hwnd(), GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_NE(GetWindowLongW(first.hwnd(), GWL_STYLE) & WS_TABSTOP, 0);

  SetFocus(first.hwnd());
  PressKey(host.hwnd(), VK_TAB);
  EXPECT_EQ(GetFocus(), second.hwnd());
  PressKey(host.hwnd(), VK_TAB);  // wraps past the plain picture
  EXPECT_EQ(GetFocus(), first.hwnd());

  PressKey(host.hwnd(), VK_SPACE);
  EXPECT_EQ(first_clicks, 1);
  PressKey(host.hwnd(), VK_RETURN);
  EXPECT_EQ(first_clicks, 2);
  EXPECT_EQ(second_clicks, 0);
  // A held key repeats its key-down: still one click.
  SendMessageW(first.hwnd(), WM_KEYDOWN, VK_SPACE, 1 | (1 << 30));
  EXPECT_EQ(first_clicks, 2);
  first.Enable(false);
  SendMessageW(first.hwnd(), WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_EQ(first_clicks, 2);
}

// A close request while the work runs arrives as a message; the runner's
// pump handles it, the request cancels through the scan state, and the
// window is busy and without input exactly as long as the work runs.
TEST_F(KitTest, LongOperationPumpsWhileBusyAndACloseRequestCancelsTheWork) {
  core::ScanState state;
  ui::LongOperation operation(state, core::kRepairCancelled);
  operation.RequestStop();  // nothing runs: nothing to stop
  EXPECT_EQ(state.value, core::kIdle);
  image.SetOnClick([&] { operation.RequestStop(); });

  ui::LongOperation::Options run;
  run.disabled_window = host.hwnd();
  run.interval_ms = 0;
  uint64_t shown = 0;
  run.on_progress = [&](const ui::PumpingProgress& progress) { shown = progress.ticks(); };
  bool busy_inside = false, disabled_inside = false;
  constexpr int kLimit = 100000;
  const int ticks = operation.Run(run, [&](ui::PumpingProgress& progress) {
    busy_inside = operation.busy();
    disabled_inside = !IsWindowEnabled(host.hwnd());
    PostMessageW(image.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(image.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    int n = 0;
    while (n < kLimit && !state.repair_cancelled()) {
      progress.Tick();
      ++n;
    }
    return n;
  });
  EXPECT_TRUE(busy_inside);
  EXPECT_TRUE(disabled_inside);
  EXPECT_EQ(state.value, core::kRepairCancelled);
  EXPECT_LT(ticks, kLimit);
  EXPECT_GT(shown, 0u);
  EXPECT_FALSE(operation.busy());
  EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
  operation.RequestStop();  // finished: the state is left alone
  state.value = core::kIdle;
  operation.RequestStop();
  EXPECT_EQ(state.value, core::kIdle);

  // A scan's own stop request is not turned into a cancel.
  {
    const ui::LongOperation::BusyScope busy(operation);
    state.value = core::kStopRequested;
    operation.RequestStop();
    EXPECT_EQ(state.value, core::kStopRequested);
  }
}

// However a long operation ends (done, stopped, failed) and wherever its
// window was disabled (by Run, inside the work, or in the busy scope before
// the work, between its question and its run), the window takes input again
// and answers once the operation is over.
TEST_F(KitTest, LongOperationGivesTheWindowBackHoweverItEnds) {
  ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
  enum class Where { kRun, kInsideWork, kScopeBeforeRun };
  enum class End { kDone, kStopped, kFailed };
  struct Case {
    Where where;
    End end;
  };
  const Case cases[] = {{Where::kRun, End::kDone},
                        {Where::kRun, End::kStopped},
                        {Where::kRun, End::kFailed},
                        {Where::kInsideWork, End::kDone},
                        {Where::kInsideWork, End::kFailed},
                        {Where::kScopeBeforeRun, End::kDone},
                        {Where::kScopeBeforeRun, End::kStopped},
                        {Where::kScopeBeforeRun, End::kFailed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "where " << static_cast<int>(c.where) << ", end " << static_cast<int>(c.end));
    core::ScanState state;
    ui::LongOperation operation(state, core::kRepairCancelled);
    bool disabled_inside = false;
    const auto work = [&](ui::PumpingProgress& progress) {
      if (c.where == Where::kInsideWork) operation.DisableUntilDone(host.hwnd());
      disabled_inside = !IsWindowEnabled(host.hwnd());
      progress.Tick();
      if (c.end == End::kStopped) operation.RequestStop();
      if (c.end == End::kFailed) throw std::runtime_error("the disk is gone");
    };
    ui::LongOperation::Options run;
    if (c.where == Where::kRun) run.disabled_window = host.hwnd();
    try {
      const ui::LongOperation::BusyScope busy(operation);
      if (c.where == Where::kScopeBeforeRun) operation.DisableUntilDone(host.hwnd());
      operation.Run(run, work);
    } catch (const std::runtime_error&) {
      EXPECT_EQ(c.end, End::kFailed);
    }
    EXPECT_TRUE(disabled_inside);
    EXPECT_FALSE(operation.busy());
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
    ExpectProgramAnswers(host.hwnd());
  }
  // Outside a busy scope nothing would give the window back: refused.
  ui::LongOperation idle;
  idle.DisableUntilDone(host.hwnd());
  EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
}

// A focused picture button shows a ring all round inside its edge, drawn
// solid in a light and a dark line, so it shows on any picture.
TEST_F(KitTest, AFocusedPictureButtonShowsASolidRing) {
  ui::PictureButton button;
  ASSERT_TRUE(button.Create(host.hwnd(), RECT{10, 100, 110, 130}, L"Start", [] {}));
  ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
  RECT rc;
  GetClientRect(button.hwnd(), &rc);
  const int w = rc.right, h = rc.bottom;
  // The button as it paints itself, pixel by pixel.
  const auto render = [&] {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bmp);
    SendMessageW(button.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
  };
  const std::vector<COLORREF> plain = render();
  SetFocus(host.hwnd());
  EXPECT_EQ(TabFocus(), button.hwnd());
  const std::vector<COLORREF> focused = render();
  // Along each side, some line a pixel or three in is changed nearly all
  // the way, and the ring has both a light and a dark pixel.
  const auto changed = [&](int x, int y) { return plain[y * w + x] != focused[y * w + x]; };
  const auto side_ring = [&](bool horizontal, bool at_end) {
    int best = 0;
    for (int inset = 1; inset <= 3; ++inset) {
      int n = 0;
      const int length = horizontal ? w : h;
      for (int i = 4; i < length - 4; ++i) {
        const int x = horizontal ? i : (at_end ? w - 1 - inset : inset);
        const int y = horizontal ? (at_end ? h - 1 - inset : inset) : i;
        n += changed(x, y) ? 1 : 0;
      }
      best = std::max(best, n * 100 / (length - 8));
    }
    return best;
  };
  EXPECT_GE(side_ring(true, false), 90) << "top";
  EXPECT_GE(side_ring(true, true), 90) << "bottom";
  EXPECT_GE(side_ring(false, false), 90) << "left";
  EXPECT_GE(side_ring(false, true), 90) << "right";
  bool light = false, dark = false;
  for (size_t i = 0; i < focused.size(); ++i) {
    if (focused[i] == plain[i]) continue;
    const int sum = GetRValue(focused[i]) + GetGValue(focused[i]) + GetBValue(focused[i]);
    light = light || sum > 600;
    dark = dark || sum < 150;
  }
  EXPECT_TRUE(light);
  EXPECT_TRUE(dark);
}

TEST_F(KitTest, LayoutTableBuildsNamedScaledControlsWithTheirHandlers) {
  using Kind = ui::ControlKind;
  ui::Panel panel;
  ui::Label label, link;
  ui::ImageView picture;
  ui::PictureButton button;
  int clicks = 0, link_clicks = 0;
  const ui::ControlRow rows[] = {
      {.control = panel,
       .name = L"Area",
       .kind = Kind::kPanel,
       .rect = RECT{100, 10, 190, 90},  // beside the others: it would lie over them
       .color = RGB(1, 2, 3),
       .drags_window = true},
      {.control = label, .name = L"Caption", .rect = RECT{12, 112, 100, 130}, .content = L"Hello"},
      {.control = link,
       .kind = Kind::kLink,
       .rect = RECT{12, 132, 100, 150},
       .content = L"Help",
       .on_click = [&] { ++link_clicks; },
       .visible = false},
      {.control = picture,
       .name = L"Logo",
       .kind = Kind::kPicture,
       .rect = RECT{120, 112, 150, 142},
       .content = L"Start"},
      {.control = button,
       .name = L"Go",
       .kind = Kind::kPictureButton,
       .rect = RECT{120, 150, 180, 180},
       .content = L"Start",
       .on_click = [&] { ++clicks; }},
  };
  ASSERT_TRUE(ui::BuildControls(host.hwnd(), rows));
  EXPECT_EQ(Find(host.hwnd(), L"Area"), &panel);
  EXPECT_EQ(Find(host.hwnd(), L"Caption"), &label);
  EXPECT_EQ(Find(host.hwnd(), L"Logo"), &picture);
  EXPECT_EQ(Find(host.hwnd(), L"Go"), &button);
  EXPECT_EQ(panel.color(), RGB(1, 2, 3));
  EXPECT_EQ(label.text(), L"Hello");
  EXPECT_FALSE(link.visible());
  EXPECT_EQ(picture.picture_name(), L"Start");
  EXPECT_EQ(button.base_name(), L"Start");

  // Placed at the design rectangle, scaled by the host's DPI.
  const int dpi = ui::DpiOf(host.hwnd());
  RECT r;
  GetWindowRect(button.hwnd(), &r);
  MapWindowPoints(nullptr, host.hwnd(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, ui::Scale(120, dpi));
  EXPECT_EQ(r.bottom, ui::Scale(180, dpi));

  ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
  link.Show(true);  // a user clicks only what is shown
  ClickOn(button.hwnd());
  ClickOn(link.hwnd());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(link_clicks, 1);

  // A row whose kind does not match its control is refused.
  ui::Label other;
  const ui::ControlRow wrong[] = {
      {.control = other, .kind = Kind::kPictureButton, .rect = RECT{0, 0, 10, 10}}};
  EXPECT_FALSE(ui::BuildControls(host.hwnd(), wrong));
  EXPECT_FALSE(other.exists());
}

}  // namespace
}  // namespace corvane::gui_test

namespace corvane::gui_test {
namespace {

// A control's rectangle in the client pixels of `parent`.
RECT RectIn(HWND parent, const ui::Window& control) {
  RECT r;
  GetWindowRect(control.hwnd(), &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(KitTest, WizardPageShowsItsStepAndRightAlignsItsButtons) {
  ui::WizardPage wizard;
  ui::PictureButton back, next;
  int backs = 0, nexts = 0;
  const ui::WizardButton buttons[] = {{back, L"BackBtn", L"Start", [&] { ++backs; }},
                                      {next, L"NextBtn", L"Start", [&] { ++nexts; }}};
  ASSERT_TRUE(wizard.Create(host.hwnd(), RECT{0, 0, 400, 300}, RGB(255, 255, 255), buttons));
  wizard.ShowStep(L"Start", L"Scan results", L"Faults have been detected.", 3, 4);
  EXPECT_EQ(wizard.title().text(), L"Scan results");
  EXPECT_EQ(wizard.text().text(), L"Faults have been detected.");
  EXPECT_EQ(wizard.step_text().text(), L"Step 3 of 4");
  EXPECT_EQ(Find(host.hwnd(), L"NextBtn"), &next);

  // The body lies between the header and the button row; the buttons keep
  // their table order from left to right and end at the page's right margin.
  HWND page = wizard.page().hwnd();
  RECT client;
  GetClientRect(page, &client);
  const RECT body = RectIn(page, wizard.body());
  const RECT b = RectIn(page, back), n = RectIn(page, next);
  EXPECT_EQ(body.top, ui::Scale(ui::WizardPage::kHeaderHeight, wizard.page().dpi()));
  EXPECT_LE(body.bottom, b.top);
  EXPECT_LT(b.right, n.left);
  EXPECT_EQ(b.top, n.top);
  EXPECT_GT(n.right, client.right - ui::Scale(20, wizard.page().dpi()));
  EXPECT_LE(n.right, client.right);

  ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
  ClickOn(next.hwnd());
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(backs, 0);
}

}  // namespace
}  // namespace corvane::gui_test
