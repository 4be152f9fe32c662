// Phones and tablets: a strip of the PC's keys under the screen (Esc, Enter,
// Tab, the arrows, PgUp/PgDn, Home/End, Ins/Del, F1 to F10, and Ctrl and
// Alt that hold for the next key), and the soft keyboard raised through a
// hidden input whose text goes in as keys, Hungarian letters included.
import { sendKey } from './input.js';

const strip = document.getElementById('strip');
const typing = document.getElementById('typing');
const screen = document.getElementById('screen');

const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;

// Ctrl (2) and Alt (4) latched by their strip keys for the next key.
let latched = 0;
function unlatch() {
  latched = 0;
  for (const b of strip.querySelectorAll('[data-mod]')) b.setAttribute('aria-pressed', 'false');
}
function press(key) {
  sendKey(key, latched);
  unlatch();
}

if (touch && strip && typing) {
  document.body.classList.add('touch');
  strip.hidden = false;
  // A strip key keeps the focus (and the soft keyboard) where it is.
  strip.addEventListener('pointerdown', (e) => e.preventDefault());
  strip.addEventListener('click', (e) => {
    const b = e.target.closest('button');
    if (!b) return;
    if (b.dataset.mod) {
      const mod = Number(b.dataset.mod);
      latched ^= mod;
      b.setAttribute('aria-pressed', String((latched & mod) !== 0));
    } else {
      press(b.dataset.key);
    }
    typing.focus({ preventScroll: true });
  });
  screen.addEventListener('click', () => typing.focus({ preventScroll: true }));
  // What the soft keyboard types arrives as input, not as keys (its
  // keydown is "Unidentified"): each character becomes the key it is.
  typing.addEventListener('beforeinput', (e) => {
    const special = { deleteContentBackward: 'Backspace', deleteContentForward: 'Delete',
                      insertLineBreak: 'Enter', insertParagraph: 'Enter' }[e.inputType];
    if (special) {
      e.preventDefault();
      press(special);
    }
  });
  typing.addEventListener('input', () => {
    for (const ch of typing.value) press(ch === '\n' ? 'Enter' : ch);
    typing.value = '';
  });
}
