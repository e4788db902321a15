/*
 * Holds the fixed table of junk-file masks, each paired with the description the types list shows,
 * and hands it out as a read-only span. Descriptions shared by several masks are named constants,
 * so rows of one kind carry identical text.
 */
#include "junk/junk_patterns.h"

namespace corvane::junk {
namespace {

// Each constant below is reused by every mask of its kind, so those rows compare equal by
// description.
constexpr std::string_view kTemporary = "Temporary Junk Files";
constexpr std::string_view kVisualStudio = "Visual Studio Temporary Files";
constexpr std::string_view kBuilder = "C++ Builder Temporary Files";
constexpr std::string_view kHelpWords = "Word List File of *.HLP";
constexpr std::string_view kChkdsk = "CHKDSK Log Files";
constexpr std::string_view kBackups = "Backup Files";
constexpr std::string_view kDiagnostic = "Windows diagnostic file";

// Row order is significant: MaskCriterion pairs ticked[i] with row i, so inserting or reordering
// rows changes which mask each tick selects.
constexpr JunkPattern kPatterns[] = {
    {"*.swp", kTemporary},
    {"*.$$$", kTemporary},
    {"*.~*", kTemporary},
    {"*.___", kTemporary},
    {"*.^", kTemporary},
    {"*.tmp", kTemporary},
    {"*.temp", kTemporary},
    {"*.---", kTemporary},
    {"~*.*", kTemporary},
    {"*.??~", kTemporary},
    {"*.db$", "Temporary Files (Database)"},
    {"*.nch", "Temporary Files created by Outlook Express"},
    {"*.pch", kVisualStudio},
    {"*.ncb", kVisualStudio},
    {"*.ilk", kVisualStudio},
    {"*.exp", kVisualStudio},
    {"*.ilc", kBuilder},
    {"*.ild", kBuilder},
    {"*.ils", kBuilder},
    {"*.ilf", kBuilder},
    {"*.tds", kBuilder},
    {"iebak.dat", "Internet Explorer Junk File"},
    {"ffastun.*", "Microsoft Find Fast Indexer File"},
    {"chklist.*", "Microsoft Junk File"},
    {"*.sik", "junk files..."},
    {"*.gid", "Windows Help Index Files"},
    {"*.fts", kHelpWords},
    {"*.ftg", kHelpWords},
    {"*.err", "Error Files"},
    {"*.dmp", "Memory Dump - Junk Files"},
    {"*.chk", kChkdsk},
    {"chklist.*", kChkdsk},
    {"file????._dd", kChkdsk},
    {"*.diz", "Description Files"},
    {"*.prv", kBackups},
    {"*.old", kBackups},
    {"*.bak", kBackups},
    {"*.nu3", "Symantec Norton Utilities Backup File"},
    {"system.1st", "Windows diagnostic Registry file"},
    {"suhdlog.dat", kDiagnostic},
    {"modemdet.txt", kDiagnostic},
    {"twain???.mtx", "TWAIN Temporary file"},
    {"thumbs.db", "ThumbNails created by Windows"},
    {"mscreate.dir", "Microsoft Temporary Installation Files"},
};

}  // namespace

// The span views a constexpr array with static storage, so it stays valid for the program's whole
// run and nothing is copied.
std::span<const JunkPattern> JunkPatterns() {
  return kPatterns;
}

}  // namespace corvane::junk
