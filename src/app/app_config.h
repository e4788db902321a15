#pragma once

#include <string>
#include <string_view>

namespace corvane::app {

// Where the vendor's web site lives. One base address; every other address
// (home page, help, update server) is derived from it.
struct AppConfig {
  std::string vendor_base_url = "https://www.corvane.com";
  // The search assistant page Browser Repair puts back into Internet
  // Explorer: the browser maker's own default.
  std::string ie_search_page = "http://ie.search.msn.com/{SUB_RFC1766}/srchasst/srchasst.htm";

  // base + path, with exactly one slash between them.
  std::string Url(std::string_view path) const {
    std::string base = vendor_base_url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (path.empty() || path.front() != '/') base += '/';
    return base + std::string(path);
  }
  std::string HomePageUrl() const { return Url("/"); }
  std::string HelpUrl() const { return Url("/help"); }
};

}  // namespace corvane::app
