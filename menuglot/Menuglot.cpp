#include "Menuglot.h"

#include "FindCatalogueA.h"
#include "PathJoinA.h"
#include "ProgramsFolder.h"
#include "SafeName.h"
#include "TextMgrA.h"

namespace {

// The key of a pair that names an entry as it is now, and the key of its new name.
struct PairKeys {
    LPCSTR source;
    LPCSTR target;
};
const PairKeys kToLocal = {"BaseName%d", "LocalName%d"};
const PairKeys kToBase = {"LocalName%d", "BaseName%d"};

enum class Entry { Missing, Refused, Usable };

// Reads the name under key format/n and joins it to the application folder.
// Missing: empty or absent. Refused: cut, not a plain name, or too long.
Entry ReadEntryPath(CTextMgrA& reader, LPCSTR format, int n, LPCSTR appFolder,
                    CHAR (&path)[MAX_PATH]) {
    CHAR key[128];
    wsprintfA(key, format, n);
    LPCSTR name = reader.GetText(key, nullptr);
    if (name[0] == '\0') return Entry::Missing;
    if (reader.LastTextMayBeCut() || !IsPlainName(name)) return Entry::Refused;
    return JoinPath(path, ARRAYSIZE(path), {appFolder, "\\", name}) ? Entry::Usable
                                                                   : Entry::Refused;
}

// Renames entry after entry up to the first missing name. A refused entry is
// left as it is, like one whose rename failed.
void RenameEntries(CTextMgrA& reader, LPCSTR appFolder, const PairKeys& keys) {
    for (int n = 0;; ++n) {
        CHAR source[MAX_PATH];
        CHAR target[MAX_PATH];
        Entry from = ReadEntryPath(reader, keys.source, n, appFolder, source);
        if (from == Entry::Missing) return;
        Entry to = ReadEntryPath(reader, keys.target, n, appFolder, target);
        if (to == Entry::Missing) return;
        if (from == Entry::Usable && to == Entry::Usable) MoveFileA(source, target);
    }
}

// The application folder's path from "AppName"; false when it is missing,
// cut, not a relative folder path, or too long.
bool ReadAppFolder(CTextMgrA& reader, LPCSTR programs, CHAR (&appFolder)[MAX_PATH]) {
    LPCSTR appName = reader.GetText("AppName", nullptr);
    if (appName[0] == '\0' || reader.LastTextMayBeCut() || !IsRelativeFolderPath(appName))
        return false;
    return JoinPath(appFolder, ARRAYSIZE(appFolder), {programs, "\\", appName});
}

int RenameStartMenuEntries(LPCSTR installDir, LPCSTR catalogName, const PairKeys& keys) {
    if (!installDir || !catalogName) return 0;
    CHAR programs[MAX_PATH];
    if (!GetCommonProgramsFolder(programs)) return 0;
    CHAR catalog[MAX_PATH];
    if (!FindCatalogueFileA(installDir, catalogName, catalog)) return 0;
    CTextMgrA reader(catalog, "SMLocalize");
    if (!reader.IsReady()) return 0;
    CHAR appFolder[MAX_PATH];
    if (!ReadAppFolder(reader, programs, appFolder)) return 0;
    RenameEntries(reader, appFolder, keys);
    return 1;
}

}  // namespace

extern "C" int WINAPI TranslateStartMenu(LPCSTR installDir, LPCSTR catalogName) {
    return RenameStartMenuEntries(installDir, catalogName, kToLocal);
}

extern "C" int WINAPI RestoreStartMenu(LPCSTR installDir, LPCSTR catalogName) {
    return RenameStartMenuEntries(installDir, catalogName, kToBase);
}
