#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/reg_value.h"

namespace corvane::optimizer {

// The registry keys the tweaks work on.
enum class TweakKey : uint8_t {
  Desktop,
  WindowMetrics,
  PolExplorerCU,
  PolExplorerLM,
  PolNetwork,
  PolSystem,
  Prefetch,
  MemMgmt,
  ExplorerLM,
  ExplorerCU,
  UnloadDLL,
  Advanced,
  IdeClass,
  FileSystem,
  OptimalLayout,
  BootOptimize,
  LanmanServer,
  Winlogon,
  Dnscache,
  SchedNameSpace,
  InetSettingsLM,
  InetCacheLM,
  InetCacheCU,
  MSTCP,
  VxdBios,
  Tcpip,
  NetBT,
  CrashControl,
  DWM,
  SlashDesktop,
  AviHandler,
  Control,
};

struct KeyLocation {
  core::RootKey root;
  std::string_view path;
};
KeyLocation Where(TweakKey key);

// A value a tweak writes: its type and its data (a DWORD's number, a
// string's text, or four binary bytes taken from number, little-endian).
struct TweakValue {
  uint32_t type = core::kRegNone;
  uint32_t number = 0;
  std::string_view text;
  core::RawValue Raw() const;
};
constexpr TweakValue Dword(uint32_t n) {
  return {core::kRegDword, n, {}};
}
constexpr TweakValue Text(std::string_view s) {
  return {core::kRegSz, 0, s};
}
constexpr TweakValue Binary4(uint32_t n) {
  return {core::kRegBinary, n, {}};
}

// How a saved field of a backup section turns back into data (the Part-form
// restore of an older backup).
enum class FieldUse : uint8_t {
  Fixed,         // the action writes its own value
  AsText,        // the field's text as a string
  IntEmptyZero,  // a decimal number; an empty field counts as 0
  IntStrict,     // a decimal number; an empty field is no number
  IntLenient,    // a decimal number; anything else counts as 0
};

enum class ActionKind : uint8_t {
  Set,        // value_name of key := value (or the saved field)
  Delete,     // delete value_name of key
  DeleteKey,  // delete key with everything below it, when it exists
  OpenKey,    // open key, creating it (nothing is written in it)
  Run,        // run command (its tool from the system folder) in a normal window
};

struct TweakAction {
  ActionKind kind = ActionKind::Set;
  TweakKey key = TweakKey::Desktop;
  bool create = false;  // a missing key is created; otherwise the action is skipped
  std::string_view value_name;
  TweakValue value;
  int field = 0;  // 1..4: the value comes from saved field F<field>
  FieldUse use = FieldUse::Fixed;
  std::string_view command;  // Run: the tool's name without ".exe", then its arguments
};

// How the text of a saved field is taken from the value before the change.
enum class FieldRule : uint8_t {
  Empty,           // written empty
  Number,          // a DWORD as decimal; absent_text when absent
  StringOnly,      // a string's text; empty for anything else
  StringAsNumber,  // a string holding a number, as that number; empty otherwise
  DwordOr,         // a DWORD as decimal; absent_text for anything else
};

struct SavedField {
  FieldRule rule = FieldRule::Empty;
  TweakKey key = TweakKey::Desktop;
  std::string_view value_name;
  std::string_view absent_text;
};

enum class BoxPlace : uint8_t { Both, XpOnly, HiddenOnXp };

struct TweakRow {
  int row = 0;                 // 1..47, the apply order
  std::string_view box;        // on the XP page: Ochk1..Ochk48
  std::string_view vista_box;  // its twin on the Vista page; "" for XP-only boxes
  std::string_view caption;
  std::string_view vista_caption;  // "" = the same as caption
  int number = 0;                  // catalog number; 0 for the box that does nothing
  std::string_view section;        // backup section; "" for none
  BoxPlace place = BoxPlace::Both;
  std::vector<SavedField> saved;  // F1..F4 in order
  std::vector<TweakAction> apply;
  std::vector<TweakAction> restore;  // what a backup in the older form undoes
  bool removes_fields = false;       // restoring takes F1..F4 out of the file
  std::string_view help;
};

// The 47 tweaks in apply order.
std::span<const TweakRow> TweakCatalog();
// The row of a catalog number or of an XP box name; nullptr when none.
const TweakRow* TweakByNumber(int number);
const TweakRow* TweakByBox(std::string_view box);

// The catalog numbers in the order a backup is restored.
std::span<const int> RestoreOrder();

}  // namespace corvane::optimizer
