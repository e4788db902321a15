#include "platform/win32/wide.h"

namespace corvane::platform::win32 {

std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':'))
    path.pop_back();
  return path;
}

}  // namespace corvane::platform::win32
