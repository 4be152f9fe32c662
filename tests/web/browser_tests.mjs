// The site in headless chromium, one test a run:
//   node browser_tests.mjs SITE_DIR TEST [BUILD_DIR SOURCE_DIR]
// TEST: korvalis_title, korvalis_edit_save_reload, korvalis_leave_recovery,
// korvalis_paste, korvalis_bring_in, korvalis_print, magreader_mouse, page_colours,
// korvalis_slow_line, korvalis_store_unread, korvalis_one_tab, korvalis_store_full,
// korvalis_file_panel, korvalis_screen_reader, korvalis_phone, page_seams;
// and the site's own (site_tests.mjs): site_offline, site_manifest,
// site_update_waits.
// Exit status 0 when it passed.
import fs from 'node:fs';
import path from 'node:path';

import {
  launch, openPage, serve, screenText, waitFor, waitGone, press, pressFor, stats, cellBox, sleep,
  tempDir, waitDownload, check, execFileSync,
} from './lib.mjs';
import { korvalisMainMenu, openPicker } from './korvalis_steps.mjs';
import { siteTests } from './site_tests.mjs';

const [site, testName, buildDir, sourceDir] = process.argv.slice(2);
const siteDir = path.resolve(site);

// The picker, the sample chosen in it and loaded.
async function loadSample(page) {
  await openPicker(page);
  await pressFor(page, 'Enter', 'Adatszám:  200');
}

// In "Felvitel", row 1's author gets an ő typed at its end (Enter ends the
// field); then back to the menu bar, the row not saved.
async function editFirstAuthor(page) {
  await pressFor(page, 'ArrowRight', 'Adatok felvitele és módosítása');
  await pressFor(page, 'Enter', 'Bárány Kelemen      │A csendes tó titka');
  await pressFor(page, 'ő', 'Bárány Kelemenő     │');
  await press(page, 'Enter');
  await waitUntil('cursor past the first field', async () => (await cursorColumn(page)) >= 22);
  await pressFor(page, 'Escape', 'Adatok felvitele és módosítása');
}

// A reload (the new page may wait for the old one to let go of the folder)
// finds row 1's author as editFirstAuthor left it, saved.
async function reloadFindsEdit(page) {
  await page.reload();
  await korvalisMainMenu(page, 20000);
  await loadSample(page);
  await pressFor(page, 'ArrowRight', 'Adatok felvitele és módosítása');
  await pressFor(page, 'Enter', 'Bárány Kelemenő     │A csendes tó titka');
  check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
}

// Whether the page would ask before it is left (its beforeunload handler).
function leavingAsks(page) {
  return page.evaluate(() => {
    const e = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
}

async function cursorColumn(page) {
  return page.evaluate(() => Math.round(parseFloat(document.getElementById('cursor').style.left)) + 1);
}

async function waitUntil(what, condition, timeout = 10000) {
  const end = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > end) throw new Error('timed out: ' + what);
    await sleep(25);
  }
}

