// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the browser tests: a static server on 127.0.0.1, headless
// Chromium through playwright-core, qm-replay's PNGs of the same states, and
// the page's run-state hooks (Module['qm...']).
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

// The built page and the native qm-replay to compare it with.
export const SITE = path.resolve(process.env.QM_WEB_SITE || path.join(root, 'build-web/site'));
export const REPLAY = path.resolve(process.env.QM_REPLAY || path.join(root, 'build/qm-replay'));

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves dir on 127.0.0.1 at a free port. Every request is recorded, so a
// test can tell what the page fetched.
export async function serve(dir) {
  const requests = [];
  const server = http.createServer((req, res) => {
    let url;
    try {
      url = new URL(req.url, 'http://127.0.0.1');
    } catch {
      res.writeHead(400).end();  // "//" and the like name no file
      return;
    }
    requests.push(url.pathname);
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
        'cache-control': 'no-store',
      });
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's Chromium from PATH; this machine's network is closed, so every
// background fetch is off.
export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium)');
}

export function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    args: [
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--autoplay-policy=user-gesture-required',
    ],
  });
}

// --- key scripts, in qm-replay's grammar ---

const NAMED = {
  enter: { press: 'Enter', codes: [13] },
  space: { press: ' ', codes: [32] },
  esc: { press: 'Escape', codes: [27] },
  bs: { press: 'Backspace', codes: [8] },
  tab: { press: 'Tab', codes: [9] },
  up: { press: 'ArrowUp', codes: [0, 72] },
  down: { press: 'ArrowDown', codes: [0, 80] },
  left: { press: 'ArrowLeft', codes: [0, 75] },
  right: { press: 'ArrowRight', codes: [0, 77] },
};

// The keys of a script, waits dropped and repeats expanded: each has the
// Playwright key to press, its qm-replay name and the codes ReadKey gives.
export function keysOf(script) {
  const keys = [];
  for (let i = 0; i < script.length; ) {
    if (script[i] !== '{') {
      const c = script[i++];
      keys.push({ press: c, script: c === '{' ? '{{' : c, codes: [c.charCodeAt(0)] });
      continue;
    }
    const end = script.indexOf('}', i);
    const body = script.slice(i + 1, end);
    i = end + 1;
    if (body.startsWith('wait ')) continue;
    const [name, times] = body.split('*');
    const key = NAMED[name];
    if (!key) throw new Error(`key {${body}} not known here`);
    for (let n = 0; n < Number(times || 1); ++n) keys.push({ ...key, script: `{${name}}` });
  }
  return keys;
}

// The browser types each key only when the program waits in a key read with
// nothing typed ahead, so no KeyPressed poll ever finds a key. The headless
// run of the same state has each key come long after the one before.
// A minute of virtual time per key is longer than any animation between two
// key reads.
const MAX_MS = String(1e9);
export function replayScript(keys) {
  return keys.map((k) => `{wait 60000}${k.script}`).join('');
}

// qm-replay's screen where a run with these arguments stops, as
// { width, height, rgb }.
export function replayPng(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-web-'));
  try {
    const png = path.join(dir, 'screen.png');
    execFileSync(REPLAY, [...args, '--png', png], { stdio: ['ignore', 'ignore', 'pipe'] });
    return decodePng(fs.readFileSync(png));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// qm-replay's screen after the keys, typed one at a time.
export function replayFrame(adapter, keys) {
  return replayPng(['--adapter', adapter, '--max-ms', MAX_MS, '--keys', replayScript(keys)]);
}

// qm-replay's Sound and NoSound calls for the keys: the frequencies, 0 for
// NoSound.
export function replaySounds(adapter, keys) {
  const out = execFileSync(
    REPLAY,
    ['--adapter', adapter, '--max-ms', MAX_MS, '--keys', replayScript(keys), '--trace', '-', '--trace-ops', 'Sound,NoSound'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 64 << 20 },
  );
  return out
    .split('\n')
    .filter(Boolean)
    .map((line) => {
      const [, op, hz] = line.split(' ');
      return op === 'Sound' ? Number(hz) : 0;
    });
}

// An 8-bit RGB or RGBA PNG, not interlaced, as { width, height, rgb }.
export function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    pos += 12 + len;
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6) || data[12] !== 0) {
        throw new Error('PNG kind not read here');
      }
      channels = data[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = px.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? px.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? row[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      let v = src[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = v & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) px.copy(rgb, i * 3, i * channels, i * channels + 3);
  return { width, height, rgb };
}

// --- the page ---

export async function openPage(browser, server, query = '') {
  const page = await browser.newPage({ viewport: { width: 1000, height: 760 } });
  const errors = [];
  // Nothing may load from another host.
  page.on('request', (r) => {
    if (!r.url().startsWith(server.url) && !r.url().startsWith('data:')) errors.push(`request ${r.url()}`);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(server.url + 'index.html' + query);
  return { page, errors };
}

// Waits until the program has read `count` keys in all and waits in a key
// read with nothing typed ahead: a state that no timing can change.
export async function waitIdle(page, count, timeout = 120000) {
  await page.waitForFunction(
    (n) => Module['qmKeysRead'] === n && Module['qmWaitingForKey'] === true && Module['qmKeys'].length === 0,
    count,
    { timeout, polling: 20 },
  );
}

// Types keys one at a time, each once the program is idle again.
export async function typeKeys(page, keys, state) {
  for (const k of keys) {
    await waitIdle(page, state.read);
    await page.keyboard.press(k.press);
    state.read += k.codes.length;
  }
  await waitIdle(page, state.read);
}

// The canvas the back end draws into, one canvas pixel per screen pixel.
export async function pageFrame(page) {
  const { width, height, data } = await page.evaluate(() => {
    const c = Module['qmFrameCanvas'];
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { width: c.width, height: c.height, data: btoa(s) };
  });
  return { width, height, rgb: Buffer.from(data, 'base64') };
}

// "" when the frames are equal, else what differs.
export function frameDiff(got, want) {
  if (got.width !== want.width || got.height !== want.height) {
    return `size ${got.width}x${got.height}, expected ${want.width}x${want.height}`;
  }
  let count = 0, first = '';
  for (let i = 0; i < want.width * want.height; ++i) {
    const a = got.rgb.readUIntBE(i * 3, 3), b = want.rgb.readUIntBE(i * 3, 3);
    if (a !== b) {
      if (!count) {
        const hex = (v) => v.toString(16).padStart(6, '0');
        first = ` (first at ${i % want.width},${Math.floor(i / want.width)}: ${hex(a)}, expected ${hex(b)})`;
      }
      ++count;
    }
  }
  return count ? `${count} pixels differ${first}` : '';
}

// The site served and a browser launched for the tests of one file, closed
// after them: returns a holder whose server and browser are set in before().
export function siteAndBrowser(before, after) {
  const held = { server: null, browser: null };
  before(async () => {
    held.server = await serve(SITE);
    held.browser = await launch();
  });
  after(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  return held;
}
