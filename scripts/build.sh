#!/usr/bin/env bash
# scripts/build.sh
# Configures and builds Tirel in build/ (release with debug information).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIREL_TESTS=OFF
cmake --build build
