// The page of one program: the 80x25 cells in the DOM, browser events into
// the program (console/web/web_console.cpp), the working folder in the
// browser's storage (IndexedDB), files in and out, printed lists as text.
//
// A page names its program in <body data-program="korvalis"> and loads the
// program's module (korvalis.js, which defines createKorvalis) before this.
'use strict';

(function () {
  const program = document.body.dataset.program;
  const folder = '/' + program;
  const params = new URLSearchParams(location.search);
  const samples = {
    korvalis: ['data/KONYVTAR.KDT', 'data/KONYVTAR.KFO'],
    magreader: ['issue01/pc1', 'issue01/pc2', 'issue01/pc3', 'issue01/pc4',
                'issue01/pc5', 'issue01/pc6', 'issue01/pc7', 'issue01/pc8'],
  }[program] || [];
  const sampleMark = program + '-samples-placed';

  // What the tests and the figures read.
  const stats = {
    firstShow: -1,      // ms from navigation to the first page with text
    firstFrame: -1,     // and to the frame that shows it
    lastKeyAt: -1,      // timeStamp of the last key taken
    lastShowAt: -1,     // when the cells were last brought up to date
    shows: 0,
    wakes: 0,
    syncs: 0,           // writes of the folder to the browser's storage
    ended: null,        // the program's exit code once it ended
    prints: [],         // the text of every printed list
    marks: {},          // when the start's steps ended
  };
  const mark = (name) => { stats.marks[name] = Math.round(performance.now()); };
  mark('script');

  // ---- the cells ----------------------------------------------------------------

  const screen = document.getElementById('screen');
  const cursor = document.createElement('div');
  cursor.id = 'cursor';
  const cells = [];
  // Built once the program's module is on its way (its compile runs beside).
  function buildCells() {
    const rows = document.createDocumentFragment();
    for (let r = 0; r < 25; r++) {
      const row = document.createElement('div');
      row.className = 'row';
      for (let c = 0; c < 80; c++) {
        const cell = document.createElement('span');
        cell.textContent = ' ';
        cell.className = 'f7 b0';
        row.appendChild(cell);
        cells.push(cell);
      }
      rows.appendChild(row);
    }
    rows.appendChild(cursor);
    screen.appendChild(rows);
    mark('cells');
  }
  const shown = new Uint8Array(4000);
  const shownClass = new Array(2000).fill('');
  let shownMono = -1, shownCursor = '', shownBorder = '';
  let glyphs = null;  // the text of each code-page byte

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

  // The page fits itself into the window in CSS (page.css, container
  // units, no layout forced here); this is for browsers without them.
  if (!(window.CSS && CSS.supports('container-type', 'size'))) {
    const fit = () => {
      const bar = document.getElementById('bar');
      const room = window.innerHeight - (bar ? bar.offsetHeight : 0) - 8;
      const size = Math.max(6, Math.min((window.innerWidth - 8) / (80 * 0.6021), room / (25 * 1.164)));
      screen.style.fontSize = size.toFixed(2) + 'px';
    };
    window.addEventListener('resize', fit);
    fit();
  }

  // ---- the module's side (called from the program) ----------------------------

  let module = null;
  let pendingWake = null, wakeTimer = 0, syncTimer = 0, dirty = false;
  let folderComplete = false, wakeHeld = false;
  let unsaved = false;
  let audio = null;

  function wakeProgram() {
    if (!pendingWake) return;
    // Until the folder is complete (on a first visit: its store read, then
    // the samples placed) the program stays where it waits: its title or
    // menu, which read no file of the folder.
    if (!folderComplete) { wakeHeld = true; return; }
    const wake = pendingWake;
    pendingWake = null;
    if (wakeTimer) clearTimeout(wakeTimer);
    wakeTimer = 0;
    stats.wakes++;
    wake(0);
  }

  const web = {
    mono: params.has('mono'),

    show(page, mode, column, row, visible, block, border, mdaUnderline, isUnsaved) {
      const heap = module.HEAPU8;
      const mono = mode === 7 ? 1 : 0;
      const full = mono !== shownMono;
      shownMono = mono;
      let text = false;
      for (let i = 0; i < 2000; i++) {
        const ch = heap[page + 2 * i], attr = heap[page + 2 * i + 1];
        if (ch !== 32 && ch !== 0) text = true;
        if (!full && ch === shown[2 * i] && attr === shown[2 * i + 1] && shownClass[i]) continue;
        shown[2 * i] = ch;
        shown[2 * i + 1] = attr;
        const cell = cells[i];
        const glyph = glyphs[ch];
        if (cell.textContent !== glyph) cell.textContent = glyph;
        const cls = cellClass(attr, mono, mdaUnderline);
        if (cls !== shownClass[i]) {
          cell.className = cls;
          shownClass[i] = cls;
        }
      }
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
      unsaved = !!isUnsaved;
      stats.shows++;
      stats.lastShowAt = performance.now();
      if (stats.firstShow < 0 && text) {
        stats.firstShow = stats.lastShowAt;
        requestAnimationFrame(() => { stats.firstFrame = performance.now(); });
      }
    },

    wait(timeout, wakeUp) {
      pendingWake = wakeUp;
      if (timeout >= 0) wakeTimer = setTimeout(wakeProgram, Math.max(0, timeout));
      if (dirty && !syncTimer) syncTimer = setTimeout(syncFolder, 150);
    },

    tone(freq, ms) {
      if (!audio || audio.state !== 'running' || freq <= 0 || ms <= 0) return;
      const osc = audio.createOscillator(), gain = audio.createGain();
      osc.type = 'square';
      osc.frequency.value = Math.min(freq, 20000);
      gain.gain.value = 0.05;
      osc.connect(gain).connect(audio.destination);
      const t = audio.currentTime;
      osc.start(t);
      osc.stop(t + ms / 1000);
    },

    print(text) {
      stats.prints.push(text);
      showPrintout(text);
    },

    ended(code) {
      if (stats.ended !== null) return;
      stats.ended = code;
      syncFolder();
      document.getElementById('ended').hidden = false;
    },
  };

  const palette = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
                   '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

  // ---- the folder ---------------------------------------------------------------

  function syncFolder() {
    if (syncTimer) clearTimeout(syncTimer);
    syncTimer = 0;
    if (!module || !folderRead) return Promise.resolve();
    dirty = false;
    return new Promise((resolve) => {
      module.FS.syncfs(false, (err) => {
        if (err) console.error('syncfs', err);
        stats.syncs++;
        resolve();
      });
    });
  }

  function folderFilesOf(m) {
    return m.FS.readdir(folder).filter((n) => n !== '.' && n !== '..' && m.FS.isFile(m.FS.stat(folder + '/' + n).mode));
  }
  const folderFiles = () => folderFilesOf(module);

  // A file name from outside: its last part, as DOS names go (no folder, no
  // control characters); null when nothing usable is left.
  function safeName(name) {
    const base = String(name).split(/[\\/]/).pop().replace(/[\u0000-\u001f\u007f]/g, '');
    if (!base || base === '.' || base === '..' || base.length > 64) return null;
    return base;
  }

  async function bringIn(files) {
    await folderReadNow;
    const taken = [];
    for (const file of files) {
      const name = safeName(file.name);
      if (!name) continue;
      const data = new Uint8Array(await file.arrayBuffer());
      module.FS.writeFile(folder + '/' + name, data);
      taken.push(name);
    }
    if (taken.length) {
      await syncFolder();
      note('Behozva: ' + taken.join(', '));
    }
    refreshDownloads();
  }

  function download(name, data, type) {
    const url = URL.createObjectURL(new Blob([data], { type: type || 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // A database goes out as its pair: the .KDT and the .KFO of the same name,
  // byte for byte as the program saved them.
  function takeOut(dataName) {
    const stem = dataName.replace(/\.[^.]*$/, '');
    const pair = folderFiles().filter((n) => n.replace(/\.[^.]*$/, '').toUpperCase() === stem.toUpperCase() &&
      /\.(kdt|kfo)$/i.test(n));
    for (const name of pair) download(name, module.FS.readFile(folder + '/' + name));
  }

  function refreshDownloads() {
    const select = document.getElementById('takeout');
    if (!select || !module) return;
    const wanted = program === 'korvalis' ? /\.kdt$/i : /./;
    const names = folderFiles().filter((n) => wanted.test(n)).sort();
    select.textContent = '';
    for (const n of names) {
      const o = document.createElement('option');
      o.value = o.textContent = n;
      select.appendChild(o);
    }
  }

  function note(text) {
    const el = document.getElementById('note');
    el.textContent = text;
    setTimeout(() => { if (el.textContent === text) el.textContent = ''; }, 4000);
  }

  // ---- printed lists ------------------------------------------------------------

  function showPrintout(text) {
    const panel = document.getElementById('printout');
    panel.querySelector('pre').textContent = text;
    panel.hidden = false;
  }

  // ---- events -------------------------------------------------------------------

  function panelOpen() {
    return !document.getElementById('printout').hidden || !document.getElementById('ended').hidden;
  }

  function startAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }

  const keyBuffer = () => module._web_key_buffer();

  window.addEventListener('keydown', (e) => {
    if (!module || panelOpen() || e.isComposing) return;
    if (e.target && e.target.closest && e.target.closest('#bar')) return;
    // Ctrl+C with text selected copies, as everywhere in the browser.
    if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'c' && String(window.getSelection())) return;
    startAudio();
    module.stringToUTF8(e.key, keyBuffer(), 64);
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    if (!module._web_key(mods)) return;
    e.preventDefault();
    stats.lastKeyAt = e.timeStamp;
    dirty = true;
    wakeProgram();
  });

  document.addEventListener('paste', (e) => {
    if (!module || panelOpen()) return;
    const text = e.clipboardData ? e.clipboardData.getData('text') : '';
    if (!text) return;
    e.preventDefault();
    const size = module.lengthBytesUTF8(text) + 1;
    const ptr = module._malloc(size);
    module.stringToUTF8(text, ptr, size);
    module._web_paste(ptr);
    module._free(ptr);
    dirty = true;
    wakeProgram();
  });

  function pointer(e, fn) {
    const r = screen.getBoundingClientRect();
    return fn(e.clientX - r.left, e.clientY - r.top, r.width, r.height);
  }

  screen.addEventListener('mousedown', (e) => {
    startAudio();
    if (!module || !module._web_mouse_reporting()) return;
    if (pointer(e, (x, y, w, h) => module._web_mouse(e.button, 1, x, y, w, h))) {
      e.preventDefault();
      dirty = true;
      wakeProgram();
    }
  });
  window.addEventListener('mouseup', (e) => {
    if (!module || !module._web_mouse_reporting()) return;
    if (pointer(e, (x, y, w, h) => module._web_mouse(e.button, 0, x, y, w, h))) wakeProgram();
  });
  screen.addEventListener('contextmenu', (e) => {
    if (module && module._web_mouse_reporting()) e.preventDefault();
  });
  screen.addEventListener('wheel', (e) => {
    if (!module || !module._web_mouse_reporting()) return;
    e.preventDefault();
    if (pointer(e, (x, y, w, h) => module._web_wheel(e.deltaY, e.deltaMode, x, y, w, h))) wakeProgram();
  }, { passive: false });

  // Leaving with unsaved rows asks first; leaving is then the page's hangup:
  // the program's emergency work (korvalis's recovery copy), and the folder
  // to storage. The browser may keep a page it left in its back-forward
  // cache and show it again, or drop it from there without a word, so
  // every leaving counts: a page shown again after its hangup starts anew
  // (the hook runs once, as a hangup ends the program on the terminal).
  let hungUp = false;
  let releaseFolder = null;  // lets go of korvalis's lock on the folder
  window.addEventListener('beforeunload', (e) => {
    if (!unsaved || hungUp) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // The folder's files and when each last changed.
  function folderStamps() {
    const stamps = new Map();
    for (const n of folderFiles()) {
      const st = module.FS.stat(folder + '/' + n);
      stamps.set(n, st.mtime.getTime() + ':' + st.size);
    }
    return stamps;
  }

  // What the hangup wrote cannot wait for IndexedDB: the page is gone before
  // a write there begins. It goes to localStorage, which writes at once, and
  // into the folder at the next start (prepareFolder).
  const leftBehind = program + '-left-behind';
  function keepForNextStart(before) {
    const files = {};
    let any = false;
    for (const [n, stamp] of folderStamps()) {
      if (before.get(n) === stamp) continue;
      const data = module.FS.readFile(folder + '/' + n);
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      files[n] = btoa(text);
      any = true;
    }
    if (!any) return;
    try {
      localStorage.setItem(leftBehind, JSON.stringify(files));
    } catch (err) {
      console.error('the recovery copy did not fit into localStorage', err);
    }
  }

  window.addEventListener('pagehide', () => {
    if (!module || hungUp) return;
    hungUp = true;
    try {
      hangUp();
    } finally {
      syncFolder();
      // The page is done with the folder: the next page that opens it (this
      // tab's, or another's) may have it at once, even while the browser
      // keeps this one in its back-forward cache.
      if (releaseFolder) releaseFolder();
    }
  });
  function hangUp() {
    if (stats.ended === null) {
      const before = folderStamps();
      // A save's fsync waits for IndexedDB (the program sleeps until the
      // folder is stored); here nothing may wait, or the hangup's work would
      // stop halfway. Without the mount's sync the fsync returns at once.
      const idbSync = module.IDBFS.syncfs;
      module.IDBFS.syncfs = null;
      try {
        module._web_leaving();
      } finally {
        module.IDBFS.syncfs = idbSync;
      }
      keepForNextStart(before);
    }
  }
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && hungUp) location.reload();
  });

  // ---- the bar ------------------------------------------------------------------

  const chooser = document.getElementById('bringin');
  chooser.addEventListener('change', () => {
    bringIn(Array.from(chooser.files));
    chooser.value = '';
    screen.focus();
  });
  document.addEventListener('dragover', (e) => { e.preventDefault(); });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (module && e.dataTransfer) bringIn(Array.from(e.dataTransfer.files));
  });
  const takeoutButton = document.getElementById('takeout-button');
  if (takeoutButton) {
    takeoutButton.addEventListener('click', () => {
      const name = document.getElementById('takeout').value;
      if (name) takeOut(name);
      screen.focus();
    });
    document.getElementById('takeout').addEventListener('focus', refreshDownloads);
  }
  const printout = document.getElementById('printout');
  printout.querySelector('.close').addEventListener('click', () => { printout.hidden = true; });
  printout.querySelector('.save').addEventListener('click', () => {
    download('lista.txt', new TextEncoder().encode(printout.querySelector('pre').textContent), 'text/plain');
  });
  printout.querySelector('.print').addEventListener('click', () => window.print());
  printout.addEventListener('keydown', (e) => { if (e.key === 'Escape') printout.hidden = true; });
  window.addEventListener('keydown', (e) => {
    if (!printout.hidden && e.key === 'Escape') { printout.hidden = true; e.preventDefault(); }
  });
  const mono = document.getElementById('mono');
  mono.checked = web.mono;
  mono.addEventListener('change', () => {
    const p = new URLSearchParams(location.search);
    if (mono.checked) p.set('mono', '1'); else p.delete('mono');
    location.search = p.toString();
  });

  // ---- start ------------------------------------------------------------------

  // On the first visit the samples are fetched while the program loads.
  const samplesWanted = localStorage.getItem(sampleMark) ? null : Promise.all(samples.map((s) =>
    fetch('samples/' + s).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null)));

  // The folder's store in the browser's storage, opened (made, on a first
  // visit) while the program's code is instantiated: the slow part of a
  // start when the browser's storage has not been used yet.
  function mountFolder(m) {
    m.FS.mkdir(folder);
    m.FS.mount(m.IDBFS, {}, folder);
  }
  function openStore(m) {
    return new Promise((resolve) => m.IDBFS.getDB(folder, () => resolve()));
  }

  // Nothing goes into the folder from outside, nor from the folder to the
  // store, before the store has been read: a store written from a folder
  // without its files would lose them. A folder that could not be read
  // stays so: the program is held where it waits (no key reaches it).
  let folderRead = false, markFolderRead = null;
  const folderReadNow = new Promise((resolve) => { markFolderRead = resolve; });
  function folderUnread() {
    document.getElementById('unread').hidden = false;
  }

  // The folder read from its store. Only once the module has its memory:
  // the file system keeps the files' contents there. A folder that could
  // not be read whole is never worked on nor written back, which would
  // take the stored files that are missing from it out of storage too.
  async function prepareFolder(m) {
    await new Promise((resolve, failed) => m.FS.syncfs(true, (err) => {
      if (err) {
        console.error('syncfs', err);
        failed(err);
      } else {
        resolve();
      }
    }));
    // Files that an earlier build stored with mode 000 (see umask in
    // web_console.cpp) are made readable again.
    for (const n of folderFilesOf(m)) {
      const path = folder + '/' + n;
      if ((m.FS.stat(path).mode & 0o444) === 0) m.FS.chmod(path, 0o644);
    }
    let changed = false;
    // What the last page wrote as it was left (its recovery copy).
    const left = localStorage.getItem(leftBehind);
    if (left) {
      for (const [n, data] of Object.entries(JSON.parse(left))) {
        const name = safeName(n);
        if (name) m.FS.writeFile(folder + '/' + name, Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
      }
      changed = true;
    }
    // Stored while the program starts: it has the files in memory already.
    if (changed) {
      m.FS.syncfs(false, (err) => {
        if (err) console.error('syncfs', err);
        if (left && !err) localStorage.removeItem(leftBehind);
      });
    }
    m.FS.chdir(folder);
  }

  // The samples of a first visit go into the folder once the program shows
  // its first page: nothing before its first key reads them. A sample name
  // the folder has already (brought in, or left by an earlier visit) stays.
  async function placeSamples(m) {
    if (samplesWanted) {
      const fetched = await samplesWanted;
      samples.forEach((s, i) => {
        const path = folder + '/' + s.split('/').pop();
        if (fetched[i] && !m.FS.analyzePath(path).exists) m.FS.writeFile(path, new Uint8Array(fetched[i]));
      });
      m.FS.syncfs(false, (err) => {
        if (err) console.error('syncfs', err);
        else localStorage.setItem(sampleMark, '1');
      });
      refreshDownloads();
    }
    folderComplete = true;
    mark('samples');
    if (wakeHeld) wakeProgram();
  }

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
    // A first visit (no samples placed yet, nothing left behind) has nothing
    // in store that the program reads before its first key: it starts at
    // once, and the store, made meanwhile, is read before that key as on
    // any visit (so a store that holds files after all, its site's marks
    // cleared, loses none), then the samples are placed.
    const early = samplesWanted !== null && !localStorage.getItem(leftBehind);
    const [m] = await Promise.all([ready.then((r) => { mark('module'); return r; }), early ? mounted : storeOpen]);
    const readFolder = () => prepareFolder(m).then(() => { mark('folder'); return true; },
                                                   () => { folderUnread(); return false; });
    const haveFolder = () => {
      folderRead = true;
      markFolderRead();
    };
    if (!early && !(await readFolder())) return;
    glyphs = Array.from(new Uint32Array(m.HEAPU32.buffer, m._web_glyphs(), 256), (c) => String.fromCodePoint(c));
    module = m;
    if (!early) haveFolder();
    refreshDownloads();
    screen.focus();
    if (early) m.FS.chdir(folder);
    m.callMain([]);
    if (early) {
      if (!(await storeOpen.then(readFolder))) return;
      haveFolder();
    }
    placeSamples(m);
  }

  window.korvalisWeb = { stats, web, syncFolder, folderFiles: () => folderFiles(),
                         readFile: (n) => module.FS.readFile(folder + '/' + n) };

  // korvalis keeps one tab on its folder: two tabs would each save over the
  // other's work from their own copy of the folder.
  let folderHeld = Promise.resolve();
  if (program === 'korvalis' && navigator.locks) {
    // A reload's new page may ask before the old one has let go: it waits
    // a moment before it calls the folder taken.
    const giveUp = new AbortController();
    const timer = setTimeout(() => giveUp.abort(), 8000);
    folderHeld = new Promise((held, taken) => {
      navigator.locks.request('korvalis-folder', { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        held();
        // Held while the page lives; let go when it is left (pagehide).
        return new Promise((release) => { releaseFolder = release; });
      }).catch((err) => {
        document.getElementById('busy').hidden = false;
        taken(err);
      });
    });
  }
  start(folderHeld).catch((err) => console.error(program + ' did not start', err));
})();
