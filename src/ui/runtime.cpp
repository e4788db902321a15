#include "ui/runtime.h"

#include "platform/win32/win.h"

#include <commctrl.h>
#include <objbase.h>

namespace corvane::ui {

void InitGuiRuntime() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                            ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                            ICC_TAB_CLASSES | ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&icc);
}

}  // namespace corvane::ui
