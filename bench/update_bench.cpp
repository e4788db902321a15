// SHA-256 of a download as the updater hashes it (in the pieces the network
// hands over). The baseline touches the same bytes once (a byte sum), so the
// ratio shows what verifying costs over merely reading the download.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

#include "core/sha256.h"

namespace {

constexpr size_t kDownloadSize = 8 << 20;  // a program file of 8 MB
constexpr size_t kPiece = 16 * 1024;       // what one network read hands over

const std::vector<uint8_t>& Download() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> out(kDownloadSize);
    uint32_t x = 12345;
    for (auto& b : out) {
      x = x * 1103515245 + 12345;
      b = static_cast<uint8_t>(x >> 16);
    }
    return out;
  }();
  return bytes;
}

void BM_ByteSumBaseline(benchmark::State& state) {
  const auto& data = Download();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint8_t b : data) sum += b;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_ByteSumBaseline);

void BM_Sha256InPieces(benchmark::State& state) {
  const std::span<const uint8_t> data(Download());
  for (auto _ : state) {
    corvane::core::Sha256 hash;
    for (size_t pos = 0; pos < data.size(); pos += kPiece)
      hash.Update(data.subspan(pos, std::min(kPiece, data.size() - pos)));
    benchmark::DoNotOptimize(hash.Digest());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Sha256InPieces);

}  // namespace
