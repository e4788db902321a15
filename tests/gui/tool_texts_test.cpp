// What the tools say and how it fits, driven from the main window as a user
// does: Register ActiveX's verdicts, the junk remover's total, the evidence
// cleaner's size line, Uninstall without its uninstaller, the ActiveX
// blocker's failed download, and the layouts of the states a tool reaches
// only after a click (the optimizer's steps, a restored backup, a scan).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/gui/app_resources.h"
#include "app/program_files.h"
#include "app/shared_functions.h"
#include "backup/backup_files.h"
#include "backup/gui/reg_backup_form.h"
#include "core/text.h"
#include "core/wide.h"
#include "formats/ini_file.h"
#include "gui_fixture.h"
#include "junk/gui/sys_disk_cleaner_form.h"
#include "layout_check.h"
#include "main/main_form.h"
#include "main/tool_buttons.h"
#include "main/tool_table.h"
#include "managers/gui/installed_manage_form.h"
#include "memory/gui/memory_savior_form.h"
#include "optimizer/gui/optimize_form.h"
#include "privacy/evidence_catalog.h"
#include "privacy/gui/evidence_cleaner_form.h"
#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "utilities/activex_blocker.h"
#include "utilities/gui/activex_blocker_form.h"
#include "utilities/gui/activex_register_form.h"
#include "wine/fake_registrar.h"
#include "wine/local_http_server.h"

namespace corvane::gui_test {
namespace {

using app::Navigation;

class ToolTextsTest : public GuiTest {
 protected:
  void SetUp() override {
    ui::SetMessageHook([this](std::wstring_view text, std::wstring_view, UINT type) {
      messages.emplace_back(text);
      types.push_back(type);
      if (on_message) on_message();
      return (type & MB_YESNO) ? answer : IDOK;
    });
    ASSERT_TRUE(OpenMainWindow(form));
    dir = platform::JoinPath(live.system().TempDirectory(),
                             "ToolTexts" + std::to_string(GetTickCount()));
    ASSERT_TRUE(live.files().CreateDirectory(dir).ok());
  }
  void TearDown() override {
    form.PageButtonClick(Navigation::kHome);
    ui::SetMessageHook(nullptr);
    live.files().DeleteTree(dir);
    for (const auto& file : planted) live.files().DeleteFile(file);
  }

  int ToolIndex(const wchar_t* button) {
    for (size_t t = 0; t < app::Tools().size(); ++t)
      if (std::wstring(app::Tools()[t].button) == button) return static_cast<int>(t);
    return -1;
  }
  // Opens a tool as a user does: its page's button, then its own.
  template <typename Form>
  Form* Open(const wchar_t* page_button, const wchar_t* button) {
    ClickOn(Find(form.hwnd(), page_button)->hwnd());
    Pump();
    ClickOn(Find(form.hwnd(), button)->hwnd());
    Pump();
    return dynamic_cast<Form*>(form.tool_window(ToolIndex(button)));
  }
  std::string Plant(const std::string& name, const std::string& text = "x") {
    const std::string path = dir + "\\" + name;
    EXPECT_TRUE(live.files().CreateDirectory(platform::ExtractFileDir(path)).ok());
    EXPECT_TRUE(live.files().WriteText(path, text).ok());
    return path;
  }
  // After each action the program still answers and takes input.
  void ExpectAnswering() {
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutW(form.hwnd(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result), 0);
    EXPECT_TRUE(IsWindowEnabled(form.hwnd()));
  }

  app::TCorvaneMainForm form{ctx};
  std::vector<std::wstring> messages;
  std::vector<UINT> types;
  std::function<void()> on_message;
  int answer = IDNO;
  std::string dir;
  std::vector<std::string> planted;
};

// A library without a registration entry point is "not a control", counted
// apart from the failures; a run without failures is not called one. The
// explanation is shown whole, its advice to back up included.
TEST_F(ToolTextsTest, RegisterActiveXTellsNotAControlFromAFailure) {
  auto* window = Open<utilities::TFormRegDll>(L"AdvanceBtn", L"btnRegisterActiveX");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextsThatDoNotFit(window->MemoTxt.hwnd()), "");
  EXPECT_NE(window->MemoTxt.text().find(L"backup the former registry file"), std::wstring::npos);

