/*
 * Gets the running program's path from Windows as a narrow string, or empty on failure.
 */
#include "main/program_path.h"

#include "platform/win32/win.h"

#include <vector>

#include "core/wide.h"

namespace corvane::app {

std::string ProgramFilePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  while (true) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A result equal to the buffer size means truncation.
    if (n < buffer.size()) return core::FromWide(std::wstring_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);  // a long path: try a bigger buffer
  }
}

}  // namespace corvane::app
