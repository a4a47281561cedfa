#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libssl-dev liblz4-dev libcurl4-openssl-dev libpcre2-dev libsqlite3-dev
  libcpp-httplib-dev
  python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core
  xvfb xauth python3-pil
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
