// The screen for screen readers: the 2000 cells are hidden from them, and
// a copy of the page as 25 lines of text stands in their place (one line a
// row, box drawing and shading left out), so the screen reads as lines,
// not as 2000 one-letter items. A polite live region speaks each window
// as it appears (a message, a question, a menu: the text inside its
// frame) and the help row when it changes.

const lines = [];
let spoken = null;
let lastHelp = '';

// Built with the cells: the lines inside the screen's region.
export function buildLines(screen) {
  const box = document.createElement('div');
  box.className = 'lines';
  for (let r = 0; r < 25; r++) box.appendChild(lines[r] = document.createElement('div'));
  screen.appendChild(box);
  spoken = document.getElementById('spoken');
}

const frameOnly = /[\u2500-\u259f]/g;
const plain = (text) => text.replace(frameOnly, ' ').replace(/\s+/g, ' ').trim();
const wordy = /[\p{L}\p{N}]{2}/u;
const topLeft = /[\u2554\u250c\u2552\u2553]/;  // ╔ ┌ ╒ ╓
const bottomLeft = /[\u255a\u2514\u2558\u2559]/;  // ╚ └ ╘ ╙

// The text of a window whose top edge is on row `top` (changed just now),
// its left corner at column `left`: the rows down to its bottom edge.
function windowText(rowText, top, left) {
  const right = rowText(top).slice(left + 1).search(/[\u2557\u2510\u2555\u2556]/);  // ╗ ┐ ╕ ╖
  if (right < 0) return '';
  const end = left + 1 + right;
  const parts = [];
  for (let r = top; r < 25; r++) {
    const row = rowText(r);
    parts.push(plain(row.slice(left + 1, end)));
    if (r > top && bottomLeft.test(row[left])) return parts.filter(Boolean).join('. ');
  }
  return '';
}

// rowText(r): row r's text (from 0); changed: the rows that changed in
// this present, in order.
export function rowsChanged(rowText, changed) {
  if (!spoken) return;
  const said = [];
  for (const r of changed) {
    const row = rowText(r);
    const line = plain(row);
    if (lines[r].textContent !== line) lines[r].textContent = line;
    const left = row.search(topLeft);
    if (left >= 0 && r < 24) {
      const text = windowText(rowText, r, left);
      if (text) said.push(text);
    }
  }
  if (changed.includes(24)) {
    // A row of words only: the screen saver's snake crossing the last row
    // is no help text to be read out at every step.
    const help = plain(rowText(24));
    if (help && help !== lastHelp && wordy.test(help)) said.push(help);
    lastHelp = help;
  }
  if (said.length) spoken.textContent = said.join('. ');
}
