#pragma once

#include <string_view>

#include "app/gui/app_resources.h"
#include "ui/caption_fit.h"
#include "ui/image_view.h"

namespace corvane::app {

// Tool-button picture: cell `index` of the active or inactive list with the
// caption in white bold MS Sans Serif 9, 4 pixels above the centre; shows it.
// A caption too long for the button is drawn smaller or on two lines.
void ToolButtonPicture(AppResources& resources, bool active, int index, ui::ImageView& image,
                       std::wstring_view caption);
// How a caption is laid out on a tool button of `button` pixels at a DPI,
// in the one size every caption of the tool table fits in
// (ToolCaptionPoints), and the area (pixels) it has to fit in.
ui::FittedCaption ToolCaptionLayout(std::wstring_view caption, SIZE button, int dpi);
int ToolCaptionPoints(SIZE button, int dpi);
SIZE ToolCaptionArea(SIZE button, int dpi);

}  // namespace corvane::app
