# Shared by ./play and ./test: install what is missing, then configure and build.
# Sourced, not run.

TRUCK_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libglm-dev libbullet-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-wqy-microhei libepoxy-dev
  libcli11-dev libfmt-dev libtinygltf-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 xvfb xauth
  clang libclang-rt-14-dev
)

truck_missing_packages() {
  local p missing=()
  for p in "${TRUCK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

truck_ensure_deps() {
  command -v dpkg-query >/dev/null 2>&1 || return 0   # not a Debian system: trust the toolchain
  local missing
  missing=$(truck_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "error: packages missing and not root (no sudo): $missing" >&2; return 1
    fi
  fi
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >&2
}

# truck_build DIR [cmake args...]
truck_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" >&2
  fi
  cmake --build "$dir" -j "$(nproc)" >&2
}
