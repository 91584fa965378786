// SPDX-License-Identifier: GPL-3.0-or-later
// The keys each wait takes, on the web page: the marked buttons are the keys
// the wait's rule takes, at every wait of whole runs; a tap on the picture
// gives the wait's go-on key; and the page's messages (an unknown adapter,
// the start-up failures) are said in words that fit the screen.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { frameDiff, keysOf, openPage, pageFrame, replayFrame, siteAndBrowser, waitIdle } from './lib.mjs';

const held = siteAndBrowser(before, after);

// The buttons' keys as the program numbers them: a character code, or 256
// plus the scan code for an arrow.
const BUTTON = {
  Enter: 13, Space: 32, Left: 256 + 75, Up: 256 + 72, Down: 256 + 80, Right: 256 + 77,
  R: 82, Q: 81, A: 65, B: 66, C: 67, D: 68, E: 69, S: 83, T: 84, 1: 49, 2: 50, 3: 51, 4: 52,
};
const NAME = Object.fromEntries(Object.entries(BUTTON).map(([k, v]) => [v, k]));
const names = (keys) => keys.map((k) => NAME[k]).sort();
const keyNumber = (codes) => (codes[0] === 0 ? 256 + codes[1] : codes[0] >= 97 && codes[0] <= 122 ? codes[0] - 32 : codes[0]);

// What the page shows at the wait: the marked and the dimmed buttons, and
// the declaration the program handed it.
function marks(page) {
  return page.evaluate(() => {
    const out = { marked: [], dimmed: [], declared: Module['qmWaitKeys'] || { keys: [], goOn: 0 } };
    for (const b of document.querySelectorAll('#keys button[data-key]')) {
      const codes = b.getAttribute('data-key').split(',').map(Number);
      const key = codes[0] === 0 ? 256 + codes[1] : codes[0];
      (b.getAttribute('data-takes') === 'yes' ? out.marked : out.dimmed).push(key);
    }
    return out;
  });
}

// Whole runs, each key typed at an idle wait: the menus, the references and
// the closing page; the waves and the plate; the simple fight; the mirror
// demonstration.
const RUNS = [
  '{enter}{enter}C{enter}RQ',
  '{enter}{enter}D {space}tc{space}Q Q',
  '{enter}{enter}A2{enter}{right}{right*5}{enter} {right}{right*5}{enter}  Q',
  '{enter}{enter}B{enter}21{up}{enter}{up}{enter}{up}{enter}{up}{enter}q Q',
  '{enter}{enter}B{enter}1{enter}{space}{right}{enter}{right}{enter}{space}{enter}{space}{enter}' +
    '{up}{up}{up}{up}{up}{up}{up}{enter}{space} Q',
];

