#pragma once

#include <memory>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "memory/memory_cpu.h"
#include "memory/memory_optimize.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/line_chart.h"
#include "ui/long_operation.h"
#include "ui/panel.h"
#include "ui/picture_button.h"
#include "ui/timer.h"

namespace corvane::memory {

// Memory Savior: CPU load and memory use, read every second into two
// scrolling history charts, two bar gauges and six figures; Optimize trims
// the working set of every running process.
class TMemorySaviorForm : public app::ToolWindow {
 public:
  // The CPU sampler keeps the previous reading; the program keeps one for
  // its whole run, so a window opened again goes on from it.
  TMemorySaviorForm(app::AppContext& ctx, CpuSampler& sampler);
  ~TMemorySaviorForm() override;

  bool CreateIn(HWND host) override;

  void FormShow();
  void SampleTimerTick();
  void OptimizeBtnClick();

  int cpu_usage() const { return cpu_usage_; }
  const TrimReport& last_trim() const { return last_trim_; }

  ui::LineChart Chart_CPUs, Chart_PhyMem;
  ui::Gauge Gauge_CPU, Gauge_Mem;
  ui::Label abCpuGauge, abMemGauge;
  ui::Label abVirtualMemory, abVmTotal, abVmFree, abVmUsage;
  ui::Label abPhysicalMemory, abPmTotal, abPmFree, abPmUsage;
  ui::Label Label_vmTotal, Label_vmFree, Label_vmUsage;
  ui::Label Label_pmTotal, Label_pmFree, Label_pmUsage;
  ui::PictureButton OptimizeBtn;
  ui::Panel TweakPanel;
  ui::Gauge TweakGauge;
  ui::Timer SampleTimer;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  app::AppContext& ctx_;
  CpuSampler& sampler_;
  int cpu_series_ = 0;
  int physical_series_ = 0;
  int page_file_series_ = 0;
  int cpu_usage_ = 0;
  TrimReport last_trim_;
};

std::unique_ptr<app::ToolWindow> MakeMemorySaviorForm(app::AppContext& ctx);

}  // namespace corvane::memory
