// Figures of the browser site in headless chromium (Debian's), on the site
// tools/build-web.sh built, served from 127.0.0.1:
//   - navigation to korvalis's first full page (the title box drawn: the
//     cells brought up to date, and the frame that shows them), on a first
//     visit (empty storage: the samples fetched and stored) and on later
//     visits, median of RUNS; each run in a fresh browser that has shown a
//     page already (the index), so the browser's own start is not counted;
//     a visit ends once the site's worker is installed;
//   - a key to the changed cells: from the keydown event's time stamp to
//     the cells brought up to date, and to the next animation frame after
//     it (what the screen shows), median and worst of 40 keys moving the
//     menu bar;
//   - CPU over 10 s (korvalis's menu: 60 s, beside an empty page's 60 s)
//     of an idle page (korvalis's main menu; the reader's
//     article with its running clock; korvalis's screen saver, after its two
//     idle minutes, unless SAVER=0): the main thread's, from the DevTools
//     protocol's task time, and the whole browser's (every chromium
//     process: the GPU's, the renderer's, the audio's), from /proc; beside
//     them the floor: an empty page whose one small square changes at the
//     saver's pace (18.2 frames a second);
//   - the bytes of a first visit: every file the first page asked for until
//     its folder was complete, as they are and compressed (gzip -9, what a
//     web host sends), the font's part of it;
//   - korvalis.wasm plus korvalis.js in bytes;
//   - beside them, where bench/dosbox_page.sh has built it (DOSBOX=DIR, by
//     default build-web/dosbox; DOSBOX=0 leaves it out), the same figures
//     of the DOSBox page, its first pages taken in turn with the site's,
//     and the ratios korvalis / DOSBox.
// The machine's load average is given at the start and the end: on a
// shared machine the figures follow it.
// Run: node bench/web_page.mjs [SITE_DIR [OTHER_SITE_DIR...]]   (default
// build-web/site; RUNS=3 for a quicker run; SITE_URL=http://127.0.0.1:8023/
// for the site tools/serve-web.sh serves). Other sites (an earlier build's
// site, kept in a folder) get the first page's figures too, their runs
// taken in turn with the first site's, so that the machine's load falls on
// all alike.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, openPage, serve, waitFor, pressFor, press, stats, sleep } from '../tests/web/lib.mjs';
import { idleCpu, askedFiles, median } from './web_figures.mjs';
import { dosboxFirstPages, dosboxFigures } from './web_dosbox.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '..', 'build-web', 'site'));
const others = process.argv.slice(3).map((d) => path.resolve(d));
const runs = Number(process.env.RUNS || 7);

// SITE_URL measures a site served already (tools/serve-web.sh, a web
// host) instead of the tests' own small server.
const server = process.env.SITE_URL ? { url: process.env.SITE_URL.replace(/\/?$/, '/'), close() {} }
                                    : await serve(site);
const load = () => os.loadavg().map((l) => +l.toFixed(2));
const results = { load_average_at_start: load() };

// Navigation to the first full page.
async function firstPages(url, into) {
  const browser = await launch();
  const warm = await openPage(browser, url + 'index.html');
  await warm.close();
  for (const [shown, framed] of [[into.first, into.firstFrame], [into.later, into.laterFrame],
                                 [into.later, into.laterFrame]]) {
    const page = await openPage(browser, url + 'korvalis.html');
    await waitFor(page, 'K O R V A L I S');
    await page.waitForFunction(() => window.korvalisWeb.stats.firstFrame > 0);
    const s = await stats(page);
    shown.push(Math.round(s.firstShow));
    framed.push(Math.round(s.firstFrame));
    // A visit ends once the site is kept for offline starts (the worker
    // installed), as any real session does: the next visit does not race
    // the first one's install.
    await page.waitForFunction(() => window.korvalisWeb.stats.marks.offline > 0, { timeout: 30000 });
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await sleep(500);
    await page.close();
  }
  await browser.close();
}
const figures = () => ({ first: [], later: [], firstFrame: [], laterFrame: [] });
const compared = await Promise.all(others.map(async (dir) => ({ dir, server: await serve(dir), f: figures() })));
// The peer: the DOSBox page bench/dosbox_page.sh built, where it is.
const dosboxDir = process.env.DOSBOX === '0' ? null
  : path.resolve(process.env.DOSBOX || path.join(here, '..', 'build-web', 'dosbox'));
const dosbox = dosboxDir && fs.existsSync(path.join(dosboxDir, 'index.html'))
  ? { dir: dosboxDir, server: await serve(dosboxDir), f: { first: [], later: [] } } : null;
const mine = figures();
for (let i = 0; i < runs; i++) {
  await firstPages(server.url, mine);
  for (const o of compared) await firstPages(o.server.url, o.f);
  if (dosbox) await dosboxFirstPages(dosbox.server.url, dosbox.f);
}
const summary = (f) => ({
  first_page_first_visit_ms: { cells: median(f.first), frame: median(f.firstFrame), all: f.first },
  first_page_later_visit_ms: { cells: median(f.later), frame: median(f.laterFrame), all: f.later },
});
Object.assign(results, summary(mine));
if (compared.length) {
  results.compared_sites = Object.fromEntries(compared.map((o) => [o.dir, summary(o.f)]));
  for (const o of compared) o.server.close();
}

