#pragma once

// Registry behaviour every backend must show, the simulated one natively and
// the real one under Wine. Everything here holds on real Windows. Include this
// header in exactly one source file of a test program and instantiate it:
//
//   using corvane::platform::testing_suite::RegistrySuite;  // the macro wants a plain name
//   INSTANTIATE_TEST_SUITE_P(Sim, RegistrySuite, testing::Values(RegistryBackend{...}),
//                            RegistryBackendName);

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace corvane::platform::testing_suite {

// A registry and a scratch key the test may do anything under. The scratch
// key holds nothing yet (it may or may not exist); destroying the object removes
// whatever the test left.
class RegistryScratch {
 public:
  virtual ~RegistryScratch() = default;
  virtual Registry& registry() = 0;
  virtual RootKey root() const = 0;
  virtual std::string path() const = 0;
};

struct RegistryBackend {
  std::string name;
  std::function<std::unique_ptr<RegistryScratch>()> make;
  // Windows lists values in the order they were created; Wine's server keeps
  // them sorted by name. Where false, value order is not checked.
  bool values_in_insertion_order = true;
};

inline void PrintTo(const RegistryBackend& backend, std::ostream* os) {
  *os << backend.name;
}

inline std::string RegistryBackendName(const ::testing::TestParamInfo<RegistryBackend>& info) {
  return info.param.name;
}

class RegistrySuite : public ::testing::TestWithParam<RegistryBackend> {
 protected:
  void SetUp() override { scratch_ = GetParam().make(); }

  Registry& reg() { return scratch_->registry(); }
  RootKey root() { return scratch_->root(); }
  std::string Path(std::string_view sub = {}) {
    return sub.empty() ? scratch_->path() : JoinKeyPath(scratch_->path(), sub);
  }
  // Setup that cannot go on without its key: throws, which fails the test.
  std::unique_ptr<RegKey> Create(std::string_view sub = {}) {
    auto key = reg().Open(root(), Path(sub), KeyAccess::ReadWrite, true);
    if (!key) throw std::runtime_error("cannot create " + Path(sub));
    return key;
  }

  // Appends rather than `"x" + string`, which GCC 12 at -O3 warns about wrongly.
  static std::string Joined(std::string_view a, std::string_view b) {
    std::string out(a);
    out += b;
    return out;
  }

  std::unique_ptr<RegistryScratch> scratch_;
};

TEST_P(RegistrySuite, OpenCreatesOnlyWhenAsked) {
  Status error;
  EXPECT_EQ(reg().Open(root(), Path("a\\b\\c"), KeyAccess::Read, false, RegView::Default, &error),
            nullptr);
  EXPECT_TRUE(error.not_found()) << error.error;
  EXPECT_FALSE(reg().KeyExists(root(), Path("a")));

  auto key =
      reg().Open(root(), Path("a\\b\\c"), KeyAccess::ReadWrite, true, RegView::Default, &error);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(error.ok());
  // Every missing key along the path was created.
  EXPECT_TRUE(reg().KeyExists(root(), Path("a")));
  EXPECT_TRUE(reg().KeyExists(root(), Path("a\\b")));
  EXPECT_TRUE(reg().KeyExists(root(), Joined("\\", Path("a\\b\\c"))));  // leading backslash
  EXPECT_FALSE(reg().KeyExists(root(), Path("a\\b\\c\\d")));

  // Opening an existing key with create neither fails nor disturbs it.
  ASSERT_TRUE(key->WriteDword("kept", 7).ok());
  auto again = reg().OpenWrite(root(), Path("a\\b\\c"), true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ReadDword("kept"), 7u);
}

TEST_P(RegistrySuite, SubkeysEnumerateSortedCaseInsensitively) {
  for (const char* name : {"zeta", "Alpha", "beta", "Gamma", "alpha2", "10", "9"}) Create(name);
  auto key = reg().OpenRead(root(), Path());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->SubkeyNames(),
            (std::vector<std::string>{"10", "9", "Alpha", "alpha2", "beta", "Gamma", "zeta"}));

  KeyInfo info = key->Info();
  EXPECT_EQ(info.subkey_count, 7u);
  EXPECT_EQ(info.value_count, 0u);
  EXPECT_EQ(info.max_subkey_name, 6u);

  // The walk stops when the visitor says so.
  std::vector<std::string> seen;
  key->ForEachSubkey([&](std::string_view name) {
    seen.emplace_back(name);
    return seen.size() < 3;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "9", "Alpha"}));
}

