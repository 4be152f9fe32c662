// The 80x25 cells in the DOM, from the program's video memory (its module's
// heap): a row is a few spans, one for each run of cells in one look, and
// only the rows whose cells changed are written again. A row of 80 spans
// would be laid out anew, all 80, for one changed cell; a run is one piece
// of text (the screen saver's steps cost a third less).
import { session, stats, mark } from './state.js';
import { buildLines, rowsChanged } from './screen_reader.js';

const screen = document.getElementById('screen');
const cursor = document.createElement('div');
cursor.id = 'cursor';
const rowElements = [];

// Built once the program's module is on its way (its compile runs beside).
export function buildCells() {
  const rows = document.createDocumentFragment();
  for (let r = 0; r < 25; r++) {
    const row = document.createElement('div');
    row.className = 'row';
    row.setAttribute('aria-hidden', 'true');
    const run = document.createElement('span');
    run.textContent = ' '.repeat(80);
    run.className = 'f7 b0';
    row.appendChild(run);
    rowElements.push(row);
    rows.appendChild(row);
  }
  rows.appendChild(cursor);
  screen.appendChild(rows);
  buildLines(screen);
  mark('cells');
}

const shown = new Uint8Array(4000);
const shownClass = new Array(2000).fill('');
let shownMono = -1, shownCursor = '', shownBorder = '';
let glyphs = null;  // the text of each code-page byte

// The program's code-page glyphs as the page's text.
export function takeGlyphs(m) {
  glyphs = Array.from(new Uint32Array(m.HEAPU32.buffer, m._web_glyphs(), 256), (c) => String.fromCodePoint(c));
}

const palette = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
                 '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

// Colour: foreground and background of the PC palette, bit 7 blinks.
// Monochrome (text mode 7): a bright foreground is bold, any background
// reverse, foreground 1 on black underlined, 0 on black invisible.
function cellClass(attr, mono, mdaUnderline) {
  const fg = attr & 15, bg = (attr >> 4) & 7;
  let name;
  if (mono) {
    name = bg !== 0 ? 'mr' : (fg & 7) === 0 ? 'mi' : 'mn';
    if (fg & 8) name += ' mb';
    if (mdaUnderline && bg === 0 && (fg & 7) === 1) name += ' mu';
  } else {
    name = 'f' + fg + ' b' + bg;
  }
  if (attr & 128) name += ' k';
  return name;
}

// The page fits itself into the window in CSS first (page.css, container
// units), then here on device pixels: a row a whole number of them high,
// exactly the font's height (its ascent plus descent), so the shading and
// the box lines of one row meet the next row's, and the screen's corner on
// a whole pixel. At a zoom or scaling of 125 %, 150 % … the CSS sizes fall
// between device pixels: rows there leave seams between them, and glyphs
// cut or stretched at a row's edge show lines through the shading.
const room = document.getElementById('room');
const advance = 1233 / 2048;  // the font's advance, in em
const rowEm = 2384 / 2048;    // its ascent plus descent
let fitted = '';

function fit(roomWidth, roomHeight) {
  const dpr = window.devicePixelRatio || 1;
  const margin = Math.ceil(4 * dpr);
  const h = Math.max(7, Math.floor(Math.min((roomHeight - 2 * margin) / 25,
                                            (roomWidth - 2 * margin) / 80 * (rowEm / advance))));
  const size = h / rowEm;
  const w = size * advance;
  const rect = room.getBoundingClientRect();
  // The room's corner in device pixels, and the screen's offset from it
  // that puts the screen's corner on a whole one.
  const left = Math.floor((roomWidth - 80 * w) / 2 + rect.left * dpr) - rect.left * dpr;
  const top = Math.ceil(rect.top * dpr + margin) - rect.top * dpr;
  const key = [dpr, w, h, left, top].join();
  if (key === fitted) return;
  fitted = key;
  const px = (v) => (v / dpr) + 'px';
  screen.style.fontSize = px(size);
  screen.style.setProperty('--lh', px(h));
  screen.style.width = px(80 * w);
  screen.style.margin = px(top) + ' 0 0 ' + px(left);
}

