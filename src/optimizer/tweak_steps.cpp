/*
 * Turns catalog actions into change steps, names those steps for outcome rows, and builds the
 * service steps. It also captures a saved field's text from the registry before a change, parses
 * such text back into a DWORD for restore, and formats values for display. ActionStep takes the
 * key location from Where and the name from StepName, then fills only what its kind needs: a Set
 * carries the value and create flag, and a Run carries the command line, a normal window, waiting
 * and the time limit. SavedFieldText reuses FieldNumber's strict parsing, so saved numbers read
 * back the same way.
 */
#include "optimizer/tweak_steps.h"

#include <charconv>

#include "core/hex_text.h"
#include "core/text.h"

namespace corvane::optimizer {

namespace {

// "net stop uxsms" as "\"<system_dir>\net.exe\" stop uxsms".
std::string SystemToolCommand(std::string_view command, std::string_view system_dir) {
  // With no space, find gives npos, so tool is the whole command and nothing follows it; "net stop
  // uxsms" gives tool "net" and keeps " stop uxsms", leading blank included.
  const size_t space = command.find(' ');
  const std::string_view tool = command.substr(0, space);
  std::string line = "\"" + platform::JoinPath(system_dir, std::string(tool) + ".exe") + "\"";
  if (space != std::string_view::npos) line += command.substr(space);
  return line;
}

}  // namespace

changes::ChangeStep ActionStep(const TweakRow& row, const TweakAction& action,
                               std::optional<core::RawValue> value, std::string_view system_dir) {
  const KeyLocation where = Where(action.key);
  changes::ChangeStep step;
  step.name = StepName(row, action);
  step.root = where.root;
  step.path = std::string(where.path);
  step.value_name = std::string(action.value_name);
  switch (action.kind) {
    case ActionKind::Set:
      step.kind = changes::ChangeKind::SetValue;
      // Only Set uses the value argument; other kinds drop it.
      step.value = std::move(value);
      step.create_key = action.create;
      break;
    case ActionKind::Delete:
      step.kind = changes::ChangeKind::DeleteValue;
      break;
    case ActionKind::DeleteKey:
      step.kind = changes::ChangeKind::DeleteKeyTree;
      break;
    case ActionKind::OpenKey:
      step.kind = changes::ChangeKind::CreateKey;
      break;
    case ActionKind::Run:
      step.kind = changes::ChangeKind::RunCommand;
      step.command = SystemToolCommand(action.command, system_dir);
      step.show = platform::ShowWindow::Normal;
      step.wait = true;
      step.time_limit_ms = kCommandTimeLimitMs;
      break;
  }
  return step;
}

std::string StepName(const TweakRow& row, const TweakAction& action) {
  std::string name = core::Trim(row.caption);
  if (action.kind == ActionKind::Run) return name + ": " + std::string(action.command);
  const KeyLocation where = Where(action.key);
  name += ": " + std::string(core::RootKeyName(where.root)) + "\\" + std::string(where.path);
  // Only value-level actions name a value: an empty name shows as " (default)", otherwise "\name"
  // follows the key path.
  if (action.kind == ActionKind::Set || action.kind == ActionKind::Delete)
    name += action.value_name.empty() ? std::string(" (default)")
                                      : "\\" + std::string(action.value_name);
  return name;
}

std::string SavedFieldText(platform::Registry& registry, const SavedField& field) {
  // Returns before the registry is opened, so an Empty field never reads anything.
  if (field.rule == FieldRule::Empty) return {};
  const KeyLocation where = Where(field.key);
  auto key = registry.Open(where.root, where.path, platform::KeyAccess::Read);
  std::optional<core::RawValue> value;
  if (key) value = key->Read(field.value_name);
  const bool is_dword = value && value->type == core::kRegDword;
  const bool is_string =
      value && (value->type == core::kRegSz || value->type == core::kRegExpandSz);
  switch (field.rule) {
    case FieldRule::Empty:
      return {};
    case FieldRule::Number:
      if (!value) return std::string(field.absent_text);
      if (is_dword) return std::to_string(value->AsDword());
      // A string under the Number rule is kept as its text unchanged; binary and other types give
      // empty text.
      return is_string ? value->AsString() : std::string();
    case FieldRule::StringOnly:
      return is_string ? value->AsString() : std::string();
    case FieldRule::StringAsNumber: {
      if (!is_string) return {};
      // The trimmed text must parse whole, so " 12 " gives "12", "-1" gives "4294967295", and
      // "abc" gives empty text.
      auto n = FieldNumber(core::Trim(value->AsString()), FieldUse::IntStrict);
      return n ? std::to_string(*n) : std::string();
    }
    case FieldRule::DwordOr:
      return is_dword ? std::to_string(value->AsDword()) : std::string(field.absent_text);
  }
  // Reached only for a rule value outside the enum.
  return {};
}

std::optional<uint32_t> FieldNumber(std::string_view text, FieldUse use) {
  // Only IntStrict treats empty text as no number; every other use, Fixed and AsText included,
  // yields 0.
  if (text.empty()) {
    if (use == FieldUse::IntStrict) return std::nullopt;
    return 0u;
  }
  // Decimal, with a sign for negative 32-bit numbers (stored as their DWORD).
  const bool negative = text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  uint64_t n = 0;
  // Parsing as uint64 lets values just past 32 bits be caught by the range check rather than by
  // from_chars; a second sign or a "+" makes the parse fail.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  const bool number = !digits.empty() && ec == std::errc() &&
                      end == digits.data() + digits.size() &&
                      n <= (negative ? 0x80000000ull : 0xFFFFFFFFull);
  if (!number) {
    // IntLenient maps malformed text to 0; every other use reports no number.
    if (use == FieldUse::IntLenient) return 0u;
    return std::nullopt;
  }
  // Subtracting in 64 bits and truncating gives the two's-complement DWORD: "-1" becomes
  // 0xFFFFFFFF, and "-0" becomes 0.
  return negative ? static_cast<uint32_t>(0 - n) : static_cast<uint32_t>(n);
}

std::string ValueText(const std::optional<core::RawValue>& value) {
  if (!value) return "(absent)";
  switch (value->type) {
    case core::kRegDword:
      return std::to_string(value->AsDword());
    case core::kRegSz:
    case core::kRegExpandSz:
      return "\"" + value->AsString() + "\"";
    default:
      // Types other than DWORD and the two string types show their numeric type, then their raw
      // bytes in hex.
      return "hex(" + std::to_string(value->type) + "):" + core::HexBytes(value->data);
  }
}

changes::ChangeStep ServiceStartTypeStep(std::string_view service, uint32_t start_type) {
  // Fields not named here keep their defaults from ChangeStep.
  return {.kind = changes::ChangeKind::ServiceSetStart,
          .name = std::string(service) + ": start type " + std::to_string(start_type),
          .service = std::string(service),
          .start_type = start_type};
}

changes::ChangeStep ServiceRunStep(std::string_view service, bool run) {
  // One step covers both directions: run picks ServiceStart or ServiceStop and the name suffix.
  return {.kind = run ? changes::ChangeKind::ServiceStart : changes::ChangeKind::ServiceStop,
          .name = std::string(service) + (run ? ": start" : ": stop"),
          .service = std::string(service)};
}

}  // namespace corvane::optimizer
