# Sourced by run.sh and test.sh: installs whatever Debian packages are missing.
# On a machine that has them all it does nothing and needs no network.

NORVANE_PACKAGES=(
  cmake g++ make pkg-config
  libwxgtk3.2-dev libx11-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth
  clang libclang-rt-14-dev
)

norvane_missing_packages() {
  local pkg missing=()
  for pkg in "${NORVANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  echo "${missing[@]:-}"
}

norvane_ensure_deps() {
  local missing
  missing=$(norvane_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please install as root: $missing" >&2; return 1; }
    sudo=sudo
  fi
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

norvane_build() {
  local dir=${1:-build}
  shift || true
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
