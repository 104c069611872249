// Renames the product's Start-menu entries by the pairs of names the
// package lists, in the product's own Start-menu folder and nowhere else.
#pragma once
#include <windows.h>
#include <msi.h>

#include "ActionData.h"

enum class Direction { ToBase, ToLocal };

struct RenameCount {
    int renamed = 0;
    int removed = 0;  // localized duplicates of an entry under its base name
    int refused = 0;  // not a plain name, or a path over MAX_PATH
};

// Every pair whose source name exists in data.menuDir is renamed to its
// target name. With dropDuplicates, a localized entry whose base name
// already exists is deleted (the package recreates the base-named one).
RenameCount RenameEntries(const ActionData& data, Direction direction, bool dropDuplicates);

// Writes into out the data of the pairs whose localized name exists now:
// what RestoreEntries will rename, and so what UndoRestoreEntries gives
// back. False when it does not fit.
bool PresentPairs(const ActionData& data, LPWSTR out, size_t cchOut);