  Plant("good.dll");
  Plant("plain_noentry.dll");
  window->set_registration_tool(test_tools::OwnProgramPath());
  window->ListFolder(dir);
  ASSERT_EQ(window->rows().size(), 2u);
  ClickOn(window->ReRegisterBtn.hwnd());
  ExpectAnswering();
  for (const auto& row : window->rows()) {
    if (row.path.find("noentry") != std::string::npos)
      EXPECT_EQ(row.status, utilities::kStatusNotAControl);
    else
      EXPECT_EQ(row.status, utilities::kStatusRegistered);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(L"1 file registered again"), std::wstring::npos) << messages[0];
  EXPECT_NE(messages[0].find(L"1 file is not a control"), std::wstring::npos) << messages[0];
  EXPECT_NE(messages[0].find(L"Nothing failed"), std::wstring::npos) << messages[0];
  EXPECT_EQ(types[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));

  Plant("entry_fail.ocx");
  window->ListFolder(dir);
  ClickOn(window->ReRegisterBtn.hwnd());
  ExpectAnswering();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].find(L"1 file failed"), std::wstring::npos) << messages[1];
  EXPECT_EQ(types[1] & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

// The list is fetched once the tool's own window is up: the download error
// shows over it, and then a notice and a retry stay under the empty list.
TEST_F(ToolTextsTest, ActiveXBlockerSaysItsDownloadFailedAndRetries) {
  wine_tests::LocalHttpServer server;
  ASSERT_TRUE(server.running());
  std::string gone;
  {
    wine_tests::LocalHttpServer stopped;
    gone = stopped.Url("");
  }
  ctx.config.vendor_base_url = gone;
  const std::string code = app::BesideProgram(live.system(), utilities::kCodeListFile);
  live.files().DeleteFile(code);
  planted.push_back(code);
  bool shown_over_itself = false;
  on_message = [&] {
    HWND self = Find(form.hwnd(), L"TFormMalignant") ? Find(form.hwnd(), L"TFormMalignant")->hwnd()
                                                     : nullptr;
    shown_over_itself = self && IsWindowVisible(self);
  };

  auto* window = Open<utilities::TFormMalignant>(L"AdvanceBtn", L"btnBlockActiveX");
  ASSERT_NE(window, nullptr);
  Pump();
  ExpectAnswering();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(L"The list of known ActiveX controls could not be downloaded", 0),
            0u);
  EXPECT_TRUE(shown_over_itself);
  EXPECT_TRUE(window->rows().empty());
  EXPECT_TRUE(window->shows_download_notice());
  EXPECT_TRUE(window->RetryLink.visible());
  EXPECT_EQ(TextsThatDoNotFit(window->hwnd()), "");

  // The server is back: "Try again" fetches the list.
  server.Serve("/update/Code", "Gui Evil {11111111-2222-3333-4444-555555555555}\r\n");
  ctx.config.vendor_base_url = server.Url("");
  ClickOn(window->RetryLink.hwnd());
  Pump();
  ExpectAnswering();
  EXPECT_EQ(messages.size(), 1u);
  ASSERT_EQ(window->rows().size(), 1u);
  EXPECT_FALSE(window->shows_download_notice());
  EXPECT_FALSE(window->RetryLink.visible());
}

// Uninstall of a program whose uninstaller is gone says so and offers Remove.
TEST_F(ToolTextsTest, UninstallWithoutItsUninstallerOffersRemove) {
  const std::string name = "CorvaneGone" + std::to_string(GetTickCount());
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name;
  {
    auto k = live.registry().OpenWrite(core::RootKey::CurrentUser, key, true);
    ASSERT_TRUE(k);
    k->WriteString("DisplayName", name);
    k->WriteString("UninstallString", "\"C:\\Program Files\\" + name + "\\unins000.exe\" /S");
  }
  auto* window = Open<managers::TInstalledManageForm>(L"ScanBtn", L"btnUninstallManager");
  ASSERT_NE(window, nullptr);
  int row = -1;
  for (size_t i = 0; i < window->records().size(); ++i)
    if (window->records()[i].DisplayName == name) row = static_cast<int>(i);
  ASSERT_GE(row, 0);
  window->ListInstalled.Select(row);

  answer = IDNO;
  ClickOn(window->UninstallBtn.hwnd());
  ExpectAnswering();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(L"The uninstaller of \"" + core::ToWide(name) + L"\" is missing"),
            std::wstring::npos)
      << core::FromWide(messages[0]);
  EXPECT_TRUE(types[0] & MB_DEFBUTTON2);  // No is the default
  EXPECT_TRUE(live.registry().KeyExists(core::RootKey::CurrentUser, key));

  answer = IDYES;
  ClickOn(window->UninstallBtn.hwnd());
  ExpectAnswering();
  EXPECT_FALSE(live.registry().KeyExists(core::RootKey::CurrentUser, key));
  for (const auto& r : window->records()) EXPECT_NE(r.DisplayName, name);
  live.registry().DeleteKeyTree(core::RootKey::CurrentUser, key);
}

