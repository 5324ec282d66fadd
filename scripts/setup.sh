# The set-up that ./run and ./check share. They source it, having set `root` to the top of the source tree.
# All that it says goes to the standard error.

# is_present PACKAGE SIGN, for a machine without Debian's package tools.
is_present() {
    case $2 in
    -) true ;;
    *.h | *.hpp) g++ -E -x c++ -include "$2" /dev/null >/dev/null 2>&1 ;;
    *) command -v "$2" >/dev/null ;;
    esac
}

has_apt() {
    command -v apt-get >/dev/null && command -v dpkg-query >/dev/null
}

# missing_packages GROUPS, where GROUPS is a pattern such as 'build|check'.
missing_packages() {
    local wanted installed package sign
    wanted=$(awk -v groups="^($1)\$" '$1 ~ groups { print $2, $3 }' "$root/scripts/packages.txt")
    if has_apt; then
        installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n')
        while read -r package sign; do
            grep -qxF "installed $package" <<<"$installed" || echo "$package"
        done <<<"$wanted"
    else
        while read -r package sign; do
            is_present "$package" "$sign" || echo "$package ($sign)"
        done <<<"$wanted"
    fi
}

# install_packages GROUPS
install_packages() {
    local missing as_root=()
    mapfile -t missing < <(missing_packages "$1")
    ((${#missing[@]} > 0)) || return 0

    ((EUID == 0)) || as_root=(sudo)
    if ! has_apt || ! command -v "${as_root[0]:-apt-get}" >/dev/null; then
        echo "Please install these, which are missing (the names are Debian's):"
        printf '  %s\n' "${missing[@]}"
        return 1
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}"
} >&2 </dev/null