if (window.ResizeObserver) {
  // The room's size in CSS pixels, times the device pixel ratio (the
  // device-pixel box is not what an emulated device's pixels are).
  const watch = new ResizeObserver((entries) => {
    const r = entries[entries.length - 1].contentRect;
    const dpr = window.devicePixelRatio || 1;
    fit(r.width * dpr, r.height * dpr);
  });
  watch.observe(room);
  // A zoom that leaves the room's CSS size as it was still moves the
  // device pixels under it.
  const zoomed = () => {
    matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener('change', () => {
      fitted = '';
      const r = room.getBoundingClientRect();
      fit(r.width * window.devicePixelRatio, r.height * window.devicePixelRatio);
      zoomed();
    }, { once: true });
  };
  zoomed();
}

// A row's text as the cells show it (for the screen reader's lines).
function rowText(r) {
  let t = '';
  for (let c = 0; c < 80; c++) t += glyphs[shown[2 * (r * 80 + c)]];
  return t;
}

// Row r's runs of cells in one look, each a span: the spans there already
// take the runs' texts and looks, the ones left over go.
function writeRow(r) {
  const row = rowElements[r];
  let span = row.firstChild;
  for (let c = 0; c < 80;) {
    const cls = shownClass[r * 80 + c];
    let text = '';
    let end = c;
    for (; end < 80 && shownClass[r * 80 + end] === cls; end++) text += glyphs[shown[2 * (r * 80 + end)]];
    if (!span) span = row.appendChild(document.createElement('span'));
    if (span.className !== cls) span.className = cls;
    if (span.textContent !== text) span.textContent = text;
    span = span.nextSibling;
    c = end;
  }
  while (span) {
    const next = span.nextSibling;
    span.remove();
    span = next;
  }
}

// One cell as the page shows it (column and row from 1): its text, the
// look of its run, its rectangle in CSS pixels. For the page's tests and
// anything else that asks what is where.
export function cellAt(column, row) {
  let left = column - 1;
  for (const span of rowElements[row - 1].children) {
    const text = span.firstChild;
    if (left >= text.length) {
      left -= text.length;
      continue;
    }
    const range = document.createRange();
    range.setStart(text, left);
    range.setEnd(text, left + 1);
    const rect = range.getBoundingClientRect();
    const style = getComputedStyle(span);
    return { text: text.data[left], className: span.className, background: style.backgroundColor,
             x: rect.left, y: rect.top, width: rect.width, height: rect.height };
  }
  return null;
}

// The video page at `page` in the module's heap, in text mode `mode`.
export function show(page, mode, column, row, visible, block, border, mdaUnderline) {
  const heap = session.module.HEAPU8;
  const mono = mode === 7 ? 1 : 0;
  const full = mono !== shownMono;
  shownMono = mono;
  let text = false;
  const changed = [];
  for (let i = 0; i < 2000; i++) {
    const ch = heap[page + 2 * i], attr = heap[page + 2 * i + 1];
    if (ch !== 32 && ch !== 0) text = true;
    if (!full && ch === shown[2 * i] && attr === shown[2 * i + 1] && shownClass[i]) continue;
    const row = (i / 80) | 0;
    if (changed[changed.length - 1] !== row) changed.push(row);
    shown[2 * i] = ch;
    shown[2 * i + 1] = attr;
    shownClass[i] = cellClass(attr, mono, mdaUnderline);
  }
  for (const r of changed) writeRow(r);
  if (changed.length) rowsChanged(rowText, changed);
  // The cursor and the border only when they changed: a style written
  // again, even the same, would have the page laid out anew.
  const place = [column, row, visible, block].join();
  if (place !== shownCursor) {
    shownCursor = place;
    cursor.style.left = (column - 1) + 'ch';
    cursor.style.top = 'calc(' + (row - 1) + ' * var(--lh))';
    cursor.className = (visible ? '' : 'hidden ') + (block ? 'block' : 'line');
  }
  const back = mono ? '#000' : palette[border & 15];
  if (back !== shownBorder) document.body.style.backgroundColor = shownBorder = back;
  stats.shows++;
  stats.lastShowAt = performance.now();
  if (stats.firstShow < 0 && text) {
    stats.firstShow = stats.lastShowAt;
    requestAnimationFrame(() => { stats.firstFrame = performance.now(); });
  }
}