TEST_P(RegistrySuite, ValuesEnumerateInCreationOrder) {
  auto key = Create();
  for (const char* name : {"b", "a", "C", ""}) ASSERT_TRUE(key->WriteString(name, name).ok());
  ASSERT_TRUE(key->WriteString("b", "rewritten").ok());  // keeps its place

  std::vector<std::string> names = key->ValueNames();
  if (GetParam().values_in_insertion_order) {
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "C", ""}));
  } else {
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "C", "a", "b"}));
  }
  KeyInfo info = key->Info();
  EXPECT_EQ(info.value_count, 4u);
  EXPECT_EQ(info.max_value_name, 1u);
  EXPECT_EQ(info.max_value_data, 20u);  // "rewritten" + terminator in UTF-16
}

TEST_P(RegistrySuite, SubkeysOpenFromTheirParent) {
  Create("Parent\\Child\\Grandchild")->WriteDword("depth", 3);
  auto parent = reg().OpenRead(root(), Path("parent"));
  ASSERT_NE(parent, nullptr);
  auto child = parent->OpenSubkey("CHILD");  // names ignore case here too
  ASSERT_NE(child, nullptr);
  auto grandchild = child->OpenSubkey("grandchild");
  ASSERT_NE(grandchild, nullptr);
  EXPECT_EQ(grandchild->ReadDword("depth"), 3u);
  EXPECT_EQ(child->SubkeyNames(), std::vector<std::string>{"Grandchild"});
  EXPECT_EQ(parent->OpenSubkey("missing"), nullptr);
  EXPECT_EQ(grandchild->OpenSubkey("missing"), nullptr);
  // A key that is no link opens for a walk as it opens otherwise.
  ASSERT_NE(parent->OpenSubkeyNoLink("child"), nullptr);
  EXPECT_EQ(parent->OpenSubkeyNoLink("child")->SubkeyNames(),
            std::vector<std::string>{"Grandchild"});
  EXPECT_EQ(parent->OpenSubkeyNoLink("missing"), nullptr);

  // A subkey opened from its parent is read-only.
  EXPECT_FALSE(grandchild->WriteDword("depth", 4).ok());
  EXPECT_EQ(grandchild->ReadDword("depth"), 3u);

  // Once the tree is gone, nothing opens from a stale handle.
  ASSERT_TRUE(reg().DeleteKeyTree(root(), Path("parent")).ok());
  EXPECT_EQ(parent->OpenSubkey("child"), nullptr);
}

TEST_P(RegistrySuite, ValuesEnumerateWithTheirData) {
  auto key = Create();
  ASSERT_TRUE(key->WriteString("text", "hello").ok());
  ASSERT_TRUE(key->WriteDword("number", 42).ok());
  ASSERT_TRUE(key->Write("odd", RawValue::Binary({1, 2, 3})).ok());
  ASSERT_TRUE(key->WriteString("", "default").ok());

  // The same pairs, in the same order, as the names read one by one.
  std::vector<std::pair<std::string, RawValue>> expected, seen;
  for (const std::string& name : key->ValueNames()) expected.emplace_back(name, *key->Read(name));
  key->ForEachNamedValue([&](const std::string& name, const RawValue& value) {
    seen.emplace_back(name, value);
    return true;
  });
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, expected[i].first);
    EXPECT_EQ(seen[i].second.type, expected[i].second.type) << seen[i].first;
    EXPECT_EQ(seen[i].second.data, expected[i].second.data) << seen[i].first;
  }

  int visits = 0;
  key->ForEachNamedValue([&](const std::string&, const RawValue&) { return ++visits < 2; });
  EXPECT_EQ(visits, 2);
}

