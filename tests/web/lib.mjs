// Browser tests of the site: Debian's chromium, headless, driven through the
// DevTools protocol (puppeteer-core, never a downloaded browser); the site
// served from build-web/site by a small static server of the test's own on
// 127.0.0.1. Keys are real key events of the browser (Input.dispatchKeyEvent).
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.woff2': 'font/woff2',
};

// Serves the folder on 127.0.0.1 on a free port; resolves to { url, close }
// (close ends the connections kept open too: the site is gone at once).
// delay(path) may hold a file's answer back by that many ms (a slow network).
export function serve(root, { delay = () => 0 } = {}) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(rel).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file.endsWith('/') ? file + 'index.html' : file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      setTimeout(() => {
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        res.end(data);
      }, delay(rel));
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => {
      server.close();
      server.closeAllConnections();
    } });
  }));
}

// A fresh headless chromium with a profile of its own (removed at close).
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvalis-web-profile-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    userDataDir: profile,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// bypassServiceWorker: the page's requests go to the server even where the
// site's service worker would answer them from its cache.
export async function openPage(browser, url, { width = 1000, height = 620, bypassServiceWorker = false } = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.setViewport({ width, height });
  if (bypassServiceWorker) await page.setBypassServiceWorker(true);
  await page.goto(url);
  page.cdp = await page.createCDPSession();
  return page;
}

// The page's 25 rows as text, as a reader selects and copies them.
export function screenText(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#screen .row'))
    .map((r) => r.textContent).join('\n'));
}

export async function waitFor(page, text, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const screen = await screenText(page);
    if (screen.includes(text)) return screen;
    if (Date.now() > end) throw new Error(`did not see: ${text}\n${screen}\n${page.errors.join('\n')}`);
    await sleep(20);
  }
}

export async function waitGone(page, text, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const screen = await screenText(page);
    if (!screen.includes(text)) return screen;
    if (Date.now() > end) throw new Error(`still see: ${text}\n${screen}`);
    await sleep(20);
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A real key event: a named key (KeyboardEvent.key: 'ArrowUp', 'F1',
// 'Enter' …) or a character, with modifiers ('Control', 'Shift', 'Alt').
const keyCodes = {
  Enter: 13, Escape: 27, Tab: 9, Backspace: 8, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
  ArrowDown: 40, Home: 36, End: 35, PageUp: 33, PageDown: 34, Insert: 45, Delete: 46,
};
for (let i = 1; i <= 12; i++) keyCodes['F' + i] = 111 + i;

export async function press(page, key, modifiers = []) {
  const mods = (modifiers.includes('Alt') ? 1 : 0) | (modifiers.includes('Control') ? 2 : 0) |
               (modifiers.includes('Shift') ? 8 : 0);
  const single = [...key].length === 1;
  const text = single && !modifiers.includes('Control') ? key : key === 'Enter' ? '\r' : undefined;
  const code = keyCodes[key] || (single ? key.toUpperCase().charCodeAt(0) : 0);
  const base = { key, modifiers: mods, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code };
  await page.cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, ...base });
  await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

// Presses a key and waits until the screen shows `text`.
export async function pressFor(page, key, text, modifiers) {
  await press(page, key, modifiers);
  return waitFor(page, text);
}

export function stats(page) {
  return page.evaluate(() => JSON.parse(JSON.stringify(window.korvalisWeb.stats)));
}

// The cell's rectangle on the page in CSS pixels (column, row from 1).
export function cellBox(page, column, row) {
  return page.evaluate((c, r) => {
    const cell = window.korvalisWeb.cellAt(c, r);
    return { x: cell.x, y: cell.y, width: cell.width, height: cell.height };
  }, column, row);
}

// Folders and failure ------------------------------------------------------------

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Waits for a finished download of `name` in dir (no .crdownload left).
export async function waitDownload(dir, name, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const names = fs.readdirSync(dir);
    if (names.includes(name) && !names.some((n) => n.endsWith('.crdownload'))) {
      return fs.readFileSync(path.join(dir, name));
    }
    if (Date.now() > end) throw new Error(`no download of ${name} in ${dir}: ${names.join(' ')}`);
    await sleep(50);
  }
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

export { spawn, execFileSync };
