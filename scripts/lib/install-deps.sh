# Sourced by scripts/test and scripts/play: installs the build and test tools that are missing.

TWINTILT_APT_PACKAGES=(
    cmake ninja-build g++ pkg-config
    googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-mixer-dev libsqlite3-dev sqlite3 libopenal-dev
    libcpp-httplib-dev libpq-dev postgresql libssl-dev
    xvfb xauth
    emscripten node-acorn chromium python3-websocket openssl
)

twintilt_install_deps() {
    local missing=()
    local package
    for package in "${TWINTILT_APT_PACKAGES[@]}"; do
        if ! dpkg -s "$package" >/dev/null 2>&1; then
            missing+=("$package")
        fi
    done
    if [[ ${#missing[@]} -eq 0 ]]; then
        return 0
    fi

    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
