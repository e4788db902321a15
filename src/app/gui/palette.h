#pragma once

#include "platform/win32/win.h"

namespace corvane::app {

// The colours of the windows; the generated pictures use the same ones.
inline constexpr COLORREF kNavy = RGB(12, 44, 66);
inline constexpr COLORREF kNavyLight = RGB(22, 64, 90);
inline constexpr COLORREF kTeal = RGB(20, 160, 160);
inline constexpr COLORREF kStrip = RGB(226, 236, 241);
inline constexpr COLORREF kPage = RGB(244, 248, 250);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kText = RGB(29, 43, 54);
inline constexpr COLORREF kMuted = RGB(96, 118, 132);
inline constexpr COLORREF kLinkOnDark = RGB(150, 220, 220);
// Open faults on the home page and in the registry cleaner: colour 219.
inline constexpr COLORREF kFaultRed = RGB(219, 0, 0);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
// One colour per state in every tool: a done row or item (repaired, cleaned,
// deleted, restored) and a failed one.
inline constexpr COLORREF kDoneGreen = RGB(0, 140, 60);
inline constexpr COLORREF kFailedRed = kFaultRed;
// Links drawn on the light pages.
inline constexpr COLORREF kLink = RGB(0, 0, 255);

}  // namespace corvane::app
