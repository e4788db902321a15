// The browser cache through WinInet as Wine keeps it: entries planted with
// CommitUrlCacheEntryW are listed with their type and local file, removed,
// and a second removal reports the entry as gone; the evidence scan and
// clean see the same.
#include <gtest/gtest.h>

#include "platform/win32/win.h"

#include <wininet.h>

#include <algorithm>

#include "platform/win32/wide.h"
#include "privacy/evidence_clean.h"
#include "privacy/evidence_scan.h"
#include "wine/wine_test_env.h"

namespace corvane::platform {
namespace {

using wine_tests::Live;

// Plants an entry with a local file holding text; the local file's path.
std::string Plant(const std::wstring& url, const std::string& text, DWORD type) {
  wchar_t file[MAX_PATH] = {};
  if (!CreateUrlCacheEntryW(url.c_str(), 0, L"htm", file, 0)) return {};
  HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
  FILETIME none{};
  if (!CommitUrlCacheEntryW(url.c_str(), file, none, none, type, nullptr, 0, nullptr, nullptr))
    return {};
  return win32::FromWide(file);
}

std::vector<UrlCacheEntry> Entries() {
  std::vector<UrlCacheEntry> out;
  EXPECT_TRUE(Live()
                  .url_cache()
                  .ForEachEntry([&](const UrlCacheEntry& e) {
                    out.push_back(e);
                    return true;
                  })
                  .ok());
  return out;
}

const UrlCacheEntry* Find(const std::vector<UrlCacheEntry>& entries, const std::string& url) {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const UrlCacheEntry& e) { return e.url == url; });
  return it == entries.end() ? nullptr : &*it;
}

TEST(Win32UrlCache, ListsRemovesAndReportsGoneEntries) {
  const std::string file = Plant(L"http://corvane.test/page.htm", "12345", NORMAL_CACHE_ENTRY);
  ASSERT_FALSE(file.empty()) << GetLastError();
  const auto entries = Entries();
  const UrlCacheEntry* page = Find(entries, "http://corvane.test/page.htm");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->type & kNormalCacheEntry, 0u);
  EXPECT_TRUE(Live().files().FileExists(page->local_file)) << page->local_file;

  ASSERT_TRUE(Live().url_cache().DeleteEntry("http://corvane.test/page.htm").ok());
  EXPECT_EQ(Find(Entries(), "http://corvane.test/page.htm"), nullptr);
  EXPECT_TRUE(Live().url_cache().DeleteEntry("http://corvane.test/page.htm").not_found());
}

TEST(Win32UrlCache, EvidenceScanSplitsPagesFromCookiesAndCleansThem) {
  ASSERT_FALSE(Plant(L"http://corvane.test/a.htm", "abc", NORMAL_CACHE_ENTRY).empty());
  ASSERT_FALSE(
      Plant(L"Cookie:user@corvane.test/", "c", NORMAL_CACHE_ENTRY | COOKIE_CACHE_ENTRY).empty());
  privacy::TExcludeContents none;
  core::ScanState state{core::kScanning};
  core::NullProgress progress;
  privacy::EvidenceScanContext context{Live().machine(), none, state, progress};
  privacy::TResultContents found;
  privacy::ScanEvidenceItem(context, *privacy::FindEvidenceItem("Cache"), found);
  privacy::ScanEvidenceItem(context, *privacy::FindEvidenceItem("Cookies"), found);
  auto page = std::find_if(found.begin(), found.end(), [](const privacy::TResultContent& r) {
    return r.ValueName == "http://corvane.test/a.htm";
  });
  auto cookie = std::find_if(found.begin(), found.end(), [](const privacy::TResultContent& r) {
    return r.ValueName == "Cookie:user@corvane.test/";
  });
  ASSERT_NE(page, found.end());
  ASSERT_NE(cookie, found.end());
  EXPECT_EQ(page->Kind, privacy::kIeCacheKind);
  EXPECT_EQ(page->Size, 3u);
  EXPECT_EQ(cookie->Kind, privacy::kIeCookieKind);

  privacy::ResultCollections contents;
  contents[privacy::kInternetExplorer] = {*page, *cookie};
  const auto result = privacy::CleanEvidence(Live().machine(), contents);
  EXPECT_EQ(result.cleaned, 2);
  EXPECT_EQ(Find(Entries(), "http://corvane.test/a.htm"), nullptr);
  EXPECT_EQ(Find(Entries(), "Cookie:user@corvane.test/"), nullptr);
}

}  // namespace
}  // namespace corvane::platform
