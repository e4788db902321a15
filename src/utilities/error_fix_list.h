#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reg_value.h"
#include "platform/file_system.h"

namespace corvane::utilities {

inline constexpr std::string_view kErrorListFile = "errorlist.txt";

// One fix line of "errorlist.txt":
//   Title ")" KeyPath "||" Spec "," Spec ... "##" Description
// Lines with the same Title form one error.
struct TErrorContentItem {
  std::string Title;
  std::string KeyPath;  // root name "\" key path
  std::string Values;   // the specs, separated by ","
  std::string Description;
};

struct ErrorListFile {
  std::vector<TErrorContentItem> records;  // in file order
  size_t malformed_lines = 0;              // not fix lines: skipped
};

// Parses the text of the file. A line without ")" before "||", with an empty
// Title or with a KeyPath that does not start with a root name and a key
// below it is malformed and skipped; empty lines are no lines.
ErrorListFile ParseErrorList(std::string_view text);

// Reads "errorlist.txt" (any encoding the suite reads). False with error
// when it cannot be read, or is too large to be a list of fixes.
bool LoadErrorList(platform::FileSystem& files, const std::string& path, ErrorListFile& out,
                   std::string& error);

// One spec: Name "#" Data "$" Op "@" Type. Op 1 writes, 2 deletes; Type 1
// is a string, 0 (or any character that is not a digit) a decimal integer.
struct ErrorSpec {
  std::string name;
  std::string data;
  char op = 0;
  char type = 0;
  bool writes() const { return op == '1'; }
  bool integer() const { return type != '1'; }
};

// nullopt for a malformed spec: a separator or the Op or Type character is
// missing, the Op is neither 1 nor 2, or the Type is a digit other than 0 and 1.
std::optional<ErrorSpec> ParseErrorSpec(std::string_view text);

// The specs of a Values text, split at every ",".
std::vector<std::string> SplitSpecs(std::string_view values);

// Decimal integer data as the DWORD it is written as (a negative number in
// two's complement); nullopt when it is not a whole number in 32 bits.
std::optional<uint32_t> ParseSpecInteger(std::string_view data);

// The root and the path below it of a KeyPath; nullopt when it names no root
// and key.
struct SplitKeyPath {
  core::RootKey root;
  std::string path;
};
std::optional<SplitKeyPath> SplitErrorKeyPath(std::string_view key_path);

}  // namespace corvane::utilities
