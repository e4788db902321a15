// Memory Savior: opened from the Optimize page on the live (Wine) machine,
// and driven tick by tick on a simulated machine with scripted figures.
#include <string>
#include <vector>

#include "core/wide.h"
#include "gui_fixture.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "memory/gui/memory_savior_form.h"
#include "memory/memory_figures.h"
#include "platform/sim/sim_machine.h"
#include "ui/form.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

using memory::TMemorySaviorForm;
using platform::sim::SimProcessRights;

// Bytes in a megabyte; the scripted memory figures are given in bytes.
constexpr uint64_t kMB = 1048576;
// One second in 100-nanosecond units, the unit used by the scripted CPU times.
constexpr int64_t kSecond = 10'000'000;

// Reads a control's text through a 64-character buffer, which is long enough for the figure labels
// compared here.
std::wstring TextOf(ui::Window& w) {
  wchar_t text[64] = L"";
  GetWindowTextW(w.hwnd(), text, 64);
  return text;
}

// Slot of a tool in the tool table by its button name, or -1 when no tool has that button.
int ToolIndex(const wchar_t* button) {
  for (size_t t = 0; t < app::Tools().size(); ++t)
    if (std::wstring(app::Tools()[t].button) == button) return static_cast<int>(t);
  return -1;
}

// Fixture that records the text and title of every message box and answers each with IDOK.
class MemorySaviorTest : public GuiTest {
 protected:
  void SetUp() override {
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view title, UINT) {
      messages.emplace_back(text);
      titles.emplace_back(title);
      return IDOK;
    });
  }
  void TearDown() override { ui::SetMessageHook(nullptr); }

  std::vector<std::wstring> messages, titles;
};

TEST_F(MemorySaviorTest, TheOptimizePageOpensItWithEmptyHistoriesAndARunningTimer) {
  app::TCorvaneMainForm form{ctx};
  ASSERT_TRUE(OpenMainWindow(form));
  ClickOn(form.page_button(app::Navigation::kOptimize).hwnd());
  ClickOn(Find(form.hwnd(), L"btnTweakMemory")->hwnd());
  Pump();
  auto* window = dynamic_cast<TMemorySaviorForm*>(form.tool_window(ToolIndex(L"btnTweakMemory")));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->visible());
  // The form samples once every 1000 ms while it is shown.
  EXPECT_TRUE(window->SampleTimer.enabled());
  EXPECT_EQ(window->SampleTimer.interval(), 1000u);
  // The CPU chart starts with 50 zero points in series 0. Each tick drops the oldest point and
  // appends one, so the series stays 50 long.
  EXPECT_EQ(window->Chart_CPUs.Values(0), std::vector<double>(50, 0.0));
  EXPECT_EQ(window->Chart_CPUs.axis_max(), 100);

  platform::MemoryStatus status;
  ASSERT_TRUE(live.load().ReadMemoryStatus(status).ok());
  const memory::MemoryFigures f = memory::FiguresOf(status);
  // The axis top is the physical total in MB; the simulated test below gets 2048 for 2048 MB.
  EXPECT_EQ(window->Chart_PhyMem.axis_max(), static_cast<double>(f.physical_total));
  // Fire runs one sample tick at once, so the labels and gauge are filled without waiting for the
  // timer.
  window->SampleTimer.Fire();
  EXPECT_EQ(TextOf(window->Label_pmTotal),
            core::ToWide(memory::MegabyteText(f.physical_total_label)));
  EXPECT_EQ(window->Gauge_Mem.max(), f.physical_total);
  EXPECT_GT(window->Gauge_Mem.position(), 0);
  EXPECT_EQ(window->Chart_PhyMem.Values(1).size(), 50u);
  // The line cuts the use to whole MB, the gauge cuts total and available
  // first: they may differ by one.
  EXPECT_NEAR(window->Chart_PhyMem.Values(1).back(), window->Gauge_Mem.position(), 1.0);
}

// Hosts the form in a plain parent window on a simulated machine. The machine hands out scripted
// memory and CPU readings in order, one per read.
class SimulatedMemorySavior : public MemorySaviorTest {
 protected:
  void SetUp() override {
    MemorySaviorTest::SetUp();
    ASSERT_TRUE(host.CreateForm(nullptr, 640, 440, L"Memory", 5, 0, RGB(255, 255, 255)));
  }

  platform::sim::SimMachine sim;
  // Same fixture objects as the live context, but on the simulated machine, so nothing reads the
  // real system.
  app::AppContext sim_ctx{sim.machine(), scan_state, settings, data, resources, config, ""};
  // The sampler keeps the previous CPU reading between ticks; on the first tick it has none.
  memory::CpuSampler sampler;
  ui::Form host;
};

