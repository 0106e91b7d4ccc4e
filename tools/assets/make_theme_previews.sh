#!/usr/bin/env bash
# Renders each theme's preview for the theme select with the game itself:
# the main menu, headless, 3.5 s after start (its entrance over), in a
# 240x360 frame, into art/themes/<theme>/preview.png. The theme is chosen
# by an extra asset root holding a copy of the theme list whose default is
# that theme, so the game runs unchanged. Run after a build, then look at
# the pictures and commit them:
#     tools/assets/make_theme_previews.sh build/pelmora
set -euo pipefail
cd "$(dirname "$0")/../.."
program="${1:-build/pelmora}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for dir in art/themes/*/; do
  theme="$(basename "$dir")"
  id="$(sed -n '/<key>ID<\/key>/{n;s/.*<integer>\([0-9]*\)<\/integer>.*/\1/p;q}' "$dir/theme/Theme.plist")"
  mkdir -p "$scratch/$theme/root"
  sed "/<key>DefaultThemeID<\/key>/{n;s/<integer>[0-9]*<\/integer>/<integer>$id<\/integer>/}" art/themes/themes.plist \
    > "$scratch/$theme/root/themes.plist"
  "$program" --headless --frame 240x360 --assets "$scratch/$theme/root" --data-dir "$scratch/$theme/data" \
    --screenshot "$PWD/$dir/preview.png" --at 3.5 --quit-after 3.6
  echo "$dir/preview.png (theme $id)"
done
