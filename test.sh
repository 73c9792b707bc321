#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh" --with-tests
# Without debug info: with it the test programs, each linking the static
# libraries, take some 6 GB where a CI machine may have far less free.
TW_BUILD_TYPE=Release "$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "${TW_BUILD_DIR:-$here/build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
