#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on a Debian machine,
# when it is missing, and makes the locales the language tests run under.
set -euo pipefail

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake                          || need+=(cmake)
have x86_64-w64-mingw32-g++-posix   || need+=(g++-mingw-w64-x86-64-posix)
have i686-w64-mingw32-g++-posix     || need+=(g++-mingw-w64-i686-posix)
have x86_64-w64-mingw32-objdump     || need+=(binutils-mingw-w64-x86-64)
have i686-w64-mingw32-objdump       || need+=(binutils-mingw-w64-i686)
[ -x /usr/lib/wine/wine64 ]         || need+=(wine wine64)
have wineserver                     || need+=(wine)
have Xvfb                           || need+=(xvfb)
have xauth                          || need+=(xauth)
[ -x /usr/bin/convert ] && [ -x /usr/bin/import ] || need+=(imagemagick)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
have localedef                      || need+=(locales)
have make                           || need+=(make)
have python3                        || need+=(python3)
# The installer package: wixl builds it, msitools reads and patches it,
# osslsigncode and openssl sign it (and the tests' throwaway certificates).
have wixl                           || need+=(wixl wixl-data)
have msibuild                       || need+=(msitools)
have osslsigncode                   || need+=(osslsigncode)
# The signing test changes a catalogue inside a signed package's cabinet.
have gcab                           || need+=(gcab)
have openssl                        || need+=(openssl)
# wixl stamps the package with the clock; a fixed clock keeps builds identical.
have faketime                       || need+=(faketime)
# Wine's own Tahoma and Marlett (dialog font, caption buttons), and a font
# with Chinese, Japanese and Korean glyphs for those catalogues.
[ -f /usr/share/wine/fonts/tahoma.ttf ] || need+=(fonts-wine)
[ -f /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ] || need+=(fonts-wqy-microhei)

if [ ${#need[@]} -gt 0 ]; then
  echo "deps: installing ${need[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# Wine takes the system default language from LC_ALL; each language a test
# or the demo runs under needs its Linux locale (hi_IN: the tests' system
# code page UTF-8; without it Wine cannot name files outside ASCII).
locales=(en_US de_DE fr_FR es_ES it_IT pt_BR nl_NL pl_PL ru_RU ja_JP zh_CN zh_TW ko_KR hi_IN)
have_locales=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z')
for l in "${locales[@]}"; do
  lc=$(echo "$l.utf8" | tr 'A-Z' 'a-z')
  if ! grep -qx "$lc" <<<"$have_locales"; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo localedef -i "$l" -f UTF-8 "$l.UTF-8" 2>/dev/null || echo "deps: could not make locale $l.UTF-8" >&2
  fi
done
