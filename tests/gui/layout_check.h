#pragma once

// Measures every visible text of a window against the room its control
// gives it: captions of static texts, buttons, check boxes, radio buttons and
// group boxes; multi-line read-only edits; list-view column headers (and on
// request the cells of the rows in view); tree items in view with the count
// drawn at their right; and what the kit paints itself (its labels, owner-
// drawn rows). Texts are measured with the control's own font (WM_GETFONT)
// by GetTextExtentPoint32W, or by DrawText where the control wraps. Texts
// a control is told to shorten (ellipsis styles, paths) are left out.
// Sibling captions that overlap are reported too.
#include "platform/win32/win.h"

#include <commctrl.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/wide.h"
#include "ui/counted_tree.h"
#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/label.h"
#include "ui/paint.h"
#include "ui/window.h"

namespace corvane::gui_test {

struct LayoutCheck {
  std::vector<std::string> faults;
  // Also the list views' cells in view: for windows whose rows hold texts of
  // known length (a column of data such as paths is cut by design).
  bool cells = false;

  // Checks root and everything under it that is visible.
  void Run(HWND root) {
    CheckOne(root);
    EnumChildWindows(root, &LayoutCheck::Visit, reinterpret_cast<LPARAM>(this));
    CheckOverlaps(root);
    CheckPainted(root);
  }

  std::string Report() const {
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    return all;
  }

  // Texts a window will show that are not in view now (every name a list's
  // column or a tree's level can hold): each measured as if it were there.
  void CheckColumnFor(HWND list, int column, const std::vector<std::wstring>& texts) {
    const int room = ListView_GetColumnWidth(list, column);
    const int pad = ui::Scale(12, ui::DpiOf(list));
    for (const std::wstring& text : texts) {
      const int width = Width(list, FontOf(list), text) + pad;
      if (width > room) Fault(list, text, "column cell", width, room);
    }
  }
  // On the row of `beside` (its indent and pictures; scrolled into view),
  // with `count` drawn at its right as a counted tree draws it.
  void CheckTreeRowFor(HWND tree, HTREEITEM beside, const std::vector<std::wstring>& texts,
                       const std::wstring& count) {
    TreeView_EnsureVisible(tree, beside);
    RECT text_rect{}, client{};
    if (!TreeView_GetItemRect(tree, beside, &text_rect, TRUE)) {
      faults.push_back(core::FromWide(NameOf(tree)) + ": the row to measure is not in view");
      return;
    }
    GetClientRect(tree, &client);
    const int dpi = ui::DpiOf(tree);
    const int room = client.right - text_rect.left;
    const int extra = ui::Scale(4, dpi) + ui::Scale(8, dpi) + Width(tree, FontOf(tree), count);
    for (const std::wstring& text : texts) {
      const int width = Width(tree, FontOf(tree), text) + extra;
      if (width > room) Fault(tree, text, "tree item", width, room);
    }
  }

 private:
  static BOOL CALLBACK Visit(HWND hwnd, LPARAM self) {
    if (IsWindowVisible(hwnd)) reinterpret_cast<LayoutCheck*>(self)->CheckOne(hwnd);
    return TRUE;
  }