TEST_P(RegistrySuite, TypedValuesRoundTripExactly) {
  auto key = Create();
  const RawValue values[] = {
      RawValue::String("C:\\Program Files\\Ünï 中\\app.exe"),
      RawValue::ExpandString("%SystemRoot%\\system32"),
      RawValue::Dword(0xDEADBEEF),
      RawValue::Qword(0x0123456789ABCDEFull),
      RawValue::Binary({0x00, 0xFF, 0x10, 0x80}),
      RawValue::Binary({}),
      RawValue::MultiString({"one", "two", "three"}),
      RawValue::Binary({1, 2, 3}, kRegNone),
  };
  for (size_t i = 0; i < std::size(values); ++i)
    ASSERT_TRUE(key->Write(Joined("v", std::to_string(i)), values[i]).ok()) << i;
  auto reopened = reg().OpenRead(root(), Path());
  ASSERT_NE(reopened, nullptr);
  for (size_t i = 0; i < std::size(values); ++i) {
    auto back = reopened->Read(Joined("v", std::to_string(i)));
    ASSERT_TRUE(back.has_value()) << i;
    EXPECT_EQ(*back, values[i]) << i;
  }
  EXPECT_EQ(reopened->ReadString("v0"), "C:\\Program Files\\Ünï 中\\app.exe");
  EXPECT_EQ(reopened->ReadString("v1"), "%SystemRoot%\\system32");
  EXPECT_EQ(reopened->ReadString("v2"), std::nullopt);  // not a string type
  EXPECT_EQ(reopened->ReadDword("v2"), 0xDEADBEEFu);
  EXPECT_EQ(reopened->GetDataType("v4"), DataType::Binary);
  EXPECT_EQ(reopened->Read("v6")->AsMultiString(),
            (std::vector<std::string>{"one", "two", "three"}));
}

TEST_P(RegistrySuite, OddDataComesBackByteExact) {
  auto key = Create();
  struct Case {
    const char* name;
    RawValue value;
    std::string as_string;
    uint32_t as_dword;
  };
  const Case cases[] = {
      {"unterminated", RawValue::Binary({'a', 0, 'b', 0}, kRegSz), "ab", 0x00620061},
      {"odd length", RawValue::Binary({'a', 0, 'b'}, kRegSz), "a", 0x00620061},
      {"empty string", RawValue::Binary({}, kRegSz), "", 0},
      {"short dword", RawValue::Binary({0x01, 0x02, 0x03}, kRegDword), "", 0x030201},
      {"long dword", RawValue::Binary({1, 0, 0, 0, 9, 9}, kRegDword), "", 1},
  };
  for (const auto& c : cases) ASSERT_TRUE(key->Write(c.name, c.value).ok()) << c.name;
  for (const auto& c : cases) {
    auto back = key->Read(c.name);
    ASSERT_TRUE(back.has_value()) << c.name;
    EXPECT_EQ(*back, c.value) << c.name;
    if (c.value.type == kRegSz) {
      EXPECT_EQ(key->ReadString(c.name), c.as_string) << c.name;
    }
    EXPECT_EQ(back->AsDword(), c.as_dword) << c.name;
  }
}

TEST_P(RegistrySuite, DefaultValueIsTheEmptyName) {
  auto key = Create();
  EXPECT_FALSE(key->ValueExists(""));  // a new key has no default value
  EXPECT_FALSE(key->Read("").has_value());
  EXPECT_EQ(key->ReadString(""), "");
  ASSERT_TRUE(key->WriteString("", "default text").ok());
  EXPECT_TRUE(key->ValueExists(""));
  EXPECT_EQ(key->ReadString(""), "default text");
  EXPECT_EQ(key->GetDataType(""), DataType::String);
  EXPECT_TRUE(key->DeleteValue("").ok());
  EXPECT_FALSE(key->ValueExists(""));
}

TEST_P(RegistrySuite, DeleteValueRemovesOnlyThatValue) {
  auto key = Create();
  ASSERT_TRUE(key->WriteString("keep", "1").ok());
  ASSERT_TRUE(key->WriteString("drop", "2").ok());
  EXPECT_TRUE(key->DeleteValue("DROP").ok());
  EXPECT_FALSE(key->ValueExists("drop"));
  EXPECT_TRUE(key->ValueExists("keep"));
  EXPECT_EQ(key->ValueNames(), std::vector<std::string>{"keep"});
  EXPECT_TRUE(key->DeleteValue("drop").not_found());
}

