#!/usr/bin/env bash
# Renders each theme's previews for the theme select with the game itself:
# the main menu, headless, 3.5 s after start (its entrance over), in a
# 240x360 frame (the design screen's shape, so a preview fills its frame),
# once per language, into art/themes/<theme>/preview_<suffix>.png, and the
# English one also as preview.png (the picture of a language without its
# own). The theme is chosen by an extra asset root holding a copy of the
# theme list whose default is that theme, the language by the data folder's
# settings, so the game runs unchanged. Run after a build, then look at the
# pictures and commit them:
#     tools/assets/make_theme_previews.sh build/pelmora
set -euo pipefail
cd "$(dirname "$0")/../.."
program="${1:-build/pelmora}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The language list's IDs and suffixes, in its order.
languages="$(sed -n '/<key>ID<\/key>/{n;s/.*<integer>\([0-9]*\)<\/integer>.*/\1/p};/<key>Suffix<\/key>/{n;s/.*<string>\(.*\)<\/string>.*/\1/p}' \
  art/strings/localizes.plist | paste - -)"
for dir in art/themes/*/; do
  theme="$(basename "$dir")"
  id="$(sed -n '/<key>ID<\/key>/{n;s/.*<integer>\([0-9]*\)<\/integer>.*/\1/p;q}' "$dir/theme/Theme.plist")"
  mkdir -p "$scratch/$theme/root"
  sed "/<key>DefaultThemeID<\/key>/{n;s/<integer>[0-9]*<\/integer>/<integer>$id<\/integer>/}" art/themes/themes.plist \
    > "$scratch/$theme/root/themes.plist"
  while read -r lang suffix; do
    data="$scratch/$theme/data-$suffix"
    mkdir -p "$data"
    cat > "$data/settings.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CURRENT_LANG</key>
	<integer>$lang</integer>
</dict>
</plist>
PLIST
    "$program" --headless --frame 240x360 --assets "$scratch/$theme/root" --data-dir "$data" \
      --screenshot "$PWD/$dir/preview_$suffix.png" --at 3.5 --quit-after 3.6
    echo "$dir/preview_$suffix.png (theme $id, language $lang)"
  done <<< "$languages"
  cp "$dir/preview_en.png" "$dir/preview.png"
done
