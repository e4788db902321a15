#include <charconv>
#include <cstdint>

#include "app/shared_functions.h"
#include "regclean/checks/file_cache.h"
#include "regclean/checks/file_reference.h"
#include "regclean/checks/section_checks.h"
#include "regclean/checks/walks.h"

namespace corvane::regclean {
namespace {

// A whole decimal integer with an optional sign, else 0.
int32_t DecimalOrZero(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return 0;
  }
  int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  return error == std::errc() && end == text.data() + text.size() ? n : 0;
}

// The use count as the registry holds it: a number, a decimal text, or a
// binary whose first byte is read as its two hex digits taken for decimal
// (0x10 counts 10, 0x0A counts 0). Any other type gives -1.
int32_t UseCount(const core::RawValue& value) {
  switch (value.data_type()) {
    case core::DataType::String:
    case core::DataType::ExpandString:
      return DecimalOrZero(value.AsString());
    case core::DataType::Integer:
      return static_cast<int32_t>(value.AsDword());
    case core::DataType::Binary: {
      if (value.data.empty()) return 0;
      static constexpr char kHex[] = "0123456789abcdef";
      const char digits[2] = {kHex[value.data[0] >> 4], kHex[value.data[0] & 0xF]};
      return DecimalOrZero(std::string_view(digits, 2));
    }
    default:
      return -1;
  }
}

}  // namespace

void ScanSharedDlls(CheckContext& ctx) {
  ctx.contents.Clear();
  if (!ctx.root) return;
  const core::RootKey root = *ctx.root;
  auto key = ctx.registry().OpenRead(root, ctx.start_path);
  if (!key) return;
  const PathEnv paths = ScanPathEnv(ctx);
  const std::string key_path = std::string(core::RootKeyName(root)) + "\\" +
                               std::string(platform::TrimKeyPath(ctx.start_path));

  ForEachValue(ctx, *key, [&](const std::string& name, const core::RawValue& value) {
    if (ctx.IsIgnored(key_path, name)) return;
    const int32_t count = UseCount(value);
    ctx.progress.Show(name);
    ctx.progress.Tick();

    // Drivers and iTunes keep their own counts.
    if (app::ContainsText(name, ".sys") || app::ContainsText(name, ".vxd") ||
        app::ContainsText(name, "itunes"))
      return;
    if (!PassesPathScreen(paths, name)) return;
    // An unused library is a fault even when its file is still there.
    if (count != 0 && paths.files.FileExists(name)) return;
    if (name.find("msoe.dll") != std::string::npos) return;

    ProblemRecord* rec = ctx.Record(key_path, name);
    if (!rec) return;
    rec->KeyName = "SharedDlls";
    rec->ValueData = std::to_string(count);
    rec->Description = InvalidFileReferenceText(name);
  });
}

ChangeStep RepairSharedDlls(const ProblemRecord& record) {
  return DeleteValueStep(record.KeyPath, record.ValueName, record.KeyPath);
}

}  // namespace corvane::regclean
