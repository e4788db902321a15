#include "app/shared_functions.h"

namespace corvane::app {

std::string GetCurrentUserName(platform::SystemInfo& sys) {
  return sys.UserName();
}

int DetectPlatform(platform::SystemInfo& sys) {
  return static_cast<int>(sys.Platform());
}

bool GetFirstParam(platform::SystemInfo& sys, std::string& param) {
  auto params = sys.CommandLineParams();
  param = params.empty() ? std::string() : params.front();
  return !param.empty();
}

}  // namespace corvane::app
