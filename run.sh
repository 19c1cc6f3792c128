#!/usr/bin/env bash
# Installs what is missing, builds Velmora (Release) and starts it (it works in the user's data folder).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != "offscreen" ]]; then
    echo "Velmora needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set); built in $build/app." >&2
    exit 1
fi
# The chart pages run in Qt WebEngine, whose sandbox refuses to start as root; the pages are
# our own local files with network access blocked.
if [[ $(id -u) -eq 0 && "${QTWEBENGINE_CHROMIUM_FLAGS:-}" != *--no-sandbox* ]]; then
    export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --no-sandbox"
fi
exec "$build/app/Velmora" "$@"
