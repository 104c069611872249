// What every action of this DLL is given in CustomActionData, read once as
// UTF-16: "INSTALLDIR|ProgramMenuDir|base|local|base|local...". Both folders
// end with a backslash; the pairs are the entry names the package knows.
#pragma once
#include <windows.h>
#include <msi.h>

struct EntryPair {
    LPCWSTR base;
    LPCWSTR local;
};

class ActionData {
public:
    // False, with the reason logged for action, when the data is missing,
    // too long or not of that form.
    bool Read(MSIHANDLE install, LPCWSTR action);
    // The same from a text of that form (PlanEntries builds one).
    bool Parse(LPWSTR text);

    LPCWSTR installDir = nullptr;
    LPCWSTR menuDir = nullptr;
    EntryPair pairs[64];
    int pairCount = 0;

    // True when base and local are one of the pairs.
    bool Knows(LPCWSTR base, LPCWSTR local) const;

private:
    WCHAR text_[4096];
};
