#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev
  # Qt6UiTools needs the CMake files of Qt6OpenGL(Widgets); qt6-base-dev only recommends them.
  libqt6opengl6-dev
  libsqlite3-dev libbenchmark-dev libicu-dev icu-devtools zlib1g-dev
  # glibc's character maps (/usr/share/i18n/charmaps), which the charmap reader is tested on.
  locales
  xvfb xauth xdotool imagemagick x11-utils python3 libx11-6
  # Qt's own texts (standard buttons, file dialog) in the language of the library.
  qt6-translations-l10n
  libgl-dev fonts-dejavu-core
  # The installed desktop file, AppStream file and man page are checked by the tests.
  desktop-file-utils appstream groff-base
  # The code chart as SVG; its PDF is read back by the tests.
  qt6-svg-dev poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