// The junk remover says how much it found, and how much of it is ticked.
TEST_F(ToolTextsTest, JunkRemoverShowsTheTotalSizeFound) {
  Plant("a.tmp", std::string(1000, 'a'));
  Plant("Sub\\b.bak", std::string(2000, 'b'));
  auto* w = Open<junk::TSysDiskCleanerForm>(L"ScanBtn", L"btnJunkFilesCleaner");
  ASSERT_NE(w, nullptr);
  auto& tree = w->MyComputerTreeView;
  tree.SetChecked(tree.Root(), false);
  HTREEITEM c_drive = nullptr;
  for (HTREEITEM c = tree.FirstChild(tree.Root()); c; c = tree.Next(c))
    if (w->NodeInfo(c)->Path == "C:\\") c_drive = c;
  ASSERT_NE(c_drive, nullptr);
  w->ExpandNode(c_drive);
  // The temporary folder lies deeper: tick it through its own node.
  std::string path = "C:\\";
  HTREEITEM node = c_drive;
  const std::string want = core::UpperCase(dir + "\\");
  while (node && core::UpperCase(path) != want) {
    HTREEITEM next = nullptr;
    w->ExpandNode(node);
    for (HTREEITEM c = tree.FirstChild(node); c; c = tree.Next(c)) {
      const std::string p = w->NodeInfo(c)->Path;
      if (want.rfind(core::UpperCase(p), 0) == 0 && p.size() > path.size()) {
        next = c;
        path = p;
      }
    }
    node = next;
  }
  ASSERT_NE(node, nullptr);
  tree.SetChecked(node, true);
  ClickOn(w->NextBtn.hwnd());
  ClickOn(w->FindBtn.hwnd());
  for (int i = 0; i < 500 && w->searching(); ++i) {
    Pump();
    Sleep(10);
  }
  Pump();
  ExpectAnswering();
  ASSERT_EQ(w->results().rows().size(), 2u);
  EXPECT_EQ(w->LabelTotal.text(),
            L"Total size of the 2 files found: " + core::ToWide(app::FormatSize(3000)));
  EXPECT_TRUE(w->LabelTotal.visible());
  EXPECT_EQ(TextsThatDoNotFit(w->hwnd()), "");
}

