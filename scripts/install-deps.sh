#!/usr/bin/env bash
# scripts/install-deps.sh [GROUP...]
# Installs the Debian packages that building, running and testing the console need, and only
# those that are missing: a run on a machine that has them all runs no apt-get at all. Runs
# apt-get as root (through sudo when started as another user). Each name is a package that
# dpkg reports as installed once it is, so that a second run finds it.
# Groups, for the scripts that need more:
#   sanitize   clang, its sanitizer runtimes and llvm-symbolizer (scripts/sanitize.sh)
#   package    dpkg-shlibdeps and file, which CPack runs (scripts/package.sh)
#   validate   the desktop's validators of the menu entry and the metadata, and its tools that
#              tell a file's type and the program that opens it (.ci/check-package)
set -euo pipefail

packages=(
    cmake make g++ pkg-config ccache
    qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev
    libexpat1-dev libgtest-dev libgmock-dev libbenchmark-dev
    # the offscreen platform of the window tests, and the font of the pictures' captions
    qt6-qpa-plugins fonts-dejavu-core
    # the window hint that keeps the scanning window above the main window on X11
    libxcb1-dev
    # the tests of the windows on a desktop: an X server, a window manager, real key presses
    xvfb openbox xdotool x11-utils
    # the translations: Qt's Linguist tools and their CMake package, Qt's own French, and the
    # French locale that the tests of the French texts run in
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales
)
for group in "$@"; do
    case "$group" in
    sanitize) packages+=(clang libclang-rt-14-dev llvm) ;;
    package) packages+=(dpkg-dev file) ;;
    validate) packages+=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl) ;;
    *)
        echo "install-deps: no group \"$group\" (sanitize, package, validate)" >&2
        exit 2
        ;;
    esac
done

as_root=()
[[ $(id -u) -ne 0 ]] && as_root=(sudo)

# The French locale is generated once the locales package is there (as root, like apt-get).
ensure_french_locale() {
    locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8' && return 0
    echo "install-deps: generating the locale fr_FR.UTF-8" >&2
    "${as_root[@]}" sed -i 's/^# *\(fr_FR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -qx 'fr_FR.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'fr_FR.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen >/dev/null
}

# One question to dpkg for them all; a name it does not know is left out of its answer.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
    awk '$2 == "install" && $3 == "ok" && $4 == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    if [[ ${#as_root[@]} -gt 0 ]] && ! command -v sudo >/dev/null; then
        echo "install-deps: run as root to install: ${missing[*]}" >&2
        exit 1
    fi
    echo "install-deps: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
ensure_french_locale
