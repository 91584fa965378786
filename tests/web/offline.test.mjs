// SPDX-License-Identifier: GPL-3.0-or-later
// The page as an offline app in headless Chromium: after one visit its
// service worker serves every file, so a reload with the network gone shows
// the title; a new build replaces the cached files; the manifest parses and
// its icons load. Run with `make test-web`.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { SITE, frameDiff, launch, openPage, pageFrame, replayFrame, serve, waitIdle } from './lib.mjs';

let browser;
const copies = [];

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
  for (const dir of copies) fs.rmSync(dir, { recursive: true, force: true });
});

// A copy of the built site that a test may change, served on its own port.
async function serveCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qm-site-'));
  copies.push(dir);
  fs.cpSync(SITE, dir, { recursive: true });
  return { dir, server: await serve(dir) };
}

// Until the service worker controls the page: it claims the page once it
// has filled its cache.
async function waitForWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
}

// Until check() is true, polling; fails after timeout ms.
async function until(check, timeout) {
  const end = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`not reached within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

describe('offline', () => {
  // query, adapter
  const cases = [
    ['', 'vga'],
    ['?adapter=ega', 'ega'],
    ['?adapter=cga', 'cga'],
  ];
  for (const [query, adapter] of cases) {
    test(`a reload with no network shows the title (${adapter})`, async () => {
      const { server } = await serveCopy();
      const { page, errors } = await openPage(browser, server, query);
      try {
        await waitForWorker(page);
        await waitIdle(page, 0, 30000);
        const title = replayFrame(adapter, []);
        assert.equal(frameDiff(await pageFrame(page), title), '');

        await server.close();
        await page.context().setOffline(true);
        const before = server.requests.length;
        await page.reload();
        await waitIdle(page, 0, 30000);
        assert.equal(frameDiff(await pageFrame(page), title), '');
        assert.equal(server.requests.length, before, 'nothing fetched from the server');
        assert.deepEqual(errors, []);
      } finally {
        await page.context().close();
        await server.close();
      }
    });
  }

  test('a new build replaces the cached files', async () => {
    const { dir, server } = await serveCopy();
    const { page } = await openPage(browser, server);
    try {
      await waitForWorker(page);
      const [old] = await cacheNames(page);
      assert.match(old, /^quantamirage-[0-9a-f]{16}$/);

      // What a rebuild with other page files gives: other contents, and a
      // worker naming a new cache.
      fs.appendFileSync(path.join(dir, 'qm.css'), '\n/* rebuilt */\n');
      const sw = path.join(dir, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(old, 'quantamirage-0123456789abcdef'));

      await page.reload();
      await until(async () => (await cacheNames(page)).join() === 'quantamirage-0123456789abcdef', 30000);
      const css = await page.evaluate(async () => {
        const hit = await (await caches.open('quantamirage-0123456789abcdef')).match('qm.css');
        return hit ? hit.text() : 'not cached';
      });
      assert.match(css, /rebuilt/);
    } finally {
      await page.context().close();
      await server.close();
    }
  });
});

describe('manifest', () => {
  let server, page;

  before(async () => {
    server = await serve(SITE);
    ({ page } = await openPage(browser, server));
  });

  after(async () => {
    await page?.context().close();
    await server?.close();
  });

  test('Chromium parses it without errors and could install the page', async () => {
    const cdp = await page.context().newCDPSession(page);
    const { url, errors } = await cdp.send('Page.getAppManifest');
    assert.equal(url, server.url + 'manifest.webmanifest');
    assert.deepEqual(errors, []);
    // A test browser's profile is a private one, where nothing installs.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  });

  test('it names the program, a standalone display, colours and icons that load', async () => {
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.name, 'QUANTAMIRAGE');
    assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    const sizes = manifest.icons.map((icon) => icon.sizes);
    for (const size of ['192x192', '512x512']) assert.ok(sizes.includes(size), `an icon of ${size}`);

    for (const icon of manifest.icons) {
      const got = await page.evaluate(async (src) => {
        const r = await fetch(src);
        const bytes = new Uint8Array(await r.arrayBuffer());
        return { ok: r.ok, head: Array.from(bytes.subarray(0, 24)), length: bytes.length };
      }, icon.src);
      assert.ok(got.ok, `${icon.src} loads`);
      if (icon.type === 'image/png') {
        const head = Buffer.from(got.head);
        assert.equal(head.toString('latin1', 1, 4), 'PNG', `${icon.src} is a PNG`);
        assert.equal(`${head.readUInt32BE(16)}x${head.readUInt32BE(20)}`, icon.sizes, `${icon.src} size`);
      } else {
        assert.equal(icon.type, 'image/svg+xml');
        assert.ok(got.length > 0);
      }
    }
  });
});
