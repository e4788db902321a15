// The registry cleaner window in the main window, on Wine's real registry:
// broken App Paths entries planted by the test are found, listed by section,
// repaired and listed on the Finish page.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win.h"

#include <commctrl.h>

#include "app/gui/palette.h"
#include "app/program_files.h"
#include "core/wide.h"
#include "formats/ini_file.h"
#include "gui_fixture.h"
#include "main/main_form.h"
#include "main/tool_table.h"
#include "platform/ini_files.h"
#include "platform/sim/sim_scheduler.h"
#include "regclean/gui/first_backup_dialog.h"
#include "regclean/gui/registry_fixer_form.h"
#include "regclean/schedule_jobs.h"
#include "regclean/sections.h"
#include "ui/cancel_progress_dialog.h"
#include "ui/message_box.h"

namespace corvane::gui_test {
namespace {

using app::Navigation;
using core::RootKey;
using regclean::ScanStep;
using regclean::TRegistryFixerForm;

// The App Paths key under LocalMachine. Scan results name a planted entry as "HKEY_LOCAL_MACHINE\"
// + Path(name).
constexpr char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// Fixture that opens the main window on the live registry and plants broken App Paths entries, all
// deleted again in TearDown. Message boxes are recorded and answered with IDOK.
class RegistryFixerTest : public GuiTest {
 protected:
  void SetUp() override {
    settings.first_backup_due = false;  // the first-backup offer has its own test
    // With automatic backup skipped, a repair shows no information box, which one test checks.
    settings.skip_auto_backup = true;
    // Deletes the section, result and ignore files beside the program, so no saved selection or
    // ignore list carries over between tests.
    CleanProgramFolder();
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view, UINT) {
      messages.emplace_back(text);
      return IDOK;
    });
    ASSERT_TRUE(OpenMainWindow(form));
  }
  void TearDown() override {
    ui::SetMessageHook(nullptr);
    // Every planted key is deleted with its subtree, even when the test stopped early.
    for (const auto& name : planted)
      live.registry().DeleteKeyTree(RootKey::LocalMachine, Path(name));
    CleanProgramFolder();
  }

  void CleanProgramFolder() {
    auto& fs = live.files();
    for (auto name : {app::kScanSectionFile, app::kScanResultFile, app::kIgnoreListFile}) {
      fs.DeleteFile(app::BesideProgram(live.system(), name));
    }
  }
  static std::string Path(const std::string& name) { return std::string(kAppPaths) + "\\" + name; }

  // An App Paths entry naming a program that does not exist.
  std::string PlantBroken(int n) {
    // The number makes each name distinct and easy to find as "CorvaneGuiBroken<n>" in key paths.
    const std::string name = "CorvaneGuiBroken" + std::to_string(n) + ".exe";
    auto key = live.registry().OpenWrite(RootKey::LocalMachine, Path(name), true);
    EXPECT_TRUE(key);
    // The default value names a program in a folder that does not exist, which makes the entry a
    // broken one.
    if (key) key->WriteString("", "C:\\CorvaneGuiMissing\\" + name);
    planted.push_back(name);
    return name;
  }
  // A key that opens for reading exists.
  bool Exists(const std::string& name) {
    return static_cast<bool>(live.registry().OpenRead(RootKey::LocalMachine, Path(name)));
  }

