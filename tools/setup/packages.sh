# Debian packages the project needs, and the one function that installs the missing ones.
# Sourced by ./play, ./check and ./bench.

# To build and play: compiler and build tools, the libraries, and the asset build's tools.
# The test libraries are here too because configuring with tests on looks for them.
PLAY_PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev libfmt-dev libcli11-dev
    libgtest-dev libgmock-dev libcpp-httplib-dev
    python3 python3-numpy python3-pil python3-fonttools
    librsvg2-bin fluidsynth musescore-general-soundfont-small lame
    fonts-smiley-sans fonts-wqy-microhei fonts-dseg
)

# Only for ./check, ./bench, the fuzzing and the lint: the format check (it lists the files with
# git), the real-window check, the Java host's build, clang with libFuzzer (tests/fuzz/run_fuzzers.sh),
# clang-tidy (tools/setup/tidy.sh), and the compiled locales that the number-reading tests switch to
# (a decimal comma).
TEST_PACKAGES=(
    git clang-format clang libclang-rt-14-dev clang-tidy locales-all
    xvfb xdotool x11-utils imagemagick
    openjdk-17-jdk-headless
)

# Prints the packages of "$@" that are not installed.
missing_packages() {
    local pkg
    for pkg in "$@"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]]; then
            echo "$pkg"
        fi
    done
}

# Installs whatever of "$@" is missing, saying which; apt-get update runs once, only if needed.
ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing ${#missing[@]} missing Debian packages: ${missing[*]}"
    local sudo=()
    if ((EUID != 0)); then
        # A Debian installed with a root password has no sudo: say what to run instead.
        if ! command -v sudo >/dev/null; then
            echo "Installing packages needs root, and sudo is not installed; as root, run:" >&2
            echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
