#include "regclean/checks/section_checks.h"

namespace corvane::regclean {

// The services section examines nothing: a service key that looks broken may
// still be needed by the system, so none is ever offered for deletion.
void ScanServices(CheckContext&) {}

ChangeStep RepairServices(const ProblemRecord& record) {
  return DeleteValueStep(record.KeyPath, record.ValueName, record.KeyPath);
}

}  // namespace corvane::regclean
