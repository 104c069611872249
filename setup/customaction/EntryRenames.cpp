#include "EntryRenames.h"

#include <cwchar>

#include "PathJoinAny.h"
#include "SafeName.h"

const WCHAR kAsideSuffix[] = L".pk-aside";

namespace {

bool Exists(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool EndsWithAsideSuffix(LPCWSTR name) {
    size_t n = std::wcslen(name), s = ARRAYSIZE(kAsideSuffix) - 1;
    return n >= s && CompareStringOrdinal(name + n - s, -1, kAsideSuffix, -1, TRUE) == CSTR_EQUAL;
}

// The path of name set aside by the plan tagged tag, in menuDir; false when
// it does not fit.
bool AsidePath(WCHAR (&path)[MAX_PATH], LPCWSTR menuDir, LPCWSTR name, LPCWSTR tag) {
    return JoinPath(path, {menuDir, name, L".", tag, kAsideSuffix});
}

// The pair's paths in the Start-menu folder; false when a name is not
// plain, is an aside name, or a path does not fit. The localized name's
// aside path is empty when it does not fit.
struct PairPaths {
    WCHAR base[MAX_PATH], local[MAX_PATH], aside[MAX_PATH];
    bool Build(const ActionData& data, const EntryPair& pair) {
        if (!AsidePath(aside, data.menuDir, pair.local, data.tag)) aside[0] = L'\0';
        return IsPlainName(pair.base) && IsPlainName(pair.local) &&
               !EndsWithAsideSuffix(pair.base) && !EndsWithAsideSuffix(pair.local) &&
               JoinPath(base, {data.menuDir, pair.base}) &&
               JoinPath(local, {data.menuDir, pair.local});
    }
    // The path the step renames the localized entry to; false when none.
    bool Target(WCHAR step, LPCWSTR* target) const {
        *target = step == kRename ? base : aside;
        return (*target)[0] != L'\0';
    }
};

// Which of the names the plan touches exist (a localized name's aside name
// apart), as the steps planned so far leave them; a name is looked up on
// disk the first time it is asked for. Names compare as the file system
// does, without case.
class NameSet {
public:
    explicit NameSet(const ActionData& data) : data_(data) {}
    bool Exists(LPCWSTR name, bool aside) { return Slot(name, aside).exists; }
    void Set(LPCWSTR name, bool aside, bool exists) { Slot(name, aside).exists = exists; }

private:
    struct Name {
        LPCWSTR name;
        bool aside;
        bool exists;
    };
    Name& Slot(LPCWSTR name, bool aside) {
        for (int i = 0; i < count_; ++i)
            if (names_[i].aside == aside &&
                CompareStringOrdinal(names_[i].name, -1, name, -1, TRUE) == CSTR_EQUAL)
                return names_[i];
        WCHAR path[MAX_PATH];
        bool exists = (aside ? AsidePath(path, data_.menuDir, name, data_.tag)
                             : JoinPath(path, {data_.menuDir, name})) &&
                      ::Exists(path);
        // Three names a pair: never more than the table holds.
        names_[count_] = {name, aside, exists};
        return names_[count_++];
    }
    const ActionData& data_;
    Name names_[3 * ActionData::kMaxPairs];
    int count_ = 0;
};

}  // namespace

RenameCount GiveBaseNames(const ActionData& data) {
    RenameCount count;
    for (int i = 0; i < data.pairCount; ++i) {
        PairPaths p;
        if (!p.Build(data, data.pairs[i])) {
            ++count.refused;
            continue;
        }
        if (Exists(p.local) && MoveFileW(p.local, p.base)) ++count.renamed;
    }
    return count;
}

int PlanRestore(const ActionData& data, LPWSTR plan) {
    int taken = 0;
    NameSet names(data);
    for (int i = 0; i < data.pairCount; ++i) {
        const EntryPair& pair = data.pairs[i];
        PairPaths p;
        plan[i] = kLeave;
        if (!p.Build(data, pair) || !names.Exists(pair.local, false)) continue;
        if (!names.Exists(pair.base, false)) {
            plan[i] = kRename;
            names.Set(pair.base, false, true);
        } else if (p.aside[0] && !names.Exists(pair.local, true)) {
            plan[i] = kSetAside;
            names.Set(pair.local, true, true);
        } else {
            taken += p.aside[0] != L'\0';  // no aside name free: the entry stays as it is
            continue;
        }
        names.Set(pair.local, false, false);
    }
    plan[data.pairCount] = L'\0';
    return taken;
}

RenameCount RunPlan(const ActionData& data) {
    RenameCount count;
    for (int i = 0; i < data.pairCount; ++i) {
        WCHAR step = data.plan[i];
        if (step == kLeave) continue;
        PairPaths p;
        LPCWSTR target;
        if (!p.Build(data, data.pairs[i]) || !p.Target(step, &target)) {
            ++count.refused;
        } else if (!MoveFileW(p.local, target)) {
            ++count.failed;
        } else {
            ++(step == kRename ? count.renamed : count.setAside);
        }
    }
    return count;
}

RenameCount UndoPlan(const ActionData& data) {
    RenameCount count;
    for (int i = data.pairCount - 1; i >= 0; --i) {
        WCHAR step = data.plan[i];
        if (step == kLeave) continue;
        PairPaths p;
        LPCWSTR from;
        if (!p.Build(data, data.pairs[i]) || !p.Target(step, &from)) {
            ++count.refused;
            continue;
        }
        if (!Exists(from) || Exists(p.local)) continue;
        if (MoveFileW(from, p.local))
            ++(step == kRename ? count.renamed : count.setAside);
        else
            ++count.failed;
    }
    return count;
}

RenameCount DropSetAside(const ActionData& data) {
    RenameCount count;
    for (int i = 0; i < data.pairCount; ++i) {
        if (data.plan[i] != kSetAside) continue;
        PairPaths p;
        LPCWSTR aside;
        if (!p.Build(data, data.pairs[i]) || !p.Target(kSetAside, &aside)) {
            ++count.refused;
        } else if (Exists(aside)) {
            if (DeleteFileW(aside) || RemoveDirectoryW(aside))
                ++count.removed;
            else
                ++count.failed;
        }
    }
    if (count.removed) RemoveDirectoryW(data.menuDir);
    return count;
}
