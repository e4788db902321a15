#pragma once

namespace corvane::ui {

// Starts what every window needs once per process: COM (picture decoding)
// and the common controls.
void InitGuiRuntime();

}  // namespace corvane::ui
