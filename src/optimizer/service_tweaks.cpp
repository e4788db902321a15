/*
 * Holds the two 22-entry service tables behind the optimizer's service boxes and turns an
 * optimisation model into a row of checked boxes. The 14 shared entries are joined at compile time
 * with one generation's 8 own entries: once for Windows 2000/XP/2003 and once for Vista or later.
 * ServiceTable picks a table by major version, and ServicePreset reads each entry's model
 * character for the chosen model. Both tables are constexpr arrays of string_views over literals,
 * so the spans handed out stay valid for the whole program. Index i names the same service in the
 * table and in the preset for the same major version.
 */
#include "optimizer/service_tweaks.h"

namespace corvane::optimizer {
namespace {

// Entries 1-14 of both tables, in box order. Join copies exactly the first 14, so an entry added
// here without changing Join and kServiceCount is left out. Every model_codes string in the three
// arrays has six characters, one for each of the models 0..5.
constexpr ServiceTweak kShared[] = {
    {"Eventlog", "Enable Event Viewer",
     "Keeps the event logs in which Windows and programs record what happened. Event Viewer shows "
     "them.",
     "222242"},
    {"Irmon", "Enable infrared device support",
     "Finds infrared devices in range and starts the transfer of files sent from them.", "222222"},
    {"Spooler", "Enable printer support", "Loads files to memory for later printing.", "222244"},
    {"Browser", "Enable My Network Place browsing service",
     "Keeps the list of computers on the network up to date and hands it to programs that "
     "ask for it.",
     "222222"},
    {"ALG", "Enable System integrated firewall",
     "Lets programs of other vendors plug protocols into Internet Connection Sharing and the "
     "Windows firewall.",
     "222242"},
    {"wuauserv", "Enable automatic update function",
     "Downloads and installs the updates Microsoft publishes for Windows.", "222244"},
    {"Themes", "Enable Desktop management experience",
     "Manages the visual styles of windows and controls.", "244242"},
    {"ShellHWDetection", "Enable notification for AutoPlay hardware events",
     "Tells Windows when a disc, a memory card or another device with AutoPlay content is "
     "inserted.",
     "244244"},
    {"WebClient", "Enable remote assistance and terminal",
     "Lets programs create, open and change files on web servers as if they were on a "
     "network share.",
     "244444"},
    {"SSDPSRV", "Enable UPNP device detection",
     "Enables discovery of UPnP devices on your home network.", "222244"},
    {"W32Time", "Enable Time Synchronizing service",
     "Keeps the computer's clock in step with a time server on the network or the Internet.",
     "244424"},
    {"TermService", "Enable multi-users connect and operate one computer",
     "Lets several users connect to this computer and work on it, and makes Remote Desktop "
     "and Remote Assistance possible.",
     "244424"},
    {"SCardSvr", "Enable the support service of Smart Card",
     "Manages access to the smart cards read by this computer.", "244444"},
    {
        "SENS",
        "Enable tracing system event",
        "Watches system events such as logons and network changes and tells the programs that "
        "subscribed to them.",
        "222444",
    }};

// Entries 15-22 for major versions below 6. Join's parameter is an array of exactly 8, so a list
// of seven or nine entries here fails to compile.
constexpr ServiceTweak kXpOwn[] = {
    {"RemoteRegistry", "Enable remote registry operation service",
     "Lets users on other computers change the registry of this computer.", "244222"},
    {"WZCSVC", "Open wireless network support function",
     "Configures wireless network cards and connects them to the networks you choose.", "222222"},
    {"ImapiService", "Enable Windows writable function",
     "Manages the writing of CDs, so files can be copied to a disc from Windows Explorer.",
     "222444"},
    {"srservice", "Enable system restoration function",
     "Creates the restore points that System Restore takes the computer back to.", "222242"},
    {"UPS", "Enable UPS management service",
     "Manages an uninterruptible power supply connected to this computer.", "244444"},
    {"helpsvc", "Enable help and support service", "Runs the Help and Support Center.", "244444"},
    {"wscsvc", "Enable secure center management function",
     "Watches the computer's firewall, virus protection and update settings and warns when one "
     "of them is off.",
     "244424"},
    {"Messenger", "Enable messenger service",
     "Carries net send messages and alerts between computers on the network.", "224444"},
};

// Entries 15-22 for major version 6 and later. Like kXpOwn, it must hold exactly 8 entries for
// Join to accept it.
constexpr ServiceTweak kVistaOwn[] = {
    {"lltdsvc", "Enable Network Mapping service",
     "Draws the map of the network from the devices it discovers.", "224444"},
    {"DFSR", "Enable replicating files among multiple PCs in sync",
     "Keeps folders on several computers in step with each other.", "244444"},
    {"IKEEXT", "Enable IKE and AuthIP IPsec Keying Modules ",
     "Negotiates the keys of IPsec connections; without it IPsec connections cannot be made.",
     "224444"},
    {"iphlpsvc", "Provide automatic IPv6 connectivity over an IPv4 network",
     "Gives this computer IPv6 connections through tunnels over an IPv4 network.", "244444"},
    {"CertPropSvc", "Enable Smart Card certificate handling",
     "Copies certificates from inserted smart cards. Few home computers have a smart card "
     "reader, so it is safe to turn off there.",
     "244444"},
    {"UxSms", "Provide Desktop Window Manager Startup and maintenance services",
     "Starts the desktop window manager that draws the glass effects. Turning it off saves "
     "memory and makes slow graphics cards faster.",
     "244444"},
    {"TrkWks", "Maintain links between NTFS files",
     "Tracks files that move between NTFS volumes so shortcuts to them keep working. Seems like "
     "a lot of overhead if you move stuff around, and safe to disable.",
     "244444"},
    {"MSDTC", "Coordinate transactions that span multiple resource managers",
     "Coordinates transactions that span databases, message queues and file systems.", "244444"},
};

// The shared entries 1-14 followed by a generation's own 15-22.
constexpr std::array<ServiceTweak, kServiceCount> Join(const ServiceTweak (&own)[8]) {
  // Value-initialised so that the constant evaluation starts from a fully formed array, before the
  // two loops overwrite every slot.
  std::array<ServiceTweak, kServiceCount> all{};
  for (size_t i = 0; i < 14; ++i) all[i] = kShared[i];
  // own[0] lands in slot 14 and own[7] in slot 21, the last of kServiceCount, so the two loops
  // fill all 22 slots with no gap.
  for (size_t i = 0; i < 8; ++i) all[14 + i] = own[i];
  return all;
}

// Both tables are built during compilation, so no code runs at start-up to fill them.
constexpr auto kXpServices = Join(kXpOwn);
constexpr auto kVistaServices = Join(kVistaOwn);

}  // namespace

std::span<const ServiceTweak, kServiceCount> ServiceTable(int windows_major) {
  // Major version 6 or above picks the Vista table; anything lower, including 0 or a negative
  // value, picks the XP one. For example, 10 gives kVistaServices and 5 gives kXpServices.
  return windows_major >= 6 ? std::span<const ServiceTweak, kServiceCount>(kVistaServices)
                            : std::span<const ServiceTweak, kServiceCount>(kXpServices);
}

std::array<bool, kServiceCount> ServicePreset(int windows_major, int model) {
  std::array<bool, kServiceCount> checked{};
  // The preset is read from the same table that ServiceTable hands out, so checked[i] belongs to
  // table entry i for that major version.
  const auto table = ServiceTable(windows_major);
  for (size_t i = 0; i < kServiceCount; ++i) {
    const std::string_view codes = table[i].model_codes;
    // A model outside 0..5 checks nothing. A negative model is rejected before the cast, and 6
    // (Customization) is not below the six characters. For Eventlog's "222242", model 3 reads '2'
    // and checks the box, while model 4 reads '4' and leaves it clear.
    checked[i] = model >= 0 && static_cast<size_t>(model) < codes.size() && codes[model] == '2';
  }
  // Returned by value, so each call gives an independent array that the caller may change.
  return checked;
}

}  // namespace corvane::optimizer
