/*
 * Runs the update check for the CLI: it needs an HTTP client from the machine handle, fetches the
 * offer with default app settings against the installed version, and prints the installed version,
 * the offered version and whether the offer is newer. When there is no client or the server cannot
 * be reached, it exits with kExitError before printing anything to the output stream.
 */
#include "app/settings.h"
#include "app/update_check.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"

namespace corvane::headless {

// update check: asks the vendor's server which version it offers. It only
// reads: Update.ini is not stored and the updater is never started.
int RunUpdate(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  platform::Http* http = handle.http();
  if (!http) {
    io.err << "corvane-cli: update check: this machine has no way to reach the update server\n";
    return kExitError;
  }
  // A default AppConfig is used, so the check does not depend on the user's saved settings.
  const app::UpdateOffer offer =
      app::FetchUpdateOffer(*http, app::AppConfig{}, app::kInstalledVersion);
  if (!offer.reached) {
    io.err << "corvane-cli: update check: " << offer.failure << "\n";
    return kExitError;
  }
  // JSON writes offered_version as it is, even when it is empty.
  if (args.json) {
    JsonWriter json;
    json.BeginObject()
        .Key("installed")
        .String(offer.installed_version)
        .Key("offered")
        .String(offer.offered_version)
        .Key("update_available")
        .Bool(offer.newer)
        .EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  // In text form an empty offered version is shown as "(none)".
  io.out << "Installed version: " << offer.installed_version << "\n"
         << "Offered version: "
         << (offer.offered_version.empty() ? "(none)" : offer.offered_version) << "\n"
         << (offer.newer ? "An update is available.\n" : "Corvane is up to date.\n");
  return kExitOk;
}

}  // namespace corvane::headless
