#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "changes/full_export.h"
#include "platform/registry.h"

namespace corvane::regclean {

using changes::FullExportResult;

// Records in the settings key that the first-repair full backup was offered
// ("OneTime" = "1"), so it is not offered again.
platform::Status MarkFirstBackupOffered(platform::Registry& registry);

// The first-repair dialog offering a full export.
class FirstBackupDialogModel {
 public:
  using Exporter = std::function<FullExportResult()>;

  static std::string Title();  // "Corvane 5.0 - Create Full Registry Backup"
  static std::string_view Text();

  // The dialog's one button: the first press runs the export and shows how it
  // went, the next closes the dialog (returns true when it is to close).
  bool Press(const Exporter& exporter);
  // Closing the dialog any way marks the offer as made, unless an export was
  // tried and failed: then the offer stays due for the next repair.
  bool MarkOfferDone() const { return !failed_; }

  const std::string& message() const { return message_; }
  std::string_view button_picture() const { return pressed_ ? "OK" : "BackupNow"; }
  const FullExportResult& result() const { return result_; }

 private:
  bool pressed_ = false;
  bool failed_ = false;
  std::string message_;
  FullExportResult result_;
};

}  // namespace corvane::regclean
