// The CPU figure of the memory window: the load between two readings of the
// system's clocks, and the registry figure of the oldest systems.
#include <gtest/gtest.h>

#include "memory/memory_cpu.h"
#include "platform/sim/sim_machine.h"

namespace corvane::memory {
namespace {

using platform::CpuTimes;

// One pair of readings and the percentage the second call to Next must return.
struct LoadCase {
  const char* what;
  CpuTimes previous;
  CpuTimes now;
  int expected;
};

constexpr int64_t kSecond = 10'000'000;  // in 100 ns units

TEST(CpuSampler, LoadBetweenTwoReadings) {
  // The case names give each load before rounding, with halves going to the even neighbour. For
  // example, three processors over 0.3 s with 0.5 s idle come to 44.94, which rounds to 45. No
  // elapsed time, more idle than elapsed, and zero processors all give 0.
  const LoadCase cases[] = {
      {"a quarter idle on one processor (75.5 rounds up to even)",
       {1, kSecond, 1000},
       {1, 2 * kSecond, 1000 + kSecond / 4},
       76},
      {"half the time idle on two processors (50.5 rounds down to even)",
       {2, kSecond, 1000},
       {2, 2 * kSecond, 1000 + kSecond},
       50},
      {"all four processors idle", {4, kSecond, 1000}, {4, 2 * kSecond, 1000 + 4 * kSecond}, 0},
      {"never idle", {1, kSecond, 1000}, {1, 2 * kSecond, 1000}, 100},
      {"three processors, 44.94 % busy",
       {3, kSecond, 1000},
       {3, kSecond + 3'000'000, 1000 + 5'000'000},
       45},
      {"no time passed", {1, kSecond, 1000}, {1, kSecond, 2000}, 0},
      {"clock granularity: more idle time than time passed",
       {1, kSecond, 1000},
       {1, 2 * kSecond, 1000 + kSecond + kSecond / 5},
       0},
      {"no processor reported", {0, kSecond, 1000}, {0, 2 * kSecond, 2000}, 0},
  };
  for (const LoadCase& c : cases) {
    // A new sampler for each case, so no reading carries over from the case before.
    CpuSampler sampler;
    // The first reading has nothing to compare with; it only becomes the previous reading for the
    // second call.
    EXPECT_EQ(sampler.Next(c.previous), 0) << c.what << ": the first reading";
    EXPECT_EQ(sampler.Next(c.now), c.expected) << c.what;
  }
}

TEST(CpuSampler, FirstTickAndFailedQueriesGiveZeroAndKeepThePreviousReading) {
  platform::sim::SimMachine sim;
  // Sample takes the scripted readings in order: a good one, a failed query, then a good one two
  // seconds after the first.
  sim.load().ScriptCpu(CpuTimes{1, kSecond, 1000});
  sim.load().ScriptCpu(std::nullopt);
  sim.load().ScriptCpu(CpuTimes{1, 3 * kSecond, 1000 + kSecond});
  CpuSampler sampler;
  EXPECT_EQ(sampler.Sample(sim.machine()), 0);  // nothing to compare with yet
  EXPECT_EQ(sampler.Sample(sim.machine()), 0);  // the query failed
  // Compared with the first reading, which the failure left in place:
  // one second idle out of two.
  EXPECT_EQ(sampler.Sample(sim.machine()), 50);
  // The failed query still counts as one read of the clocks.
  EXPECT_EQ(sim.load().cpu_reads(), 3);
}

TEST(CpuSampler, SystemsBeforeWindows2000ReadTheRegistryFigure) {
  platform::sim::SimSystemConfig config;
  config.platform = platform::PlatformFamily::Windows9x;
  // Version 4.10 on the 9x family sends Sample to the registry value instead of the clocks.
  config.version = {4, 10, 2222};
  platform::sim::SimMachine sim(config);
  CpuSampler sampler;
  EXPECT_EQ(sampler.Sample(sim.machine()), 0) << "no figure there";

  // The four bytes are read with the low byte first, so {37, 0, 0, 0} is 37.
  sim.Key(kCpuUsageRoot, kCpuUsageKey).Binary(kCpuUsageValue, {37, 0, 0, 0});
  EXPECT_EQ(sampler.Sample(sim.machine()), 37);
  EXPECT_EQ(sim.load().cpu_reads(), 0) << "the clocks are not asked";

  // A two-byte value is refused as a whole rather than padded, so the figure falls back to 0.
  sim.Key(kCpuUsageRoot, kCpuUsageKey).Binary(kCpuUsageValue, {37, 0});
  EXPECT_EQ(sampler.Sample(sim.machine()), 0) << "a short value is no figure";
  // 0xffff is 65535, which is held at 100.
  sim.Key(kCpuUsageRoot, kCpuUsageKey).Binary(kCpuUsageValue, {0xff, 0xff, 0, 0});
  EXPECT_EQ(sampler.Sample(sim.machine()), 100) << "a figure past 100 % is cut";
}

}  // namespace
}  // namespace corvane::memory
