// Renames the product's Start-menu entries by the pairs of names the
// package lists, in the product's own Start-menu folder and nowhere else.
// Giving the base names back before a removal, repair or upgrade follows a
// plan made before the installation script runs, so that its rollback
// twin can undo exactly what it did: an entry it would otherwise delete
// (a localized twin of an entry that has its base name) is only set aside
// in the same folder, under its name with the plan's tag and kAsideSuffix
// ("<name>.<tag>.pk-aside"), and deleted by the commit action once the
// installation has succeeded. The tag is drawn anew for every plan, so the
// commit deletes what this plan set aside and never a file some earlier run
// left under an aside name.
#pragma once
#include <windows.h>
#include <msi.h>

#include "ActionData.h"

// No entry name ends with it (make-msi.sh refuses such catalogue names, and
// the action leaves such pairs alone).
extern const WCHAR kAsideSuffix[];

struct RenameCount {
    int renamed = 0;
    int setAside = 0;
    int removed = 0;  // set-aside entries deleted by the commit action
    int failed = 0;   // a step the folder no longer allowed
    int refused = 0;  // not a plain name, or a path over MAX_PATH
};

// Every pair whose localized name exists in data.menuDir is given its base
// name (UndoTranslateEntries).
RenameCount GiveBaseNames(const ActionData& data);

// The step of each pair, in pair order, that RestoreEntries takes from the
// entries present now: kRename when the localized name exists and the base
// name is free, kSetAside when both exist, else kLeave. Steps see the names
// earlier steps give; an entry set aside is named by data.tag, and one whose
// aside name exists already stays as it is (kLeave). Writes data.pairCount
// steps and a terminator into plan (at least ActionData::kMaxPairs + 1
// characters); returns how many entries stay for an aside name taken.
int PlanRestore(const ActionData& data, LPWSTR plan);

// RestoreEntries: the steps of data.plan, in order.
RenameCount RunPlan(const ActionData& data);
// UndoRestoreEntries: each step of data.plan undone, in reverse order, where
// its result is there and its source free.
RenameCount UndoPlan(const ActionData& data);
// CommitRestoreEntries: deletes what the plan set aside; then removes the
// Start-menu folder if that left it empty (a removal's own RemoveFolders
// found it still holding them).
RenameCount DropSetAside(const ActionData& data);
