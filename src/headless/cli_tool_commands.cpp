/*
 * Lists each tool in the tool catalog with its key, caption and page, plus the command-line verbs
 * it offers and any refusal for the current platform family. The output is a JSON object or one
 * text line per tool. The family is read once from the machine and passed to ToolRefusal for every
 * tool.
 */
#include "app/navigation.h"
#include "headless/cli_commands.h"
#include "headless/json_writer.h"
#include "headless/tool_module.h"

namespace corvane::headless {
namespace {

// Page captions indexed by a tool's page value, so each tool's page must be below kPageCount.
constexpr const char* kPageNames[app::Navigation::kPageCount] = {"Home", "Scan", "Backup",
                                                                 "Optimize", "Utilities"};

}  // namespace

int RunTools(const CliArgs& args, MachineHandle& handle, CliIo& io) {
  const platform::PlatformFamily family = handle.machine().system.Platform();
  if (args.json) {
    JsonWriter json;
    json.BeginObject().Key("tools").BeginArray();
    for (const ToolModule* module : ToolCatalog()) {
      const ToolModule& tool = *module;
      json.BeginObject()
          .Key("key")
          .String(tool.key)
          .Key("caption")
          .String(tool.caption)
          .Key("page")
          .String(kPageNames[tool.page]);
      json.Key("commands").BeginArray();
      for (const CliVerb& verb : tool.verbs) json.String(verb.name);
      json.EndArray();
      // An empty refusal means the tool is allowed here; JSON then writes null in place of a
      // string.
      const std::string refusal = ToolRefusal(tool, family);
      json.Key("refused");
      refusal.empty() ? json.Null() : json.String(refusal);
      json.EndObject();
    }
    json.EndArray().EndObject();
    io.out << json.text() << "\n";
    return kExitOk;
  }
  for (const ToolModule* module : ToolCatalog()) {
    const ToolModule& tool = *module;
    io.out << tool.caption << " (" << tool.key << ", " << kPageNames[tool.page] << " page):";
    // Notes whether the tool offers any verb, so that a tool without one gets an explicit note
    // rather than a bare colon.
    bool any = false;
    for (const CliVerb& verb : tool.verbs) {
      io.out << " " << verb.name;
      any = true;
    }
    if (!any) io.out << " not available from the command line yet";
    // The refusal is appended in brackets only when ToolRefusal returns text for this family.
    if (const std::string refusal = ToolRefusal(tool, family); !refusal.empty())
      io.out << " [refused here: " << refusal << "]";
    io.out << "\n";
  }
  return kExitOk;
}

}  // namespace corvane::headless
