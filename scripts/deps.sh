#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends build-essential cmake ninja-build pkg-config python3 clang-format libbox2d-dev libbullet-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libopenal-dev libpugixml-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei xvfb xauth
