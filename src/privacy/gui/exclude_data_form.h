#pragma once

#include "platform/win32/win.h"

#include "privacy/evidence_exclude_dialog.h"

namespace corvane::privacy {

// "Modify Exclude Item": shows the dialog modal to owner and hands back what
// the user chose and entered.
ExcludeDataResult RunExcludeDataForm(HWND owner, const ExcludeDataInput& input);

}  // namespace corvane::privacy
