# Sourced. shipped [x64|x86|File|Binary]: the rows "NAME TREE PLACE" of
# setup/shipped-binaries.txt, all of them or those of one tree or one kind
# of place in the package.
shipped() {
  awk -v want="${1:-}" '!/^#/ && NF == 3 && (want == "" || $2 == want || $3 == want || index($3, want ".") == 1)' \
    "$(dirname "${BASH_SOURCE[0]}")/../setup/shipped-binaries.txt"
}
