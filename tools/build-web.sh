#!/usr/bin/env bash
# Builds the browser site: korvalis and magreader compiled to WebAssembly
# (Emscripten) on the console's web backend, with their pages, the font and
# the samples, into build-web/site/ (a static site: serve it with
# tools/serve-web.sh or from any web host).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v emcmake >/dev/null 2>&1; then
  echo "build-web: emscripten is missing (bash tools/install-deps.sh installs it)" >&2
  exit 1
fi
# The font's subset is made with fontTools (and brotli for WOFF2): the
# first python3 that has them (a python3 of one's own may come first).
fontpy=
for py in python3 /usr/bin/python3; do
  if "$py" -c 'import fontTools.subset, brotli' 2>/dev/null; then fontpy=$py; break; fi
done
if [ -z "$fontpy" ]; then
  echo "build-web: python3-fonttools or python3-brotli is missing (bash tools/install-deps.sh installs them)" >&2
  exit 1
fi
# Emscripten's JavaScript optimizer finds its modules (acorn) only through
# NODE_PATH when they come from Debian's packages.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DKORVALIS_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build-web -j"${JOBS:-2}" --target korvalis magreader

site=build-web/site
rm -rf "$site"
mkdir -p "$site/font" "$site/samples/data" "$site/samples/issue01"
cp console/web/site/index.html console/web/site/page.css console/web/site/*.js "$site/"
# Both programs' pages come from one template; what differs is the name, the
# files the chooser accepts and the controls of the program's own in the bar.
program_page() {  # PROGRAM ACCEPT BAR_CONTROLS
  sed -e "s|@PROGRAM@|$1|g" -e "s|@ACCEPT@|$2|g" -e "s|@BAR_CONTROLS@|$3|g" \
    console/web/site/program.html.in >"$site/$1.html"
}
program_page korvalis ".kdt,.kfo,.KDT,.KFO" \
  '<select id="takeout" title="Adatbázis"></select><button id="takeout-button">Adatbázis letöltése</button>'
program_page magreader "" ""
cp build-web/korvalis.js build-web/korvalis.wasm build-web/magreader.js build-web/magreader.wasm "$site/"
fonts=/usr/share/fonts/truetype/dejavu
"$fontpy" tools/make-web-font.py "$fonts" "$site/font"
cp /usr/share/doc/fonts-dejavu-core/copyright "$site/font/LICENSE" 2>/dev/null || true
cp examples/data/KONYVTAR.KDT examples/data/KONYVTAR.KFO "$site/samples/data/"
cp examples/issue01/pc[1-8] "$site/samples/issue01/"
python3 tools/make-web-icons.py "$site/icons"
# Each program an installable app: its manifest, from one template.
manifest() {  # PROGRAM NAME DESCRIPTION FILE_HANDLERS
  sed -e "s|@PROGRAM@|$1|g" -e "s|@NAME@|$2|g" -e "s|@DESCRIPTION@|$3|g" -e "s|@FILE_HANDLERS@|$4|g" \
    console/web/site/manifest.json.in >"$site/$1.webmanifest"
}
manifest korvalis "korvalis – adatnyilvántartó" "Kis egytáblás adatbázisok (.KDT és .KFO fájlok) kezelője" \
  ',\n  "file_handlers": [\n    { "action": "korvalis.html", "accept": { "application/x-korvalis": [".kdt", ".kfo"] } }\n  ]'
manifest magreader "magreader – lemezmagazin-olvasó" "Egy lemezmagazin-szám olvasója" ""
# The service worker last: it keeps every file of the site for offline
# starts, and its version is their digest, so a new build is a new worker.
files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
version=$(cd "$site" && sha256sum $files | sha256sum | cut -c1-16)
list=$({ echo "./"; echo "$files"; } | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" console/web/site/sw.js.in >"$site/sw.js"
size=$(( $(stat -c %s "$site/korvalis.wasm") + $(stat -c %s "$site/korvalis.js") ))
echo "Site: $site (korvalis.wasm + korvalis.js: $size bytes)"
