// The peer of the site's figures: the DOSBox page that bench/dosbox_page.sh
// builds (the emulator compiled to WebAssembly, at its own prompt), measured
// as the site is: the first frame that shows something on a first and on
// later visits, the bytes of a first visit, a typed letter to the frame that
// shows it, and the CPU of the idle prompt.
import { launch, openPage, press, sleep } from '../tests/web/lib.mjs';
import { idleCpu, askedFiles, median } from './web_figures.mjs';

// One browser, as the site's runs have it: warmed by a blank page, then a
// first visit and two later ones (the HTTP cache).
export async function dosboxFirstPages(url, into) {
  const browser = await launch();
  await (await browser.newPage()).close();
  for (const list of [into.first, into.later, into.later]) {
    const page = await openPage(browser, url + 'index.html');
    await page.waitForFunction(() => window.peer.firstFrame > 0, { timeout: 60000 });
    list.push(Math.round(await page.evaluate(() => window.peer.firstFrame)));
    await page.close();
  }
  await browser.close();
}

export async function dosboxFigures(dir, url) {
  const results = {};
  const browser = await launch();
  const page = await openPage(browser, url + 'index.html');
  await page.waitForFunction(() => window.peer.ready, { timeout: 60000 });
  await sleep(1500);  // the emulator's start-up commands done, the prompt waiting

  const sizes = await askedFiles(page, dir);
  results.first_visit_bytes = { files: sizes.length, raw: sizes.reduce((n, x) => n + x.raw, 0),
                                gzip: sizes.reduce((n, x) => n + x.gzip, 0) };

  // A letter and its Backspace at the prompt, 20 of each: from the keydown
  // event's time stamp to the first animation frame whose letters differ.
  await page.click('canvas');
  await page.evaluate(() => {
    window.keyFigures = [];
    window.addEventListener('keydown', (e) => {
      const at = e.timeStamp, before = window.peer.canvasSum(true);
      const look = () => {
        if (window.peer.canvasSum(true) !== before) window.keyFigures.push(performance.now() - at);
        else if (performance.now() - at < 3000) requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }, true);
  });
  for (let i = 0; i < 40; i++) {
    await press(page, i % 2 ? 'Backspace' : 'a');
    await sleep(150);
  }
  const keys = await page.evaluate(() => window.keyFigures);
  results.key_to_frame_ms = { median: median(keys), worst: Math.max(...keys), keys: keys.length };

  page.program = false;
  results.idle_prompt = await idleCpu(browser, page);
  await browser.close();
  return results;
}
