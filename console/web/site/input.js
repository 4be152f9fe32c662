// Browser events into the program: keys (KeyboardEvent.key, decoded by
// console/web/web_input.cpp), a paste as the terminal's bracketed paste,
// the mouse's buttons and wheel at a cell.
import { session, stats, inputTaken, wakeProgram } from './state.js';
import { startAudio } from './sound.js';

const screen = document.getElementById('screen');

// A panel open over the screen (a printed list, the folder's files) or the
// program ended: keys are the page's.
function panelOpen() {
  return document.querySelector('.panel:not([hidden])') !== null || !document.getElementById('ended').hidden;
}

// Ctrl+F6 takes the focus from the screen to the page's bar and back: the
// screen keeps Tab (and every other key) for the program.
const barKey = (e) => e.key === 'F6' && e.ctrlKey && !e.altKey && !e.shiftKey && !e.metaKey;
window.addEventListener('keydown', (e) => {
  if (!barKey(e)) return;
  e.preventDefault();
  e.stopImmediatePropagation();
  if (document.activeElement && document.activeElement.closest('#bar')) screen.focus();
  else document.querySelector('#bar a, #bar button, #bar input:not([hidden]), #bar select').focus();
}, { capture: true });

// A key by its KeyboardEvent.key name, with modifiers (1 Shift, 2 Ctrl,
// 4 Alt, 8 Meta); true when it was the program's.
export function sendKey(key, mods) {
  const module = session.module;
  if (!module) return false;
  module.stringToUTF8(key, module._web_key_buffer(), 64);
  if (!module._web_key(mods)) return false;
  inputTaken();
  return true;
}

window.addEventListener('keydown', (e) => {
  const module = session.module;
  if (!module || panelOpen() || e.isComposing) return;
  if (e.target && e.target.closest && e.target.closest('#bar, .panel')) return;
  // Ctrl+C with text selected copies, as everywhere in the browser.
  if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'c' && String(window.getSelection())) return;
  startAudio();
  const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  stats.lastKeyAt = e.timeStamp;
  if (sendKey(e.key, mods)) e.preventDefault();
});

document.addEventListener('paste', (e) => {
  const module = session.module;
  if (!module || panelOpen()) return;
  const text = e.clipboardData ? e.clipboardData.getData('text') : '';
  if (!text) return;
  e.preventDefault();
  const size = module.lengthBytesUTF8(text) + 1;
  const ptr = module._malloc(size);
  module.stringToUTF8(text, ptr, size);
  module._web_paste(ptr);
  module._free(ptr);
  inputTaken();
});

const mouseOn = () => session.module && session.module._web_mouse_reporting();

function pointer(e, fn) {
  const r = screen.getBoundingClientRect();
  return fn(e.clientX - r.left, e.clientY - r.top, r.width, r.height);
}

screen.addEventListener('mousedown', (e) => {
  startAudio();
  if (!mouseOn()) return;
  if (pointer(e, (x, y, w, h) => session.module._web_mouse(e.button, 1, x, y, w, h))) {
    e.preventDefault();
    inputTaken();
  }
});
window.addEventListener('mouseup', (e) => {
  if (!mouseOn()) return;
  if (pointer(e, (x, y, w, h) => session.module._web_mouse(e.button, 0, x, y, w, h))) wakeProgram();
});
screen.addEventListener('contextmenu', (e) => {
  if (mouseOn()) e.preventDefault();
});
screen.addEventListener('wheel', (e) => {
  if (!mouseOn()) return;
  e.preventDefault();
  if (pointer(e, (x, y, w, h) => session.module._web_wheel(e.deltaY, e.deltaMode, x, y, w, h))) wakeProgram();
}, { passive: false });

// Full screen takes the keyboard too where the browser can (Keyboard Lock):
// there every key reaches the program, Ctrl+N and Ctrl+W too, which a
// normal window keeps for itself. Esc held down leaves.
const whole = document.getElementById('fullscreen');
if (whole) {
  if (!document.fullscreenEnabled) whole.hidden = true;
  whole.addEventListener('click', async () => {
    try {
      await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (err) {
      console.warn('no full screen', err);
    }
    screen.focus();
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  });
}