const tests = {
  // The title box, then the main screen; and the figure of the first page.
  async korvalis_title(browser, base) {
    const page = await openPage(browser, base + 'korvalis.html');
    const screen = await waitFor(page, 'K O R V A L I S');
    check(screen.split('\n')[0].includes('KORVALIS - Adatnyilvántartó rendszer'), 'no title row:\n' + screen);
    check(screen.includes('╔════'), 'box drawing missing:\n' + screen);
    await korvalisMainMenu(page);
    const main = await screenText(page);
    check(/Start +Felvitel +Törlés +Listázás +Mentés +Opciók +Befejezés/.test(main.split('\n')[1]),
          'menu bar:\n' + main);
    check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
    const s = await stats(page);
    console.log(`first full page ${s.firstShow.toFixed(0)} ms after navigation`);
  },

  // The sample loaded and row 1 edited through real key events (a Hungarian
  // letter typed), saved, the pair downloaded and compared byte for byte with
  // what the native korvalis saves for the same keys; a reload finds it kept.
  async korvalis_edit_save_reload(browser, base) {
    check(buildDir && sourceDir, 'needs BUILD_DIR and SOURCE_DIR');
    const page = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(page);
    await loadSample(page);
    await editFirstAuthor(page);
    check(await leavingAsks(page), 'leaving with unsaved rows did not warn');
    await pressFor(page, 'Escape', 'Adatok bevitele, módosítása az adatbázisban.');
    await pressFor(page, 'm', '║ Adatbázis aktualizálás ║');
    const syncsBefore = (await stats(page)).syncs;
    await press(page, 'Enter');
    const changed = Buffer.from('B\xa0r\xa0ny Kelemen\x93', 'latin1');
    await waitUntil('the save', async () => Buffer.from(
      await page.evaluate(() => Array.from(window.korvalisWeb.readFile('KONYVTAR.KDT')))).includes(changed));
    await waitUntil('the folder stored', async () => (await stats(page)).syncs > syncsBefore);
    check(!(await leavingAsks(page)), 'warns on leaving after the save');

    // The pair out through the page's download.
    const downloads = tempDir('korvalis-web-download-');
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.select('#takeout', 'KONYVTAR.KDT');
    await page.click('#takeout-button');
    const kdt = await waitDownload(downloads, 'KONYVTAR.KDT');
    const kfo = await waitDownload(downloads, 'KONYVTAR.KFO');

    // The native program, the same keys.
    const native = tempDir('korvalis-web-native-');
    execFileSync('bash', [path.join(sourceDir, 'tests/web/native_save.sh'), buildDir, sourceDir, native],
                 { stdio: 'inherit' });
    const nativeKdt = fs.readFileSync(path.join(native, 'KONYVTAR.KDT'));
    const nativeKfo = fs.readFileSync(path.join(native, 'KONYVTAR.KFO'));
    check(kdt.equals(nativeKdt), `downloaded .KDT (${kdt.length} bytes) differs from the native save ` +
          `(${nativeKdt.length} bytes)`);
    check(kfo.equals(nativeKfo), 'downloaded .KFO differs from the native one');
    const sample = fs.readFileSync(path.join(sourceDir, 'examples/data/KONYVTAR.KDT'));
    check(!kdt.equals(sample), 'the downloaded .KDT is the unchanged sample');
    fs.rmSync(downloads, { recursive: true, force: true });
    fs.rmSync(native, { recursive: true, force: true });

    // A reload keeps the saved database.
    await reloadFindsEdit(page);
  },

  // The browser's storage refuses the save's write (its quota full: put
  // throws): korvalis gets a disk error and asks, the page still warns
  // before it is left, and the save retried once storage takes writes
  // again is kept over a reload.
  async korvalis_store_full(browser, base) {
    const page = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(page);
    await loadSample(page);
    await editFirstAuthor(page);
    await pressFor(page, 'Escape', 'Adatok bevitele, módosítása az adatbázisban.');
    await pressFor(page, 'm', '║ Adatbázis aktualizálás ║');
    await page.evaluate(() => {
      window.storePut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await press(page, 'Enter');
    await waitFor(page, 'Próbálkozzak újra? (I / N)');
    check(await leavingAsks(page), 'leaving after the refused save did not warn');
    const s = await stats(page);
    check(s.persistAsked && s.storeFailures > 0, 'stats: ' + JSON.stringify(s));
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.storePut; });
    await press(page, 'i');
    await waitGone(page, 'Próbálkozzak újra?');
    await waitUntil('the save stored', async () => !(await leavingAsks(page)));
    await reloadFindsEdit(page);
  },

  // Leaving with unsaved rows: the browser asks first (a real beforeunload
  // dialog), and leaving anyway is the page's hangup: the recovery copy is
  // written into the folder, kept in storage and announced at the next start.
  async korvalis_leave_recovery(browser, base) {
    const page = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(page);
    await loadSample(page);
    // Nothing changed yet: leaving does not ask.
    check(!(await leavingAsks(page)), 'warns on leaving with nothing changed');
    await editFirstAuthor(page);

    // First the user stays: the dialog is dismissed and the page lives on.
    const dialogs = [];
    let stay = true;
    page.on('dialog', async (d) => {
      dialogs.push(d.type());
      if (stay) await d.dismiss(); else await d.accept();
    });
    await page.goto(base + 'index.html', { timeout: 3000 }).catch(() => {});
    check(dialogs.length === 1 && dialogs[0] === 'beforeunload',
          'no question before leaving with unsaved rows: ' + JSON.stringify(dialogs));
    check(page.url().endsWith('korvalis.html'), 'the page was left although the user stayed: ' + page.url());
    await pressFor(page, 'Escape', 'Adatok bevitele, módosítása az adatbázisban.');

    // Then the user leaves anyway.
    stay = false;
    await page.goto(base + 'index.html');
    check(dialogs.length === 2, 'the second leaving did not ask: ' + JSON.stringify(dialogs));

    // The next start announces the copy; it holds the edited row, and the
    // database itself is the unchanged sample.
    const next = await openPage(browser, base + 'korvalis.html');
    await waitFor(next, 'Nyomj le egy tetszöleges gombot!', 20000);
    const folder = await next.evaluate(() => window.korvalisWeb.folderFiles().sort().join(' '));
    await press(next, ' ');
    const screen = await waitFor(next, 'mentetlen adatai').catch((e) => {
      throw new Error('folder: ' + folder + '\n' + e.message);
    });
    const copy = (screen.match(/Vészmentés: (\S+~\d\d\.KDT) \(KONYVTAR\.KDT mentetlen adatai\)/) || [])[1];
    check(copy, 'no recovery copy announced:\n' + screen);
    const files = await next.evaluate((c) => ({
      copy: Array.from(window.korvalisWeb.readFile(c)),
      form: window.korvalisWeb.folderFiles().includes(c.replace(/KDT$/, 'KFO')),
      data: Array.from(window.korvalisWeb.readFile('KONYVTAR.KDT')),
    }), copy);
    const edited = Buffer.from('B\xa0r\xa0ny Kelemen\x93', 'latin1');
    check(Buffer.from(files.copy).includes(edited), 'the recovery copy lacks the edited row');
    check(files.form, 'the recovery copy has no form file');
    check(!Buffer.from(files.data).includes(edited), 'the database itself was saved');
    check(page.errors.length === 0 && next.errors.length === 0,
          'page errors: ' + page.errors.concat(next.errors).join('; '));
  },

  // A paste is typed as the terminal's bracketed paste: all of it at once
  // (no key of it dropped as typed ahead), a line end as Enter, Tab as a
  // space, control codes and characters without a code page byte dropped.
  async korvalis_paste(browser, base) {
    const page = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(page);
    await loadSample(page);
    await pressFor(page, 'ArrowRight', 'Adatok felvitele és módosítása');
    await pressFor(page, 'Enter', 'Bárány Kelemen      │A csendes tó titka');
    const paste = (text) => page.evaluate((t) => {
      const data = new DataTransfer();
      data.setData('text/plain', t);
      const e = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
      document.getElementById('screen').dispatchEvent(e);
      return e.defaultPrevented;
    }, text);
    check(await paste(' ő\tű\u0007€\r\nÜn'), 'the page left the paste to the browser');
    const screen = await waitFor(page, 'Bárány Kelemen ő ű  │A csendes tó titkaÜn');
    check(!screen.includes('€'), 'a character without a code was typed:\n' + screen);
    check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
  },

  // A database brought in through the file chooser is in the picker, and
  // loads.
  async korvalis_bring_in(browser, base) {
    check(sourceDir, 'needs SOURCE_DIR');
    const dir = tempDir('korvalis-web-in-');
    for (const ext of ['KDT', 'KFO'])
      fs.copyFileSync(path.join(sourceDir, 'examples/data/KONYVTAR.' + ext), path.join(dir, 'MASIK.' + ext));
    const page = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(page);
    const input = await page.$('#bringin');
    await input.uploadFile(path.join(dir, 'MASIK.KDT'), path.join(dir, 'MASIK.KFO'));
    await waitUntil('the files brought in', async () =>
      (await page.evaluate(() => window.korvalisWeb.folderFiles())).includes('MASIK.KFO'));
    await openPicker(page, 'MASIK.KDT');
    const picker = await screenText(page);
    check(picker.includes('KONYVTAR.KDT'), 'the sample is gone from the picker:\n' + picker);
    // The first of the two loads.
    await pressFor(page, 'Enter', 'Adatszám:  200');
    const names = await page.evaluate(() => window.korvalisWeb.folderFiles().sort().join(' '));
    check(names === 'KONYVTAR.KDT KONYVTAR.KFO MASIK.KDT MASIK.KFO', 'folder: ' + names);
    fs.rmSync(dir, { recursive: true, force: true });

    // Only the site's local storage cleared: the next start takes itself
    // for a first visit, and still finds the stored files before its key.
    await page.evaluate(() => localStorage.clear());
    await page.close();
    const again = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(again);
    await openPicker(again, 'MASIK.KDT');
  },

  // A list printed becomes a page of text.
  async korvalis_print(browser, base) {
    const page = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(page);
    await loadSample(page);
    await pressFor(page, 'Escape', 'Adatbázis létrehozása vagy meglevö betöltése');
    await pressFor(page, 'o', 'Lista képernyöre');
    for (const help of ['Legyen-e hiba elkövetésekor', 'Havazás elkerülése', 'A listázás eredménye a képrnyöre'])
      await pressFor(page, 'ArrowDown', help);
    await pressFor(page, 'Enter', 'Lista nyomtatóra');
    await press(page, 'Escape');
    await waitGone(page, 'Lista nyomtatóra');
    await pressFor(page, 'l', '║ Teljes lista ║');
    await press(page, 'Enter');
    await waitUntil('the printout', async () => (await stats(page)).prints.length > 0, 20000);
    const text = (await stats(page)).prints[0];
    const panel = await page.evaluate(() => ({
      hidden: document.getElementById('printout').hidden,
      text: document.querySelector('#printout pre').textContent,
    }));
    check(!panel.hidden && panel.text === text, 'the printout is not shown');
    for (const expected of ['Bárány Kelemen', 'A csendes tó titka'])
      check(text.includes(expected), `printout lacks ${expected}:\n${text.slice(0, 2000)}`);
    const lines = text.split('\n');
    check(lines.length > 200, `only ${lines.length} lines printed`);
    check(text.includes('\f'), 'no page ends in the printout');
    console.log(`printout: ${lines.length} lines, ${text.split('\f').length - 1} pages`);
  },

  // magreader: the menu, an article opened by a click, scrolled by the wheel.
  async magreader_mouse(browser, base) {
    const page = await openPage(browser, base + 'magreader.html');
    await waitFor(page, 'M E N Ü');
    const menu = await screenText(page);
    const row = menu.split('\n').findIndex((l) => l.includes('A tikkasztás magasiskolája')) + 1;
    check(row > 0, 'no article in the menu:\n' + menu);
    const box = await cellBox(page, 40, row);
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    const article = await waitGone(page, 'M E N Ü');
    // The status panel counts the line at the top: the wheel goes down, so
    // it grows (three lines a notch). The clock changes the page on its own,
    // so the wait is for that count.
    const lineOf = (text) => Number((text.match(/Aktuális sor : *(\d+)/) || [])[1]);
    const middle = await cellBox(page, 40, 12);
    await page.mouse.move(middle.x + 2, middle.y + 2);
    await page.mouse.wheel({ deltaY: 300 });
    await waitUntil('the wheel moved the article', async () =>
      lineOf(await screenText(page)) !== lineOf(article));
    const after = await screenText(page);
    check(lineOf(article) > 0 && lineOf(after) > lineOf(article),
          `the article did not scroll down (line ${lineOf(article)} then ${lineOf(after)}):\n` + after);
    check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
  },

  // A screenshot of each program: the page's colours at known cells.
  async page_colours(browser, base) {
    const pixel = async (page, column, row) => {
      const box = await cellBox(page, column, row);
      // A corner of the cell, where no glyph ink falls: the background.
      const png = await page.screenshot({ clip: { x: box.x + 1, y: box.y + 1, width: 1, height: 1 },
                                          encoding: 'base64' });
      return page.evaluate(async (data) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + data;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = c.height = 1;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, 1, 1).data;
        return '#' + [d[0], d[1], d[2]].map((v) => v.toString(16).padStart(2, '0')).join('');
      }, png);
    };
    const k = await openPage(browser, base + 'korvalis.html');
    await waitFor(k, 'K O R V A L I S');
    await sleep(100);
    const title = (await screenText(k)).split('\n');
    const boxRow = title.findIndex((l) => l.includes('K O R V A L I S')) + 1;
    const boxColumn = title[boxRow - 1].indexOf('K O R') + 1;
    // The title box is red (04h background), the help row below blue (1).
    const colours = { box: await pixel(k, boxColumn, boxRow), help: await pixel(k, 70, 25) };
    check(colours.box === '#aa0000', 'title box not red: ' + JSON.stringify(colours));
    check(colours.help === '#0000aa', 'help row not blue: ' + JSON.stringify(colours));
    // Rows of whole pixels: rows at fractions of a pixel show seams.
    const heights = await k.evaluate(() =>
      [...document.querySelectorAll('#screen .row')].map((r) => r.getBoundingClientRect().height));
    check(heights.length === 25 && heights.every((h) => h === heights[0] && Number.isInteger(h)),
          'row heights: ' + heights.join(' '));
    const m = await openPage(browser, base + 'magreader.html');
    await waitFor(m, 'M E N Ü');
    await sleep(100);
    const menu = (await screenText(m)).split('\n');
    const itemRow = menu.findIndex((l) => l.includes('Egy kis bevezetö')) + 1;
    const itemColumn = menu[itemRow - 1].indexOf('Egy kis') + 1;
    const mag = { item: await pixel(m, itemColumn, itemRow), corner: await pixel(m, 1, 25) };
    const expected = await m.evaluate((c, r) => {
      const cell = window.korvalisWeb.cellAt(c, r);
      return { cls: cell.className, bg: cell.background };
    }, itemColumn, itemRow);
    check(mag.corner === '#000000', 'magreader row 25 not black: ' + JSON.stringify(mag));
    check(mag.item !== '#000000' && /b[1-7]/.test(expected.cls),
          'magreader menu item has no background colour: ' + JSON.stringify({ mag, expected }));
    console.log('colours', JSON.stringify({ korvalis: colours, magreader: mag, item: expected.cls }));
  },

  // A slow line. A first visit: the program shows its title before the
  // samples have come, and a key typed at once waits for them, so the load
  // dialog still lists the sample database. A later visit whose program
  // code comes long after the folder's store answered: the folder is still
  // read whole and the program starts on it.
  async korvalis_slow_line(browser, base) {
    slow.samples = 2000;
    const page = await openPage(browser, base + 'korvalis.html');
    await waitFor(page, 'K O R V A L I S');
    check(!(await page.evaluate(() => performance.getEntriesByType('resource').some((r) => r.name.includes('/samples/')))),
          'the title waited for the samples');
    await press(page, ' ');
    await waitFor(page, 'Adatbázis létrehozása vagy meglevö betöltése');
    await press(page, 's');
    await press(page, 'Enter');
    await waitFor(page, '│ KONYVTAR.KDT <..>', 15000);
    await page.waitForFunction(() => window.korvalisWeb.stats.marks.samples > 0);
    await page.evaluate(() => window.korvalisWeb.syncFolder());
    check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
    await page.close();

    slow.samples = 0;
    slow.wasm = 1500;
    const again = await openPage(browser, base + 'korvalis.html', { bypassServiceWorker: true });
    await korvalisMainMenu(again, 15000);
    await openPicker(again);
    check(again.errors.length === 0, 'page errors: ' + again.errors.join('; '));
  },

  // A store that cannot be read: the program does not work on a part of
  // the folder (no key reaches it), nothing is written back, and the next
  // visit finds it all.
  async korvalis_store_unread(browser, base) {
    const first = await openPage(browser, base + 'korvalis.html');
    await waitFor(first, 'K O R V A L I S');
    await first.waitForFunction(() => window.korvalisWeb.stats.marks.samples > 0);
    await first.evaluate(() => window.korvalisWeb.syncFolder());
    await first.close();

    const broken = await browser.newPage();
    broken.errors = [];
    await broken.evaluateOnNewDocument(() => {
      IDBIndex.prototype.openKeyCursor = () => { throw new DOMException('unreadable', 'UnknownError'); };
    });
    await broken.goto(base + 'korvalis.html');
    await broken.waitForFunction(() => !document.getElementById('unread').hidden, { timeout: 10000 });
    // The title (it reads no file) may be there; no key reaches the program.
    broken.cdp = await broken.createCDPSession();
    await press(broken, ' ');
    await sleep(500);
    const s = await stats(broken);
    check(s.wakes === 0 && s.syncs === 0, 'a key reached the program or the folder was written: ' + JSON.stringify(s));
    await broken.close();

    const later = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(later);
    await openPicker(later);
  },

  // The folder's panel: the files with their sizes, all of them out as one
  // stored .zip (read back by Python's zipfile, CRCs checked), the chosen
  // ones deleted only after the question, gone from storage too.
  async korvalis_file_panel(browser, base) {
    check(sourceDir, 'needs SOURCE_DIR');
    const page = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(page);
    await page.waitForFunction(() => window.korvalisWeb.stats.marks.samples > 0);
    await page.click('#files-button');
    const rows = await page.$$eval('#files tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    const sample = (ext) => fs.readFileSync(path.join(sourceDir, 'examples/data/KONYVTAR.' + ext));
    const sizeOf = (name) => Number((rows.find((r) => r[1] === name) || ['', '', ''])[2].replace(/\D/g, ''));
    check(rows.length === 2 && sizeOf('KONYVTAR.KDT') === sample('KDT').length &&
          sizeOf('KONYVTAR.KFO') === sample('KFO').length, 'listed: ' + JSON.stringify(rows));

    const downloads = tempDir('korvalis-web-zip-');
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#files .all');
    await waitDownload(downloads, 'korvalis.zip');
    const listing = execFileSync('python3', ['-c', `
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for i in z.infolist():
    assert i.compress_type == zipfile.ZIP_STORED, i.filename
    sys.stdout.buffer.write(i.filename.encode() + b' ' + z.read(i).hex().encode() + b'\\n')
`, path.join(downloads, 'korvalis.zip')]).toString().trim().split('\n');
    check(listing.length === 2 && listing[0] === 'KONYVTAR.KDT ' + sample('KDT').toString('hex') &&
          listing[1] === 'KONYVTAR.KFO ' + sample('KFO').toString('hex'), 'the .zip holds other files');
    fs.rmSync(downloads, { recursive: true, force: true });

    // Chosen, the question asked; "Mégsem" keeps the file, "Igen" deletes it.
    await page.click('#files input[value="KONYVTAR.KFO"]');
    await page.click('#files .delete');
    check(await page.$eval('#files .question', (q) => !q.hidden && q.textContent.includes('KONYVTAR.KFO')),
          'no question before the deletion');
    await page.click('#files .question .no');
    check((await page.evaluate(() => window.korvalisWeb.folderFiles())).includes('KONYVTAR.KFO'),
          'deleted although the user said no');
    await page.click('#files .delete');
    await page.click('#files .question .yes');
    await waitUntil('the file deleted', async () => (await page.$$('#files tbody tr')).length === 1);
    await page.keyboard.press('Escape');
    check(await page.$eval('#files', (p) => p.hidden), 'Esc did not close the panel');
    await page.close();
    const again = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(again);
    const names = await again.evaluate(() => window.korvalisWeb.folderFiles().sort().join(' '));
    check(names === 'KONYVTAR.KDT', 'stored folder after the deletion: ' + names);
  },

  // Screen readers: the screen is one labelled region read as 25 lines (the
  // cells hidden from them), a polite live region speaks a window as it
  // appears; Ctrl+F6 takes the focus to the bar and back.
  async korvalis_screen_reader(browser, base) {
    const page = await openPage(browser, base + 'korvalis.html');
    await waitFor(page, 'K O R V A L I S');
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const all = [];
    const walk = (n, into) => { into.push(n); for (const c of n.children || []) walk(c, into); };
    walk(tree, all);
    const region = all.find((n) => n.role === 'region' && /képernyője/.test(n.name || ''));
    check(region, 'no labelled screen region: ' + all.filter((n) => n.role !== 'generic').map((n) => n.role + ' ' + (n.name || '')).slice(0, 40).join(' | '));
    const inside = [];
    walk(region, inside);
    const texts = inside.filter((n) => n.role === 'StaticText');
    check(texts.length >= 3 && texts.length <= 25, texts.length + ' text items in the screen region');
    check(texts.some((n) => /K O R V A L I S/.test(n.name)), 'the title is not read: ' + texts.map((n) => n.name).join(' / '));
    check(!inside.some((n) => n.role === 'StaticText' && n.name.length === 1), 'one-letter items in the region');
    const live = await page.$eval('#spoken', (e) => ({ live: e.getAttribute('aria-live'), text: e.textContent }));
    check(live.live === 'polite' && /K O R V A L I S/.test(live.text), 'the title box was not announced: ' + JSON.stringify(live));
    await pressFor(page, ' ', 'Adatbázis létrehozása vagy meglevö betöltése');
    await pressFor(page, 's', '║ Adatbázis betöltés');
    const said = await page.$eval('#spoken', (e) => e.textContent);
    check(/Adatbázis betöltés/.test(said), 'the menu window was not announced: ' + said);

    await press(page, 'F6', ['Control']);
    check(await page.evaluate(() => document.activeElement.closest('#bar') !== null), 'Ctrl+F6 did not reach the bar');
    await press(page, 'Tab');
    check(await page.evaluate(() => document.activeElement.closest('#bar') !== null), 'Tab left the bar');
    await press(page, 'F6', ['Control']);
    check(await page.evaluate(() => document.activeElement.id === 'screen'), 'Ctrl+F6 did not come back');
    const focusable = await page.$$eval('#bar button, #bar a, #bar select, #bar input', (els) =>
      els.filter((e) => !e.hidden && e.tabIndex >= 0 && getComputedStyle(e).display !== 'none').map((e) => e.id || e.textContent));
    check(focusable.includes('bringin-button') && focusable.includes('files-button'), 'bar: ' + focusable.join(', '));
    check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
  },

  // A phone (390x844, touch): the screen takes the width with the key strip
  // under it; a tap on the screen raises the soft keyboard's input; the
  // strip's keys and a letter typed there (as the soft keyboard types it,
  // no key event) reach korvalis; turned sideways the screen stays whole.
  async korvalis_phone(browser, base) {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(base + 'korvalis.html');
    page.cdp = await page.createCDPSession();
    await waitFor(page, 'Nyomj le egy tetszöleges gombot!');
    const layout = () => page.evaluate(() => {
      const r = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      return { screen: r('screen'), strip: r('strip'), stripHidden: document.getElementById('strip').hidden,
               width: innerWidth, height: innerHeight };
    });
    const l = await layout();
    check(!l.stripHidden, 'no key strip on a touch screen');
    check(l.screen.left >= 0 && l.screen.right <= l.width && l.screen.width >= l.width - 24,
          'the screen does not take the width: ' + JSON.stringify(l));
    check(l.strip.top >= l.screen.bottom - 1 && l.strip.top - l.screen.bottom < 40 && l.strip.bottom <= l.height,
          'the strip is not under the screen: ' + JSON.stringify(l));
    const tap = async (selector) => {
      const box = await (await page.$(selector)).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    await tap('#strip [data-key=Escape]');
    await waitFor(page, 'Adatbázis létrehozása vagy meglevö betöltése');
    check(await page.evaluate(() => document.activeElement.id === 'typing'), 'a strip key did not focus the soft keyboard input');
    // A tap on the screen (on its title row, where a click does nothing)
    // keeps the soft keyboard's input focused.
    await page.evaluate(() => document.getElementById('screen').focus());
    const title = await cellBox(page, 40, 1);
    await page.touchscreen.tap(title.x + title.width / 2, title.y + title.height / 2);
    check(await page.evaluate(() => document.activeElement.id === 'typing'), 'a tap did not focus the soft keyboard input');
    await page.cdp.send('Input.insertText', { text: 's' });
    await waitFor(page, '║ Adatbázis betöltés');
    await tap('#strip [data-key=Enter]');
    await waitFor(page, '│ KONYVTAR.KDT <..>');
    await tap('#strip [data-key=Enter]');
    await waitFor(page, 'Adatszám:  200');
    await tap('#strip [data-key=ArrowRight]');
    await waitFor(page, 'Adatok felvitele és módosítása');
    await tap('#strip [data-key=Enter]');
    await waitFor(page, 'Bárány Kelemen      │A csendes tó titka');
    await page.cdp.send('Input.insertText', { text: 'ő' });
    await waitFor(page, 'Bárány Kelemenő     │');
    await tap('#strip [data-mod="2"]');
    check(await page.$eval('#strip [data-mod="2"]', (b) => b.getAttribute('aria-pressed')) === 'true', 'Ctrl did not latch');
    await tap('#strip [data-key=Home]');
    check(await page.$eval('#strip [data-mod="2"]', (b) => b.getAttribute('aria-pressed')) === 'false',
          'Ctrl stayed latched after the next key');

    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await sleep(300);
    const turned = await layout();
    check(turned.screen.right <= turned.width + 0.5 && turned.screen.bottom <= turned.strip.top + 1 &&
          turned.strip.bottom <= turned.height + 0.5, 'turned sideways the screen is cut: ' + JSON.stringify(turned));
    check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
  },

  // No seams at 125 %, 150 %, 175 % and 300 %: where two neighbouring cells
  // (side by side, or one above the other) are both blank on one background,
  // every device pixel across their common edge has that background.
  async page_seams(browser, base) {
    for (const scale of [1.25, 1.5, 1.75, 3]) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1000, height: 620, deviceScaleFactor: scale });
      await page.goto(base + 'korvalis.html');
      await waitFor(page, 'K O R V A L I S');
      await sleep(200);
      const pairs = await page.evaluate(() => {
        const rows = [];
        for (let r = 1; r <= 25; r++) {
          rows.push([]);
          for (let c = 1; c <= 80; c++) rows[r - 1].push(window.korvalisWeb.cellAt(c, r));
        }
        const bg = (c) => (c.text === ' ' ? c.background : null);
        const found = { down: [], across: [] };
        for (let r = 0; r < 24; r++) {
          for (let c = 0; c < 79; c++) {
            const here = bg(rows[r][c]);
            if (!here || here === 'rgb(0, 0, 0)') continue;
            const box = (cell) => ({ x: cell.x, y: cell.y, width: cell.width, height: cell.height });
            if (bg(rows[r + 1][c]) === here) found.down.push({ a: box(rows[r][c]), b: box(rows[r + 1][c]), bg: here });
            if (bg(rows[r][c + 1]) === here) found.across.push({ a: box(rows[r][c]), b: box(rows[r][c + 1]), bg: here });
          }
        }
        return found;
      });
      check(pairs.down.length > 10 && pairs.across.length > 10, `too few blank pairs at ${scale}: ${pairs.down.length}`);
      const seams = [];
      for (const [kind, list] of Object.entries(pairs)) {
        for (const p of list.filter((_, i) => i % Math.ceil(list.length / 12) === 0)) {
          // A strip across the common edge: a few pixels of each cell.
          const clip = kind === 'down'
            ? { x: p.a.x + p.a.width / 2 - 1, y: p.b.y - 3, width: 2, height: 6 }
            : { x: p.b.x - 3, y: p.a.y + p.a.height / 2 - 1, width: 6, height: 2 };
          const png = await page.screenshot({ clip, encoding: 'base64' });
          const odd = await page.evaluate(async (data, want) => {
            const img = new Image();
            img.src = 'data:image/png;base64,' + data;
            await img.decode();
            const c = document.createElement('canvas');
            c.width = img.width;
            c.height = img.height;
            const g = c.getContext('2d');
            g.drawImage(img, 0, 0);
            const d = g.getImageData(0, 0, c.width, c.height).data;
            const [r, gr, b] = want.match(/\d+/g).map(Number);
            const bad = [];
            for (let i = 0; i < d.length; i += 4)
              if (Math.abs(d[i] - r) + Math.abs(d[i + 1] - gr) + Math.abs(d[i + 2] - b) > 6) bad.push([d[i], d[i + 1], d[i + 2]].join());
            return bad;
          }, png, p.bg);
          if (odd.length) seams.push(`${kind} at ${Math.round(p.a.x)},${Math.round(p.a.y)} on ${p.bg}: ${odd.slice(0, 3).join(' ')}`);
        }
      }
      check(seams.length === 0, `seams at ${scale * 100} %:\n` + seams.join('\n'));
      await page.close();
    }
  },

  // One tab on the folder: a second korvalis tab waits for it, then says
  // the folder is taken and starts nothing; once the first has gone, a
  // new one starts.
  async korvalis_one_tab(browser, base) {
    const first = await openPage(browser, base + 'korvalis.html');
    await waitFor(first, 'K O R V A L I S');
    const second = await openPage(browser, base + 'korvalis.html');
    await second.waitForFunction(() => !document.getElementById('busy').hidden, { timeout: 20000 });
    check((await stats(second)).shows === 0, 'the second tab started the program');
    await second.close();
    await first.close();
    const third = await openPage(browser, base + 'korvalis.html');
    await waitFor(third, 'K O R V A L I S');
  },
};

// What a test holds back, in ms (a slow line).
const slow = { samples: 0, wasm: 0 };

async function main() {
  const test = tests[testName] || siteTests[testName];
  if (!test) throw new Error('unknown test ' + testName);
  const server = await serve(siteDir, {
    delay: (rel) => (rel.startsWith('/samples/') ? slow.samples : rel.endsWith('.wasm') ? slow.wasm : 0),
  });
  const browser = await launch();
  try {
    await test(browser, server.url, server, siteDir);
    console.log('ok: ' + testName);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error('FAIL: ' + testName + ': ' + (e && e.stack || e));
  process.exit(1);
});
