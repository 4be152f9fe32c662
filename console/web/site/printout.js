// Printed lists: the printer's text in a panel, saved as a text file or
// printed by the browser.
import { stats } from './state.js';
import { download } from './files.js';

const printout = document.getElementById('printout');

export function showPrintout(text) {
  stats.prints.push(text);
  printout.querySelector('pre').textContent = text;
  printout.hidden = false;
  // The list scrolls with the keys (arrows, PgUp/PgDn, Home/End).
  printout.querySelector('pre').focus();
}

const close = () => {
  printout.hidden = true;
  document.getElementById('screen').focus();
};
printout.querySelector('.close').addEventListener('click', close);
printout.querySelector('.save').addEventListener('click', () => {
  download('lista.txt', new TextEncoder().encode(printout.querySelector('pre').textContent), 'text/plain');
});
printout.querySelector('.print').addEventListener('click', () => window.print());
window.addEventListener('keydown', (e) => {
  if (!printout.hidden && e.key === 'Escape') {
    close();
    e.preventDefault();
  }
});