TEST_P(RegistrySuite, DeleteKeyTreeRemovesEverythingBelow) {
  Create("victim\\child\\grandchild")->WriteString("deep", "x");
  Create("victim")->WriteDword("top", 1);
  Create("victim\\second");
  Create("sibling")->WriteString("stays", "y");

  EXPECT_TRUE(reg().DeleteKeyTree(root(), Path("VICTIM")).ok());
  EXPECT_FALSE(reg().KeyExists(root(), Path("victim")));
  EXPECT_FALSE(reg().KeyExists(root(), Path("victim\\child\\grandchild")));
  auto parent = reg().OpenRead(root(), Path());
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->SubkeyNames(), std::vector<std::string>{"sibling"});
  EXPECT_EQ(reg().OpenRead(root(), Path("sibling"))->ReadString("stays"), "y");

  EXPECT_TRUE(reg().DeleteKeyTree(root(), Path("victim")).not_found());
}

TEST_P(RegistrySuite, NamesAreCaseInsensitive) {
  Create("MixedCase\\Ärger")->WriteString("ValueName", "v");
  auto key = reg().OpenWrite(root(), Path("mixedcase\\äRGER"), false);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->ValueExists("VALUENAME"));
  EXPECT_EQ(key->ReadString("valuename"), "v");
  ASSERT_TRUE(key->WriteString("VALUEname", "w").ok());  // the same value
  EXPECT_EQ(key->ValueNames().size(), 1u);
  EXPECT_EQ(key->ReadString("ValueName"), "w");
  // Enumeration gives the names as created.
  EXPECT_EQ(reg().OpenRead(root(), Path())->SubkeyNames(), std::vector<std::string>{"MixedCase"});
  EXPECT_EQ(reg().OpenRead(root(), Path("MIXEDCASE"))->SubkeyNames(),
            std::vector<std::string>{"Ärger"});
}

TEST_P(RegistrySuite, MissingThingsReportNotFound) {
  auto key = Create();
  EXPECT_FALSE(key->Read("nothing").has_value());
  EXPECT_FALSE(key->ValueExists("nothing"));
  EXPECT_EQ(key->ReadString("nothing"), "");
  EXPECT_EQ(key->ReadDword("nothing"), std::nullopt);
  EXPECT_EQ(key->GetDataType("nothing"), std::nullopt);
  EXPECT_TRUE(key->DeleteValue("nothing").not_found());
  EXPECT_TRUE(reg().DeleteKeyTree(root(), Path("nothing\\deeper")).not_found());
  Status error;
  EXPECT_EQ(reg().Open(root(), Path("nothing"), KeyAccess::Read, false, RegView::Default, &error),
            nullptr);
  EXPECT_TRUE(error.not_found());
}

TEST_P(RegistrySuite, ReadOnlyKeyRefusesChanges) {
  Create()->WriteString("v", "1");
  auto key = reg().OpenRead(root(), Path());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->WriteString("v", "2").error, kErrorAccessDenied);
  EXPECT_EQ(key->WriteString("new", "2").error, kErrorAccessDenied);
  EXPECT_EQ(key->DeleteValue("v").error, kErrorAccessDenied);
  EXPECT_EQ(key->ReadString("v"), "1");
  EXPECT_FALSE(key->ValueExists("new"));
}

TEST_P(RegistrySuite, HandleToDeletedKeyFailsGracefully) {
  Create("gone\\child")->WriteString("v", "1");
  auto key = reg().OpenWrite(root(), Path("gone"), false);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(reg().DeleteKeyTree(root(), Path("gone")).ok());

  EXPECT_FALSE(key->WriteString("v", "2").ok());
  EXPECT_FALSE(key->Read("v").has_value());
  EXPECT_TRUE(key->SubkeyNames().empty());
  EXPECT_TRUE(key->ValueNames().empty());
  EXPECT_FALSE(key->DeleteValue("v").ok());
  // A write through the stale handle must not bring the key back.
  EXPECT_FALSE(reg().KeyExists(root(), Path("gone")));
}

}  // namespace corvane::platform::testing_suite
