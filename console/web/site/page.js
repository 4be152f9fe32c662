// The page of one program: the 80x25 cells in the DOM (drawing.js), browser
// events into the program (input.js; console/web/web_console.cpp takes
// them), the working folder in the browser's storage (storage.js), files in
// and out (files.js, folder_panel.js), printed lists as text (printout.js),
// its tones (sound.js), screen readers (screen_reader.js), the keys of
// touch screens (touch_keys.js). This module starts the program and is its side of the calls.
//
// A page names its program in <body data-program="korvalis">; the
// program's script (korvalis.js, which defines createKorvalis) is loaded
// from here.
import { session, stats, mark, program, folder, params, programWaits } from './state.js';
import { buildCells, show, takeGlyphs, cellAt } from './drawing.js';
import { tone } from './sound.js';
import './input.js';
import { showPrintout } from './printout.js';
import { refreshDownloads } from './files.js';
import './folder_panel.js';
import './touch_keys.js';
import {
  syncFolder, syncSoon, savedToStore, folderFiles, mountFolder, openStore, prepareFolder, placeSamples, haveFolder,
  folderUnread, startsEarly, holdFolder,
} from './storage.js';

mark('script');
const screen = document.getElementById('screen');

// ---- the module's side (called from the program) ----------------------------

const web = {
  mono: params.has('mono'),

  show(page, mode, column, row, visible, block, border, mdaUnderline, isUnsaved) {
    session.unsaved = !!isUnsaved;
    show(page, mode, column, row, visible, block, border, mdaUnderline);
  },

  wait(timeout, wakeUp) {
    programWaits(timeout, wakeUp);
    syncSoon();
  },

  tone,

  print: showPrintout,

  stored: savedToStore,

  ended(code) {
    if (stats.ended !== null) return;
    stats.ended = code;
    syncFolder();
    document.getElementById('ended').hidden = false;
  },
};

// ---- the bar ------------------------------------------------------------------

const mono = document.getElementById('mono');
mono.checked = web.mono;
mono.addEventListener('change', () => {
  const p = new URLSearchParams(location.search);
  if (mono.checked) p.set('mono', '1'); else p.delete('mono');
  location.search = p.toString();
});

// ---- start ------------------------------------------------------------------

// The program's code is compiled from the first moment (the page asks for
// it in its head), beside the loading of its script and the folder.
const compiled = (WebAssembly.compileStreaming
  ? WebAssembly.compileStreaming(fetch(program + '.wasm', { credentials: 'same-origin' }))
  : Promise.reject(new Error('no streaming compile'))
).catch(() => fetch(program + '.wasm', { credentials: 'same-origin' })
  .then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
compiled.then(() => mark('compiled'), () => {});

// The program's script (korvalis.js: createKorvalis), fetched beside this
// one since the head asked for it, run once this page's side is set up.
const moduleScript = new Promise((loaded, failed) => {
  const script = document.createElement('script');
  script.src = program + '.js';
  script.onload = () => { mark('moduleScript'); loaded(); };
  script.onerror = failed;
  document.body.appendChild(script);
});

// The program loads while the tab waits for its folder; the folder is
// read only once the tab holds it, so it is never a stale copy.
async function start(folderHeld) {
  const config = {
    web,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    instantiateWasm(imports, receive) {
      compiled.then((code) => WebAssembly.instantiate(code, imports).then((instance) => receive(instance, code)))
        .catch((err) => console.error('the program did not load', err));
      return {};
    },
  };
  await moduleScript;
  const factory = window[program === 'korvalis' ? 'createKorvalis' : 'createMagreader'];
  // The file system is the module's before its code runs: the folder's
  // store is opened, and the cells are built, while the code is
  // instantiated.
  const ready = factory(config);
  mark('factory');
  buildCells();
  const mounted = folderHeld.then(() => mountFolder(config));
  const storeOpen = mounted.then(() => openStore(config));
  // Where the program reads nothing of its folder before its first key
  // (storage.js: startsEarly) it starts at once, and the store is read
  // meanwhile, before that key reaches it (so a store that holds files
  // after all, its site's marks cleared, loses none), then a first visit's
  // samples are placed.
  const early = startsEarly();
  const [m] = await Promise.all([ready.then((r) => { mark('module'); return r; }), early ? mounted : storeOpen]);
  const readFolder = () => prepareFolder(m).then(() => { mark('folder'); return true; },
                                                 () => { folderUnread(); return false; });
  if (!early && !(await readFolder())) return;
  takeGlyphs(m);
  session.module = m;
  if (!early) haveFolder();
  refreshDownloads();
  screen.focus();
  if (early) m.FS.chdir(folder);
  m.callMain([]);
  if (early) {
    if (!(await storeOpen.then(readFolder))) return;
    haveFolder();
  }
  await placeSamples(m);
  keepSiteOffline();
}

// The whole site kept in the browser for starts without the network
// (sw.js), asked for once the program runs, so that fetching the site's
// files does not slow its start.
function keepSiteOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js')
    .then(() => mark('offline'), (err) => console.warn('the site is not kept for offline starts', err));
}

window.korvalisWeb = { stats, web, syncFolder, cellAt, folderFiles: () => folderFiles(),
                       readFile: (n) => session.module.FS.readFile(folder + '/' + n) };

start(holdFolder()).catch((err) => console.error(program + ' did not start', err));
