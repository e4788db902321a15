#include "regclean/checks/file_reference.h"

#include "app/shared_functions.h"
#include "platform/file_system.h"

namespace corvane::regclean {

std::string InvalidFileReferenceText(std::string_view file) {
  std::string ext = platform::ExtractFileExt(file);
  if (!ext.empty()) ext.erase(0, 1);
  std::string text = "Value \"$";
  text += ext;
  text += " \" has invalid file reference: ";
  text += file;
  return text;
}

bool HasDriveRoot(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  return text.size() >= b + 3 && text[b + 1] == ':' && text[b + 2] == '\\';
}

}  // namespace corvane::regclean
