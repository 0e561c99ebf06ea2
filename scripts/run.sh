#!/usr/bin/env bash
# Installs what is needed, builds, and opens the editor on the demo installation.
# Settings live in the build folder, so the user's own settings are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
exec build/bin/run-demo