TEST_F(SimulatedMemorySavior, EachTickScrollsTheChartsAndSetsGaugesAndFigures) {
  // Readings are used in order: the first at creation (axis top 2048 MB), the second at the first
  // tick and the third at the second tick. The label checks show the fields: physical total,
  // physical free, page file total, page file free.
  sim.load().ScriptMemory(platform::MemoryStatus{2048 * kMB, 2048 * kMB, 4096 * kMB, 4096 * kMB});
  sim.load().ScriptMemory(platform::MemoryStatus{2048 * kMB, 512 * kMB, 4096 * kMB, 1024 * kMB});
  sim.load().ScriptMemory(
      platform::MemoryStatus{2048 * kMB, 1024 * kMB + kMB / 2, 4096 * kMB, 3072 * kMB});
  // One CPU reading per tick. Between them the second field advances one second and the third a
  // quarter second, which the second tick reports as 76.
  sim.load().ScriptCpu(platform::CpuTimes{1, kSecond, 1000});
  sim.load().ScriptCpu(platform::CpuTimes{1, 2 * kSecond, 1000 + kSecond / 4});

  TMemorySaviorForm form(sim_ctx, sampler);
  ASSERT_TRUE(form.CreateIn(host.hwnd()));
  EXPECT_EQ(form.Chart_PhyMem.axis_max(), 2048);

  form.SampleTimer.Fire();
  EXPECT_EQ(form.cpu_usage(), 0) << "the first tick has nothing to compare with";
  EXPECT_EQ(form.Gauge_CPU.position(), 0);
  EXPECT_EQ(form.Chart_CPUs.Values(0).back(), 0);
  // From the second reading: physical in use 2048 - 512 = 1536 MB, page file in use 4096 - 1024 =
  // 3072 MB.
  EXPECT_EQ(form.Chart_PhyMem.Values(1).back(), 1536);  // physical in use
  EXPECT_EQ(form.Chart_PhyMem.Values(0).back(), 3072);  // page file in use, above the axis top
  EXPECT_EQ(form.Gauge_Mem.max(), 2048);
  EXPECT_EQ(form.Gauge_Mem.position(), 1536);
  const std::pair<ui::Label*, const wchar_t*> after_first[] = {
      {&form.Label_vmTotal, L"4096 MB"}, {&form.Label_vmFree, L"1024 MB"},
      {&form.Label_vmUsage, L"3072 MB"}, {&form.Label_pmTotal, L"2048 MB"},
      {&form.Label_pmFree, L"512 MB"},   {&form.Label_pmUsage, L"1536 MB"}};
  for (const auto& [label, text] : after_first) EXPECT_EQ(TextOf(*label), text) << text;

  form.SampleTimer.Fire();
  EXPECT_EQ(form.cpu_usage(), 76);  // three quarters busy, 75.5 rounded to even
  EXPECT_EQ(form.Gauge_CPU.position(), 76);
  const std::vector<double>& cpu = form.Chart_CPUs.Values(0);
  ASSERT_EQ(cpu.size(), 50u);
  // The chart has scrolled: the first tick's point is at index 48 and the new one at 49.
  EXPECT_EQ(cpu[48], 0);
  EXPECT_EQ(cpu[49], 76);
  EXPECT_EQ(form.Chart_PhyMem.Values(1)[48], 1536);
  // Physical free is 1024.5 MB, so 1023.5 MB is in use. The chart cuts this to 1023, while the
  // gauge computes 2048 - 1024 after cutting the free figure to whole MB.
  EXPECT_EQ(form.Chart_PhyMem.Values(1)[49], 1023);  // 1023.5 in use, the fraction cut
  EXPECT_EQ(form.Gauge_Mem.position(), 2048 - 1024);
  EXPECT_EQ(TextOf(form.Label_pmUsage), L"1024 MB");  // 1023.5 rounded to even
}

TEST_F(SimulatedMemorySavior, OptimizeTrimsAndTellsWhatCouldNotBeDone) {
  sim.processes().AddRunning(300, "explorer.exe");
  // A process with no rights cannot be opened, so only pid 300 gets trimmed.
  sim.processes().AddRunning(4, "System", SimProcessRights::None);
  TMemorySaviorForm form(sim_ctx, sampler);
  ASSERT_TRUE(form.CreateIn(host.hwnd()));
  auto* button = Find<ui::PictureButton>(form.hwnd(), L"OptimizeBtn");
  ASSERT_EQ(button, &form.OptimizeBtn);
  EXPECT_FALSE(form.TweakPanel.visible());

  button->Click();
  EXPECT_EQ(sim.processes().trimmed(), (std::vector<uint32_t>{300}));
  // Every handle opened while trimming was closed again.
  EXPECT_EQ(sim.processes().open_handles(), 0);
  // The gauge's maximum is the number of processes (2). After the run the gauge is back at 0 and
  // the panel is hidden again.
  EXPECT_EQ(form.TweakGauge.max(), 2);
  EXPECT_EQ(form.TweakGauge.position(), 0);
  EXPECT_FALSE(form.TweakPanel.visible());
  EXPECT_EQ(messages, (std::vector<std::wstring>{
                          L"Trimmed the working sets of 1 of 2 processes. 1 process could not be "
                          L"opened."}));
  EXPECT_EQ(titles, (std::vector<std::wstring>{L"Optimizer"}));

  // Where every process could be trimmed, the message says so plainly.
  platform::sim::SimMachine open_machine;
  // A second machine whose only process can be opened, for the plain success message.
  open_machine.processes().AddRunning(300, "explorer.exe");
  app::AppContext open_ctx{
      open_machine.machine(), scan_state, settings, data, resources, config, ""};
  TMemorySaviorForm all_open(open_ctx, sampler);
  ASSERT_TRUE(all_open.CreateIn(host.hwnd()));
  all_open.OptimizeBtn.Click();
  EXPECT_EQ(messages.back(), L"Memory Optimizes Successfully!");
}

}  // namespace
}  // namespace corvane::gui_test
