#include "changes/reg_import.h"

#include "changes/perform_change.h"
#include "formats/reg_file.h"

namespace corvane::changes {
namespace {

// The changes that put one key of the file in place, in the file's order.
std::vector<ChangeStep> KeySteps(const formats::RegFileKey& key) {
  const std::string name = std::string(core::RootKeyName(key.root)) + "\\" + key.path;
  if (key.deleted)
    return {{.kind = ChangeKind::DeleteKeyTree, .name = name, .root = key.root, .path = key.path}};
  std::vector<ChangeStep> steps;
  steps.reserve(key.values.size() + 1);
  steps.push_back(
      {.kind = ChangeKind::CreateKey, .name = name, .root = key.root, .path = key.path});
  for (const auto& v : key.values) {
    ChangeStep step{
        .name = name + "\\" + v.name, .root = key.root, .path = key.path, .value_name = v.name};
    if (v.deleted) {
      step.kind = ChangeKind::DeleteValue;
    } else {
      step.kind = ChangeKind::SetValue;
      step.value = v.value;
      step.create_key = true;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

void Apply(platform::Machine& machine, const formats::RegFileKey& key, RegImportResult& r) {
  const std::vector<ChangeStep> steps = KeySteps(key);
  for (const auto& step : steps) {
    // A key that could not be created takes its values with it.
    const ChangeOutcome outcome = PerformChange(machine, step);
    if (outcome.succeeded()) continue;
    if (r.failed_changes++ == 0) r.first_failure = step.name + ": " + outcome.text;
    if (step.kind == ChangeKind::CreateKey) {
      r.failed_changes += steps.size() - 1;
      return;
    }
  }
}

void Check(platform::Registry& registry, const formats::RegFileKey& key, RegImportResult& r) {
  ++r.keys;
  r.values += key.values.size();
  auto open = registry.OpenRead(key.root, key.path);
  if (key.deleted) {
    if (open) ++r.missing_keys;
    return;
  }
  if (!open) {
    ++r.missing_keys;
    r.missing_values += key.values.size();
    return;
  }
  for (const auto& v : key.values) {
    const auto now = open->Read(v.name);
    if (v.deleted ? open->ValueExists(v.name) : (!now || !(*now == v.value))) ++r.missing_values;
  }
}

// One pass over the file, each key handed to visit as it is read.
bool Walk(const std::vector<uint8_t>& bytes, core::ProgressSink& progress,
          const std::function<void(const formats::RegFileKey&)>& visit, std::string& error) {
  formats::RegParseError parse_error;
  uint64_t n = 0;
  const bool ok = formats::ParseRegFileStreaming(
      std::vector<uint8_t>(bytes),
      [&](formats::RegFileVersion, formats::RegFileKey&& key) {
        visit(key);
        if (++n % 200 == 0)
          progress.Current(std::string(core::RootKeyName(key.root)) + "\\" + key.path);
        progress.Tick();
        return true;
      },
      parse_error);
  if (!ok)
    error = (parse_error.line ? "line " + std::to_string(parse_error.line) + ": " : std::string()) +
            parse_error.message;
  return ok;
}

}  // namespace

RegImportResult ImportRegFile(platform::Machine& machine, const std::vector<uint8_t>& bytes,
                              core::ProgressSink& progress) {
  RegImportResult result;
  // A file that is bad halfway must not be half imported: it is parsed whole
  // first, keeping nothing, then imported.
  if (!Walk(
          bytes, progress, [](const formats::RegFileKey&) {}, result.error))
    return result;
  Walk(
      bytes, progress, [&](const formats::RegFileKey& key) { Apply(machine, key, result); },
      result.error);
  Walk(
      bytes, progress,
      [&](const formats::RegFileKey& key) { Check(machine.registry, key, result); }, result.error);
  result.read = true;
  return result;
}

}  // namespace corvane::changes
