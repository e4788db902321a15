#include "platform/sim/hive_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <unordered_set>

#ifdef CORVANE_HAVE_HIVEX
#include <hivex.h>
#endif

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

#ifdef CORVANE_HAVE_HIVEX

// The base block: "regf", and at 0x28 the length of the hive bins after the
// 4096-byte header. Checked here first so a truncated copy (the commonest
// damage) gets a message that says so rather than a bare errno.
constexpr size_t kBaseBlockSize = 4096;

bool CheckHeader(const fs::path& file, const std::string& shown, std::string& error) {
  // A pipe or a device would hold the read up, or never end it.
  std::error_code kind;
  if (fs::exists(file, kind) && !fs::is_regular_file(file, kind)) {
    error = shown + ": is not a regular file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = shown + ": cannot be read";
    return false;
  }
  char header[kBaseBlockSize] = {};
  in.read(header, sizeof header);
  size_t got = static_cast<size_t>(in.gcount());
  if (got < 4 || std::memcmp(header, "regf", 4) != 0) {
    error = shown + ": not a registry hive file (no \"regf\" signature)";
    return false;
  }
  if (got < kBaseBlockSize) {
    error = shown + ": truncated registry hive (the file ends inside its header)";
    return false;
  }
  uint32_t bins = 0;
  for (int i = 3; i >= 0; --i) bins = (bins << 8) | static_cast<uint8_t>(header[0x28 + i]);
  std::error_code ec;
  uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    error = shown + ": cannot be read";
    return false;
  }
  if (size < kBaseBlockSize + static_cast<uintmax_t>(bins)) {
    error = shown + ": truncated registry hive (its header declares " +
            std::to_string(kBaseBlockSize + bins) + " bytes, the file holds " +
            std::to_string(size) + ")";
    return false;
  }
  return true;
}

struct HiveCloser {
  void operator()(hive_h* h) const { hivex_close(h); }
};
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Malloced = std::unique_ptr<T, FreeDeleter>;

class Walker {
 public:
  Walker(hive_h* h, const std::string& shown, std::vector<HiveKey>& keys)
      : h_(h), shown_(shown), keys_(keys) {}

  bool Walk(hive_node_h node, const std::string& path, size_t depth, std::string& error) {
    if (depth > kMaxDepth || !seen_.insert(node).second) {
      error = Damaged("its keys form a loop", path);
      return false;
    }
    HiveKey key;
    key.path = path;
    if (!ReadValues(node, key, error)) return false;
    keys_.push_back(std::move(key));

    Malloced<hive_node_h> children(hivex_node_children(h_, node));
    if (!children) {
      error = Damaged("the subkeys cannot be read", path);
      return false;
    }
    for (size_t i = 0; children.get()[i] != 0; ++i) {
      hive_node_h child = children.get()[i];
      Malloced<char> name(hivex_node_name(h_, child));
      if (!name) {
        error = Damaged("a subkey name cannot be read", path);
        return false;
      }
      std::string_view n(name.get());
      // hivex hands names over as C strings: one holding a NUL arrives cut
      // short, and would land on another key. It is refused, as the .reg
      // readers refuse it.
      if (hivex_node_name_len(h_, child) != n.size()) {
        error = KeyNameHoldsNul(path, n);
        return false;
      }
      if (n.empty() || n.find('\\') != std::string_view::npos) {
        error = Damaged("a subkey has no valid name", path);
        return false;
      }
      if (!Walk(child, path.empty() ? std::string(n) : path + "\\" + std::string(n), depth + 1,
                error))
        return false;
    }
    return true;
  }

 private:
  static constexpr size_t kMaxDepth = 512;  // Windows refuses deeper trees

  // A one-line refusal naming the file and where the name is: the part
  // before the NUL is all hivex gives.
  std::string KeyNameHoldsNul(const std::string& path, std::string_view start) const {
    const std::string at = path.empty() ? std::string(start) : path + "\\" + std::string(start);
    return shown_ + ": a key name holds a NUL character (key \"" + at + "<NUL>...\")";
  }
  std::string ValueNameHoldsNul(const std::string& path, std::string_view start) const {
    return shown_ + ": a value name holds a NUL character (value \"" + std::string(start) +
           "<NUL>...\" of key \"" + (path.empty() ? std::string("(root)") : path) + "\")";
  }

