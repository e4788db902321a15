#include "regclean/gui/registry_fixer_form.h"

#include "app/gui/palette.h"
#include "ui/layout.h"
#include "ui/paint.h"

namespace corvane::regclean {
namespace {

// The size of a page's host panel.
constexpr int kWidth = 630, kHeight = 426;
constexpr UINT kStartScanMessage = WM_APP + 1;

}  // namespace

TRegistryFixerForm::TRegistryFixerForm(app::AppContext& ctx)
    : scan_(ctx, driver_, model_),
      exclude_(ctx, model_),
      scheduled_(ctx),
      tabs_(ctx.resources, {{{L"ScanTab", L"Scan", L"ScanPage"},
                             {L"ExcludeTab", L"Exclude", L"ExcludePage"},
                             {L"ScheduledTab", L"Scheduled", L"ScheduledPage"}}}),
      ctx_(ctx),
      driver_(ctx.machine, ctx.scan_state, ctx.data.excluded_list),
      model_(driver_) {
  // A scheduled job's name picks its own section selection.
  if (ctx_.data.HasJobParameter()) driver_.UseJob(ctx_.data.JobName());
}

TRegistryFixerForm::~TRegistryFixerForm() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeRegistryFixerForm(app::AppContext& ctx) {
  return std::make_unique<TRegistryFixerForm>(ctx);
}

bool TRegistryFixerForm::CreateIn(HWND host) {
  if (!Create(host, ui::R(0, 0, kWidth, kHeight), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
              WS_EX_CONTROLPARENT)) {
    return false;
  }
  set_name(L"TRegistryFixerForm");
  tabs_.Create(hwnd(), kWidth, kHeight, app::kPage);
  // A running scan keeps its tab.
  tabs_.can_switch = [this](int tab) { return model_.TabClick(static_cast<FixerTab>(tab)); };
  tabs_.on_switch = [this](int) { ShowPage(); };

  scan_.Create(tabs_.page(0));
  exclude_.Create(tabs_.page(1));
  scheduled_.Create(tabs_.page(2));

  model_.EnterOptionsStep();
  ShowPage();
  return true;
}

void TRegistryFixerForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

LRESULT TRegistryFixerForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kStartScanMessage) {
    scan_.ScanIfIdle();
    return 0;
  }
  return DefaultHandling(msg, wp, lp);
}

void TRegistryFixerForm::StartScan() {
  PostMessageW(hwnd(), kStartScanMessage, 0, 0);
}

void TRegistryFixerForm::RequestStop() {
  scan_.RequestStop();
}

void TRegistryFixerForm::ShowPage() {
  tabs_.Show(static_cast<int>(model_.tab()));
  if (model_.tab() == FixerTab::kExclude) exclude_.Show();
  if (model_.tab() == FixerTab::kScheduled) scheduled_.Show();
  if (model_.tab() == FixerTab::kScan) scan_.ShowStep();
}

}  // namespace corvane::regclean
