// .reg reading and writing on a synthetic registry export shaped like
// regedit's (strings, dwords, wrapped hex(2) and binary data). The baseline
// is the bare cost of touching the same bytes: decoding UTF-16 to UTF-8 and
// finding the line ends; the parser's time is read against it.

#include <benchmark/benchmark.h>

#include <cstring>

#include "core/utf.h"
#include "formats/reg_file.h"
#include "formats/text_encoding.h"

namespace {

using namespace corvane;

const std::vector<uint8_t>& SyntheticExport() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> out;
    formats::RegWriter writer(
        formats::RegFileVersion::Regedit5,
        [&out](const uint8_t* d, size_t n) { out.insert(out.end(), d, d + n); });
    std::vector<uint8_t> blob(200);
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<uint8_t>(i * 7);
    for (int k = 0; k < 60000; ++k) {
      writer.Key(
          core::RootKey::LocalMachine,
          "SOFTWARE\\Classes\\CLSID\\{" + std::to_string(100000 + k) + "-ABCD}\\InprocServer32");
      writer.Value("", core::RawValue::String("C:\\Windows\\System32\\component" +
                                              std::to_string(k) + ".dll"));
      writer.Value("ThreadingModel", core::RawValue::String("Apartment"));
      writer.Value("Flags", core::RawValue::Dword(static_cast<uint32_t>(k)));
      if (k % 4 == 0)
        writer.Value("Path", core::RawValue::ExpandString("%SystemRoot%\\system32\\x.dll"));
      if (k % 10 == 0) writer.Value("Blob", core::RawValue::Binary(blob));
    }
    writer.Finish();
    return out;
  }();
  return bytes;
}

void BM_DecodeAndSplitBaseline(benchmark::State& state) {
  const auto& bytes = SyntheticExport();
  for (auto _ : state) {
    std::string text = core::Utf16BytesToUtf8(bytes.data() + 2, bytes.size() - 2);
    size_t lines = 0;
    for (const char* p = text.data();
         (p = static_cast<const char*>(std::memchr(p, '\n', text.data() + text.size() - p))); ++p)
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeAndSplitBaseline)->Unit(benchmark::kMillisecond);

void BM_ParseRegFile(benchmark::State& state) {
  const auto& bytes = SyntheticExport();
  for (auto _ : state) {
    formats::RegFile file;
    formats::RegParseError error;
    if (!formats::ParseRegFile(bytes, file, error)) state.SkipWithError(error.message.c_str());
    benchmark::DoNotOptimize(file);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseRegFile)->Unit(benchmark::kMillisecond);

void BM_WriteRegFile(benchmark::State& state) {
  formats::RegFile file;
  formats::RegParseError error;
  formats::ParseRegFile(SyntheticExport(), file, error);
  for (auto _ : state) benchmark::DoNotOptimize(formats::WriteRegFile(file));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SyntheticExport().size()));
}
BENCHMARK(BM_WriteRegFile)->Unit(benchmark::kMillisecond);

}  // namespace
