#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end tests of the configuration dialog's Japanese texts where the
# template's face ("ＭＳ Ｐゴシック") is not installed and nothing stands in
# for it by name: under Wine a fresh prefix of the script's own (no font
# replacement), natively the layer's own font look-up, each in en_US.UTF-8 and
# ja_JP.UTF-8. Each text row must show glyphs, not boxes, and be whole: the
# width of its ink is compared with the same text drawn by ImageMagick in
# IPAPGothic, the proportional Japanese face the machine has (boxes and a cut
# "スクリーンセーバー" are far narrower).
#
#   tests/e2e/dialog-fonts.sh <native|win32|win64> <path-to-program>
#
# Prints "N passed, N failed" last; exits nonzero on failure, 77 when the
# machine has no IPAPGothic.
set -uo pipefail
source "$(dirname "$0")/common.bash" "$@"
source "$(dirname "$0")/dialogs.bash"

reference_font=$(fc-match -f '%{file}' 'IPAPGothic:lang=ja' 2>/dev/null)
if [ "$(fc-match -f '%{family[0]}' 'IPAPGothic:lang=ja' 2>/dev/null)" != IPAPGothic ]; then
  echo "SKIP dialog-fonts: no IPAPGothic to measure the texts with"
  exit 77
fi

if [ $windows = 1 ]; then
  # Out of the shared prefix and into a new one, as a user's first run finds it.
  wineserver -k >/dev/null 2>&1
  wineserver -w
  export WINEPREFIX=$work/fresh-prefix
  wineboot -i >"$work/wineboot-fresh.log" 2>&1
  wineserver -w
  replacement=$(LC_ALL=C.UTF-8 wine reg query 'HKCU\Software\Wine\Fonts\Replacements' 2>/dev/null | grep -c 'ゴシック')
  check "the fresh prefix replaces no font by name" "$replacement" 0
else
  export XDG_CONFIG_HOME=$work/config
  mkdir -p "$XDG_CONFIG_HOME"
fi

# The width in pixels of the dark ink of a picture's part WxH+X+Y (0 when it
# has none; empty when convert fails, and what it said is in $work/convert.err).
ink_width() {
  local width
  width=$(convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -negate -trim -format '%w %[fx:mean]' \
    info: 2>"$work/convert.err")
  case $width in
    *" 0") echo 0 ;;
    *) echo "${width%% *}" ;;
  esac
}

# The ink width of a text drawn in IPAPGothic at 9 points, 96 dots per inch:
# the dialog font's size.
reference_width() {
  convert -density 96 -font "$reference_font" -pointsize 9 -background white -fill black "label:$1" \
    "$work/reference.png" 2>/dev/null
  ink_width "$work/reference.png" "$(identify -format '%wx%h+0+0' "$work/reference.png")"
}

# The rows of the dialog checked: the text, its control's left and top in
# dialog units; a row reaches to the dialog's right edge (a control may be
# widened to its text) and is 8 units high.
rows=("スクリーンセーバー 40 13" "Ruvelinの個数 26 31" "フリーソフト 26 61" "ルベリン工房 制作 25 71")

for locale in en_US ja_JP; do
  launch_env=(LC_ALL=$locale.UTF-8)
  launch /c
  launch_env=()
  if ! wait_dialog; then
    describe_program
    fail "$locale: /c shows the dialog" "no window named 設定 ($seen)"
    wait_exit "$pid" 1
    continue
  fi
  shot=$out/dialog-fonts-$target-$locale.png
  dialog_shot "$shot"
  for row in "${rows[@]}"; do
    text=${row% * *}
    left=${row% *}
    left=${left##* }
    top=${row##* }
    x=$(($(ux "$left") - dx))
    y=$(($(uy "$top") - dy))
    got=$(ink_width "$shot" "$((dw - x))x$(($(uy $((top + 8))) - dy - y))+$x+$y")
    want=$(reference_width "$text")
    # Renderers differ by a pixel or two at each end; a box or a lost glyph
    # costs several.
    if [ "$got" -ge $((want - 4)) ] && [ "$got" -le $((want + 4)) ]; then
      pass "$locale: \"$text\" shows whole, in glyphs ($got pixels of ink, $want drawn alone)"
    else
      [ -n "$got" ] || got="no measure ($(grep -v 'does not contain' "$work/convert.err" | head -n 2 | tr '\n' ' '))"
      fail "$locale: \"$text\" shows whole, in glyphs" "$got pixels of ink, $want when drawn alone in IPAPGothic"
    fi
  done
  focus_dialog
  xdotool key Escape
  wait_exit "$pid" 15
  check "$locale: Escape ends /c with 1" "$status" 1
done

e2e_summary
