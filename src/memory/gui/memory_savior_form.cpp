/*
 * Builds and drives the Memory Savior window. CreateIn lays out two history charts, two bar
 * gauges, the figure labels, the Optimize button and a hidden progress panel, then calls FormShow
 * to size and clear the charts and enables the one-second timer. Each tick pushes a memory reading
 * and a CPU reading from the shared sampler into the charts, gauges and labels. OptimizeBtnClick
 * runs working-set trimming as a long operation with progress in TweakGauge, keeps its TrimReport
 * and reports it in a message box.
 */
#include "memory/gui/memory_savior_form.h"

#include <cmath>

#include "app/gui/palette.h"
#include "core/wide.h"
#include "memory/memory_figures.h"
#include "ui/layout.h"
#include "ui/layout_table.h"
#include "ui/message_box.h"
#include "ui/paint.h"

namespace corvane::memory {
namespace {

using ui::R;
using Kind = ui::ControlKind;

// The page's client size in pixels; the control rectangles below are placed within it.
constexpr int kWidth = 630, kHeight = 426;
constexpr UINT kTickMs = 1000;
constexpr UINT kSingleLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

constexpr COLORREF kLime = RGB(0, 255, 0);
constexpr COLORREF kPhysicalOrange = 4227327;  // red 255, green 128, blue 64
constexpr COLORREF kFuchsia = RGB(255, 0, 255);
constexpr COLORREF kGaugeBack = RGB(0, 0, 0);

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

void SetMegabytes(ui::Label& label, int64_t megabytes) {
  label.SetText(W(MegabyteText(megabytes)));
}

}  // namespace

// The timer's callback captures this, which is why the destructor disables the timer before
// anything else.
TMemorySaviorForm::TMemorySaviorForm(app::AppContext& ctx, CpuSampler& sampler)
    : SampleTimer(kTickMs, [this] { SampleTimerTick(); }), ctx_(ctx), sampler_(sampler) {}

TMemorySaviorForm::~TMemorySaviorForm() {
  SampleTimer.SetEnabled(false);
  // Runs after the timer is off, so no tick can reach controls being destroyed.
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeMemorySaviorForm(app::AppContext& ctx) {
  // The previous CPU reading lives for the whole run, shared by every window.
  static CpuSampler sampler;
  return std::make_unique<TMemorySaviorForm>(ctx, sampler);
}

bool TMemorySaviorForm::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TMemorySaviorForm")) return false;
  HWND h = hwnd();

  struct Chart {
    ui::LineChart& chart;
    const wchar_t* name;
    RECT rect;
    const wchar_t* title;
  };
  for (const Chart& c :
       {Chart{Chart_CPUs, L"Chart_CPUs", R(8, 8, 396, 190), L"CPU Usage History"},
        Chart{Chart_PhyMem, L"Chart_PhyMem", R(8, 206, 396, 170), L"Memory Usage History"}}) {
    // Any control that fails to create makes CreateIn return false at once.
    if (!c.chart.Create(h, c.rect, c.title)) return false;
    c.chart.set_name(c.name);
  }
  // The series ids are kept for the Push calls of every tick.
  cpu_series_ = Chart_CPUs.AddSeries(kLime);
  // The legend reads "Virtual Memory", then "Physical Memory".
  page_file_series_ = Chart_PhyMem.AddSeries(kFuchsia, L"Virtual Memory");
  physical_series_ = Chart_PhyMem.AddSeries(kPhysicalOrange, L"Physical Memory");

  struct Bar {
    ui::Gauge& gauge;
    const wchar_t* name;
    RECT rect;
    COLORREF fill;
  };
  for (const Bar& b : {Bar{Gauge_CPU, L"Gauge_CPU", R(440, 30, 36, 168), kLime},
                       Bar{Gauge_Mem, L"Gauge_Mem", R(440, 228, 36, 148), kPhysicalOrange}}) {
    if (!b.gauge.Create(h, b.rect, b.fill, kGaugeBack, ui::Gauge::Direction::kUp)) return false;
    b.gauge.set_name(b.name);
  }
  // The CPU gauge reads percent. The memory gauge's maximum is set on each tick from the physical
  // total instead.
  Gauge_CPU.SetMax(100);
  // Figures on the bars and a scale on the charts.
  Gauge_CPU.SetShowPercent(true);
  Gauge_Mem.SetShowPercent(true);
  // Axis figures are rounded to whole numbers, so 49.6 shows as "50%".
  Chart_CPUs.SetAxisText([](double value) { return std::to_wstring(std::lround(value)) + L"%"; });
  Chart_PhyMem.SetAxisText(
      [](double megabytes) { return W(MegabyteText(std::llround(megabytes))); });

  const auto caption = ui::UiFont(9, true);
  const auto plain = ui::UiFont(9);
  const UINT centred = DT_CENTER | DT_TOP | DT_SINGLELINE;
  const UINT right = DT_RIGHT | DT_TOP | DT_SINGLELINE;
  const COLORREF text = app::kText;
  // Rows named L"" are fixed captions. Each value label shows "0 MB" until the first successful
  // memory reading.
  const ui::ControlRow rows[] = {
      {abCpuGauge, L"abCpuGauge", Kind::kLabel, R(406, 8, 104, 18), L"CPU Usage", caption, text,
       centred},
      {abMemGauge, L"abMemGauge", Kind::kLabel, R(406, 206, 104, 18), L"Memory Usage", caption,
       text, centred},
      {abVirtualMemory, L"abVirtualMemory", Kind::kLabel, R(512, 30, 116, 18), L"Virtual Memory",
       caption, text, kSingleLine},
      {abVmTotal, L"", Kind::kLabel, R(512, 52, 42, 18), L"Total:", plain, text},
      {Label_vmTotal, L"Label_vmTotal", Kind::kLabel, R(556, 52, 66, 18), L"0 MB", plain, text,
       right},
      {abVmFree, L"", Kind::kLabel, R(512, 72, 42, 18), L"Free:", plain, text},
      {Label_vmFree, L"Label_vmFree", Kind::kLabel, R(556, 72, 66, 18), L"0 MB", plain, text,
       right},
      {abVmUsage, L"", Kind::kLabel, R(512, 92, 42, 18), L"Usage:", plain, text},
      {Label_vmUsage, L"Label_vmUsage", Kind::kLabel, R(556, 92, 66, 18), L"0 MB", plain, text,
       right},
      {abPhysicalMemory, L"abPhysicalMemory", Kind::kLabel, R(512, 228, 116, 18),
       L"Physical Memory", caption, text, kSingleLine},
      {abPmTotal, L"", Kind::kLabel, R(512, 250, 42, 18), L"Total:", plain, text},
      {Label_pmTotal, L"Label_pmTotal", Kind::kLabel, R(556, 250, 66, 18), L"0 MB", plain, text,
       right},
      {abPmFree, L"", Kind::kLabel, R(512, 270, 42, 18), L"Free:", plain, text},
      {Label_pmFree, L"Label_pmFree", Kind::kLabel, R(556, 270, 66, 18), L"0 MB", plain, text,
       right},
      {abPmUsage, L"", Kind::kLabel, R(512, 290, 42, 18), L"Usage:", plain, text},
      {Label_pmUsage, L"Label_pmUsage", Kind::kLabel, R(556, 290, 66, 18), L"0 MB", plain, text,
       right},
      {.control = OptimizeBtn,
       .name = L"OptimizeBtn",
       .kind = Kind::kPictureButton,
       .rect = R(522, 386, 100, 30),
       .content = L"bOptimize",
       .on_click = [this] { OptimizeBtnClick(); }},
      {.control = TweakPanel,
       .name = L"TweakPanel",
       .kind = Kind::kPanel,
       .rect = R(8, 386, 396, 30),
       .color = app::kPage,
       .visible = false},
  };
  if (!ui::BuildControls(h, rows)) return false;
  // The gauge is a child of the panel, so its rectangle is relative to the panel and hiding the
  // panel hides it too.
  if (!TweakGauge.Create(TweakPanel.hwnd(), R(0, 6, 396, 18), app::kTeal, app::kStrip))
    return false;
  TweakGauge.set_name(L"TweakGauge");
  TweakGauge.SetShowPercent(true);

  // Runs before the timer starts, so the charts are cleared and their axes set before the first
  // point arrives.
  FormShow();
  SampleTimer.SetEnabled(true);
  return true;
}

void TMemorySaviorForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TMemorySaviorForm::FormShow() {
  platform::MemoryStatus status;
  // When the reading fails, the memory axis keeps its maximum until a tick reads one.
  if (ctx_.machine.load.ReadMemoryStatus(status).ok())
    Chart_PhyMem.SetAxisMax(static_cast<double>(FiguresOf(status).physical_total));
  Chart_PhyMem.Reset(kHistoryPoints);
  Chart_CPUs.Reset(kHistoryPoints);
  Chart_CPUs.SetAxisMax(100);
}

void TMemorySaviorForm::SampleTimerTick() {
  platform::MemoryStatus status;
  // A failed reading leaves the memory figures as they were; the CPU line
  // still moves on.
  if (ctx_.machine.load.ReadMemoryStatus(status).ok()) {
    const MemoryFigures f = FiguresOf(status);
    Chart_PhyMem.Push(physical_series_, static_cast<double>(f.chart_physical_used));
    Chart_PhyMem.Push(page_file_series_, static_cast<double>(f.chart_page_file_used));
    // The axis and the gauge maximum are set again on every tick, so they follow any change in the
    // physical total.
    Chart_PhyMem.SetAxisMax(static_cast<double>(f.physical_total));
    Gauge_Mem.SetMax(static_cast<int>(f.physical_total));
    Gauge_Mem.SetPosition(static_cast<int>(f.gauge_position));
    SetMegabytes(Label_vmTotal, f.page_file_total_label);
    SetMegabytes(Label_vmFree, f.page_file_free_label);
    SetMegabytes(Label_vmUsage, f.page_file_used_label);
    SetMegabytes(Label_pmTotal, f.physical_total_label);
    SetMegabytes(Label_pmFree, f.physical_free_label);
    SetMegabytes(Label_pmUsage, f.physical_used_label);
  }
  // The CPU is sampled even when the memory reading failed, so its chart keeps moving.
  cpu_usage_ = sampler_.Sample(ctx_.machine);
  Chart_CPUs.Push(cpu_series_, cpu_usage_);
  Gauge_CPU.SetPosition(cpu_usage_);
}

void TMemorySaviorForm::OptimizeBtnClick() {
  // A click while a trim is running is ignored.
  if (operation_.busy()) return;
  // The maximum stays 0 until the trim reports how many processes it will visit; after that, each
  // progress tick moves the bar.
  TweakGauge.SetMax(0);
  TweakGauge.SetPosition(0);
  TweakPanel.Show(true);
  ui::LongOperation::Options options;
  options.disabled_window = MainWindow();
  options.on_progress = [this](const ui::PumpingProgress& progress) {
    TweakGauge.SetPosition(static_cast<int>(progress.ticks()));
    // Repaints the bar at once, without waiting for the next paint message.
    UpdateWindow(TweakGauge.hwnd());
  };
  last_trim_ = operation_.Run(options, [this](ui::PumpingProgress& progress) {
    return TrimWorkingSets(ctx_.machine.processes, progress,
                           [this](int count) { TweakGauge.SetMax(count); });
  });
  // The panel is reset and hidden before the message box opens.
  TweakGauge.SetPosition(0);
  TweakPanel.Show(false);
  // The information icon appears only when every process was trimmed; otherwise the box shows a
  // warning.
  ui::ShowMessage(MainWindow(), W(OptimizeMessage(last_trim_)),
                  MB_OK | (last_trim_.all_trimmed() ? MB_ICONINFORMATION : MB_ICONWARNING),
                  W(kOptimizerTitle));
}

}  // namespace corvane::memory
