#pragma once

#include "platform/win32/win.h"

#include <functional>
#include <string>
#include <string_view>

#include "ui/fonts.h"

namespace corvane::ui {

// Paints what the parent shows behind a child, so the child can look
// transparent (labels on pictures, GIF frames with clear pixels).
void PaintParentBackground(HWND child, HDC dc);
void FillSolid(HDC dc, const RECT& r, COLORREF color);
// The focus ring of the kit's own pictures: a dark line between two light
// ones just within the control's edge, seen on any picture.
void DrawFocusRing(HDC dc, const RECT& client);
// The focus ring of a link: one line of its text colour along its edge,
// clear of the text.
void DrawLinkFocusRing(HDC dc, const RECT& client, COLORREF color);
// Draws text with a transparent background; format is DrawText's.
void DrawTextIn(HDC dc, std::wstring_view text, RECT r, const FontSpec& font, int dpi,
                COLORREF color, UINT format);

// A text as DrawTextIn was asked to draw it: what the window tests measure
// against its room.
struct DrawnText {
  std::wstring text;
  RECT rect;
  FontSpec font;
  int dpi;
  UINT format;
};
// While set, every DrawTextIn call is handed to the recorder first (tests).
void SetTextRecorder(std::function<void(const DrawnText&)> recorder);

}  // namespace corvane::ui
