/*
 * Describes every optimisation tweak as data and answers lookups on it. kKeys gives each symbolic
 * TweakKey its registry root and path, which Where resolves. BuildCatalog lists the 47 rows, each
 * with its XP and Vista box names, caption, number and backup section name. Each row also holds
 * the fields its section records, the actions a run applies and the actions a restore performs.
 * TweakCatalog builds that list once and keeps it for the program's life, so TweakByNumber and
 * TweakByBox can return pointers into it. TweakValue::Raw turns a row's value into the registry's
 * raw form, and RestoreOrder gives the tweak numbers in the catalog's restore order.
 */
#include "optimizer/tweak_catalog.h"

#include <vector>

namespace corvane::optimizer {
namespace {

using core::RootKey;
using enum TweakKey;
using enum FieldRule;
using enum BoxPlace;

// Short names so that kKeys reads like registry paths. HKEY_CLASSES_ROOT is used only once, for
// AviHandler, and is spelled out there.
constexpr RootKey HKLM = RootKey::LocalMachine;
constexpr RootKey HKCU = RootKey::CurrentUser;

// Pairs a TweakKey with its root and path. Where scans these rows in order, so the first row for a
// key wins.
struct KeyRow {
  TweakKey key;
  KeyLocation where;
};

// Every TweakKey that the catalog uses has exactly one row here. Paths are relative to the root
// and use backslashes, except SlashDesktop. Registry key names ignore case, so
// "explorer\\Advanced" and "Explorer\\..." name keys in the same tree.
constexpr KeyRow kKeys[] = {
    {Desktop, {HKCU, "Control Panel\\Desktop"}},
    {WindowMetrics, {HKCU, "Control Panel\\Desktop\\WindowMetrics"}},
    {PolExplorerCU, {HKCU, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer"}},
    {PolExplorerLM, {HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer"}},
    {PolNetwork, {HKCU, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network"}},
    {PolSystem, {HKLM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"}},
    {Prefetch,
     {HKLM,
      "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory "
      "Management\\PrefetchParameters"}},
    {MemMgmt, {HKLM, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management"}},
    {ExplorerLM, {HKLM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer"}},
    {ExplorerCU, {HKCU, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer"}},
    {UnloadDLL, {HKLM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AlwaysUnloadDLL"}},
    {Advanced, {HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\explorer\\Advanced"}},
    {IdeClass,
     {HKLM,
      "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96A-E325-11CE-BFC1-08002BE10318}\\0000"}},
    {FileSystem, {HKLM, "SYSTEM\\CurrentControlSet\\Control\\FileSystem"}},
    {OptimalLayout, {HKLM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\OptimalLayout"}},
    {BootOptimize, {HKLM, "SOFTWARE\\Microsoft\\Dfrg\\BootOptimizeFunction"}},
    {LanmanServer, {HKLM, "SYSTEM\\CurrentControlSet\\Services\\LanmanServer\\Parameters"}},
    {Winlogon, {HKLM, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"}},
    {Dnscache, {HKLM, "SYSTEM\\CurrentControlSet\\Services\\Dnscache\\Parameters"}},
    {SchedNameSpace,
     {HKLM,
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RemoteComputer\\NameSpace\\"
      "{D6277990-4C6A-11CF-8D87-00AA0060F5BF}"}},
    {InetSettingsLM, {HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"}},
    {InetCacheLM, {HKLM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Cache"}},
    {InetCacheCU, {HKCU, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Cache"}},
    {MSTCP, {HKLM, "System\\CurrentControlSet\\Services\\VxD\\MSTCP"}},
    {VxdBios, {HKLM, "System\\CurrentControlSet\\Services\\VxD\\BIOS"}},
    {Tcpip, {HKLM, "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters"}},
    {NetBT, {HKLM, "SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters"}},
    {CrashControl, {HKLM, "System\\CurrentControlSet\\Control\\CrashControl"}},
    {DWM, {HKCU, "Software\\Microsoft\\Windows\\DWM"}},
    // A key of its own directly under HKEY_CURRENT_USER, slashes and all.
    {SlashDesktop, {HKCU, "/ControlPanel/Desktop"}},
    {AviHandler, {RootKey::ClassesRoot, "CLSID\\{87D62D94-71B3-4b9a-9489-5FE6850DC73E}"}},
    {Control, {HKLM, "SYSTEM\\CurrentControlSet\\Control"}},
};

// Shorthands for the table below.
TweakAction Set(TweakKey key, bool create, std::string_view name, TweakValue value) {
  // Builds a Set whose value is fixed in the catalog, e.g. row 19's Dword(1). create is carried as
  // given; rows such as 7, 10, 14 and 16 pass false.
  return {
      .kind = ActionKind::Set, .key = key, .create = create, .value_name = name, .value = value};
}
// Builds a Set whose value comes from the backup instead. field is the 1-based position among the
// row's saved fields; for example, row 15 restores CacheHashTableSize from field 2, its second
// Num. use says how that saved text is read. The value's type defaults to a DWORD, and its number
// and text are left 0 and empty here.
TweakAction SetField(TweakKey key, bool create, std::string_view name, int field, FieldUse use,
                     uint32_t type = core::kRegDword) {
  return {.kind = ActionKind::Set,
          .key = key,
          .create = create,
          .value_name = name,
          .value = {type, 0, {}},
          .field = field,
          .use = use};
}
// Removes one value by name; the action carries only the key and the name.
TweakAction Delete(TweakKey key, std::string_view name) {
  return {.kind = ActionKind::Delete, .key = key, .value_name = name};
}
// Runs a command line, with no key or value. Row 29 stops and then starts uxsms after setting its
// DWM values, in both its run and its restore, so the order inside each list matters. Rows 41 and
// 42 unregister with regsvr32 /u on a run and register again on a restore.
TweakAction Run(std::string_view command) {
  return {.kind = ActionKind::Run, .command = command};
}
// A field recorded as a number. absent is stored as given and stays empty unless passed. Rows 15
// and 43 pass the same numbers their run writes, while row 13 passes "500" where its run writes 0.
// Rows 1 and 14 build StringAsNumber fields and row 39 a DwordOr field directly, the only kinds
// not made here or by Str.
SavedField Num(TweakKey key, std::string_view name, std::string_view absent = {}) {
  return {Number, key, name, absent};
}
// A field recorded as text, with no absent text. Each Str field that a restore reads back is
// restored with kText as a REG_SZ (rows 2, 8, 12, 20, 23 and 24).
SavedField Str(TweakKey key, std::string_view name) {
  return {StringOnly, key, name, {}};
}
// A value-initialised field for a section that records nothing from the registry. Rows 6, 25, 28,
// 41 and 42 hold only this field. Row 37 uses it as its second field, so TcpMaxDupAcks is not
// recorded.
const SavedField kEmptyField{};

// Lists the rows in row order 1..47, and OptimizeChoice::tweaks[i] belongs to row i + 1. number,
// not row, is the key used by TweakByNumber and kRestoreOrder, and the two differ; for example,
// row 1 has number 18. The 47 entries must stay in step with kTweakCount.
std::vector<TweakRow> BuildCatalog() {
  // kText writes the saved text back as a string value: rows 2, 8, 12, 20, 23 (second field) and
  // 24.
  constexpr auto kText = FieldUse::AsText;
  // kZero is used by the restores of rows 5, 11, 26 and 27. All of them record their fields with
  // Num and an absent text of "0".
  constexpr auto kZero = FieldUse::IntEmptyZero;
  // kStrict is used by row 15's four DNS values and by row 23's EnablePrefetcher.
  constexpr auto kStrict = FieldUse::IntStrict;
  // Only row 9 uses kLenient. It reads the same EnablePrefetcher value that row 23 reads with
  // kStrict, and the two rows record absent as "0" and "1" respectively.
  constexpr auto kLenient = FieldUse::IntLenient;
  // Rows 10, 13, 17, 18, 19, 35, 36 and 40 have an empty restore list. Row 5 records only the LM
  // value, but its restore writes both the CU and the LM value from that one field. Row 15's run
  // opens SchedNameSpace, creating it if needed, before the DNS values, and its restore deletes
  // that key first. Row 25's restore deletes the whole AviHandler key. Row 40 sets only boxes,
  // caption and help. Row 44 spells ClearRecentDocsOnexit with a small x; value names ignore case,
  // so it touches the same value as row 3.
  return {
      {.row = 1,
       .box = "Ochk1",
       .vista_box = "CheckBox1",
       .caption = "Best Vision Effect",
       .number = 18,
       .section = "Best Vision Effect",
       .saved = {{StringAsNumber, WindowMetrics, "MinAniMate", {}}},
       .apply = {Set(WindowMetrics, true, "MinAniMate", Text("0"))},
       .restore = {Delete(WindowMetrics, "MinAniMate")},
       .help = "Turns off the animation of windows being minimised and restored, so windows "
               "appear and disappear at once."},
      {.row = 2,
       .box = "Ochk2",
       .vista_box = "CheckBox4",
       .caption = "Optimize Menu Display",
       .number = 5,
       .section = "Quicken menu display speed",
       .saved = {Str(Desktop, "MenuShowDelay")},
       .apply = {Set(Desktop, true, "MenuShowDelay", Text("400"))},
       .restore = {SetField(Desktop, true, "MenuShowDelay", 1, kText, core::kRegSz)},
       .removes_fields = true,
       .help = "Optimization of Start Menu is able to accelerate all menus' speed. "},
      {.row = 3,
       .box = "Ochk3",
       .vista_box = "CheckBox5",
       .caption = "Disable Recent File",
       .number = 19,
       .section = "Disable Recent File",
       .saved = {Num(PolExplorerCU, "ClearRecentDocsOnExit")},
       .apply = {Set(PolExplorerCU, true, "ClearRecentDocsOnExit", Dword(1))},
       .restore = {Set(PolExplorerCU, true, "ClearRecentDocsOnExit", Dword(0))},
       .help = "Windows empties the list of recently opened documents when you log off, so "
               "others cannot see what you worked on."},
      {.row = 4,
       .box = "Ochk4",
       .vista_box = "CheckBox2",
       .caption = "Close Customized Menu",
       .number = 20,
       .section = "Close Customized Menu",
       .saved = {Num(PolExplorerCU, "NoCommonGroups")},
       .apply = {Set(PolExplorerCU, true, "NoCommonGroups", Dword(1))},
       .restore = {Set(PolExplorerCU, true, "NoCommonGroups", Dword(0))},
       .help = "The Start menu shows only your own program groups and leaves out the groups "
               "shared by all users, so it opens faster."},
      {.row = 5,
       .box = "Ochk5",
       .vista_box = "CheckBox3",
       .caption = "Remove Shortcut Arrow",
       .number = 13,
       .section = "Disable Tracking of Broken Shortcut Links",
       .saved = {Num(PolExplorerLM, "NoResolveTrack", "0")},
       .apply = {Set(PolExplorerCU, true, "NoResolveTrack", Dword(1)),
                 Set(PolExplorerLM, true, "NoResolveTrack", Dword(1))},
       .restore = {SetField(PolExplorerCU, true, "NoResolveTrack", 1, kZero),
                   SetField(PolExplorerLM, true, "NoResolveTrack", 1, kZero)},
       .removes_fields = true,
       .help = "Windows stops searching the disks for the new place of a file whose shortcut "
               "has broken, which can take a long time."},
      {.row = 6,
       .box = "Ochk6",
       .caption = "Multi-page in START",
       .number = 21,
       .section = "Multi-page in START",
       .place = XpOnly,
       .saved = {kEmptyField},
       .apply = {Set(Advanced, true, "StartMenuScrollPrograms", Text("false"))},
       .restore = {Delete(Advanced, "StartMenuScrollPrograms")},
       .help = "A long Programs menu is shown in several columns instead of a scrolling list."},
      {.row = 7,
       .box = "Ochk7",
       .vista_box = "CheckBox7",
       .caption = "Enable Hardware Optimization",
       .number = 22,
       .section = "Enable Hardware Optimization",
       .saved = {Num(IdeClass, "EnableUDMA66")},
       .apply = {Set(IdeClass, false, "EnableUDMA66", Dword(1))},
       .restore = {Set(IdeClass, false, "EnableUDMA66", Dword(0))},
       .help = "Lets the IDE controller use the Ultra DMA 66 transfer mode when the disk "
               "supports it."},
      {.row = 8,
       .box = "Ochk8",
       .vista_box = "CheckBox8",
       .caption = "Auto Release .DLL",
       .number = 10,
       .section = "Force Windows to Unload DLLs from Memory",
       .saved = {Str(UnloadDLL, "")},
       .apply = {Set(UnloadDLL, true, "", Text("1"))},
       .restore = {SetField(UnloadDLL, true, "", 1, kText, core::kRegSz)},
       .removes_fields = true,
       .help = "Windows Explorer unloads libraries from memory as soon as no program uses them "
               "any more, which frees memory."},
      {.row = 9,
       .box = "Ochk9",
       .vista_box = "CheckBox9",
       .caption = "Manage the Windows Prefetcher Service",
       .number = 9,
       .section = "Optimize the Windows Prefetcher Service",
       .saved = {Num(Prefetch, "EnablePrefetcher", "0")},
       .apply = {Set(Prefetch, true, "EnablePrefetcher", Dword(1))},
       .restore = {SetField(Prefetch, true, "EnablePrefetcher", 1, kLenient)},
       .removes_fields = true,
       .help = "The prefetcher loads only what programs need, not what Windows needs at start, "
               "which keeps memory free for your work."},
      {.row = 10,
       .box = "Ochk10",
       .vista_box = "CheckBox12",
       .caption = "Optimize NTFS Volume",
       .number = 23,
       .section = "Optimize NTFS Volume",
       .saved = {Num(FileSystem, "NtfsDisableLastAccessUpdate")},
       .apply = {Set(FileSystem, false, "NtfsDisableLastAccessUpdate", Dword(1))},
       .help = "NTFS stops writing the time of the last access to every file it reads, which "
               "saves many small disk writes."},
      {.row = 11,
       .box = "Ochk11",
       .vista_box = "CheckBox11",
       .caption = "Auto Optimize Disk",
       .number = 7,
       .section = "Optimize Hard Disk When Idle",
       .saved = {Num(OptimalLayout, "EnableAutoLayout", "0")},
       .apply = {Set(OptimalLayout, true, "EnableAutoLayout", Dword(1))},
       .restore = {SetField(OptimalLayout, true, "EnableAutoLayout", 1, kZero)},
       .removes_fields = true,
       .help = "Windows arranges the files programs start with on the disk while the computer "
               "is idle, so they load faster."},
      {.row = 12,
       .box = "Ochk12",
       .vista_box = "CheckBox10",
       .caption = "Automatic Boot Disk Optimization",
       .number = 8,
       .section = "Automatic Boot Disk Optimization",
       .saved = {Str(BootOptimize, "Enable")},
       .apply = {Set(BootOptimize, true, "Enable", Text("N"))},
       .restore = {SetField(BootOptimize, true, "Enable", 1, kText, core::kRegSz)},
       .removes_fields = true,
       .help = "Disable disk defragmentation when Windows starts up, boosting Windows start up "
               "speed"},
      {.row = 13,
       .box = "Ochk13",
       .vista_box = "CheckBox13",
       .caption = "Disable Default Share",
       .number = 51,
       .section = "Disable Default Share",
       .saved = {Num(LanmanServer, "AutoShareServer", "500")},
       .apply = {Set(LanmanServer, true, "AutoShareServer", Dword(0))},
       .help = "Windows no longer shares the root of every drive over the network for "
               "administrators."},
      {.row = 14,
       .box = "Ochk14",
       .vista_box = "CheckBox16",
       .caption = "Disable Net Access To Floppy",
       .number = 25,
       .section = "Disable Net Access To Floppy",
       .saved = {{StringAsNumber, Winlogon, "AllocateFloppies", {}}},
       .apply = {Set(Winlogon, false, "AllocateFloppies", Text("1"))},
       .restore = {Set(Winlogon, false, "AllocateFloppies", Text("0"))},
       .help = "Only the user logged on at this computer may use its floppy drives; nobody can "
               "reach them over the network."},
      {.row = 15,
       .box = "Ochk15",
       .vista_box = "CheckBox17",
       .caption = "Optimize Net Cache Speed",
       .number = 3,
       .section = "Optimize network speed",
       .saved = {Num(Dnscache, "CacheHashTableBucketSize", "1"),
                 Num(Dnscache, "CacheHashTableSize", "384"),
                 Num(Dnscache, "MaxCacheEntryTtlLimit", "64000"),
                 Num(Dnscache, "MaxSOACacheEntryTtlLimit", "301")},
       .apply = {{.kind = ActionKind::OpenKey, .key = SchedNameSpace, .create = true},
                 Set(Dnscache, true, "CacheHashTableBucketSize", Dword(1)),
                 Set(Dnscache, true, "CacheHashTableSize", Dword(384)),
                 Set(Dnscache, true, "MaxCacheEntryTtlLimit", Dword(64000)),
                 Set(Dnscache, true, "MaxSOACacheEntryTtlLimit", Dword(301))},
       .restore = {{.kind = ActionKind::DeleteKey, .key = SchedNameSpace},
                   SetField(Dnscache, true, "CacheHashTableBucketSize", 1, kStrict),
                   SetField(Dnscache, true, "CacheHashTableSize", 2, kStrict),
                   SetField(Dnscache, true, "MaxCacheEntryTtlLimit", 3, kStrict),
                   SetField(Dnscache, true, "MaxSOACacheEntryTtlLimit", 4, kStrict)},
       .removes_fields = true,
       .help = "The DNS cache keeps more names and keeps them longer, so web pages you visit "
               "again are found faster."},
      {.row = 16,
       .box = "Ochk16",
       .vista_box = "CheckBox14",
       .caption = "IE Multi-thread Download",
       .number = 24,
       .section = "IE Multi-thread Download",
       .saved = {Num(InetSettingsLM, "MaxConnectionsPerServer")},
       .apply = {Set(InetSettingsLM, false, "MaxConnectionsPerServer", Dword(5))},
       .restore = {Set(InetSettingsLM, false, "MaxConnectionsPerServer", Dword(1))},
       .help = "The best thread number of IE maximal synchronous downloads is between 5 and 8. "
               "This function is mainly used to fix IE multi-thread download issue."},
      {.row = 17,
       .box = "Ochk17",
       .vista_box = "CheckBox15",
       .caption = "Optimize ADSL/Cable parameter",
       .number = 14,
       .section = "Optimize the DefaultTTL Settings",
       .saved = {Str(MSTCP, "DefaultRcvWindow"), Str(MSTCP, "DefaultTTL")},
       .apply = {Set(MSTCP, true, "DefaultRcvWindow", Text("4288")),
                 Set(MSTCP, true, "DefaultTTL", Text("128"))},
       .help = "Sets the receive window and the packet lifetime of the network stack to values "
               "that suit broadband connections."},
      {.row = 18,
       .box = "Ochk18",
       .vista_box = "CheckBox18",
       .caption = "Enhance Modem Performance",
       .number = 26,
       .section = "Enhance Modem Performance",
       .saved = {Num(Tcpip, "EnablePMTUDiscovery")},
       .apply = {Set(Tcpip, false, "EnablePMTUDiscovery", Dword(1))},
       .help = "Windows finds the largest packet size the connection carries, so data is not "
               "split more than needed."},
      {.row = 19,
       .box = "Ochk19",
       .vista_box = "CheckBox19",
       .caption = "Close Mini-map Memory",
       .number = 29,
       .section = "Close Mini-map Memory",
       .saved = {Num(PolExplorerCU, "NoThumbnailCache")},
       .apply = {Set(PolExplorerCU, false, "NoThumbnailCache", Dword(1))},
       .help = "Windows Explorer stops keeping thumbnail pictures in hidden cache files in "
               "every folder it shows."},
      {.row = 20,
       .box = "Ochk20",
       .vista_box = "CheckBox22",
       .caption = "Unresponsive Program",
       .number = 6,
       .section = "Optimize the system to the wrong handle",
       .saved = {Str(Desktop, "AutoEndTasks"), Str(Desktop, "HungAppTimeout"),
                 Str(Desktop, "WaitToKillAppTimeout")},
       .apply = {Set(Desktop, true, "AutoEndTasks", Text("1")),
                 Set(Desktop, true, "HungAppTimeout", Text("200")),
                 Set(Desktop, true, "WaitToKillAppTimeout", Text("1000"))},
       .restore = {SetField(Desktop, true, "AutoEndTasks", 1, kText, core::kRegSz),
                   SetField(Desktop, true, "HungAppTimeout", 2, kText, core::kRegSz),
                   SetField(Desktop, true, "WaitToKillAppTimeout", 3, kText, core::kRegSz)},
       .removes_fields = true},
      {.row = 21,
       .box = "Ochk21",
       .vista_box = "CheckBox21",
       .caption = "Quit Without Auto Saving",
       .number = 27,
       .section = "Quit Without Auto Saving",
       .saved = {Num(PolExplorerCU, "NoSaveSettings")},
       .apply = {Set(PolExplorerCU, false, "NoSaveSettings", Dword(1))},
       .restore = {Set(PolExplorerCU, false, "NoSaveSettings", Dword(0))},
       .help = "Windows does not save the positions of open windows and the desktop when you "
               "log off, which makes logging off faster."},
      {.row = 22,
       .box = "Ochk22",
       .vista_box = "CheckBox20",
       .caption = "Hide Shared Documents",
       .number = 28,
       .section = "Hide Shared Documents",
       .saved = {Num(PolNetwork, "NoFileSharingControl")},
       .apply = {Set(PolNetwork, false, "NoFileSharingControl", Dword(1))},
       .restore = {Set(PolNetwork, false, "NoFileSharingControl", Dword(0))},
       .help = "Hides the controls for sharing files and folders over the network."},
      {.row = 23,
       .box = "Ochk23",
       .vista_box = "CheckBox23",
       .caption = "Accelerate Start Speed",
       .number = 1,
       .section = "Machine speed is opened in the optimization",
       .saved = {Num(Prefetch, "EnablePrefetcher", "1"), Str(ExplorerLM, "AlwaysUnloadDLL")},
       .apply = {Set(Prefetch, true, "EnablePrefetcher", Dword(1)),
                 Set(ExplorerLM, true, "AlwaysUnloadDLL", Text("1"))},
       .restore = {SetField(Prefetch, true, "EnablePrefetcher", 1, kStrict),
                   SetField(ExplorerLM, true, "AlwaysUnloadDLL", 2, kText, core::kRegSz)},
       .removes_fields = true,
       .help = "Windows prefetches what programs need and releases unused libraries, so it "
               "starts and responds faster."},
      {.row = 24,
       .box = "Ochk24",
       .vista_box = "CheckBox24",
       .caption = "Accelerate Turn Off Speed",
       .number = 2,
       .section = "Optimization shutdown speed",
       .saved = {Str(Control, "WaitToKillServiceTimeout")},
       .apply = {Set(Control, true, "WaitToKillServiceTimeout", Text("500"))},
       .restore = {SetField(Control, true, "WaitToKillServiceTimeout", 1, kText, core::kRegSz)},
       .removes_fields = true,
       .help = "Reduce the time of PC close process."},
      {.row = 25,
       .box = "Ochk25",
       .vista_box = "CheckBox25",
       .caption = "Optimize AVI Media Files",
       .number = 17,
       .section = "Optimize AVI Media Files",
       .saved = {kEmptyField},
       .apply = {Set(AviHandler, true, "LargeSystemCache", Dword(1))},
       .restore = {{.kind = ActionKind::DeleteKey, .key = AviHandler}},
       .removes_fields = true,
       .help = "Windows Explorer no longer reads whole AVI files to show their details, so "
               "folders with videos open faster."},
      {.row = 26,
       .box = "Ochk26",
       .vista_box = "CheckBox26",
       .caption = "Fix Problem with Athlon Hanging AGP Programs",
       .number = 11,
       .section = "Fix Problem with Athlon Hanging AGP Programs",
       .saved = {Num(MemMgmt, "LargePageMinimum", "0")},
       .apply = {Set(MemMgmt, true, "LargePageMinimum", Dword(0xFFFFFFFFu))},
       .restore = {SetField(MemMgmt, true, "LargePageMinimum", 1, kZero)},
       .removes_fields = true,
       .help = "Works around programs that hang with some Athlon processors and AGP graphics "
               "cards by turning off large memory pages."},
      {.row = 27,
       .box = "Ochk27",
       .vista_box = "CheckBox27",
       .caption = "System Board and Memory Optimizations",
       .number = 16,
       .section = "System Board and Memory Optimizations",
       .saved = {Num(VxdBios, "PCIConcur", "0"), Num(VxdBios, "FastDRAM", "0"),
                 Num(VxdBios, "AGPConcur", "0")},
       .apply = {Set(VxdBios, false, "PCIConcur", Dword(1)),
                 Set(VxdBios, false, "FastDRAM", Dword(1)),
                 Set(VxdBios, false, "AGPConcur", Dword(1))},
       .restore = {SetField(VxdBios, false, "PCIConcur", 1, kZero),
                   SetField(VxdBios, false, "FastDRAM", 2, kZero),
                   SetField(VxdBios, false, "AGPConcur", 3, kZero)},
       .removes_fields = true,
       .help = "Turns on concurrent PCI and AGP transfers and fast memory timing where the "
               "system board supports them."},
      {.row = 28,
       .box = "Ochk28",
       .vista_box = "CheckBox28",
       .caption = "Remove \"Shortcut\" text from shortcut icons",
       .number = 30,
       .section = "Remove Shortcut text from shortcut icons",
       .saved = {kEmptyField},
       .apply = {Set(PolExplorerCU, true, "link", Binary4(0))},
       .restore = {Set(PolExplorerCU, true, "link", Binary4(0x13))},
       .help = "New shortcuts are named after their target alone, without the words "
               "\"Shortcut to\"."},
      {.row = 29,
       .box = "Ochk29",
       .vista_box = "CheckBox29",
       .caption = "Enable DWM Special Effect in non-DWM supporting computer",
       .number = 31,
       .section = "Enable DWM Special Effect",
       .place = HiddenOnXp,
       .saved = {Num(DWM, "Composition", "1")},
       .apply = {Set(DWM, false, "Composition", Dword(1)),
                 Set(DWM, false, "CompositionPolicy", Dword(2)), Run("net stop uxsms"),
                 Run("net start uxsms")},
       .restore = {Set(DWM, false, "Composition", Dword(1)),
                   Set(DWM, false, "CompositionPolicy", Dword(0)), Run("net stop uxsms"),
                   Run("net start uxsms")},
       .help = "Turns on the desktop window manager's glass effects even where Windows judges "
               "the graphics card too weak for them."},
      {.row = 30,
       .box = "Ochk30",
       .vista_box = "CheckBox30",
       .caption = "Disable elongated window button of DWM",
       .number = 32,
       .section = "Disable elongated window button of DWM",
       .place = HiddenOnXp,
       .saved = {Num(DWM, "UseAlternateButtons", "1")},
       .apply = {Set(DWM, true, "UseAlternateButtons", Dword(0))},
       .restore = {Set(DWM, true, "UseAlternateButtons", Dword(1))},
       .help = "Windows draws the caption buttons in their plain size instead of the wide "
               "ones."},
      {.row = 31,
       .box = "Ochk31",
       .vista_box = "CheckBox31",
       .caption = "Disable DWM Animation Effect ",
       .number = 33,
       .section = "Disable DWM Animation Effect",
       .place = HiddenOnXp,
       .saved = {Num(DWM, "Animations", "1")},
       .apply = {Set(DWM, true, "Animations", Dword(0))},
       .restore = {Set(DWM, true, "Animations", Dword(1))},
       .help = "Windows opens and closes windows without the desktop window manager's "
               "animations."},
      {.row = 32,
       .box = "Ochk32",
       .vista_box = "CheckBox32",
       .caption = "Windows automatically close no responding applications",
       .vista_caption = "Windows automatically close no responding apllications",
       .number = 34,
       .section = "Windows automatically close no responding apllications",
       .saved = {Num(SlashDesktop, "WaitToKillAppTimeout", "5000")},
       .apply = {Set(SlashDesktop, true, "WaitToKillAppTimeout", Dword(500))},
       .restore = {Set(SlashDesktop, true, "WaitToKillAppTimeout", Dword(5000))},
       .help = "Windows waits a shorter time for programs that do not respond before it closes "
               "them."},
      {.row = 33,
       .box = "Ochk33",
       .vista_box = "CheckBox33",
       .caption = "Restart Windows automatically when fatal error happens",
       .number = 35,
       .section = "Restart Windows automatically when fatal error happens",
       .saved = {Num(CrashControl, "AutoReboot", "0")},
       .apply = {Set(CrashControl, true, "AutoReboot", Dword(1))},
       .restore = {Set(CrashControl, true, "AutoReboot", Dword(0))},
       .help = "Though deadlock and blue to reject seldom happen to Windows2000/XP/2003/Vista, "
               "it still can happen. This option enables system restart automatically when "
               "either of them happens. You may choose as you like."},
      {.row = 34,
       .box = "Ochk34",
       .vista_box = "CheckBox34",
       .caption = "Enable User Account (UAC)",
       .number = 36,
       .section = "Enable User Account",
       .place = HiddenOnXp,
       .saved = {Num(PolSystem, "EnableLUA", "0")},
       .apply = {Set(PolSystem, true, "EnableLUA", Dword(1))},
       .restore = {Set(PolSystem, true, "EnableLUA", Dword(0))},
       .help = "User Account Control asks before a program makes changes that need an "
               "administrator."},
      {.row = 35,
       .box = "Ochk35",
       .vista_box = "CheckBox35",
       .caption = "UAC enables virtual files and registry memory for every non-administrator ",
       .number = 37,
       .section = "UAC enables virtual files and registry memory for every non-administrator",
       .place = HiddenOnXp,
       .saved = {Num(PolSystem, "EnableVirtualization", "0")},
       .apply = {Set(PolSystem, true, "EnableVirtualization", Dword(1))},
       .help = "Older programs that write into protected folders or registry keys get a "
               "private copy of them instead of failing."},
      {.row = 36,
       .box = "Ochk36",
       .vista_box = "CheckBox36",
       .caption = "Automatically enter protected mode in case of installation detected by UAC ",
       .number = 38,
       .section = "Automatically enter protected mode in case of installation detected by UAC",
       .place = HiddenOnXp,
       .saved = {Num(PolSystem, "EnableInstallerDetection", "0")},
       .apply = {Set(PolSystem, true, "EnableInstallerDetection", Dword(1))},
       .help = "Setup programs are recognised and asked to run as an administrator."},
      {.row = 37,
       .box = "Ochk37",
       .vista_box = "CheckBox37",
       .caption = "Enable Selective Acknowledgment and optimize Fast Transmit Mechanism",
       .number = 39,
       .section = "Selective_Acknowledgment_and_optimize_Fast_Transmit_Mechanism",
       .saved = {Num(Tcpip, "SackOpts", "1"), kEmptyField},
       .apply = {Set(Tcpip, true, "SackOpts", Dword(1)),
                 Set(Tcpip, true, "TcpMaxDupAcks", Dword(2))},
       .restore = {Delete(Tcpip, "SackOpts"), Delete(Tcpip, "TcpMaxDupAcks")},
       .help = "The network stack acknowledges received data selectively and resends lost "
               "packets sooner."},
      {.row = 38,
       .box = "Ochk38",
       .vista_box = "CheckBox38",
       .caption = "Enable LMHOSTS domain name resolution ",
       .number = 40,
       .section = "Enable LMHOSTS domain name resolution",
       .place = HiddenOnXp,
       .saved = {Num(NetBT, "EnableLMHOSTS", "0")},
       .apply = {Set(NetBT, true, "EnableLMHOSTS", Dword(1))},
       .restore = {Set(NetBT, true, "EnableLMHOSTS", Dword(0))},
       .help = "Computer names on the local network are also looked up in the LMHOSTS file."},
      {.row = 39,
       .box = "Ochk39",
       .vista_box = "CheckBox43",
       .caption = "Disable autorun of audio CDs and USB drives  ",
       .number = 41,
       .section = "Disable autorun of USB drives",
       .saved = {{DwordOr, PolExplorerLM, "NoDriveTypeAutoRun", "223"}},
       .apply = {Set(PolExplorerLM, true, "NoDriveTypeAutoRun", Dword(255))},
       .restore = {Delete(PolExplorerLM, "NoDriveTypeAutoRun")},
       .help = "Corvane can forbid auto-run of CD, USB. AutoRun.inf on CD, USB will be "
               "prohibited if this option is selected."},
      {.row = 40,
       .box = "Ochk45",
       .vista_box = "CheckBox45",
       .caption = "Automatically view thumbnails of Bitmap files",
       .help = "Shows bitmap pictures as thumbnails in Windows Explorer."},
      {.row = 41,
       .box = "Ochk46",
       .caption = "Disable Windows Picture and Fax Viewer ",
       .number = 48,
       .section = "Disable Windows Picture and Fax Viewer",
       .place = XpOnly,
       .saved = {kEmptyField},
       .apply = {Run("regsvr32 /s /u \"shimgvw.dll\"")},
       .restore = {Run("regsvr32 /s \"shimgvw.dll\"")},
       .help = "Unregisters the Windows Picture and Fax Viewer, so pictures open in the viewer "
               "of your choice."},
      {.row = 42,
       .box = "Ochk47",
       .vista_box = "CheckBox47",
       .caption = "Do not allow Import Video to run",
       .number = 49,
       .section = "Do not allow Import Video to run",
       .saved = {kEmptyField},
       .apply = {Run("regsvr32 /s /u \"shmedia.dll\"")},
       .restore = {Run("regsvr32 /s \"shmedia.dll\"")},
       .help = "Unregisters the shell's media preview, so Windows Explorer does not open video "
               "files to show their details."},
      {.row = 43,
       .box = "Ochk48",
       .vista_box = "CheckBox48",
       .caption = "Speed up Multimedia application ",
       .number = 50,
       .section = "Speed up Multimedia application",
       .saved = {Num(FileSystem, "ConfigFileAllocSize", "500")},
       .apply = {Set(FileSystem, true, "ConfigFileAllocSize", Dword(500))},
       .restore = {Delete(FileSystem, "ConfigFileAllocSize")},
       .help = "Gives the file system more room for its configuration data, which helps "
               "programs that open many media files."},
      {.row = 44,
       .box = "Ochk40",
       .vista_box = "CheckBox39",
       .caption = "Automatically clear the document history on logout",
       .number = 43,
       .section = "Automatically clear the document history on logout",
       .saved = {Num(PolExplorerCU, "ClearRecentDocsOnexit", "0")},
       .apply = {Set(PolExplorerCU, true, "ClearRecentDocsOnexit", Dword(1))},
       .restore = {Set(PolExplorerCU, true, "ClearRecentDocsOnexit", Dword(0))},
       .help = "The list of recently opened documents is emptied every time you log off."},
      {.row = 45,
       .box = "Ochk42",
       .vista_box = "CheckBox41",
       .caption = "Automatically clear temporary files when close Internet Explorer ",
       .number = 44,
       .section = "Automatically clear temporary files when close Internet Explorer",
       .saved = {Num(InetCacheCU, "Persistent", "1")},
       .apply = {Set(InetCacheLM, true, "Persistent", Dword(0))},
       .restore = {Set(InetCacheLM, true, "Persistent", Dword(1))},
       .help = "Internet Explorer empties its cache of temporary internet files when it "
               "closes."},
      {.row = 46,
       .box = "Ochk43",
       .vista_box = "CheckBox42",
       .caption = "Create independent process for Desktop and Explorer when Windows starts",
       .number = 45,
       .section = "Create independent process for Desktop and Explorer when Windows starts",
       .saved = {Num(ExplorerCU, "DesktopProcess", "0")},
       .apply = {Set(ExplorerCU, true, "DesktopProcess", Dword(1))},
       .restore = {Set(ExplorerCU, true, "DesktopProcess", Dword(0))},
       .help = "The desktop and the taskbar run in a process of their own, so a crashing "
               "Explorer window does not take them down."},
      {.row = 47,
       .box = "Ochk41",
       .vista_box = "CheckBox40",
       .caption = "Prevent the system from enabling Management Share",
       .number = 46,
       .section = "Prevent the system from enabling Management Share",
       .saved = {Num(LanmanServer, "AutoShareWks", "1")},
       .apply = {Set(LanmanServer, true, "AutoShareWks", Dword(0))},
       .restore = {Set(LanmanServer, true, "AutoShareWks", Dword(1))},
       .help = "Windows does not create the administrative shares of its drives on a "
               "workstation."},
  };
}

// Tweak numbers, not rows. Each of the 46 numbers the catalog uses appears exactly once: row 40
// has none, and 4, 12, 15, 42 and 47 belong to no row. The numbers up to 36 run in ascending
// order, then come 40, 41, 48, 49, 43-46, 37-39, 50 and 51.
constexpr int kRestoreOrder[] = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 13, 14, 16, 17, 18, 19,
                                 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                 36, 40, 41, 48, 49, 43, 44, 45, 46, 37, 38, 39, 50, 51};

}  // namespace

// Resolves a key by a linear scan of kKeys, which holds 32 rows.
KeyLocation Where(TweakKey key) {
  for (const KeyRow& row : kKeys)
    if (row.key == key) return row.where;
  // A key with no row gives the current-user root and an empty path, with nothing in the return
  // value that marks it as unknown.
  return {HKCU, {}};
}

// Chooses the raw form by type alone. A DWORD uses number, a binary packs number into four bytes,
// and every other type, REG_SZ included, writes text with its type kept.
core::RawValue TweakValue::Raw() const {
  switch (type) {
    case core::kRegDword:
      // text is ignored. For example, row 26's 0xFFFFFFFFu is written as a DWORD with every bit
      // set.
      return core::RawValue::Dword(number);
    case core::kRegBinary:
      // Four bytes, lowest first: row 28's 0x13 becomes 13 00 00 00, and 0 becomes four zero
      // bytes. The value is always exactly four bytes long.
      return core::RawValue::Binary(
          {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
           static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)});
    default:
      // number is ignored here. SetField actions passed core::kRegSz reach this branch.
      return core::RawValue::String(text, type);
  }
}

std::span<const TweakRow> TweakCatalog() {
  // A function-local static: built on the first call, with C++ guaranteeing a single
  // initialisation across threads, and kept until exit. The returned span and every row pointer
  // from the lookups below therefore stay valid.
  static const std::vector<TweakRow> rows = BuildCatalog();
  return rows;
}

const TweakRow* TweakByNumber(int number) {
  // 0 is refused before the scan, so a row left without a number, such as row 40, is never
  // returned. Numbers in the catalog are distinct, so at most one row can match any other value.
  if (number == 0) return nullptr;
  for (const TweakRow& row : TweakCatalog())
    if (row.number == number) return &row;
  return nullptr;
}

// Matches the XP box name only: "Ochk45" finds row 40, while a Vista name such as "CheckBox1"
// finds nothing. From row 40 on, the Ochk numbers no longer follow the row: rows 40-47 use
// Ochk45-48, 40, 42, 43 and 41.
const TweakRow* TweakByBox(std::string_view box) {
  for (const TweakRow& row : TweakCatalog())
    if (row.box == box) return &row;
  return nullptr;
}

// Returns the same static list on every call, and TweakByNumber finds a row for each number in it.
std::span<const int> RestoreOrder() {
  return kRestoreOrder;
}

}  // namespace corvane::optimizer
