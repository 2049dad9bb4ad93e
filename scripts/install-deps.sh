#!/usr/bin/env bash
# Installs what building and testing hshtab needs on Debian 12, where it is missing.
set -euo pipefail

packages=(cmake ninja-build g++ cpp clang libclang-rt-14-dev googletest libbenchmark-dev gettext locales libcdb-dev tinycdb
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
          wine wine64 wine32:i386 xvfb xauth
          pkgconf dpkg-dev lintian file chromium imagemagick x11-apps
          fonts-wine fonts-liberation fonts-dejavu-core
          fonts-ipafont-gothic fonts-wqy-zenhei fonts-nanum fonts-tlwg-loma fonts-lohit-deva fonts-lohit-telu)
# The fonts of the last line stand in for the faces a Windows of each language draws its
# dialogs with (hshtab-preview; the table is in docs/preview-fonts.md).

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm installs the SARIF multitool for the package tests; a Node.js of another source may
# bring its own npm, which Debian's package would conflict with.
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
