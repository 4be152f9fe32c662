// The program's folder in the browser's storage: Emscripten's IDBFS mount,
// read whole before the program works on it, written back after input,
// what a hangup leaves behind kept for the next start, and one korvalis
// tab on the folder at a time.
import { session, stats, mark, program, folder, safeName, folderChanged, folderCompleted } from './state.js';

// Nothing goes into the folder from outside, nor from the folder to the
// store, before the store has been read: a store written from a folder
// without its files would lose them. A folder that could not be read
// stays so: the program is held where it waits (no key reaches it).
let folderRead = false, markFolderRead = null;
export const folderReadNow = new Promise((resolve) => { markFolderRead = resolve; });
export function haveFolder() {
  folderRead = true;
  markFolderRead();
}

let syncTimer = 0;

// How a write of the folder to storage ended, the program's fsync's or the
// page's own: while the last one failed (the quota full, the store
// cleared) the folder in storage lags behind the program's, and leaving
// the page asks first as with unsaved rows.
export function folderStored(err) {
  if (err) {
    console.error('the folder was not stored', err);
    stats.storeFailures++;
  }
  session.storeFailed = !!err;
}

// A save is the user's sign that the folder matters: the browser is asked
// to keep its storage rather than clear it when space runs short.
function askPersistence() {
  if (stats.persistAsked) return;
  stats.persistAsked = true;
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
}

// The program's fsync (console/web/store_sync.js) has written the folder.
export function savedToStore(err) {
  askPersistence();
  folderStored(err);
}

export function syncFolder() {
  if (syncTimer) clearTimeout(syncTimer);
  syncTimer = 0;
  const module = session.module;
  if (!module || !folderRead) return Promise.resolve();
  session.dirty = false;
  return new Promise((resolve) => {
    module.FS.syncfs(false, (err) => {
      folderStored(err);
      stats.syncs++;
      resolve();
    });
  });
}

// The program waits: what input changed goes to storage soon after.
export function syncSoon() {
  if (session.dirty && !syncTimer) syncTimer = setTimeout(syncFolder, 150);
}

export function folderFilesOf(m) {
  return m.FS.readdir(folder).filter((n) => n !== '.' && n !== '..' && m.FS.isFile(m.FS.stat(folder + '/' + n).mode));
}
export const folderFiles = () => folderFilesOf(session.module);

// ---- the start ------------------------------------------------------------------

const samples = {
  korvalis: ['data/KONYVTAR.KDT', 'data/KONYVTAR.KFO'],
  magreader: ['issue01/pc1', 'issue01/pc2', 'issue01/pc3', 'issue01/pc4',
              'issue01/pc5', 'issue01/pc6', 'issue01/pc7', 'issue01/pc8'],
}[program] || [];
const sampleMark = program + '-samples-placed';
const leftBehind = program + '-left-behind';

// On the first visit the samples are fetched while the program loads.
export const samplesWanted = localStorage.getItem(sampleMark) ? null : Promise.all(samples.map((s) =>
  fetch('samples/' + s).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null)));

// The program may start before its folder is read: on a first visit (no
// samples placed yet) nothing in store is read before the first key, and
// korvalis's title reads no file on any visit. Not when the last page left
// a recovery copy behind: that goes into the folder first.
export const startsEarly = () => (samplesWanted !== null || program === 'korvalis') &&
  !localStorage.getItem(leftBehind);

// The folder's store in the browser's storage, opened (made, on a first
// visit) while the program's code is instantiated: the slow part of a
// start when the browser's storage has not been used yet.
export function mountFolder(m) {
  m.FS.mkdir(folder);
  m.FS.mount(m.IDBFS, {}, folder);
}
export function openStore(m) {
  return new Promise((resolve) => m.IDBFS.getDB(folder, (err, db) => {
    if (db) keepTrack(m, db);
    resolve();
  }));
}

// A store cleared while the page is open (the browser's site data removed,
// another page deleting it) closes this page's connection to it. The next
// write opens the store anew, made afresh, and writes the whole folder
// into it: what the program holds is not lost with the old store.
function keepTrack(m, db) {
  const forget = () => {
    if (m.IDBFS.dbs[folder] === db) delete m.IDBFS.dbs[folder];
  };
  db.onclose = forget;
  db.onversionchange = () => {
    db.close();
    forget();
  };
}

export function folderUnread() {
  document.getElementById('unread').hidden = false;
}

// The folder read from its store. Only once the module has its memory:
// the file system keeps the files' contents there. A folder that could
// not be read whole is never worked on nor written back, which would
// take the stored files that are missing from it out of storage too.
export async function prepareFolder(m) {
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
export async function placeSamples(m) {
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
    folderChanged();
  }
  folderCompleted();
  mark('samples');
}

// ---- one tab on the folder --------------------------------------------------------

// korvalis keeps one tab on its folder: two tabs would each save over the
// other's work from their own copy of the folder. Resolves once the page
// holds it.
let releaseFolder = null;  // lets go of korvalis's lock on the folder
export function holdFolder() {
  if (program !== 'korvalis' || !navigator.locks) return Promise.resolve();
  // A reload's new page may ask before the old one has let go: it waits
  // a moment before it calls the folder taken.
  const giveUp = new AbortController();
  const timer = setTimeout(() => giveUp.abort(), 8000);
  return new Promise((held, taken) => {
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

// ---- leaving ----------------------------------------------------------------------

// Leaving with unsaved rows asks first; leaving is then the page's hangup:
// the program's emergency work (korvalis's recovery copy), and the folder
// to storage. The browser may keep a page it left in its back-forward
// cache and show it again, or drop it from there without a word, so
// every leaving counts: a page shown again after its hangup starts anew
// (the hook runs once, as a hangup ends the program on the terminal).
let hungUp = false;
window.addEventListener('beforeunload', (e) => {
  if (!(session.unsaved || session.storeFailed) || hungUp) return;
  e.preventDefault();
  e.returnValue = '';
});

// The folder's files and when each last changed.
function folderStamps() {
  const stamps = new Map();
  for (const n of folderFiles()) {
    const st = session.module.FS.stat(folder + '/' + n);
    stamps.set(n, st.mtime.getTime() + ':' + st.size);
  }
  return stamps;
}

// What the hangup wrote cannot wait for IndexedDB: the page is gone before
// a write there begins. It goes to localStorage, which writes at once, and
// into the folder at the next start (prepareFolder).
function keepForNextStart(before) {
  const files = {};
  let any = false;
  for (const [n, stamp] of folderStamps()) {
    if (before.get(n) === stamp) continue;
    const data = session.module.FS.readFile(folder + '/' + n);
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

function hangUp() {
  if (stats.ended !== null) return;
  const module = session.module;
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

window.addEventListener('pagehide', () => {
  if (!session.module || hungUp) return;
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
window.addEventListener('pageshow', (e) => {
  if (e.persisted && hungUp) location.reload();
});
