// Files in and out of the program's folder: brought in (the chooser, a
// drop on the page), a database taken out as its pair.
import { session, folder, program, safeName, note, folderEvents } from './state.js';
import { folderFiles, folderReadNow, syncFolder } from './storage.js';

const screen = document.getElementById('screen');

export async function bringIn(files) {
  await folderReadNow;
  const taken = [];
  for (const file of files) {
    const name = safeName(file.name);
    if (!name) continue;
    const data = new Uint8Array(await file.arrayBuffer());
    session.module.FS.writeFile(folder + '/' + name, data);
    taken.push(name);
  }
  if (taken.length) {
    await syncFolder();
    note('Behozva: ' + taken.join(', '));
  }
  refreshDownloads();
}

export function download(name, data, type) {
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
  for (const name of pair) download(name, session.module.FS.readFile(folder + '/' + name));
}

export function refreshDownloads() {
  const select = document.getElementById('takeout');
  if (!select || !session.module) return;
  const wanted = program === 'korvalis' ? /\.kdt$/i : /./;
  const names = folderFiles().filter((n) => wanted.test(n)).sort();
  select.textContent = '';
  for (const n of names) {
    const o = document.createElement('option');
    o.value = o.textContent = n;
    select.appendChild(o);
  }
}
folderEvents.addEventListener('change', refreshDownloads);

const chooser = document.getElementById('bringin');
export const chooseFiles = () => chooser.click();
document.getElementById('bringin-button').addEventListener('click', chooseFiles);
chooser.addEventListener('change', () => {
  bringIn(Array.from(chooser.files));
  chooser.value = '';
  screen.focus();
});
document.addEventListener('dragover', (e) => { e.preventDefault(); });
document.addEventListener('drop', (e) => {
  e.preventDefault();
  if (session.module && e.dataTransfer) bringIn(Array.from(e.dataTransfer.files));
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

// The installed app opened with a database (the manifest's file_handlers):
// the files given to it come into the folder, to be loaded there.
if ('launchQueue' in window) {
  window.launchQueue.setConsumer(async (launch) => {
    if (!launch.files || !launch.files.length) return;
    bringIn(await Promise.all(launch.files.map((handle) => handle.getFile())));
  });
}