  // Switching to the Scan page opens the cleaner; the result is nullptr if no cleaner window is
  // there.
  TRegistryFixerForm* OpenCleaner() {
    form.PageButtonClick(Navigation::kScan);
    Pump();
    return dynamic_cast<TRegistryFixerForm*>(form.tool_window(app::kRegistryCleanerTool));
  }
  // Only "Application Paths" selected, through the section pictures.
  static void SelectOnlyAppPaths(TRegistryFixerForm& f) {
    // "Select All" flips its own mark: at most two clicks turn everything off.
    for (int i = 0; i < 2 && f.driver().AnySelected(); ++i) ClickOn(f.cbSelectAll.hwnd());
    // Nothing is selected now. picSection counts from 0, so index 1 is section 2, Application
    // Paths, as the driver numbers it.
    ASSERT_FALSE(f.driver().AnySelected());
    ClickOn(f.picSection[1].hwnd());
  }
  // True when the section holds an item with this planted entry's full key path.
  bool InSection(TRegistryFixerForm& f, int section, const std::string& name) {
    for (const auto& item : f.driver().contents().Section(section))
      if (item.Content.KeyPath == "HKEY_LOCAL_MACHINE\\" + Path(name)) return true;
    return false;
  }
  // Every row of a section's group that is planted by this test.
  std::vector<std::string> ListedPlanted(TRegistryFixerForm& f) {
    std::vector<std::string> found;
    const auto& list = f.model().list();
    for (int i = 0; i < list.size(); ++i) {
      // Rows that are not problems, such as the group header, have no problem and are skipped.
      if (const auto* p = list.Problem(i)) {
        for (const auto& name : planted)
          if (p->KeyPath == "HKEY_LOCAL_MACHINE\\" + Path(name)) found.push_back(name);
      }
    }
    return found;
  }
  // A press of the left button at a point of a list box row (design pixels).
  static void PressRow(ui::VariableListBox& box, int row, int x, int y, bool twice = false) {
    // Converts design pixels to the box's DPI from the row's top-left corner. At 144 DPI, x = 10
    // becomes 15.
    RECT r = box.ItemRect(row);
    const int dpi = box.dpi();
    LPARAM at = MAKELPARAM(r.left + MulDiv(x, dpi, 96), r.top + MulDiv(y, dpi, 96));
    // Button messages sent straight to the box, so the press is handled before SendMessage
    // returns.
    SendMessageW(box.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(box.hwnd(), WM_LBUTTONUP, 0, at);
    // A double click arrives as down, up, double-click, up.
    if (twice) {
      SendMessageW(box.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      SendMessageW(box.hwnd(), WM_LBUTTONUP, 0, at);
    }
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::string> planted;
  std::vector<std::wstring> messages;
};

TEST_F(RegistryFixerTest, ScanShowsThePlantedGroupAndRepairListsTheOutcome) {
  for (int n = 0; n < 3; ++n) PlantBroken(n);
  TRegistryFixerForm* f = OpenCleaner();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->abTitle.text(), L"Scan your PC with below options");
  EXPECT_EQ(f->abStep.text(), L"Step 1 of 4");
  EXPECT_TRUE(f->ScanNowBtn.visible());
  EXPECT_FALSE(f->AbortScanBtn.visible());
  // Scanning one section keeps the results to a single group.
  SelectOnlyAppPaths(*f);
  // The pictures show the selection: index 1 selected, index 0 not.
  EXPECT_EQ(f->picSection[1].picture_name(), L"SelectedPIC1");
  EXPECT_EQ(f->picSection[0].picture_name(), L"SelectedPIC");

  // The scan runs to its end inside the click, and the state is idle afterwards.
  ClickOn(f->ScanNowBtn.hwnd());
  EXPECT_EQ(scan_state.value, core::kIdle);
  ASSERT_EQ(f->model().step(), ScanStep::kResults);
  EXPECT_EQ(f->abTitle.text(), L"Scan results");
  EXPECT_TRUE(f->RepairBtn.visible() && f->BackBtn.visible());
  EXPECT_FALSE(f->ScanNowBtn.visible());
  EXPECT_EQ(f->picSection[1].picture_name(), L"Stat12");
  EXPECT_EQ(f->picSection[0].picture_name(), L"Stat11");
  // The total also counts broken App Paths entries already on the machine, so only "at least 3" is
  // certain.
  const int total = f->driver().contents().TotalCount();
  EXPECT_GE(total, 3);
  EXPECT_EQ(f->LabelWarningEx.text(), std::to_wstring(total) + L" Faults Found");
  EXPECT_EQ(f->abExcludeMsg.text().rfind(L"Elapsed time: ", 0), 0u);

  // One closed group; opening it lists every planted entry below it.
  auto& box = f->ProblemsListBox;
  // One row: the group header, built closed.
  ASSERT_EQ(box.count(), 1);
  EXPECT_EQ(f->model().list().row(0).caption, "Application Paths");
  // A press at (10, 10) on the header opens it: header plus one row per problem.
  PressRow(box, 0, 10, 10);
  EXPECT_EQ(box.count(), 1 + total);
  EXPECT_EQ(ListedPlanted(*f).size(), 3u);
  RECT problem = box.ItemRect(1);
  // A problem row is 84 design pixels tall, 105 at 120 DPI.
  EXPECT_EQ(problem.bottom - problem.top, MulDiv(84, box.dpi(), 96));

  // Uncheck the first planted problem by its check box: it stays in place.
  int first = -1;
  // The search starts at 1 to skip the header.
  for (int i = 1; i < box.count() && first < 0; ++i)
    if (f->model().list().Problem(i)->KeyPath.find("CorvaneGuiBroken0") != std::string::npos)
      first = i;
  ASSERT_GT(first, 0);
  // (30, 30) inside the row hits the problem's check box, and the row keeps its place.
  PressRow(box, first, 30, 30);
  EXPECT_FALSE(f->model().list().ProblemChecked(first));

  // Repair skips the unchecked problem, so planted[0] survives and the other two are gone.
  ClickOn(f->RepairBtn.hwnd());
  ASSERT_EQ(f->model().step(), ScanStep::kFinished);
  EXPECT_EQ(f->abTitle.text(), L"Finished");
  EXPECT_TRUE(f->FinishBtn.visible());
  // The main window is enabled again once the repair ends.
  EXPECT_TRUE(IsWindowEnabled(form.hwnd()));
  EXPECT_TRUE(messages.empty());  // no automatic backup: no information box
  EXPECT_TRUE(Exists(planted[0]));
  EXPECT_FALSE(Exists(planted[1]));
  EXPECT_FALSE(Exists(planted[2]));
  // One finish row per repaired problem: the total less the unchecked one.
  ASSERT_EQ(f->FinishListView.row_count(), total - 1);
  int repaired_rows = 0;
  for (int i = 0; i < f->FinishListView.row_count(); ++i) {
    const std::wstring name = f->FinishListView.text_of(i, 0);
    if (name.find(L"CorvaneGuiBroken") == std::wstring::npos) continue;
    ++repaired_rows;
    EXPECT_EQ(f->FinishListView.text_of(i, 1), L"Repaired Successfully");
    EXPECT_EQ(f->FinishListView.color_of(i, 1), RGB(0, 140, 60));
  }
  EXPECT_EQ(repaired_rows, 2);

  // Finish returns to the options step and empties the finish list.
  ClickOn(f->FinishBtn.hwnd());
  EXPECT_EQ(f->model().step(), ScanStep::kOptions);
  EXPECT_EQ(f->FinishListView.row_count(), 0);
}

TEST_F(RegistryFixerTest, LeavingTheScanPageAndComingBackGivesAFreshCleaner) {
  PlantBroken(0);
  TRegistryFixerForm* f = OpenCleaner();
  ASSERT_NE(f, nullptr);
  SelectOnlyAppPaths(*f);
  ClickOn(f->ScanNowBtn.hwnd());
  ASSERT_EQ(f->model().step(), ScanStep::kResults);

  // Page changes are refused while a scan runs...
  scan_state.value = core::kScanning;
  // While the state says scanning, the page change is refused and the same cleaner stays open.
  form.PageButtonClick(Navigation::kHome);
  EXPECT_EQ(form.tool_window(app::kRegistryCleanerTool), f);
  scan_state.value = core::kIdle;

  // Leaving the page while idle destroys the cleaner, so reopening gives a new one on the options
  // step with no results.
  form.PageButtonClick(Navigation::kHome);
  EXPECT_EQ(form.tool_window(app::kRegistryCleanerTool), nullptr);
  f = OpenCleaner();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->model().step(), ScanStep::kOptions);
  EXPECT_EQ(f->driver().contents().TotalCount(), 0);
  EXPECT_EQ(f->ProblemsListBox.count(), 0);
  EXPECT_TRUE(f->ScanNowBtn.visible());
  // The selection made before was saved by the scan and is shown again.
  EXPECT_EQ(f->picSection[1].picture_name(), L"SelectedPIC1");
  EXPECT_EQ(f->picSection[0].picture_name(), L"SelectedPIC");
}

TEST_F(RegistryFixerTest, AbortIsHandledWhileTheScanRuns) {
  PlantBroken(0);
  TRegistryFixerForm* f = OpenCleaner();
  ASSERT_NE(f, nullptr);
  // The click on Abort waits in the queue behind Scan Now's; only the scan's
  // own message handling can deliver it before the scan ends.
  PostClick(f->ScanNowBtn.hwnd());
  // Abort is posted right behind Scan Now.
  PostClick(f->AbortScanBtn.hwnd());
  // Pump dispatches Scan Now; the abort can arrive only through the scan's own message handling.
  Pump();
  ExpectProgramAnswers(form.hwnd());
  EXPECT_EQ(scan_state.value, core::kIdle);
  // Stopped in section 1: Application Paths was never reached.
  EXPECT_EQ(f->driver().mark(2), regclean::SectionMark::kNone);
  EXPECT_EQ(f->driver().contents().Section(2).Count(), 0);
  // The Application Paths picture was never set, and the finish page shows one summary row.
  EXPECT_FALSE(f->picSection[1].has_picture());
  EXPECT_EQ(f->model().step(), ScanStep::kFinished);
  ASSERT_EQ(f->FinishListView.row_count(), 1);
  EXPECT_EQ(f->FinishListView.text_of(0, 0), L"Faults Found: 0");
}

TEST_F(RegistryFixerTest, HomeScanNowScansInTheCleaner) {
  PlantBroken(0);
  // The saved selection: Application Paths only.
  std::string ini = "[Scan]\r\n";
  // Writes a [Scan] section with one line per section caption: 1 for section number 2 (Application
  // Paths) and 0 for every other.
  for (const auto& section : regclean::Sections())
    ini += std::string(section.caption) + (section.number == 2 ? "=1\r\n" : "=0\r\n");
  live.files().WriteText(app::BesideProgram(live.system(), app::kScanSectionFile), ini);
  // Home's Scan Now opens the cleaner with the saved selection. The loop pumps messages for up to
  // 20 s until results show.
  form.ScanNowBtnClick();
  auto* f = dynamic_cast<TRegistryFixerForm*>(form.tool_window(app::kRegistryCleanerTool));
  ASSERT_NE(f, nullptr);
  DWORD until = GetTickCount() + 20000;
  while (f->model().step() != ScanStep::kResults && GetTickCount() < until) {
    Pump();
    Sleep(10);
  }
  EXPECT_EQ(f->model().step(), ScanStep::kResults);
  EXPECT_TRUE(InSection(*f, 2, planted[0]));
  EXPECT_FALSE(f->model().list().row(0).expanded);  // built closed
  // Section 1 stays unselected, so the selection came from the file.
  EXPECT_FALSE(f->driver().selected(1));
}

TEST_F(RegistryFixerTest, IgnoredProblemsGoToTheExcludePageAndCanBeRemoved) {
  PlantBroken(0);
  PlantBroken(1);
  TRegistryFixerForm* f = OpenCleaner();
  ASSERT_NE(f, nullptr);
  SelectOnlyAppPaths(*f);
  ClickOn(f->ScanNowBtn.hwnd());
  ASSERT_EQ(f->model().step(), ScanStep::kResults);
  auto& box = f->ProblemsListBox;
  // Opens the group so every problem has a row.
  PressRow(box, 0, 10, 10, /*twice=*/false);
  const int total = f->driver().contents().TotalCount();
  ASSERT_EQ(box.count(), 1 + total);

  // The link of one row: that problem leaves the list, the rest is shown open.
  int row = -1;
  for (int i = 1; i < box.count() && row < 0; ++i)
    if (f->model().list().Problem(i)->KeyPath.find("CorvaneGuiBroken1") != std::string::npos)
      row = i;
  ASSERT_GT(row, 0);
  RECT r = box.ItemRect(row);
  // The row width in design pixels, so PressRow's scaling lands 20 design pixels from the right
  // edge and 74 down, on the row's ignore link.
  const int width_design = MulDiv(r.right - r.left, 96, box.dpi());
  PressRow(box, row, width_design - 20, 74);
  EXPECT_EQ(f->driver().contents().TotalCount(), total - 1);
  EXPECT_EQ(box.count(), total);  // header + the others, open
  // The fault count follows the removal.
  EXPECT_EQ(f->abExcludeMsg.text(), std::to_wstring(total - 1) + L" Faults Found");

  // The Exclude page lists the ignored problem by section caption and full key path.
  ClickOn(f->ExcludeTab.hwnd());
  EXPECT_TRUE(Find(form.hwnd(), L"ExcludePage")->visible());
  ASSERT_EQ(f->IgnoreListView.row_count(), 1);
  EXPECT_EQ(f->IgnoreListView.text_of(0, 0), L"Application Paths");
  EXPECT_EQ(f->IgnoreListView.text_of(0, 1),
            core::ToWide("HKEY_LOCAL_MACHINE\\" + Path(planted[1])));

  // A new scan does not report it.
  ClickOn(f->ScanTab.hwnd());
  // A new scan of the same section leaves out the ignored entry.
  ClickOn(f->ScanNowBtn.hwnd());
  ASSERT_EQ(f->model().step(), ScanStep::kResults);
  PressRow(box, 0, 10, 10);
  EXPECT_EQ(ListedPlanted(*f), std::vector<std::string>{planted[0]});

  ClickOn(f->ExcludeTab.hwnd());
  ClickOn(f->RemoveSelectBtn.hwnd());  // no row selected: nothing
  EXPECT_EQ(f->IgnoreListView.row_count(), 1);
  // With a row selected, the same button removes it.
  f->IgnoreListView.Select(0);
  ClickOn(f->RemoveSelectBtn.hwnd());
  EXPECT_EQ(f->IgnoreListView.row_count(), 0);
  // Reloading the ignore file from disk shows the removal was saved, not only hidden from the
  // list.
  f->model().exclude().Load(live.files(), f->model().IgnoreFile());
  EXPECT_TRUE(f->model().exclude().rows().empty());
}

TEST_F(RegistryFixerTest, NoSectionSelectedWarnsAndClearsNothing) {
  TRegistryFixerForm* f = OpenCleaner();
  ASSERT_NE(f, nullptr);
  // The same loop as SelectOnlyAppPaths without picking a section, so nothing is selected.
  for (int i = 0; i < 2 && f->driver().AnySelected(); ++i) ClickOn(f->cbSelectAll.hwnd());
  ClickOn(f->ScanNowBtn.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Please select the specific options before scanning.");
  // The warning leaves the cleaner on the options step.
  EXPECT_EQ(f->model().step(), ScanStep::kOptions);

  // Hovering a caption shows its description in the hint line.
  SendMessageW(f->abSection[10].hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  // Hovering the caption abSection[10] shows that section's description; leaving it empties the
  // hint.
  EXPECT_EQ(f->HintLabel.text(),
            L"The sounds section of registry may contain some junk entities that cause system "
            L"slow.");
  SendMessageW(f->abSection[10].hwnd(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(f->HintLabel.text(), L"");
}

TEST_F(RegistryFixerTest, AJobStartScansItsOwnSectionsOnFirstActivation) {
  PlantBroken(0);
  const std::string job = "03-04-2024_120000";
  // The section file gets a section named after the job, with only section 2 (Application Paths)
  // set to 1.
  std::string ini = "[" + job + "]\r\n";
  for (const auto& section : regclean::Sections())
    ini += std::string(section.caption) + (section.number == 2 ? "=1\r\n" : "=0\r\n");
  const std::string file = app::BesideProgram(live.system(), app::kScanSectionFile);
  live.files().WriteText(file, ini);

  // first_param carries the job name to the new main window, which runs that job.
  data.first_param = job;
  app::TCorvaneMainForm started(ctx);
  started.on_terminate = [] {};
  ASSERT_TRUE(started.Create());
  // Activation arms the job timer. KillTimer succeeds only if the timer was set, and the WM_TIMER
  // sent after it runs the job now instead of waiting.
  SendMessageW(started.hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  ASSERT_TRUE(KillTimer(started.hwnd(), app::TCorvaneMainForm::kJobTimer));
  SendMessageW(started.hwnd(), WM_TIMER, app::TCorvaneMainForm::kJobTimer, 0);
  TRegistryFixerForm* f = nullptr;
  DWORD until = GetTickCount() + 20000;
  // Pumps for up to 20 s until the started window's cleaner shows results.
  while (GetTickCount() < until) {
    Pump();
    f = dynamic_cast<TRegistryFixerForm*>(started.tool_window(app::kRegistryCleanerTool));
    if (f && f->model().step() == ScanStep::kResults) break;
    Sleep(10);
  }
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->model().step(), ScanStep::kResults);
  EXPECT_TRUE(InSection(*f, 2, planted[0]));
  EXPECT_FALSE(f->driver().selected(1));
  // The job's selection is not saved as the user's.
  EXPECT_FALSE(platform::LoadIniFile(live.files(), file).SectionExists("Scan"));
}

// Wine's Task Scheduler cannot list jobs: the page is shown on the simulated one.
TEST_F(RegistryFixerTest, ScheduledPageListsThisProgramsScans) {
  // The simulated scheduler is owned here until make_scheduler hands it over; the raw pointer
  // stays usable afterwards to inject failures and read jobs.
  auto owned = std::make_unique<platform::sim::SimScheduler>();
  platform::sim::SimScheduler* scheduler = owned.get();
  // Creates the job through ScheduledJobs on the simulated scheduler, with the live files and
  // system.
  regclean::ScheduledJobs jobs(*scheduler, live.files(), live.system());
  // A weekly job at 09:30 every week on Monday, covering every section.
  const regclean::AddResult added =
      jobs.Add({regclean::ScheduleType::Weekly, 9, 30, 1, platform::kMonday},
               std::vector<bool>(regclean::kSectionCount, true), live.clock().Now());
  ASSERT_TRUE(added.ok) << added.message;

  TRegistryFixerForm* f = OpenCleaner();
  ASSERT_NE(f, nullptr);
  // The lambda moves owned out, so only the first call receives the scheduler and owned is empty
  // afterwards.
  f->make_scheduler = [&owned]() -> std::unique_ptr<platform::Scheduler> {
    return std::move(owned);
  };
  ClickOn(f->ScheduledTab.hwnd());
  EXPECT_TRUE(Find(form.hwnd(), L"ScheduledPage")->visible());
  EXPECT_FALSE(Find(form.hwnd(), L"ScanPage")->visible());
  ASSERT_EQ(f->ScheduleListView.row_count(), 1);
  EXPECT_EQ(f->ScheduleListView.text_of(0, 0), core::ToWide(added.name));
  EXPECT_EQ(f->ScheduleListView.text_of(0, 1), L"Weekly");
  EXPECT_EQ(f->ScheduleListView.text_of(0, 2), L"09:30");
  // The first row is selected on opening.
  EXPECT_EQ(f->abTaskTitle.text(), L"Scheduled Task: Weekly, starting 09:30");

  // A job that cannot be read ends the listing with the scheduler's message.
  scheduler->failures.read["*"] = 0x80070005;  // access denied
  // Leaving the tab and coming back lists the jobs again. Reading fails, so the list is empty and
  // one message gives the code in hex.
  ClickOn(f->ScanTab.hwnd());
  ClickOn(f->ScheduledTab.hwnd());
  EXPECT_EQ(f->ScheduleListView.row_count(), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Error in SchedulingAgent.Activate.Error Code :80070005");
  EXPECT_EQ(f->abTaskTitle.text(), L"Scheduled Task:");
  // Failures are cleared so the job can be removed and the scheduler left empty.
  scheduler->failures.read.clear();
  EXPECT_TRUE(jobs.Remove(added.name));
}

// A new scheduled scan made through the page's three steps, then removed.
TEST_F(RegistryFixerTest, ScheduledPageCreatesAndRemovesAScan) {
  auto owned = std::make_unique<platform::sim::SimScheduler>();
  platform::sim::SimScheduler* scheduler = owned.get();
  TRegistryFixerForm* f = OpenCleaner();
  ASSERT_NE(f, nullptr);
  f->make_scheduler = [&owned]() -> std::unique_ptr<platform::Scheduler> {
    return std::move(owned);
  };
  ClickOn(f->ScheduledTab.hwnd());
  HWND root = form.hwnd();
  // Helpers: shown finds a named window under the main window, and click toggles a check box
  // through BM_CLICK.
  auto shown = [&](const wchar_t* name) { return Find(root, name)->visible(); };
  auto click = [](ui::CheckBox& box) { SendMessageW(box.hwnd(), BM_CLICK, 0, 0); };
  ASSERT_EQ(f->ScheduleListView.row_count(), 0);
  // Remove with an empty list only warns.
  ClickOn(f->RemoveScheduleBtn.hwnd());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], L"Please select the specific item for this operation!");

  // Timing: Daily first; Weekly starts with only Monday checked.
  ClickOn(f->AddScheduleBtn.hwnd());
  EXPECT_TRUE(shown(L"ScheduleTimingPage"));
  EXPECT_FALSE(shown(L"ScheduleListPage"));
  EXPECT_FALSE(f->AddScheduleBtn.visible());
  EXPECT_TRUE(f->scBackBtn.visible() && f->NextBtn.visible());
  // Index 0 is Daily with its group shown; index 1 switches to the Weekly group.
  EXPECT_EQ(f->comScheduleTask.selected(), 0);
  EXPECT_TRUE(f->gbDaily.visible());
  f->comScheduleTask.Choose(1);
  EXPECT_TRUE(f->gbWeekly.visible());
  EXPECT_FALSE(f->gbDaily.visible());
  EXPECT_TRUE(f->DayBoxes[0].checked());
  click(f->DayBoxes[2]);  // Wed
  // 99 is above the range, so the field holds 56.
  f->seEveryOfWeekly.SetText(L"99");
  EXPECT_EQ(f->seEveryOfWeekly.text(), L"56");
  // The picker takes a new time and reports it, as the control does.
  f->dtpStartTime.SetTime(7, 45);
  // The change notification is built by hand and sent to the picker's parent, where WM_NOTIFY is
  // handled.
  NMDATETIMECHANGE change{};
  change.nmhdr = {f->dtpStartTime.hwnd(), 0, DTN_DATETIMECHANGE};
  change.dwFlags = GDT_VALID;
  change.st.wHour = 7;
  change.st.wMinute = 45;
  SendMessageW(GetParent(f->dtpStartTime.hwnd()), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
  // The summary names the time, days and interval chosen so far.
  EXPECT_EQ(f->abScheduleTaskName.text().rfind(L"At 07:45 every Mon,Wed of every 56 weeks, "
                                               L"starting ",
                                               0),
            0u)
      << f->abScheduleTaskName.text();

  // Sections: all checked, the button says Finish; Back keeps the timing.
  ClickOn(f->NextBtn.hwnd());
  EXPECT_TRUE(shown(L"ScheduleSectionsPage"));
  // The last step: every section is checked and Next reads "Finish".
  EXPECT_EQ(f->NextBtn.base_name(), L"Finish");
  EXPECT_TRUE(f->mcBoxSelectAll.checked());
  for (auto& box : f->MyCheckBox) EXPECT_TRUE(box.checked());
  // Back returns to the timing step with the interval kept.
  ClickOn(f->scBackBtn.hwnd());
  EXPECT_TRUE(shown(L"ScheduleTimingPage"));
  EXPECT_EQ(f->NextBtn.base_name(), L"Next");
  EXPECT_EQ(f->seEveryOfWeekly.value(), 56);
  ClickOn(f->NextBtn.hwnd());
  // Select All unchecks every box, then only index 1 (Application Paths) is checked.
  click(f->mcBoxSelectAll);
  for (auto& box : f->MyCheckBox) EXPECT_FALSE(box.checked());
  click(f->MyCheckBox[1]);  // Application Paths
  // Finish creates the job in the scheduler and returns to the list.
  ClickOn(f->NextBtn.hwnd());

  // Back on the list with the new job, made as chosen.
  EXPECT_TRUE(shown(L"ScheduleListPage"));
  EXPECT_TRUE(f->AddScheduleBtn.visible());
  EXPECT_FALSE(f->NextBtn.visible());
  ASSERT_EQ(scheduler->jobs().size(), 1u);
  const platform::ScheduledJob job = scheduler->jobs()[0];
  ASSERT_EQ(job.triggers.size(), 1u);
  EXPECT_EQ(job.triggers[0].kind, platform::TriggerKind::Weekly);
  EXPECT_EQ(job.triggers[0].weeks_interval, 56);
  // Monday was checked from the start, and Wednesday was added.
  EXPECT_EQ(job.triggers[0].days_of_week, platform::kMonday | platform::kWednesday);
  EXPECT_EQ(job.triggers[0].begin.hour, 7);
  EXPECT_EQ(job.triggers[0].begin.minute, 45);
  ASSERT_EQ(f->ScheduleListView.row_count(), 1);
  f->ScheduleListView.Select(0);
  EXPECT_EQ(f->abTaskTitle.text(), L"Scheduled Task: Weekly, starting 07:45");
  // mcBox shows the selected job's sections; clicking one changes nothing.
  EXPECT_TRUE(f->mcBox[1].checked());
  EXPECT_FALSE(f->mcBox[0].checked());
  click(f->mcBox[0]);  // shown only
  EXPECT_FALSE(f->mcBox[0].checked());

  const std::string file = app::BesideProgram(live.system(), app::kScanSectionFile);
  // Creating the job adds a section named after it to the section file, and removing the job
  // deletes that section.
  EXPECT_TRUE(platform::LoadIniFile(live.files(), file).SectionExists(job.name));
  ClickOn(f->RemoveScheduleBtn.hwnd());
  EXPECT_EQ(f->ScheduleListView.row_count(), 0);
  EXPECT_TRUE(scheduler->jobs().empty());
  EXPECT_FALSE(platform::LoadIniFile(live.files(), file).SectionExists(job.name));
  EXPECT_EQ(f->abTaskTitle.text(), L"Scheduled Task:");
  // The only message is the warning from the start.
  EXPECT_EQ(messages.size(), 1u);
}

// The two small windows of the repair on their own.
TEST_F(GuiTest, RepairProgressCancelSetsTheStateAndCloses) {
  // The dialog writes to scan_state and takes three colours.
  ui::CancelProgressDialog dialog(scan_state, {app::kNavyLight, app::kText, app::kWhite});
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_EQ(dialog.text(), L"Corvane");
  EXPECT_TRUE(GetWindowLongW(dialog.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  dialog.SetRepairText(L"HKEY_LOCAL_MACHINE\\x");
  EXPECT_EQ(dialog.abRepair.text(), L"HKEY_LOCAL_MACHINE\\x");
  // The platform's clip, or our animation where the platform has none.
  EXPECT_TRUE(dialog.Animate1.exists() || dialog.animation_picture.has_picture());
  // Cancel sets the repair-cancelled state and closes the dialog.
  ClickOn(dialog.CancelBtn.hwnd());
  EXPECT_EQ(scan_state.value, core::kRepairCancelled);
  EXPECT_FALSE(dialog.exists());
}

TEST_F(GuiTest, FirstBackupDialogExportsOnceThenCloses) {
  int exports = 0;
  std::wstring shown_while_exporting;
  // Still null while the dialog is built. The lambda reads it by reference only when the export
  // runs, after it is set below.
  regclean::TFirstFullBackupDialog* self = nullptr;
  regclean::TFirstFullBackupDialog dialog([&] {
    ++exports;
    shown_while_exporting = self->abMessage.text();
    changes::FullExportResult r;
    // A made-up export result, so no real registry export takes place.
    r.size = 10;
    r.file = "C:\\x.reg";
    return r;
  });
  self = &dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  ShowWindow(dialog.hwnd(), SW_SHOWNOACTIVATE);
  EXPECT_EQ(dialog.text(), L"Corvane 5.0 - Create Full Registry Backup");
  EXPECT_EQ(dialog.abText.text().rfind(L"Since Corvane has just been run for the first time", 0),
            0u);
  EXPECT_TRUE(dialog.BackupNowBtn.visible());
  ClickOn(dialog.BackupNowBtn.hwnd());
  EXPECT_EQ(exports, 1);
  EXPECT_EQ(shown_while_exporting, L"Please wait until the backup operation is finished.");
  EXPECT_EQ(dialog.abMessage.text(), L"Registry backup was successfully created!");
  EXPECT_FALSE(dialog.BackupNowBtn.visible());
  EXPECT_TRUE(dialog.OKBtn.visible());
  EXPECT_EQ(dialog.OKBtn.picture_name(), L"OK");
  ClickOn(dialog.OKBtn.hwnd());
  // OK closes the dialog without exporting again.
  EXPECT_EQ(exports, 1);
  EXPECT_FALSE(dialog.exists());
  EXPECT_TRUE(dialog.model().MarkOfferDone());
}

}  // namespace
}  // namespace corvane::gui_test
