#!/usr/bin/env bash
# Installs what is missing, builds, and runs the Norvane Data Server: the desktop
# window when a display is there, otherwise the headless server. Arguments are
# passed on (for instance --start=10000 to the window, --port=10000 to the
# headless server).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
norvane_ensure_deps
norvane_build build

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/norvane-server ]; then
  exec build/norvane-server "$@"
elif [ -x build/norvane-serverd ]; then
  exec build/norvane-serverd "$@"
else
  echo "Built, but the station service does not exist yet: there is nothing to run." >&2
  exit 1
fi
