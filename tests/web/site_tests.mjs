// The site as a whole in headless chromium: kept for offline starts, read
// as an installable app, and brought up to date only between sessions.
// Run through browser_tests.mjs, which holds the programs' own tests.
import fs from 'node:fs';
import path from 'node:path';

import { openPage, serve, waitFor, pressFor, check, sleep, tempDir } from './lib.mjs';
import { korvalisMainMenu, openPicker } from './korvalis_steps.mjs';

// The service worker's version, as the served sw.js names it.
const versionIn = (sw) => /const version = '([^']*)'/.exec(sw)[1];

export const siteTests = {
  // One visit, then the server gone: both programs start from the site the
  // service worker keeps, korvalis on its stored folder, magreader (never
  // opened before) with its sample issue.
  async site_offline(browser, base, server) {
    const page = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(page);
    await page.waitForFunction(() => window.korvalisWeb.stats.marks.offline > 0, { timeout: 20000 });
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.evaluate(() => window.korvalisWeb.syncFolder());
    await page.close();
    server.close();
    check(await fetch(base + 'index.html').then(() => false, () => true), 'the server still answers');

    const again = await openPage(browser, base + 'korvalis.html');
    await korvalisMainMenu(again, 20000);
    // The site's files come from the cache by the worker's routes, without
    // its script in the way (where the browser says where they came from).
    const routed = await again.evaluate(() => [...performance.getEntriesByType('navigation'),
      ...performance.getEntriesByType('resource')].filter((e) => 'workerFinalSourceType' in e)
      .map((e) => e.name.split('/').pop() + ' ' + e.workerFinalSourceType));
    check(routed.every((r) => r.endsWith(' cache')) && routed.some((r) => r.startsWith('korvalis.wasm')),
          'not routed to the cache: ' + routed.join(', '));
    await openPicker(again);
    await pressFor(again, 'Enter', 'Adatszám:  200');
    const reader = await openPage(browser, base + 'magreader.html?mono=1');
    await waitFor(reader, 'M E N Ü', 20000);
    await pressFor(reader, 'Enter', 'Aktuális sor');
    check(again.errors.length === 0 && reader.errors.length === 0,
          'page errors: ' + again.errors.concat(reader.errors).join('; '));
  },

  // Both programs' manifests as Chromium reads them: no errors, Hungarian,
  // standalone, icons at 192 and 512 px with a maskable one that load as
  // PNG images of their size, .KDT and .KFO files opened by korvalis; the
  // pages load nothing that is missing (no favicon.ico).
  async site_manifest(browser, base) {
    for (const program of ['korvalis', 'magreader']) {
      const page = await browser.newPage();
      const missing = [];
      page.on('response', (r) => { if (r.status() >= 400) missing.push(r.status() + ' ' + r.url()); });
      page.errors = [];
      await page.goto(base + program + '.html');
      await waitFor(page, program === 'korvalis' ? 'K O R V A L I S' : 'M E N Ü');
      const cdp = await page.createCDPSession();
      const read = await cdp.send('Page.getAppManifest');
      check(read.url.endsWith(program + '.webmanifest') && read.errors.length === 0,
            program + ' manifest: ' + JSON.stringify({ url: read.url, errors: read.errors }));
      const m = JSON.parse(read.data);
      check(m.lang === 'hu' && m.display === 'standalone' && m.short_name === program &&
            m.start_url === program + '.html' && m.theme_color && m.background_color,
            program + ' manifest fields: ' + read.data);
      const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
        const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
        return { ...icon, real: bitmap.width + 'x' + bitmap.height };
      })), m.icons);
      for (const wanted of ['192x192', '512x512'])
        check(sizes.some((i) => i.sizes === wanted && i.real === wanted), program + ' icons: ' + JSON.stringify(sizes));
      check(sizes.some((i) => i.purpose === 'maskable' && i.real === '512x512'), 'no maskable icon');
      check(sizes.every((i) => i.real === i.sizes), 'icon sizes: ' + JSON.stringify(sizes));
      if (program === 'korvalis') {
        const accept = JSON.stringify((m.file_handlers || [])[0] || {});
        check(/\.kdt/.test(accept) && /\.kfo/.test(accept), 'file handlers: ' + accept);
      }
      const installable = await cdp.send('Page.getInstallabilityErrors');
      check(installable.installabilityErrors.length === 0,
            program + ' not installable: ' + JSON.stringify(installable.installabilityErrors));
      await sleep(300);
      check(missing.length === 0, 'missing: ' + missing.join(', '));
      check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
      await page.close();
    }
  },

  // A new build while korvalis runs: its worker is fetched and installed in
  // the background, and waits. The open session and a page opened beside it
  // still get the old files, from the old cache; the new build takes over
  // when no page of the old one is open, at the next start, and the old
  // cache is gone then.
  async site_update_waits(browser, base, server, siteDir) {
    server.close();
    const copy = tempDir('korvalis-web-site-');
    fs.cpSync(siteDir, copy, { recursive: true });
    const site = await serve(copy);
    try {
      const page = await openPage(browser, site.url + 'korvalis.html');
      await korvalisMainMenu(page);
      await page.waitForFunction(() => window.korvalisWeb.stats.marks.offline > 0, { timeout: 20000 });
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
      const swFile = path.join(copy, 'sw.js');
      const oldVersion = versionIn(fs.readFileSync(swFile, 'utf8'));
      const newVersion = 'new-build-' + Date.now();
      fs.writeFileSync(swFile, fs.readFileSync(swFile, 'utf8').replace(oldVersion, newVersion));
      fs.appendFileSync(path.join(copy, 'page.css'), '\nbody { --site-build: new; }\n');
      const build = (p) => p.evaluate(() => getComputedStyle(document.body).getPropertyValue('--site-build').trim());

      await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        await reg.update();
      });
      await page.waitForFunction(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        return reg.waiting !== null;
      }, { timeout: 20000 });
      const names = () => page.evaluate(() => caches.keys());
      check((await names()).includes('korvalis-site-' + oldVersion), 'the old cache went in the session');
      check(await build(page) === '', 'the session changed its look');
      // The session goes on: a key, and its menu answers as before.
      await pressFor(page, 's', '║ Adatbázis betöltés');
      const beside = await openPage(browser, site.url + 'magreader.html');
      await waitFor(beside, 'M E N Ü', 20000);
      check(await build(beside) === '', 'a page opened in the session got the new build');
      await beside.close();
      await page.close();

      // The next start: the new build, its cache alone.
      let next = null;
      for (let i = 0; i < 40 && !next; i++) {
        const p = await openPage(browser, site.url + 'korvalis.html');
        if (await build(p) === 'new') next = p;
        else await p.close();
        if (!next) await sleep(250);
      }
      check(next !== null, 'the new build never took over');
      await korvalisMainMenu(next, 20000);
      await next.waitForFunction(async (name) => !(await caches.keys()).includes(name), { timeout: 10000 },
                                 'korvalis-site-' + oldVersion);
      check(next.errors.length === 0, 'page errors: ' + next.errors.join('; '));
    } finally {
      site.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  },
};
