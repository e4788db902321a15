#include <set>

#include "app/gui/wait_hint.h"
#include "gui_fixture.h"
#include "ui/dpi.h"
#include "ui/form.h"
#include "ui/image_view.h"
#include "ui/picture_resource.h"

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

}  // namespace
}  // namespace corvane::gui_test
