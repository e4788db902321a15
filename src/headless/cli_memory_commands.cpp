/*
 * Carries out the memory verb. The status branch prints the CPU load and the physical and
 * page-file figures, either as one JSON object or as three text lines. Any first operand other
 * than status is handled as optimize, which trims the working sets of the running processes.
 * Optimize needs --yes and draws a progress line on the error stream, which is cleared before the
 * summary is printed.
 */
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/terminal_progress.h"
#include "memory/memory_cpu.h"
#include "memory/memory_figures.h"
#include "memory/memory_optimize.h"

namespace corvane::headless {
namespace {

// The CPU figure compares two readings: the memory window's one second apart.
constexpr uint32_t kCpuInterval = 1000;

int PrintStatus(const CliArgs& args, platform::Machine& m, CliIo& io) {
  platform::MemoryStatus status;
  // A failed read ends the command before any CPU sampling, so no second is spent waiting for a
  // status that cannot be shown.
  if (const auto read = m.load.ReadMemoryStatus(status); !read.ok()) {
    io.err << "corvane-cli: the memory status could not be read (error " << read.error << ")\n";
    return kExitError;
  }
  memory::CpuSampler sampler;
  // This first Sample only sets the starting reading. The value that counts comes from the second
  // call after the one-second sleep, so the percentage covers that interval.
  sampler.Sample(m);
  m.clock.SleepMs(kCpuInterval);
  const int cpu = sampler.Sample(m);
  const memory::MemoryFigures f = memory::FiguresOf(status);
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("cpu_percent").Number(static_cast<int64_t>(cpu));
    // Writes one nested object such as "physical_memory": {"total_mb", "free_mb", "used_mb"}. The
    // same three keys serve both memory kinds.
    const auto figures = [&json](const char* name, int64_t total, int64_t free, int64_t used) {
      json.Key(name).BeginObject().Key("total_mb").Number(total).Key("free_mb").Number(free);
      json.Key("used_mb").Number(used).EndObject();
    };
    figures("physical_memory", f.physical_total_label, f.physical_free_label,
            f.physical_used_label);
    // The page-file figures are reported under the virtual memory name in both the JSON and the
    // text output.
    figures("virtual_memory", f.page_file_total_label, f.page_file_free_label,
            f.page_file_used_label);
    json.EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  using memory::MegabyteText;
  io.out << "CPU Usage: " << cpu << " %\n"
         << "Physical Memory: total " << MegabyteText(f.physical_total_label) << ", free "
         << MegabyteText(f.physical_free_label) << ", used " << MegabyteText(f.physical_used_label)
         << "\n"
         << "Virtual Memory: total " << MegabyteText(f.page_file_total_label) << ", free "
         << MegabyteText(f.page_file_free_label) << ", used "
         << MegabyteText(f.page_file_used_label) << "\n";
  return kExitOk;
}

}  // namespace

int RunMemory(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Machine& m = handle.machine();
  if (args.operands[0] == "status") return PrintStatus(args, m, io);

  // optimize: it changes what the running programs hold in memory.
  if (!args.yes) {
    io.err << "corvane-cli: memory optimize trims every running program's memory; add --yes to "
              "go ahead\n";
    return kExitError;
  }
  TerminalProgress progress(io.err, io.progress_line);
  progress.SetLabel("trimming");
  const memory::TrimReport report = memory::TrimWorkingSets(m.processes, progress);
  progress.Clear();
  const std::string message = memory::OptimizeMessage(report);
  // When the process snapshot fails, the message goes to the error stream and the exit is a plain
  // error.
  if (!report.snapshot.ok()) {
    io.err << "corvane-cli: " << message << "\n";
    return kExitError;
  }
  (report.all_trimmed() ? io.out : io.err) << message << "\n";
  return report.all_trimmed() ? kExitOk : kExitSomeFailed;
}

}  // namespace corvane::headless
