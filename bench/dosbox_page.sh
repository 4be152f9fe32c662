#!/bin/bash
# Builds the peer page of bench/web_page.mjs: the DOSBox emulator compiled
# to WebAssembly, as a user would otherwise open a DOS program in a browser,
# from its npm package (js-dos 6.22: the emulator, its loader, nothing
# else). The page starts the emulator with no DOS program: it shows the
# emulator's own banner and prompt, and the bench reads that first screen,
# a typed letter and the idle prompt. Needs npm and the package registry.
#   bash bench/dosbox_page.sh [OUT_DIR]     (default build-web/dosbox)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/build-web/dosbox}
version=6.22.60
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack "js-dos@$version" --silent >/dev/null)
tar -xzf "$work/js-dos-$version.tgz" -C "$work" \
    package/LICENSE package/dist/js-dos.js package/dist/wdosbox.js package/dist/wdosbox.wasm.js
mkdir -p "$out"
cp "$work"/package/dist/js-dos.js "$work"/package/dist/wdosbox.js "$work"/package/dist/wdosbox.wasm.js "$out"/
cp "$work"/package/LICENSE "$out"/LICENSE.js-dos
cat > "$out/index.html" <<'HTML'
<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>DOSBox (WebAssembly)</title>
<style>html, body { margin: 0; background: #000; } canvas { width: 640px; height: 400px; }</style>
<script src="js-dos.js"></script>
</head>
<body>
<canvas id="jsdos"></canvas>
<script>
// What the bench reads: when the first frame with anything on it was
// shown, and a check of the canvas for the key figures.
window.peer = { firstFrame: 0, ready: false };
// glyphs: the top 13 lines of each 16-line text row only, where letters
// are drawn and the blinking cursor (the row's last lines) is not.
window.peer.canvasSum = (glyphs = false) => {
  const c = document.getElementById('jsdos');
  if (!c.width || !c.height) return 0;
  const copy = document.createElement('canvas');
  copy.width = c.width;
  copy.height = c.height;
  const g = copy.getContext('2d');
  g.drawImage(c, 0, 0);
  const d = g.getImageData(0, 0, c.width, c.height).data;
  let sum = 0;
  for (let y = 0; y < c.height; ++y) {
    if (glyphs && y % 16 >= 13) continue;
    for (let i = y * c.width * 4, end = i + c.width * 4; i < end; i += 4)
      sum = (sum * 31 + d[i] + d[i + 1] * 7 + d[i + 2] * 13) | 0;
  }
  return sum;
};
// A black canvas sums to 0: the first frame that does not is the first
// that shows something.
(function look() {
  if (window.peer.canvasSum() !== 0) window.peer.firstFrame = performance.now();
  else requestAnimationFrame(look);
})();
Dos(document.getElementById('jsdos'), { wdosboxUrl: 'wdosbox.js' }).ready((fs, main) => {
  main([]).then((ci) => { window.ci = ci; window.peer.ready = true; });
});
</script>
</body>
</html>
HTML
echo "$out"
