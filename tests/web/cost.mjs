// SPDX-License-Identifier: GPL-3.0-or-later
// What the web page costs, against a bare page in the same browser run: the
// CPU time of the whole browser (every process it started) while the program
// animates (a heat of the difficult fight) and while it waits for a key,
// against a bare page that uploads a full 640 x 480 frame into a canvas of
// the same size on every animation frame, and the same page with its loop
// stopped; and the gzip size of what a reader's browser fetches on a first
// visit in English (a language's texts load only when it is chosen). The
// bare page and the program take turns, a few rounds of each, and each
// figure is the median of its rounds, so that a burst of load on the machine
// moves neither alone.
// Usage: node cost.mjs [seconds] [rounds]   (QM_WEB_SITE: the built site directory)
// Prints lines "NAME: VALUE" for bench/run.sh.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { SITE, launch, serve, waitIdle } from './lib.mjs';

const seconds = Number(process.argv[2] || 4);
const rounds = Number(process.argv[3] || 3);
const TICK_S = 1 / 100;  // USER_HZ, as /proc gives CPU times

// CPU seconds used so far by every process descended from this one.
function treeCpu() {
  const parent = new Map(), cpu = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(pid, f[1]);
      cpu.set(pid, (Number(f[11]) + Number(f[12])) * TICK_S);
    } catch {
      // gone meanwhile
    }
  }
  const mine = (pid) => {
    for (let p = pid; p && p !== '0'; p = parent.get(p)) if (p === String(process.pid)) return true;
    return false;
  };
  let total = 0;
  for (const [pid, s] of cpu) if (pid !== String(process.pid) && mine(pid)) total += s;
  return total;
}

// The share of one core the browser uses over `seconds` of wall time
// (times `factor`: the small figures of a page at rest want a longer look).
async function cpuShare(factor = 1) {
  const c0 = treeCpu(), t0 = performance.now();
  await new Promise((r) => setTimeout(r, seconds * factor * 1000));
  return (treeCpu() - c0) / ((performance.now() - t0) / 1000) * 100;
}

const BARE = `<!doctype html><html lang="en"><title>bare</title>
<style>html,body{margin:0;background:#000}canvas{width:WIDTHpx;height:HEIGHTpx;image-rendering:pixelated}</style>
<canvas width="640" height="480"></canvas><script>
var c = document.querySelector('canvas').getContext('2d'), img = c.createImageData(640, 480), n = 0;
window.running = true;
function frame() {
  if (!window.running) return;
  var d = new Uint32Array(img.data.buffer), v = 0xFF000000 | (n++ * 2654435761 & 0xFFFFFF);
  for (var i = 0; i < d.length; i += 97) d[i] = v;
  c.putImageData(img, 0, 0);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`;

const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
const viewport = { width: 1280, height: 800 };
const server = await serve(SITE);
const bareDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-bare-'));
const browser = await launch();
try {
  // The picture's size at this viewport, for the bare page.
  const probe = await (await browser.newContext({ viewport })).newPage();
  await probe.goto(server.url + 'index.html?adapter=none');
  const size = await probe.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { w: r.width, h: r.height };
  });
  await probe.context().close();

  fs.writeFileSync(path.join(bareDir, 'index.html'),
    BARE.replace('WIDTH', String(size.w)).replace('HEIGHT', String(size.h)));
  const bareServer = await serve(bareDir);

  async function bareRound() {
    const context = await browser.newContext({ viewport });
    const bare = await context.newPage();
    await bare.goto(bareServer.url + 'index.html');
    await new Promise((r) => setTimeout(r, 1000));
    const animating = await cpuShare();
    await bare.evaluate(() => { window.running = false; });
    await new Promise((r) => setTimeout(r, 1000));
    const stopped = await cpuShare(3);
    await context.close();
    return { animating, stopped };
  }

  // The program at a heat's start, then the heat. The last key before it
  // is typed, as a reader would have typed it: the first key press makes
  // the page's audio context (browsers allow sound only after one), once a
  // visit, and that is no cost of the animation.
  async function programRound() {
    const context = await browser.newContext({ viewport });
    const page = await context.newPage();
    const firstRequest = server.requests.length;
    await page.goto(server.url + 'index.html#keys=' + encodeURIComponent('{enter}{enter}B{enter}2'));
    await waitIdle(page, 0, 60000);
    await page.keyboard.press('2');
    await waitIdle(page, 1, 60000);
    // Past the service worker's first downloads, and as long after the page
    // loaded as the stopped bare page is: the browser's own work after a
    // load (its records of the visit, the worker's registration) takes a few
    // seconds and is no cost of the page's wait.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((r) => setTimeout(r, (seconds + 2) * 1000));
    const waiting = await cpuShare(3);
    await page.evaluate(() => {
      const shown = Module['qmPresent'];
      window.qmPresents = 0;
      Module['qmPresent'] = function () {
        window.qmPresents++;
        return shown.apply(this, arguments);
      };
    });
    const t0 = performance.now();
    await page.keyboard.press(' ');
    const animating = await cpuShare();
    const presents = await page.evaluate(() => window.qmPresents) / ((performance.now() - t0) / 1000);
    const still = await page.evaluate(() => !Module['qmWaitingForKey']);
    // What this first visit fetched, the service worker's offline copies
    // included, each file once. Pictures are left out: they come compressed,
    // and the page shows none of them (the icons are for an installed app).
    const fetched = [...new Set(server.requests.slice(firstRequest).map((p) => p.replace(/^\//, '') || 'index.html'))];
    await context.close();
    return { waiting, animating, presents, still, fetched };
  }

  const bares = [], programs = [];
  for (let i = 0; i < rounds; ++i) {
    bares.push(await bareRound());
    programs.push(await programRound());
  }
  await bareServer.close();
  const of = (list, name) => median(list.map((r) => r[name]));
  const bareAnimating = of(bares, 'animating'), bareStopped = of(bares, 'stopped');
  const waiting = of(programs, 'waiting'), animating = of(programs, 'animating');
  const presents = of(programs, 'presents'), stillAnimating = programs.every((r) => r.still);
  const fetched = programs[0].fetched;

  const parts = { wasm: 0, js: 0, page: 0 };
  const counted = [];
  for (const name of fetched.sort()) {
    if (/\.(png|svg)$/.test(name)) continue;
    const file = path.join(SITE, name);
    if (!fs.existsSync(file)) continue;
    const size = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    parts[name === 'quantamirage.wasm' ? 'wasm' : name === 'quantamirage.js' ? 'js' : 'page'] += size;
    counted.push(`${name} ${(size / 1024).toFixed(1)}`);
  }
  const gzip = parts.wasm + parts.js + parts.page;
  const kb = (v) => (v / 1024).toFixed(1);
  const pct = (v) => v.toFixed(1);
  console.log(`web picture: ${size.w}x${size.h}`);
  console.log(`web CPU animating: ${pct(animating)} %${stillAnimating ? '' : ' (the animation ended early)'}`);
  console.log(`web presents animating: ${presents.toFixed(1)} /s`);
  console.log(`web bare page animating: ${pct(bareAnimating)} %`);
  console.log(`web CPU at a key wait: ${pct(waiting)} %`);
  console.log(`web bare page stopped: ${pct(bareStopped)} %`);
  console.log(`web download gzip: ${kb(gzip)} KB`);
  console.log(`web download parts: wasm ${kb(parts.wasm)} KB, quantamirage.js ${kb(parts.js)} KB, page files ${kb(parts.page)} KB`);
  console.log(`web download files (KB gzip): ${counted.join(', ')}`);
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(bareDir, { recursive: true, force: true });
}
