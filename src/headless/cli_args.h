#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::headless {

// corvane-cli [--machine DIR | --wine-prefix DIR] COMMAND [OPERANDS] [--sections N,N..] [--json]
struct CliArgs {
  std::optional<std::string> machine_dir;
  std::optional<std::string> wine_prefix;  // read a Wine prefix's registry files
  std::string command;
  std::vector<std::string> operands;
  std::optional<std::vector<int>> sections;       // 1..17, in the order given
  std::optional<std::string> locations;           // junk: ";"-separated folders
  std::optional<std::string> types;               // junk: masks separated by "," or ";"
  std::optional<std::vector<std::string>> items;  // privacy: evidence item names
  bool json = false;
  bool yes = false;  // the user agrees to a change that cannot be asked about
  bool help = false;
  std::optional<std::string> sort;  // uninstall list: name, date or publisher
  bool descending = false;          // uninstall list: --desc
  bool windows_updates = false;     // uninstall list: --updates

  std::optional<std::string> model;  // optimize: the optimisation model
  std::optional<std::string> level;  // shred: quick, safe or thorough
};

// Fills args or returns false with a message naming what is wrong.
bool ParseCliArgs(const std::vector<std::string>& argv, CliArgs& args, std::string& error);

// "2,5,17" -> {2, 5, 17}; false for anything but numbers 1..17.
bool ParseSectionList(const std::string& text, std::vector<int>& sections, std::string& error);

const char* CliUsage();

// Every command the parser accepts (schedule is parsed by the program itself).
std::vector<std::string_view> CliCommandNames();

}  // namespace corvane::headless