  std::string Damaged(const std::string& what, const std::string& path) const {
    return shown_ + ": damaged registry hive (" + what + " at \"" +
           (path.empty() ? std::string("(root)") : path) + "\")";
  }

  bool ReadValues(hive_node_h node, HiveKey& key, std::string& error) {
    Malloced<hive_value_h> values(hivex_node_values(h_, node));
    if (!values) {
      error = Damaged("the values cannot be read", key.path);
      return false;
    }
    for (size_t i = 0; values.get()[i] != 0; ++i) {
      hive_value_h v = values.get()[i];
      Malloced<char> name(hivex_value_key(h_, v));
      hive_type type = hive_t_none;
      size_t len = 0;
      Malloced<char> data(hivex_value_value(h_, v, &type, &len));
      if (!name || (!data && len != 0)) {
        error = Damaged("a value cannot be read", key.path);
        return false;
      }
      if (hivex_value_key_len(h_, v) != std::strlen(name.get())) {
        error = ValueNameHoldsNul(key.path, name.get());
        return false;
      }
      RawValue raw;
      // hivex stores the hive's type word as it is, and real hives hold types
      // beyond hive_type's range (device property types such as 0xFFFF0012):
      // its bytes are read, never its value as an enum.
      static_assert(sizeof(type) == sizeof(raw.type));
      std::memcpy(&raw.type, &type, sizeof raw.type);
      if (data) raw.data.assign(data.get(), data.get() + len);
      key.values.emplace_back(std::string(name.get()), std::move(raw));
    }
    return true;
  }

  hive_h* h_;
  const std::string& shown_;
  std::vector<HiveKey>& keys_;
  std::unordered_set<hive_node_h> seen_;
};

#endif  // CORVANE_HAVE_HIVEX

}  // namespace

bool HiveFilesSupported() {
#ifdef CORVANE_HAVE_HIVEX
  return true;
#else
  return false;
#endif
}

bool ReadHiveFile(const fs::path& file, const std::string& shown, std::vector<HiveKey>& keys,
                  std::string& error) {
  keys.clear();
#ifdef CORVANE_HAVE_HIVEX
  if (!CheckHeader(file, shown, error)) return false;
  errno = 0;
  std::unique_ptr<hive_h, HiveCloser> h(hivex_open(file.c_str(), 0));
  if (!h) {
    int e = errno;
    error = shown + ": damaged registry hive (" +
            (e == ENOTSUP ? std::string("its blocks are inconsistent") : std::strerror(e)) + ")";
    return false;
  }
  hive_node_h root = hivex_root(h.get());
  if (root == 0) {
    error = shown + ": damaged registry hive (no root key)";
    return false;
  }
  Walker walker(h.get(), shown, keys);
  if (!walker.Walk(root, "", 0, error)) {
    keys.clear();
    return false;
  }
  return true;
#else
  (void)file;
  error = shown + ": registry hive files can only be read by the native (Linux) build";
  return false;
#endif
}

bool PlantHiveKeys(Registry& registry, RootKey root, std::string_view at,
                   const std::vector<HiveKey>& keys, const std::string& shown, std::string& error) {
  for (const HiveKey& key : keys) {
    std::string path = JoinKeyPath(at, key.path);
    Status status;
    auto k = registry.Open(root, path, KeyAccess::ReadWrite, true, RegView::Default, &status);
    if (!k) {
      error = shown + ": cannot create " + std::string(RootKeyName(root)) + "\\" + path +
              " (error " + std::to_string(status.error) + ")";
      return false;
    }
    for (const auto& [name, value] : key.values) {
      status = k->Write(name, value);
      if (!status.ok()) {
        error = shown + ": cannot write \"" + name + "\" in " + path + " (error " +
                std::to_string(status.error) + ")";
        return false;
      }
    }
  }
  return true;
}

bool MountHive(Registry& registry, RootKey root, std::string_view at, const fs::path& file,
               const std::string& shown, std::string& error) {
  std::vector<HiveKey> keys;
  return ReadHiveFile(file, shown, keys, error) &&
         PlantHiveKeys(registry, root, at, keys, shown, error);
}

}  // namespace corvane::platform::sim
