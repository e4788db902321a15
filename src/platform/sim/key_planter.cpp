#include "platform/sim/key_planter.h"

#include <stdexcept>

namespace corvane::platform::sim {

KeyPlanter::KeyPlanter(Registry& registry, RootKey root, std::string path)
    : registry_(&registry), root_(root), path_(std::move(path)) {
  Status status;
  key_ = registry.Open(root, path_, KeyAccess::ReadWrite, true, RegView::Default, &status);
  if (!key_)
    throw std::runtime_error("cannot create key " + std::string(RootKeyName(root)) + "\\" + path_ +
                             " (error " + std::to_string(status.error) + ")");
}

KeyPlanter& KeyPlanter::Value(std::string_view name, const RawValue& value) {
  Status status = key_->Write(name, value);
  if (!status.ok())
    throw std::runtime_error("cannot write value \"" + std::string(name) + "\" in " + path_ +
                             " (error " + std::to_string(status.error) + ")");
  return *this;
}

KeyPlanter KeyPlanter::Subkey(std::string_view name) const {
  return KeyPlanter(*registry_, root_, JoinKeyPath(path_, name));
}

}  // namespace corvane::platform::sim