  static std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
  }
  static std::wstring TextOf(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), n + 1)));
    return text;
  }
  static std::wstring NameOf(HWND hwnd) {
    if (ui::Window* w = ui::Window::FromHandle(hwnd); w && !w->name().empty()) return w->name();
    return ClassOf(hwnd);
  }
  static HFONT FontOf(HWND hwnd) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  // A mnemonic's "&" takes no room; "&&" shows one.
  static std::wstring Shown(std::wstring text, bool prefixes) {
    if (!prefixes) return text;
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == L'&' && i + 1 < text.size()) ++i;
      out += text[i];
    }
    return out;
  }
  static int Width(HWND hwnd, HFONT font, const std::wstring& text) {
    ui::WindowDc dc(hwnd);
    ui::Selected sel(dc.get(), font);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  // The height text wrapped into `width` takes.
  static int WrappedHeight(HWND hwnd, HFONT font, const std::wstring& text, int width,
                           UINT extra = 0) {
    ui::WindowDc dc(hwnd);
    ui::Selected sel(dc.get(), font);
    RECT r{0, 0, width, 0};
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | extra);
    return r.bottom;
  }
  static int LineHeight(HWND hwnd, HFONT font) {
    ui::WindowDc dc(hwnd);
    ui::Selected sel(dc.get(), font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.get(), &tm);
    return tm.tmHeight;
  }

  void Fault(HWND hwnd, const std::wstring& text, const char* what, int needed, int room) {
    std::ostringstream s;
    s << core::FromWide(NameOf(hwnd)) << " \"" << core::FromWide(text) << "\": " << what
      << " needs " << needed << " px, has " << room;
    faults.push_back(s.str());
  }

  void CheckOne(HWND hwnd) {
    const std::wstring cls = ClassOf(hwnd);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const int dpi = ui::DpiOf(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
      CheckButton(hwnd, style, dpi, client);
    } else if (_wcsicmp(cls.c_str(), L"Static") == 0) {
      CheckStatic(hwnd, style, client);
    } else if (_wcsicmp(cls.c_str(), L"Edit") == 0) {
      CheckMemo(hwnd, style, client);
    } else if (cls == WC_LISTVIEWW) {
      CheckListView(hwnd, dpi);
    } else if (cls == WC_TREEVIEWW) {
      CheckTree(hwnd, dpi, client);
    }
  }

  void CheckButton(HWND hwnd, LONG style, int dpi, const RECT& client) {
    const std::wstring text = Shown(TextOf(hwnd), true);
    if (text.empty()) return;
    const HFONT font = FontOf(hwnd);
    const int width = Width(hwnd, font, text);
    switch (style & BS_TYPEMASK) {
      case BS_OWNERDRAW:
        return;
      case BS_GROUPBOX:
        // The caption sits in the frame's top line, a little in from each end.
        if (width + ui::Scale(16, dpi) > client.right)
          Fault(hwnd, text, "group caption", width + ui::Scale(16, dpi), client.right);
        return;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: {
        const int box = GetSystemMetrics(SM_CXMENUCHECK) + ui::Scale(6, dpi);
        if (style & BS_MULTILINE) {
          const int height = WrappedHeight(hwnd, font, text, client.right - box);
          if (height > client.bottom) Fault(hwnd, text, "wrapped caption", height, client.bottom);
        } else if (width + box > client.right) {
          Fault(hwnd, text, "check caption", width + box, client.right);
        }
        return;
      }
      default:
        if (width + ui::Scale(8, dpi) > client.right)
          Fault(hwnd, text, "button caption", width + ui::Scale(8, dpi), client.right);
    }
  }

  void CheckStatic(HWND hwnd, LONG style, const RECT& client) {
    const LONG kind = style & SS_TYPEMASK;
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP &&
        kind != SS_SIMPLE)
      return;
    if (style & SS_ELLIPSISMASK) return;
    const bool prefixes = !(style & SS_NOPREFIX);
    const std::wstring text = Shown(TextOf(hwnd), prefixes);
    if (text.empty()) return;
    const HFONT font = FontOf(hwnd);
    if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE) {
      const int width = Width(hwnd, font, text);
      if (width > client.right) Fault(hwnd, text, "text", width, client.right);
    } else {
      CheckWrapped(hwnd, font, text, client, 0);
    }
  }

  void CheckWrapped(HWND hwnd, HFONT font, const std::wstring& text, const RECT& client,
                    UINT extra) {
    const int height = WrappedHeight(hwnd, font, text, client.right, extra);
    if (height > client.bottom) {
      Fault(hwnd, text, "wrapped text", height, client.bottom);
      return;
    }
    // A word longer than the width is cut even where lines would fit.
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of(L" \r\n", start);
      if (end == std::wstring::npos) end = text.size();
      const std::wstring word = text.substr(start, end - start);
      if (!word.empty()) {
        const int width = Width(hwnd, font, word);
        if (width > client.right) Fault(hwnd, word, "word", width, client.right);
      }
      start = end + 1;
    }
  }

  // A read-only multi-line edit without a scroll bar shows all its lines.
  void CheckMemo(HWND hwnd, LONG style, const RECT& client) {
    if (!(style & ES_MULTILINE) || (style & WS_VSCROLL)) return;
    const int lines = static_cast<int>(SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0));
    const int height = lines * LineHeight(hwnd, FontOf(hwnd));
    if (height > client.bottom)
      Fault(hwnd, TextOf(hwnd).substr(0, 40), "memo", height, client.bottom);
  }

  void CheckListView(HWND hwnd, int dpi) {
    if ((GetWindowLongW(hwnd, GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return;
    HWND header = ListView_GetHeader(hwnd);
    const int columns = header ? Header_GetItemCount(header) : 0;
    const HFONT font = FontOf(hwnd);
    const int pad = ui::Scale(12, dpi);
    for (int c = 0; c < columns; ++c) {
      wchar_t buf[256] = {};
      HDITEMW item{};
      item.mask = HDI_TEXT | HDI_WIDTH;
      item.pszText = buf;
      item.cchTextMax = 256;
      Header_GetItem(header, c, &item);
      const std::wstring text = buf;
      if (item.cxy <= 0 || text.empty()) continue;
      const int width = Width(header, FontOf(header), text) + pad;
      if (width > item.cxy) Fault(hwnd, text, "column header", width, item.cxy);
    }
    if (!cells) return;
    const int top = ListView_GetTopIndex(hwnd);
    const int rows =
        std::min(ListView_GetItemCount(hwnd), top + ListView_GetCountPerPage(hwnd) + 1);
    for (int r = top; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        wchar_t buf[512] = {};
        ListView_GetItemText(hwnd, r, c, buf, 512);
        const std::wstring text = buf;
        if (text.empty()) continue;
        RECT cell{};
        if (!ListView_GetSubItemRect(hwnd, r, c, LVIR_LABEL, &cell)) continue;
        const int room = cell.right - cell.left;
        if (room <= 0) continue;  // a hidden column holds data, not a view
        const int width = Width(hwnd, font, text) + pad;
        if (width > room) Fault(hwnd, text, "cell", width, room);
      }
    }
  }

  void CheckTree(HWND hwnd, int dpi, const RECT& client) {
    auto* counted = dynamic_cast<ui::CountedTree*>(ui::Window::FromHandle(hwnd));
    const HFONT font = FontOf(hwnd);
    const int shown = static_cast<int>(TreeView_GetVisibleCount(hwnd));
    HTREEITEM item = TreeView_GetFirstVisible(hwnd);
    for (int i = 0; item && i <= shown; ++i, item = TreeView_GetNextVisible(hwnd, item)) {
      RECT text_rect{};
      if (!TreeView_GetItemRect(hwnd, item, &text_rect, TRUE)) continue;
      wchar_t buf[512] = {};
      TVITEMW tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = item;
      tv.pszText = buf;
      tv.cchTextMax = 512;
      TreeView_GetItem(hwnd, &tv);
      const std::wstring text = buf;
      int right = text_rect.left + Width(hwnd, font, text) + ui::Scale(4, dpi);
      if (counted) {
        const std::wstring count = counted->Count(item);
        if (!count.empty()) right += ui::Scale(8, dpi) + Width(hwnd, font, count);
      }
      if (right > client.right)
        Fault(hwnd, text, "tree item", right - text_rect.left, client.right - text_rect.left);
    }
  }

  // What the kit paints itself (labels, owner-drawn rows): every text drawn
  // while the window repaints, against the rectangle it was drawn into. A
  // path drawn with its middle left out is meant to shorten; a text cut at
  // its end is not.
  void CheckPainted(HWND root) {
    std::vector<ui::DrawnText> drawn;
    ui::SetTextRecorder([&](const ui::DrawnText& t) { drawn.push_back(t); });
    RedrawWindow(root, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ui::SetTextRecorder(nullptr);
    std::vector<std::wstring> seen;
    ui::WindowDc dc(root);
    for (const ui::DrawnText& t : drawn) {
      if (t.text.empty() || (t.format & DT_PATH_ELLIPSIS)) continue;
      if (std::find(seen.begin(), seen.end(), t.text) != seen.end()) continue;
      const int room_w = t.rect.right - t.rect.left, room_h = t.rect.bottom - t.rect.top;
      ui::Selected sel(dc.get(), ui::GetFont(t.font, t.dpi));
      const bool wraps = (t.format & DT_WORDBREAK) && !(t.format & DT_SINGLELINE);
      RECT r{0, 0, wraps ? room_w : 0, 0};
      DrawTextW(dc.get(), t.text.c_str(), static_cast<int>(t.text.size()), &r,
                DT_CALCRECT | DT_NOPREFIX | (t.format & (DT_SINGLELINE | DT_WORDBREAK)));
      std::ostringstream s;
      if (r.right > room_w) {
        s << "painted \"" << core::FromWide(t.text) << "\" needs " << r.right << " px wide, has "
          << room_w;
      } else if (r.bottom > room_h) {
        s << "painted \"" << core::FromWide(t.text) << "\" needs " << r.bottom << " px high, has "
          << room_h;
      } else {
        continue;
      }
      seen.push_back(t.text);
      faults.push_back(s.str());
    }
  }

  // Captions of one parent must not lie over each other.
  static bool Captioned(HWND hwnd) {
    const std::wstring cls = ClassOf(hwnd);
    if (_wcsicmp(cls.c_str(), L"Button") == 0)
      return (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX &&
             GetWindowTextLengthW(hwnd) > 0;
    if (_wcsicmp(cls.c_str(), L"Static") == 0) return GetWindowTextLengthW(hwnd) > 0;
    return dynamic_cast<ui::Label*>(ui::Window::FromHandle(hwnd)) && GetWindowTextLengthW(hwnd) > 0;
  }

  void CheckOverlaps(HWND root) {
    std::vector<HWND> parents{root};
    EnumChildWindows(
        root,
        [](HWND h, LPARAM p) -> BOOL {
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&parents));
    for (HWND parent : parents) {
      if (!IsWindowVisible(parent)) continue;
      std::vector<std::pair<HWND, RECT>> captions;
      for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || !Captioned(c)) continue;
        RECT r;
        GetWindowRect(c, &r);
        captions.emplace_back(c, r);
      }
      for (size_t i = 0; i < captions.size(); ++i) {
        for (size_t j = i + 1; j < captions.size(); ++j) {
          RECT both;
          if (IntersectRect(&both, &captions[i].second, &captions[j].second)) {
            faults.push_back(core::FromWide(NameOf(captions[i].first)) + " \"" +
                             core::FromWide(TextOf(captions[i].first)) + "\" overlaps " +
                             core::FromWide(NameOf(captions[j].first)) + " \"" +
                             core::FromWide(TextOf(captions[j].first)) + "\"");
          }
        }
      }
    }
  }
};

// The faults of a window, one a line; empty when every text fits.
inline std::string TextsThatDoNotFit(HWND root, bool cells = false) {
  LayoutCheck check;
  check.cells = cells;
  check.Run(root);
  return check.Report();
}

}  // namespace corvane::gui_test
