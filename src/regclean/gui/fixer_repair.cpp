// The registry cleaner's repair (first full backup, repair backup, the
// progress window, the Finish page).
#include "app/gui/app_resources.h"
#include "app/gui/palette.h"
#include "core/wide.h"
#include "regclean/gui/first_backup_dialog.h"
#include "regclean/gui/fixer_scan_page.h"
#include "regclean/repair_flow.h"
#include "regclean/repair_pipeline.h"
#include "ui/cancel_progress_dialog.h"
#include "ui/long_operation.h"
#include "ui/message_box.h"

namespace corvane::regclean {

void FixerScanPage::RepairBtnClick() {
  if (operation_.busy() || !model_.CanRepair()) return;
  const ui::LongOperation::BusyScope busy(operation_);
  Repair();
}

void FixerScanPage::Repair() {
  HWND main = MainWindow();
  platform::Machine& machine = ctx_.machine;

  RepairFlowHooks hooks;
  // The full export is offered once, before the first repair.
  hooks.offer_first_backup = [&] {
    TFirstFullBackupDialog offer([this, &machine] {
      return operation_.Run({}, [&machine](ui::PumpingProgress& progress) {
        return changes::ExportFullRegistry(machine, changes::NewFullBackupFile(machine), progress);
      });
    });
    if (!offer.Create(main)) return false;
    offer.ShowModal();
    return offer.model().MarkOfferDone();
  };
  ui::CancelProgressDialog dialog(ctx_.scan_state, {app::kNavyLight, app::kText, app::kWhite});
  hooks.before_repair = [&](const RepairPipeline& pipeline) {
    if (pipeline.backup_enabled()) {
      ui::ShowMessage(main, core::ToWide(BackupInfoMessage(pipeline.backup().folder)),
                      MB_OK | MB_ICONINFORMATION);
    }
    // The progress window is the only one that takes input while it shows.
    operation_.DisableUntilDone(main);
    dialog.Create(main);
  };
  ui::LongOperation::Options run;
  run.on_progress = [&](const ui::PumpingProgress& progress) {
    dialog.SetRepairText(core::ToWide(progress.current()));
    FinishListView.SetRowCount(driver_.outcomes().Count());
  };

  RepairPipeline pipeline(machine, ctx_.scan_state, driver_.contents(), driver_.outcomes(),
                          driver_.checks());
  const RepairFlowResult flow = operation_.Run(run, [&](ui::PumpingProgress& progress) {
    return RunRepairFlow(pipeline, machine.registry, ctx_.settings, hooks, progress);
  });
  if (!flow.repaired) {
    // Nothing is repaired without the backup that could undo it.
    ui::ShowMessage(main,
                    core::ToWide("The registry backup could not be written (" + flow.error +
                                 "), so nothing was repaired."),
                    MB_OK | MB_ICONERROR);
    return;
  }
  FinishListView.SetRowCount(driver_.outcomes().Count());
  dialog.Destroy();
  SetActiveWindow(main);

  model_.RepairFinished();
  ShowHealth();
  ShowStep();
}

}  // namespace corvane::regclean
