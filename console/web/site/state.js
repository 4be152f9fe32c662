// What every part of the page shares: the program and its folder, the
// running module, the figures the tests and the bench read, and the
// program's one wait: it sleeps in the browser until an event wakes it.

export const program = document.body.dataset.program;
export const folder = '/' + program;
export const params = new URLSearchParams(location.search);

// What the tests and the figures read.
export const stats = {
  firstShow: -1,      // ms from navigation to the first page with text
  firstFrame: -1,     // and to the frame that shows it
  lastKeyAt: -1,      // timeStamp of the last key pressed on the page
  lastShowAt: -1,     // when the cells were last brought up to date
  shows: 0,
  wakes: 0,
  syncs: 0,           // writes of the folder to the browser's storage
  storeFailures: 0,   // writes of the folder that storage refused
  persistAsked: false, // persistent storage asked for (the first save)
  ended: null,        // the program's exit code once it ended
  prints: [],         // the text of every printed list
  marks: {},          // when the start's steps ended
};
export const mark = (name) => { stats.marks[name] = Math.round(performance.now()); };

export const session = {
  module: null,          // the program's module, once it runs
  folderComplete: false, // the store read and a first visit's samples placed
  dirty: false,          // input went in since the folder was last stored
  unsaved: false,        // the program holds rows it has not saved
  storeFailed: false,    // the last write of the folder to storage failed
};

// ---- the program's wait ---------------------------------------------------------

let pendingWake = null, wakeTimer = 0, wakeHeld = false;

export function wakeProgram() {
  if (!pendingWake) return;
  // Until the folder is complete (on a first visit: its store read, then
  // the samples placed) the program stays where it waits: its title or
  // menu, which read no file of the folder.
  if (!session.folderComplete) { wakeHeld = true; return; }
  const wake = pendingWake;
  pendingWake = null;
  if (wakeTimer) clearTimeout(wakeTimer);
  wakeTimer = 0;
  stats.wakes++;
  wake(0);
}

// The program waits for input or for `timeout` ms (forever when negative).
export function programWaits(timeout, wakeUp) {
  pendingWake = wakeUp;
  if (timeout >= 0) wakeTimer = setTimeout(wakeProgram, Math.max(0, timeout));
}

// Input went in: the program wakes, and the folder is stored at its next wait.
export function inputTaken() {
  session.dirty = true;
  wakeProgram();
}

export function folderCompleted() {
  session.folderComplete = true;
  if (wakeHeld) wakeProgram();
}

// Told when the folder's files change (brought in, placed, deleted).
export const folderEvents = new EventTarget();
export const folderChanged = () => folderEvents.dispatchEvent(new Event('change'));

// A file name from outside: its last part, as DOS names go (no folder, no
// control characters); null when nothing usable is left.
export function safeName(name) {
  const base = String(name).split(/[\\/]/).pop().replace(/[\u0000-\u001f\u007f]/g, '');
  if (!base || base === '.' || base === '..' || base.length > 64) return null;
  return base;
}

export function note(text) {
  const el = document.getElementById('note');
  el.textContent = text;
  setTimeout(() => { if (el.textContent === text) el.textContent = ''; }, 4000);
}