// After a scan the size line reads "0 B" with the unit beside its figure, and
// the result tree and list show their texts whole.
TEST_F(ToolTextsTest, EvidenceCleanerResultsShowTheirTextsWhole) {
  const std::string paint =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List";
  {
    auto key = live.registry().OpenWrite(core::RootKey::CurrentUser, paint, true);
    ASSERT_TRUE(key);
    key->WriteString("File1", "C:\\one.bmp");
  }
  const std::string selection = live.system().ProgramDirectory() + "\\ScanSection.ini";
  const auto saved_selection = live.files().ReadFile(selection);
  auto* w = Open<privacy::TEvidenceCleanerForm>(L"ScanBtn", L"btnClearHistory");
  ASSERT_NE(w, nullptr);
  auto& tree = w->tvItemsList;
  if (!tree.Checked(tree.Root())) ToggleNode(tree, tree.Root());
  ToggleNode(tree, tree.Root());
  ToggleNode(tree, w->NodeAt(tree, privacy::ItemNodePosition(*privacy::FindEvidenceItem("Paint"))));
  ClickOn(w->ScanNowBtn.hwnd());
  Pump();
  ExpectAnswering();
  live.registry().DeleteKeyTree(core::RootKey::CurrentUser, paint);
  if (saved_selection)
    live.files().WriteFile(selection, *saved_selection);
  else
    live.files().DeleteFile(selection);
  ASSERT_EQ(w->page(), privacy::TEvidenceCleanerForm::kResultsPage);
  EXPECT_EQ(w->abResultSpace.text(), L"0");
  EXPECT_EQ(w->panResultSpace.text(), L"B");
  RECT figure, unit;
  GetWindowRect(w->abResultSpace.hwnd(), &figure);
  GetWindowRect(w->panResultSpace.hwnd(), &unit);
  EXPECT_LE(unit.left - figure.right, ui::Scale(6, w->dpi())) << "a gap between figure and unit";
  EXPECT_EQ(TextsThatDoNotFit(w->hwnd(), true), "") << "at " << w->dpi() << " DPI";

  // Every item's name fits the "Item" column, and the result tree's item
  // level with a four-figure count beside it, whatever a scan finds.
  std::vector<std::wstring> tree_names, row_names;
  for (const privacy::EvidenceItem& item : privacy::EvidenceCatalog()) {
    tree_names.push_back(core::ToWide(item.name));
    row_names.push_back(core::ToWide(item.recorded_name));
  }
  HTREEITEM item_node =
      w->NodeAt(w->ResultTreeView, privacy::ItemNodePosition(*privacy::FindEvidenceItem("Paint")));
  ASSERT_NE(item_node, nullptr);
  LayoutCheck names;
  names.CheckColumnFor(w->ResultListView.hwnd(), 0, row_names);
  names.CheckTreeRowFor(w->ResultTreeView.hwnd(), item_node, tree_names, L"9999");
  EXPECT_EQ(names.Report(), "") << "at " << w->dpi() << " DPI";

  // The Exclude page lists every item with its count, and the excluded
  // entries by item.
  Click(Find(w->hwnd(), L"ExcludeBtn")->hwnd());
  ASSERT_EQ(w->page(), privacy::TEvidenceCleanerForm::kExcludePage);
  EXPECT_EQ(TextsThatDoNotFit(w->hwnd()), "") << "at " << w->dpi() << " DPI";
  HTREEITEM excluded_node =
      w->NodeAt(w->tvExclude, privacy::ItemNodePosition(*privacy::FindEvidenceItem("Paint")));
  ASSERT_NE(excluded_node, nullptr);
  LayoutCheck excluded;
  excluded.CheckColumnFor(w->ExcludeListView.hwnd(), 0, row_names);
  excluded.CheckTreeRowFor(w->tvExclude.hwnd(), excluded_node, tree_names, L"9999");
  EXPECT_EQ(excluded.Report(), "") << "at " << w->dpi() << " DPI";
}