// The bytes of a first visit: the files korvalis's page asked for.
{
  const browser = await launch();
  const page = await openPage(browser, server.url + 'korvalis.html');
  await waitFor(page, 'K O R V A L I S');
  await page.waitForFunction(() => window.korvalisWeb.stats.marks.samples > 0);
  const sizes = await askedFiles(page, site);
  await browser.close();
  const sum = (list, key) => list.reduce((n, x) => n + x[key], 0);
  const font = sizes.filter((x) => x.f.includes(path.sep + 'font' + path.sep));
  results.first_visit_bytes = {
    files: sizes.length, raw: sum(sizes, 'raw'), gzip: sum(sizes, 'gzip'), font_gzip: sum(font, 'gzip'),
  };
}

// A key to the changed cells.
{
  const browser = await launch();
  const page = await openPage(browser, server.url + 'korvalis.html');
  await waitFor(page, 'Nyomj le egy tetszöleges gombot!');
  await pressFor(page, ' ', 'Adatbázis létrehozása vagy meglevö betöltése');
  await page.evaluate(() => {
    window.keyFigures = [];
    window.addEventListener('keydown', (e) => {
      const at = e.timeStamp;
      requestAnimationFrame(() => {
        const s = window.korvalisWeb.stats;
        window.keyFigures.push({ cells: s.lastShowAt - at, frame: performance.now() - at });
      });
    });
  });
  for (let i = 0; i < 40; i++) {
    await press(page, i % 2 ? 'ArrowLeft' : 'ArrowRight');
    await sleep(60);
  }
  const figures = await page.evaluate(() => window.keyFigures);
  const cells = figures.map((f) => f.cells), frame = figures.map((f) => f.frame);
  results.key_to_cells_ms = { median: median(cells), worst: Math.max(...cells), keys: cells.length };
  results.key_to_frame_ms = { median: median(frame), worst: Math.max(...frame) };

  // Idle: korvalis's main menu, then the reader's article.
  const idle = (p) => idleCpu(browser, p);
  // A key was pressed (the audio started): its few silent seconds first.
  await sleep(4000);
  // The menu's target is a few tenths of a per cent: a minute, beside an
  // empty page's minute (what chromium itself costs, measured below).
  results.idle_korvalis_menu = await idleCpu(browser, page, 60);
  if (process.env.SAVER !== '0') {
    // Two idle minutes, then the snake.
    await waitFor(page, '\u263b', 150000);
    results.idle_korvalis_screen_saver = await idle(page);
  }
  const mag = await openPage(browser, server.url + 'magreader.html');
  await waitFor(mag, 'M E N Ü');
  await press(mag, 'Enter');
  await sleep(500);
  await mag.bringToFront();
  results.idle_magreader_article = await idle(mag);
  await mag.close();
  await page.close();
  // What any page that changes at the saver's pace costs this browser: one
  // 8 px square changing colour 18.2 times a second on an empty page, the
  // floor under the saver's figure (each of its steps is a frame).
  const floor = await browser.newPage();
  await floor.goto('data:text/html,<div id=d style="width:8px;height:8px"></div>');
  floor.cdp = await floor.createCDPSession();
  floor.program = false;
  await floor.evaluate(() => {
    let on = false;
    setInterval(() => { on = !on; document.getElementById('d').style.background = on ? '#ff5' : '#000'; }, 55);
  });
  await floor.bringToFront();
  results.idle_frames_at_saver_pace_floor = await idle(floor);
  await browser.close();
}

// What chromium itself costs with one empty page open, a minute: the floor
// under the menu's figure. A browser of its own, since the processes of
// pages closed meanwhile would take their time out of the sum.
{
  const browser = await launch();
  const empty = await browser.newPage();
  await empty.goto('data:text/html,<p>nothing</p>');
  empty.cdp = await empty.createCDPSession();
  empty.program = false;
  await sleep(3000);
  results.idle_empty_page_floor = await idleCpu(browser, empty, 60);
  await browser.close();
}

if (dosbox) {
  const d = await dosboxFigures(dosbox.dir, dosbox.server.url);
  dosbox.server.close();
  const ratio = (a, b) => +(a / b).toFixed(3);
  results.dosbox = {
    first_frame_first_visit_ms: { median: median(dosbox.f.first), all: dosbox.f.first },
    first_frame_later_visit_ms: { median: median(dosbox.f.later), all: dosbox.f.later },
    ...d,
  };
  results.korvalis_to_dosbox = {
    first_visit_first_frame: ratio(results.first_page_first_visit_ms.frame, median(dosbox.f.first)),
    later_visit_first_frame: ratio(results.first_page_later_visit_ms.frame, median(dosbox.f.later)),
    first_visit_gzip_bytes: ratio(results.first_visit_bytes.gzip, d.first_visit_bytes.gzip),
    key_to_frame: ratio(results.key_to_frame_ms.median, d.key_to_frame_ms.median),
    idle_browser_cpu: ratio(results.idle_korvalis_menu.browser_cpu_percent, d.idle_prompt.browser_cpu_percent),
  };
}

results.korvalis_wasm_js_bytes = fs.statSync(path.join(site, 'korvalis.wasm')).size +
  fs.statSync(path.join(site, 'korvalis.js')).size;
results.magreader_wasm_js_bytes = fs.statSync(path.join(site, 'magreader.wasm')).size +
  fs.statSync(path.join(site, 'magreader.js')).size;
results.load_average_at_end = load();
server.close();
console.log(JSON.stringify(results, null, 2));
