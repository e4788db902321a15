#pragma once

// The test programs stand in for the registration tool: started the way
// regsvr32 is ("<program> /s <file>"), they act by the file's name instead
// of registering anything. A name holding "hang" never ends, one holding
// "fail" exits with 5 (regsvr32's "the registration entry failed"), one
// holding "noentry" with 4 (a library without a registration entry point),
// any other exits with 0; one holding "mark" leaves "<file>.registered" beside
// it first, so a test sees that its registration ran.
#include "platform/win32/win.h"

#include <cstring>
#include <string>

namespace corvane::test_tools {

inline bool IsRegistrarCall(int argc, char** argv) {
  return argc == 3 && std::strcmp(argv[1], "/s") == 0;
}

inline int ActAsRegistrar(const char* file) {
  const std::string name(file);
  if (name.find("hang") != std::string::npos) {
    for (;;) Sleep(INFINITE);
  }
  if (name.find("fail") != std::string::npos) return 5;
  if (name.find("noentry") != std::string::npos) return 4;
  if (name.find("mark") == std::string::npos) return 0;
  const std::string marker = name + ".registered";
  HANDLE h = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 3;
  CloseHandle(h);
  return 0;
}

// The program's own path: the registration tool the tests hand over.
inline std::string OwnProgramPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

}  // namespace corvane::test_tools
