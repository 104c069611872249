#include "EntryRenames.h"

#include <cwchar>

#include "PathJoin.h"
#include "SafeName.h"

namespace {

bool Exists(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The pair's two paths in the Start-menu folder; false when a name is not
// plain or a path does not fit.
bool PairPaths(const ActionData& data, const EntryPair& pair, WCHAR (&base)[MAX_PATH],
               WCHAR (&local)[MAX_PATH]) {
    return IsPlainName(pair.base) && IsPlainName(pair.local) &&
           JoinPath(base, {data.menuDir, pair.base}) && JoinPath(local, {data.menuDir, pair.local});
}

}  // namespace

RenameCount RenameEntries(const ActionData& data, Direction direction, bool dropDuplicates) {
    RenameCount count;
    for (int i = 0; i < data.pairCount; ++i) {
        WCHAR base[MAX_PATH], local[MAX_PATH];
        if (!PairPaths(data, data.pairs[i], base, local)) {
            ++count.refused;
            continue;
        }
        LPCWSTR from = direction == Direction::ToBase ? local : base;
        LPCWSTR to = direction == Direction::ToBase ? base : local;
        if (!Exists(from)) continue;
        if (MoveFileW(from, to)) {
            ++count.renamed;
        } else if (dropDuplicates && direction == Direction::ToBase && Exists(to) &&
                   DeleteFileW(from)) {
            ++count.removed;
        }
    }
    return count;
}

bool PresentPairs(const ActionData& data, LPWSTR out, size_t cchOut) {
    size_t used = 0;
    auto append = [&](LPCWSTR text) {
        size_t n = std::wcslen(text);
        if (n >= cchOut - used) return false;
        std::wmemcpy(out + used, text, n + 1);
        used += n;
        return true;
    };
    if (!append(data.installDir) || !append(L"|") || !append(data.menuDir)) return false;
    for (int i = 0; i < data.pairCount; ++i) {
        WCHAR base[MAX_PATH], local[MAX_PATH];
        if (!PairPaths(data, data.pairs[i], base, local) || !Exists(local)) continue;
        if (!append(L"|") || !append(data.pairs[i].base) || !append(L"|") ||
            !append(data.pairs[i].local))
            return false;
    }
    return true;
}
