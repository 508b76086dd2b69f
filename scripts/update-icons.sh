#!/usr/bin/env bash
# Copies the icons named in resources/icons/icon-names.txt from the installed Breeze icon theme
# (Debian package breeze-icon-theme) into resources/icons/breeze, which the program carries as
# its own copy of the theme. Run it after adding a name to the list.
set -euo pipefail
cd "$(dirname "$0")/.."
source_theme=${BREEZE_DIR:-/usr/share/icons/breeze}
target=resources/icons/breeze
[[ -f $source_theme/index.theme ]] ||
    { echo "Breeze is not installed at $source_theme: apt-get install breeze-icon-theme" >&2; exit 1; }

# Only the icon folders are replaced; the LICENSE beside them stays.
rm -rf "$target"/{actions,places,devices,mimetypes,status}
while read -r name; do
    [[ -z $name || $name == \#* ]] && continue
    found=0
    for directory in actions/16 actions/22 places/16 places/22 devices/16 devices/22 \
        mimetypes/16 mimetypes/22 status/16 status/22 status/64; do
        [[ -e $source_theme/$directory/$name.svg ]] || continue
        mkdir -p "$target/$directory"
        cp -L "$source_theme/$directory/$name.svg" "$target/$directory/"
        found=1
    done
    ((found)) || { echo "Breeze has no icon named $name" >&2; exit 1; }
done < resources/icons/icon-names.txt

# The theme's index names only the folders copied, with the sizes Breeze gives them.
mapfile -t directories < <(cd "$target" && find . -mindepth 2 -type d | sed 's|^\./||' | sort)
{
    echo "[Icon Theme]"
    echo "Name=Breeze"
    echo "Comment=The icons of Pelmar, taken from KDE's Breeze icon theme"
    echo "Directories=$(IFS=,; echo "${directories[*]}")"
    for directory in "${directories[@]}"; do
        echo
        echo "[$directory]"
        sed -n "/^\[${directory//\//\\/}\]\$/,/^\$/p" "$source_theme/index.theme" | sed '1d;/^$/d'
    done
} > "$target/index.theme"
echo "Copied $(find "$target" -name '*.svg' | wc -l) icon files into $target"
