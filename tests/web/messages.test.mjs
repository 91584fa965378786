// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's messages in headless Chromium: the program's files failing
// to load and a run with no graphics screen are said in words within
// seconds (never "Loading…" for ever), what the address brings is quoted
// cut and escaped, and a key script cut at the hour limit says so.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { openPage, siteAndBrowser } from './lib.mjs';

const held = siteAndBrowser(before, after);

// The status line once it says `words`.
async function statusSays(page, words, timeout = 10000) {
  await page.waitForFunction((w) => document.getElementById('status').textContent.includes(w), words, { timeout });
  return page.$eval('#status', (s) => s.textContent);
}

describe('messages in words', () => {
  const LOAD_FAILURES = [
    ['the program script', '**/quantamirage.js', 'quantamirage.js did not arrive'],
    ['the WebAssembly file', '**/quantamirage.wasm', 'quantamirage.wasm did not arrive'],
  ];
  for (const [name, pattern, says] of LOAD_FAILURES) {
    test(`${name} failing to load`, async () => {
      const page = await held.browser.newPage();
      await page.route(pattern, (r) => r.fulfill({ status: 404, body: '' }));
      await page.goto(held.server.url + 'index.html');
      const text = await statusSays(page, says);
      assert.match(text, /could not be loaded/);
      await page.close();
    });
  }

  test('?adapter=none: no graphics screen', async () => {
    const { page } = await openPage(held.browser, held.server, '?adapter=none');
    await statusSays(page, 'found no graphics screen');
    await page.close();
  });

  test('an unknown chapter is quoted cut and escaped', async () => {
    const name = '\u001b[2J\u202eevil' + 'x'.repeat(100000);
    const { page } = await openPage(held.browser, held.server, '#chapter=' + encodeURIComponent(name));
    const text = await statusSays(page, 'unknown chapter');
    assert.ok(text.length < 200, `${text.length} characters`);
    assert.ok(text.includes('\\x1b[2J\\xe2\\x80\\xaeevil'), text);
    assert.ok(!/[\u0000-\u001f\u202a-\u202e\u2066-\u2069]/.test(text), text);
    await page.close();
  });

  test('a key script cut at the hour limit says so', async () => {
    // Keys after the hour, so that the script is cut rather than used up.
    const keys = '{enter}{enter}{wait 4000000}A2{enter}{right}';
    const { page } = await openPage(held.browser, held.server, '#keys=' + encodeURIComponent(keys));
    await statusSays(page, 'past an hour', 60000);
    await page.close();
  });
});
