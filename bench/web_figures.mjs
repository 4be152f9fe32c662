// What the site's figures and the peer page's measure alike: the CPU of an
// idle page (the main thread's, from the DevTools protocol's task time, and
// the whole browser's, every chromium process: the GPU's, the renderer's,
// the audio's, from /proc), the files a page asked for, and medians.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { stats, sleep } from '../tests/web/lib.mjs';

// CPU of every process of the browser (its own and its children's), in
// seconds, from /proc.
export function browserCpu(browser) {
  const tick = 100;  // USER_HZ
  const children = new Map();
  const stat = {};
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const line = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = line.slice(line.lastIndexOf(')') + 2).split(' ');
      const parent = fields[1];
      stat[pid] = (Number(fields[11]) + Number(fields[12])) / tick;
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(pid);
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const todo = [String(browser.process().pid)];
  while (todo.length) {
    const pid = todo.pop();
    total += stat[pid] || 0;
    todo.push(...(children.get(pid) || []));
  }
  return total;
}

// The page idle for `window` seconds (10), after one to settle.
// `page.program === false`: a page without the programs' counters (no
// wakes counted). The whole browser's figure counts in the kernel's ticks
// of 10 ms: over 10 s a tick is 0.1 %, and chromium's own idle work comes
// in ticks now and then; a minute tells tenths of a per cent apart.
export async function idleCpu(browser, p, window = 10) {
  const task = async () => (await p.cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  await p.cdp.send('Performance.enable');
  await sleep(1000);
  const wakes = async () => (p.program === false ? 0 : (await stats(p)).wakes);
  const t0 = await task(), w0 = Date.now(), wakes0 = await wakes(), b0 = browserCpu(browser);
  await sleep(window * 1000);
  const t1 = await task(), w1 = Date.now(), wakes1 = await wakes(), b1 = browserCpu(browser);
  const seconds = (w1 - w0) / 1000;
  return { cpu_percent: +(100 * (t1 - t0) / seconds).toFixed(3),
           browser_cpu_percent: +(100 * (b1 - b0) / seconds).toFixed(3), wakes: wakes1 - wakes0 };
}

export const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

// The files of folder `dir` that the page has asked for so far (the page
// itself too), with their sizes as they are and compressed (gzip -9, what
// a web host sends).
export async function askedFiles(page, dir) {
  const asked = await page.evaluate(() => [location.href, ...performance.getEntriesByType('resource').map((r) => r.name)]);
  return [...new Set(asked.map((u) => decodeURIComponent(new URL(u).pathname)))]
    .map((p) => path.join(dir, p)).filter((f) => fs.existsSync(f) && fs.statSync(f).isFile())
    .map((f) => {
      const data = fs.readFileSync(f);
      return { f, raw: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length };
    });
}