describe('the keys a wait takes', () => {
  for (const script of RUNS) {
    test(`marked buttons at every wait of ${script}`, async () => {
      const { page, errors } = await openPage(held.browser, held.server);
      let read = 0;
      const keys = keysOf(script);
      for (const k of keys) {
        await waitIdle(page, read);
        const m = await marks(page);
        const buttons = Object.values(BUTTON);
        assert.deepEqual(names(m.marked), names(m.declared.keys.filter((n) => buttons.includes(n))),
          `before ${k.script}: the marked buttons are the declared keys`);
        assert.equal(m.marked.length + m.dimmed.length, buttons.length);
        // The run's next key is one its prompt names: the wait takes it.
        const next = keyNumber(k.codes);
        if (buttons.includes(next)) assert.ok(m.marked.includes(next), `before ${k.script}: ${NAME[next]} is not marked`);
        await page.keyboard.press(k.press);
        read += k.codes.length;
      }
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  test('a few waits, key by key', async () => {
    const { page } = await openPage(held.browser, held.server);
    let read = 0;
    for (const [keys, want] of [
      ['', ['Enter', 'Q']],                         // the title
      ['{enter}', ['Enter', 'R', 'Space']],        // the introduction
      ['{enter}', ['A', 'B', 'C', 'D', 'Q']],       // the main menu: no go-on key
      ['A', ['1', '2', '3', '4', 'Q']],             // the sub-menu
      ['2{enter}', ['Q', 'R', 'Right']],            // page 2: PRESS THE RIGHT ARROW KEY
    ]) {
      for (const k of keysOf(keys)) {
        await waitIdle(page, read);
        await page.keyboard.press(k.press);
        read += k.codes.length;
      }
      await waitIdle(page, read);
      assert.deepEqual(names((await marks(page)).marked), want.sort(), `after ${keys}`);
    }
    await page.close();
  });

  test("the help panel lists the keys of the page it opens over", async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    let read = 0;
    for (const [keys, takes, pgdn] of [
      ['', 'takes Enter, Q', 'PgDn does what Enter does'],
      ['{enter}{enter}', 'takes A, B, C, D, Q', 'PgDn does nothing here'],
    ]) {
      for (const k of keysOf(keys)) {
        await waitIdle(page, read);
        await page.keyboard.press(k.press);
        read += k.codes.length;
      }
      await waitIdle(page, read);
      await page.keyboard.press('F1');
      await page.waitForSelector('#helppanel:not([hidden])', { timeout: 30000 });
      const text = await page.textContent('#helppanel');
      assert.ok(text.includes('This page') && text.includes(takes) && text.includes(pgdn), text);
      await page.keyboard.press('x');  // closes the panel, unseen by the program
      await page.waitForSelector('#helppanel[hidden]', { state: 'attached', timeout: 30000 });
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("a tap on the picture gives the go-on key, and nothing at a menu", async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    await waitIdle(page, 0);
    await page.click('#screen');  // the title: Enter
    await waitIdle(page, 1);
    await page.click('#screen');  // the introduction: Enter
    await waitIdle(page, 2);
    assert.equal(frameDiff(await pageFrame(page), replayFrame('vga', keysOf('{enter}{enter}'))), '');
    // The main menu takes no go-on key: the tap types nothing.
    await page.click('#screen');
    assert.equal(await page.evaluate(() => Module['qmKeys'].length), 0);
    await page.keyboard.press('a');
    await page.keyboard.press('2');
    await waitIdle(page, 4);
    await page.click('#screen');  // page 1: Enter
    await waitIdle(page, 5);
    await page.click('#screen');  // page 2: the right arrow
    await waitIdle(page, 7, 60000);
    assert.equal(frameDiff(await pageFrame(page), replayFrame('vga', keysOf('{enter}{enter}A2{enter}{right}'))), '');
    assert.deepEqual(errors, []);
    await page.close();
  });
});

// The status line and the console lie inside the page's width.
async function fits(page) {
  return page.evaluate(() => {
    const bad = [];
    for (const id of ['status', 'console']) {
      const e = document.getElementById(id);
      if (!e || e.hidden) continue;
      const r = e.getBoundingClientRect();
      if (r.left < 0 || r.right > document.documentElement.clientWidth + 0.5 || e.scrollWidth > e.clientWidth + 1) {
        bad.push(`${id}: ${Math.round(r.left)}..${Math.round(r.right)}, scroll width ${e.scrollWidth} of ${e.clientWidth}`);
      }
    }
    return bad;
  });
}

describe("the page's messages", () => {
  for (const [width, height] of [[1000, 760], [390, 844]]) {
    test(`an unknown adapter names the choices, at ${width} x ${height}`, async () => {
      const { page } = await openPage(held.browser, held.server, '?adapter=mda\x1b[2J');
      await page.setViewportSize({ width, height });
      await page.waitForFunction(() => Module['qmExitCode'] !== undefined, null, { timeout: 30000 });
      assert.equal(await page.evaluate(() => Module['qmExitCode']), 2);
      const status = await page.textContent('#status');
      assert.match(status, /the adapter "mda\\x1b\[2J"/);
      for (const a of ['vga', 'ega', 'cga', 'herc', 'none']) assert.ok(status.includes(a), status);
      assert.deepEqual(await fits(page), []);
      await page.close();
    });

    for (const [adapter, code, words] of [
      ['herc', -4, 'This adapter has no graphics mode the program can use.'],
      ['none', -2, 'No graphics adapter was found.'],
    ]) {
      test(`?adapter=${adapter}: the program's line and its meaning, at ${width} x ${height}`, async () => {
        const { page } = await openPage(held.browser, held.server, `?adapter=${adapter}`);
        await page.setViewportSize({ width, height });
        // None waits for a line first, as the program does.
        if (adapter === 'none') {
          await page.waitForFunction(() => Module['qmWaitingForKey'] === true, null, { timeout: 30000 });
          await page.keyboard.press('Enter');
        }
        await page.waitForFunction(() => Module['qmExitCode'] !== undefined, null, { timeout: 30000 });
        assert.equal(await page.evaluate(() => Module['qmExitCode']), 1);
        assert.equal((await page.textContent('#console')).trim(), `GRAPHRESULT  ${code}`);
        assert.ok((await page.textContent('#status')).startsWith(words));
        assert.deepEqual(await fits(page), []);
        await page.close();
      });
    }
  }
});