// The backup list with a restored backup of the longest date there is shows
// its date, size, type and "restored" status whole.
TEST_F(ToolTextsTest, RegistryBackupRowsShowTheirTextsWhole) {
  const std::string folder = app::BesideProgram(live.system(), changes::kRepairBackupFolder);
  live.files().CreateDirectory(folder);
  const std::string file = folder + "\\_20260930_125959.reg";
  ASSERT_TRUE(live.files().WriteText(file, "REGEDIT4\r\n\r\n").ok());
  planted.push_back(file);
  {
    // Wednesday, September 30, 2026, at 12:59:59 PM: the widest date.
    SYSTEMTIME at{2026, 9, 3, 30, 12, 59, 59, 0};
    FILETIME local, utc;
    SystemTimeToFileTime(&at, &local);
    LocalFileTimeToFileTime(&local, &utc);
    HANDLE h = CreateFileW(core::ToWide(file).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SetFileTime(h, nullptr, nullptr, &utc);
    CloseHandle(h);
  }
  const std::string log = app::BesideProgram(live.system(), backup::kRestoreLogFile);
  const auto saved_log = live.files().ReadFile(log);
  ASSERT_TRUE(live.files()
                  .WriteText(log, "[" + std::string(backup::kRestoreLogSection) + "]\r\n" +
                                      backup::RestoreLogKey("_20260930_125959.reg") +
                                      "=2026-09-30 12:58:58\r\n")
                  .ok());
  auto* window = Open<backup::TRegBackupForm>(L"BackupBtn", L"btnBackup");
  if (saved_log)
    live.files().WriteFile(log, *saved_log);
  else
    live.files().DeleteFile(log);
  ASSERT_NE(window, nullptr);
  bool restored = false;
  for (const auto& e : window->entries()) restored |= e.FilePath == file && e.WasRestored;
  EXPECT_TRUE(restored);
  EXPECT_EQ(TextsThatDoNotFit(window->hwnd()), "") << "at " << ui::DpiOf(window->hwnd()) << " DPI";
}

// The optimizer's second and third steps: every service and tweak caption
// whole, the tweaks using the page's width.
TEST_F(ToolTextsTest, OptimizerStepsFitTheirCaptions) {
  auto* w = Open<optimizer::TOptimizeForm>(L"OptimizeBtn", L"btnSystemOptimizer");
  ASSERT_NE(w, nullptr);
  ClickOn(w->NextBtn.hwnd());
  ExpectAnswering();
  ASSERT_EQ(w->wizard().page(), 2);
  EXPECT_EQ(TextsThatDoNotFit(w->hwnd()), "");
  EXPECT_EQ(w->abServices.text().find(L"optimization model"), std::wstring::npos)
      << "the services page is headed as the models' page";
  ClickOn(w->NextBtn.hwnd());
  ExpectAnswering();
  ASSERT_EQ(w->wizard().page(), 3);
  EXPECT_EQ(TextsThatDoNotFit(w->hwnd()), "");
  RECT page;
  GetClientRect(w->Notebook1[2].hwnd(), &page);
  const HWND shown =
      IsWindowVisible(w->ScrollBoxXP.hwnd()) ? w->ScrollBoxXP.hwnd() : w->ScrollBoxVista.hwnd();
  // The tweak boxes reach across most of the page.
  LONG right = 0;
  for (HWND c = GetWindow(shown, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, w->Notebook1[2].hwnd(), reinterpret_cast<POINT*>(&r), 2);
    right = std::max(right, r.right);
  }
  EXPECT_GT(right * 10, page.right * 8) << "the tweaks reach " << right << " of " << page.right;
}

// The Memory Savior's charts carry a scale and its bars their figures.
TEST_F(ToolTextsTest, MemorySaviorChartsHaveAScaleAndGaugesFigures) {
  auto* w = Open<memory::TMemorySaviorForm>(L"OptimizeBtn", L"btnTweakMemory");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Chart_CPUs.AxisLabels(), (std::vector<std::wstring>{L"0%", L"50%", L"100%"}));
  const auto memory = w->Chart_PhyMem.AxisLabels();
  ASSERT_EQ(memory.size(), 3u);
  EXPECT_EQ(memory[0], L"0 MB");
  EXPECT_TRUE(w->Gauge_CPU.shows_percent());
  EXPECT_TRUE(w->Gauge_Mem.shows_percent());
  EXPECT_EQ(TextsThatDoNotFit(w->hwnd()), "");
}

// Every tool button's caption is drawn in one size.
TEST_F(ToolTextsTest, ToolButtonCaptionsShareOneSize) {
  for (int dpi : {96, 144}) {
    const SIZE button{ui::Scale(117, dpi), ui::Scale(35, dpi)};
    std::vector<int> sizes;
    for (const app::ToolRow& row : app::Tools())
      sizes.push_back(app::ToolCaptionLayout(row.caption, button, dpi).font.points);
    for (int points : sizes) EXPECT_EQ(points, sizes.front()) << "at " << dpi << " DPI";
  }
}

// A picture button disabled while the mouse is over it shows its plain picture.
TEST_F(ToolTextsTest, ADisabledPictureButtonDoesNotLookHovered) {
  ui::PictureButton button;
  ASSERT_TRUE(button.Create(form.hwnd(), RECT{10, 10, 110, 40}, L"Next", [] {}));
  // The pointer's moves come through the queue as a user's do.
  PostMessageW(button.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(button.picture_name(), L"Next1");
  button.Enable(false);
  EXPECT_EQ(button.picture_name(), L"Next");
  PostMessageW(button.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
  Pump();
  EXPECT_EQ(button.picture_name(), L"Next");
  ExpectProgramAnswers(form.hwnd());
}

}  // namespace
}  // namespace corvane::gui_test
