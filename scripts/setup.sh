#!/usr/bin/env bash
# scripts/setup.sh
# Installs the Debian packages that building and testing Tirel need, only those missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libgl-dev
  libpsl-dev libssl-dev openssl
  apache2
  zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-apps imagemagick
  tzdata fonts-dejavu-core
  python3 python3-pycryptodome
  libxml2-utils python3-doc
  python3-tinycss2
  links bash-doc
  duktape
  nginx-light curl
  python3-pyftpdlib vsftpd
  clang libclang-rt-14-dev
  libexpat1-dev
  fonts-dejavu-core fonts-urw-base35
  libjpeg-dev libpng-dev qt6-image-formats-plugins python3-pil
  gnutls-bin libnss3-tools
  xclip
  openbox
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Wait for another install that holds the package lock instead of failing at once.
APT=(apt-get -o DPkg::Lock::Timeout=600)
$SUDO "${APT[@]}" update -q
$SUDO "${APT[@]}" install -y -q --no-install-recommends "${missing[@]}"
