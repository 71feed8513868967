#!/usr/bin/env bash
# scripts/start.sh
# Sets up the machine, builds Tirel and starts the browser; arguments go to tirel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/app/tirel "$@"
