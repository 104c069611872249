// What every action of this DLL is given in CustomActionData, read once as
// UTF-16: "INSTALLDIR|ProgramMenuDir|plan|base|local|base|local...". Both
// folders end with a backslash; the plan is RestoreEntries' step for each
// pair (EntryRenames.h), a '.' and the plan's tag: kTagChars hexadecimal
// digits, drawn at random by PlanEntries, that name the entries this plan
// sets aside and no others; the pairs are the entry names the package
// knows, as PowerkeepEntries carries them: ASCII, every other byte of their
// UTF-8 form and '%' itself as %XX, decoded here once.
#pragma once
#include <windows.h>
#include <msi.h>

// What the plan does with a pair, one character a pair.
enum PlanStep : WCHAR {
    kLeave = L'-',
    kRename = L'R',    // localized name to base name
    kSetAside = L'A',  // localized name to its aside name
};

struct EntryPair {
    LPCWSTR base;
    LPCWSTR local;
};

class ActionData {
public:
    ActionData() = default;
    // The fields point into text_.
    ActionData(const ActionData&) = delete;
    ActionData& operator=(const ActionData&) = delete;

    // False, with the reason logged for action, when the data is missing,
    // too long or not of that form.
    bool Read(MSIHANDLE install, LPCWSTR action);
    // The same from a text of that form, which it cuts into its fields. A
    // plan of another length than the pairs, or without its tag, is refused;
    // unplanned (PlanEntries' input) the plan field must be empty, and plan
    // and tag stay null.
    bool Parse(LPWSTR text, bool planned = true);
    // The one writer of that form: the folders and the pairs as the package
    // carries them (PowerkeepEntries, still encoded). False when it does not
    // fit into cchOut.
    static bool Format(LPWSTR out, size_t cchOut, LPCWSTR installDir, LPCWSTR menuDir,
                       LPCWSTR plan, LPCWSTR encodedPairs);

    // Limits make-msi.sh checks when it builds the package.
    static const int kMaxPairs = 64;
    static const int kMaxChars = 4096;  // the whole text and its terminator
    static const int kTagChars = 8;

    LPCWSTR installDir = nullptr;
    LPCWSTR menuDir = nullptr;
    LPCWSTR plan = nullptr;  // pairCount steps
    LPCWSTR tag = nullptr;   // kTagChars hexadecimal digits
    EntryPair pairs[kMaxPairs];
    int pairCount = 0;

    // True when base and local are one of the pairs.
    bool Knows(LPCWSTR base, LPCWSTR local) const;

private:
    WCHAR text_[kMaxChars];
};
