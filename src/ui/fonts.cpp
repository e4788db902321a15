#include "ui/fonts.h"

#include <vector>

#include "ui/gdi.h"

namespace corvane::ui {
namespace {

struct CachedFont {
  FontSpec spec;
  int dpi;
  Font font;
};

std::wstring SystemUiFace() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) &&
      metrics.lfMessageFont.lfFaceName[0] != 0) {
    return metrics.lfMessageFont.lfFaceName;
  }
  return L"Segoe UI";
}

}  // namespace

HFONT GetFont(const FontSpec& spec, int dpi) {
  static std::vector<CachedFont> cache;
  for (const auto& c : cache) {
    if (c.dpi == dpi && c.spec == spec) return c.font.get();
  }
  static const std::wstring ui_face = SystemUiFace();
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(spec.points, dpi, 72);
  lf.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = spec.underline;
  lf.lfItalic = spec.italic;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  const std::wstring& face = spec.face.empty() ? ui_face : spec.face;
  lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  cache.push_back(CachedFont{spec, dpi, Font(CreateFontIndirectW(&lf))});
  return cache.back().font.get();
}

}  // namespace corvane::ui
