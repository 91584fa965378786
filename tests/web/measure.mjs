// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the web page: the gzip size of what a browser loads, and the time
// from the start of the page load to the title screen drawn and waiting for
// its key, in headless Chromium over 127.0.0.1, each load with a cold cache.
// Usage: node measure.mjs [loads]   (QM_WEB_SITE: the built site directory)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { SITE, launch, serve, waitIdle } from './lib.mjs';

const loads = Number(process.argv[2] || 10);

let total = 0;
for (const name of ['quantamirage.wasm', 'quantamirage.js', 'qm.js', 'index.html', 'qm.css']) {
  const data = fs.readFileSync(path.join(SITE, name));
  const gz = zlib.gzipSync(data, { level: 9 }).length;
  total += gz;
  console.log(`${name.padEnd(18)} ${String(data.length).padStart(8)} bytes, ${String(gz).padStart(7)} gzip`);
}
console.log(`${'all'.padEnd(18)} ${' '.repeat(15)}${String(total).padStart(7)} gzip`);

const server = await serve(SITE);
const browser = await launch();
const times = [];
for (let i = 0; i < loads; ++i) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  const page = await context.newPage();
  await page.goto(server.url + 'index.html');
  await waitIdle(page, 0, 30000);
  // performance.now() counts from the start of the navigation.
  times.push(await page.evaluate(() => Module['qmFirstWaitMs']));
  await context.close();
}
await browser.close();
await server.close();
times.sort((a, b) => a - b);
const ms = (v) => `${v.toFixed(0)} ms`;
console.log(`load to title waiting for its key, ${loads} cold loads: ` +
            `min ${ms(times[0])}, median ${ms(times[times.length >> 1])}, max ${ms(times[times.length - 1])}`);
