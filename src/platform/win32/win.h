#pragma once

// windows.h for code that also sees the platform interfaces: the A/W macros
// below would otherwise rename our methods of the same names (CopyFile becomes
// CopyFileW in some files and not in others). Call the W functions by name.
#include <windows.h>

#undef CopyFile
#undef MoveFile
#undef ReplaceFile
#undef DeleteFile
#undef CreateDirectory
#undef RemoveDirectory
#undef GetDriveType
#undef GetUserName
#undef GetCurrentDirectory
#undef GetEnvironmentVariable
