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
# Each test carries its own time limit, with the room TW_TEST_SLOWNESS gave
# it when the build was configured (cmake/Tarnwick.cmake).
ctest --output-on-failure --parallel "$(nproc)" "$@"
