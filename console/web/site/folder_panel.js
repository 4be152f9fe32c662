// The folder is the user's: a panel lists the files of the program's folder
// with their sizes, downloads one of them or all (one stored .zip), deletes
// the chosen ones after a question, and brings files in.
import { session, folder, program, note, folderChanged, folderEvents } from './state.js';
import { folderFiles, syncFolder } from './storage.js';
import { download, chooseFiles } from './files.js';
import { storedZip } from './zip.js';

const panel = document.getElementById('files');
const list = panel.querySelector('tbody');
const question = panel.querySelector('.question');
const screen = document.getElementById('screen');

const sizeText = (n) => n.toLocaleString('hu-HU') + ' bájt';

function fileOf(name) {
  const path = folder + '/' + name;
  const st = session.module.FS.stat(path);
  return { name, size: st.size, date: st.mtime };
}

function fill() {
  list.textContent = '';
  if (!session.module) return;
  const files = folderFiles().sort().map(fileOf);
  for (const f of files) {
    const row = list.insertRow();
    const pick = document.createElement('input');
    pick.type = 'checkbox';
    pick.value = f.name;
    pick.setAttribute('aria-label', f.name + ' kijelölése');
    row.insertCell().appendChild(pick);
    row.insertCell().textContent = f.name;
    const size = row.insertCell();
    size.textContent = sizeText(f.size);
    size.className = 'size';
    const get = document.createElement('button');
    get.textContent = 'Letöltés';
    get.setAttribute('aria-label', f.name + ' letöltése');
    get.addEventListener('click', () => download(f.name, session.module.FS.readFile(folder + '/' + f.name)));
    row.insertCell().appendChild(get);
  }
  const total = files.reduce((n, f) => n + f.size, 0);
  panel.querySelector('.total').textContent = files.length + ' fájl, összesen ' + sizeText(total);
}

const chosen = () => [...list.querySelectorAll('input:checked')].map((c) => c.value);

export function openFolderPanel() {
  question.hidden = true;
  fill();
  panel.hidden = false;
  panel.querySelector('button').focus();
}

function close() {
  panel.hidden = true;
  screen.focus();
}

function askDelete() {
  const names = chosen();
  if (!names.length) {
    note('Nincs kijelölt fájl.');
    return;
  }
  question.querySelector('.what').textContent = 'Törli ezeket a fájlokat? ' + names.join(', ');
  question.hidden = false;
  question.querySelector('.no').focus();
}

async function deleteChosen() {
  const names = chosen();
  question.hidden = true;
  for (const n of names) session.module.FS.unlink(folder + '/' + n);
  await syncFolder();
  folderChanged();
  note('Törölve: ' + names.join(', '));
}

panel.querySelector('.all').addEventListener('click', () => {
  const files = folderFiles().sort().map((n) => ({ ...fileOf(n), data: session.module.FS.readFile(folder + '/' + n) }));
  download(program + '.zip', storedZip(files));
});
panel.querySelector('.delete').addEventListener('click', askDelete);
question.querySelector('.yes').addEventListener('click', deleteChosen);
question.querySelector('.no').addEventListener('click', () => { question.hidden = true; });
panel.querySelector('.bring').addEventListener('click', chooseFiles);
panel.querySelector('.close').addEventListener('click', close);
window.addEventListener('keydown', (e) => {
  if (!panel.hidden && e.key === 'Escape') {
    e.preventDefault();
    if (!question.hidden) question.hidden = true; else close();
  }
});
folderEvents.addEventListener('change', () => { if (!panel.hidden) fill(); });
document.getElementById('files-button').addEventListener('click', openFolderPanel);
