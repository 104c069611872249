#!/usr/bin/env bash
# x86-runtime.sh DIR
# Unpacks, once, what runs 32-bit Windows programs on this 64-bit-only
# machine into DIR/root: 32-bit Wine of the installed wine64's version, the
# few i386 libraries it needs, and the qemu-i386 user-mode emulator.
# Nothing is installed: the packages are fetched with a private apt
# configuration in DIR/apt (the machine's own Debian mirrors, plus the
# i386 architecture and the backports suite, whose qemu is fast enough for
# Wine) and unpacked with dpkg -x. scripts/x86-session.sh runs programs with it.
set -euo pipefail
dir=$(realpath -m "${1:?usage: x86-runtime.sh DIR}")
root=$dir/root apt=$dir/apt debs=$dir/debs

step=""
trap 'echo "x86-runtime: FAILED while: $step" >&2' ERR
run_step() { step=$1; echo "x86-runtime: $1"; }

wine_version=$(dpkg-query -W -f='${Version}' wine64)
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
packages=(
  "wine32:i386=$wine_version" "libwine:i386=$wine_version"
  libc6:i386 libgcc-s1:i386 zlib1g:i386 libexpat1:i386
  # Freetype only together with fontconfig: without it wineboot never ends.
  libfreetype6:i386 libbrotli1:i386 libpng16-16:i386 libfontconfig1:i386 fontconfig-config
  "qemu-user/$codename-backports"
)
want="${packages[*]}"
[ "$(cat "$root/.complete" 2>/dev/null)" = "$want" ] && exit 0

# The packages are kept between runs: a new unpack needs no new download.
if [ "$(cat "$debs/.complete" 2>/dev/null)" != "$want" ]; then
  run_step "private apt configuration in $apt"
  rm -rf "$debs"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$apt/prefs" "$debs"
  : >"$apt/status"
  # The Debian suites this machine already uses, and the backports of its release.
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Target-Of: deb' 'Identifier: Packages' |
    sort -u | awk -v bp="$codename" '
      { print "deb " $0 }
      $2 == bp && !seen[$1]++ { print "deb " $1 " " bp "-backports main" }' >"$apt/sources.list"
  grep -q -- "-backports" "$apt/sources.list"
  cat >"$apt/apt.conf" <<EOF
APT::Architectures { "amd64"; "i386"; };
APT::Sandbox::User "root";
Dir::State "$apt";
Dir::State::lists "$apt/lists/";
Dir::State::status "$apt/status";
Dir::Cache "$apt/cache";
Dir::Etc::sourcelist "$apt/sources.list";
Dir::Etc::sourceparts "$apt/parts";
Dir::Etc::preferences "$apt/prefs/none";
Dir::Etc::preferencesparts "$apt/prefs";
EOF
  export APT_CONFIG=$apt/apt.conf

  run_step "package lists (i386 and $codename-backports)"
  apt-get update -qq

  run_step "downloading ${#packages[@]} packages into $debs"
  (cd "$debs" && apt-get download -qq "${packages[@]}")
  echo "$want" >"$debs/.complete"
fi

run_step "unpacking into $root"
rm -rf "$root"
mkdir -p "$root"
for deb in "$debs"/*.deb; do
  case $deb in
    # Of the emulators only the one for i386.
    */qemu-user_*) dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$root" ./usr/bin/qemu-i386 ;;
    *) dpkg -x "$deb" "$root" ;;
  esac
done

run_step "32-bit loader cache of $root"
# Without a cache of its own the 32-bit loader reads the host's.
mkdir -p "$root/etc"
echo 'include /etc/ld.so.conf.d/*.conf' >"$root/etc/ld.so.conf"
ldconfig -r "$root"

run_step "Wine's 32-bit zlib1.dll in place"
# The package's install script would have made it; the installed 64-bit
# Wine's install script made the same file for its own 32-bit folder.
cp /usr/lib/x86_64-linux-gnu/wine/i386-windows/zlib1.dll "$root/usr/lib/i386-linux-gnu/wine/i386-windows/"

run_step "checking the emulator"
"$root/usr/bin/qemu-i386" --version | head -n1

echo "$want" >"$root/.complete"
echo "x86-runtime: ready in $root ($(du -sh "$root" | cut -f1))"
