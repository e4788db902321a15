// Stands in for libFuzzer where the compiler has none (GCC): runs every seed,
// then random mutations of them until the time is up. Takes the arguments
// bench/fuzz/run gives libFuzzer:
//
//   target [-max_total_time=S] [-artifact_prefix=P] [-seed=N] DIR...
//
// A crash (sanitizer report, fatal signal, uncaught exception) leaves the
// input that caused it in P + "crash-<hash>".
#include <sanitizer/common_interface_defs.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr size_t kMaxSize = 64 * 1024;

std::string artifact_prefix = "./";
const std::vector<uint8_t>* current = nullptr;

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Called from a dying process: plain stdio only.
void SaveCurrent() {
  if (!current) return;
  char name[32];
  std::snprintf(name, sizeof name, "crash-%016llx",
                static_cast<unsigned long long>(Fnv1a(*current)));
  std::string path = artifact_prefix + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(current->data(), 1, current->size(), f);
    std::fclose(f);
    std::fprintf(stderr, "driver: crashing input written to %s\n", path.c_str());
  }
  current = nullptr;
}

void OnSignal(int sig) {
  SaveCurrent();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void Run(const std::vector<uint8_t>& input) {
  current = &input;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  current = nullptr;
}

std::vector<uint8_t> Mutate(std::vector<uint8_t> in, const std::vector<std::vector<uint8_t>>& seeds,
                            std::mt19937_64& rng) {
  auto pick = [&rng](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  static const uint32_t kInteresting[] = {
      0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 4096};
  int rounds = 1 + static_cast<int>(pick(4));
  for (int r = 0; r < rounds; ++r) {
    switch (pick(8)) {
      case 0:  // flip a bit
        if (!in.empty()) in[pick(in.size())] ^= static_cast<uint8_t>(1u << pick(8));
        break;
      case 1:  // a random byte
        if (!in.empty()) in[pick(in.size())] = static_cast<uint8_t>(rng());
        break;
      case 2:  // insert bytes
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(pick(in.size() + 1)), 1 + pick(8),
                  static_cast<uint8_t>(rng()));
        break;
      case 3: {  // erase a range
        if (in.empty()) break;
        size_t at = pick(in.size());
        size_t n = 1 + pick(std::min<size_t>(in.size() - at, 64));
        in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
                 in.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 4:  // truncate
        in.resize(pick(in.size() + 1));
        break;
      case 5: {  // an interesting little-endian word
        if (in.size() < 4) break;
        uint32_t v = kInteresting[pick(std::size(kInteresting))];
        size_t at = pick(in.size() - 3);
        for (int i = 0; i < 4; ++i) in[at + i] = static_cast<uint8_t>(v >> (8 * i));
        break;
      }
      case 6: {  // copy a range of another seed in
        const auto& other = seeds[pick(seeds.size())];
        if (other.empty()) break;
        size_t from = pick(other.size());
        size_t n = 1 + pick(std::min<size_t>(other.size() - from, 256));
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(pick(in.size() + 1)),
                  other.begin() + static_cast<std::ptrdiff_t>(from),
                  other.begin() + static_cast<std::ptrdiff_t>(from + n));
        break;
      }
      default: {  // duplicate a range of itself
        if (in.empty()) break;
        size_t from = pick(in.size());
        size_t n = 1 + pick(std::min<size_t>(in.size() - from, 256));
        std::vector<uint8_t> part(in.begin() + static_cast<std::ptrdiff_t>(from),
                                  in.begin() + static_cast<std::ptrdiff_t>(from + n));
        in.insert(in.begin() + static_cast<std::ptrdiff_t>(pick(in.size() + 1)), part.begin(),
                  part.end());
        break;
      }
    }
  }
  if (in.size() > kMaxSize) in.resize(kMaxSize);
  return in;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  uint64_t seed = std::random_device{}();
  std::vector<std::vector<uint8_t>> seeds;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("-max_total_time=", 0) == 0) {
      seconds = std::stod(arg.substr(16));
    } else if (arg.rfind("-artifact_prefix=", 0) == 0) {
      artifact_prefix = arg.substr(17);
    } else if (arg.rfind("-seed=", 0) == 0) {
      seed = std::stoull(arg.substr(6));
    } else if (arg.rfind("-", 0) == 0) {
      // another libFuzzer option: nothing to do here
    } else {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
  }
  if (seeds.empty()) seeds.emplace_back();

  __sanitizer_set_death_callback(SaveCurrent);
  std::set_terminate([] {
    SaveCurrent();
    std::abort();
  });
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, OnSignal);

  for (const auto& s : seeds) Run(s);
  std::mt19937_64 rng(seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  uint64_t runs = seeds.size();
  while (std::chrono::steady_clock::now() < end) {
    for (int i = 0; i < 256; ++i, ++runs) Run(Mutate(seeds[rng() % seeds.size()], seeds, rng));
  }
  std::fprintf(stderr, "driver: %llu runs in %.0f s (seed %llu), no crash\n",
               static_cast<unsigned long long>(runs), seconds,
               static_cast<unsigned long long>(seed));
  return 0;
}
