// SPDX-License-Identifier: GPL-3.0-or-later
// Moments and page texts on the web page, in headless Chromium: #keys= and
// #chapter= start where qm-replay's script gets to (keys that arrive during
// animations and KeyPressed polls included), an F2 link taken after live
// keys replays to the canvas shown, the chapter list, and the live region
// and canvas label for screen readers.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { frameDiff, openPage, pageFrame, replayPng, siteAndBrowser, waitIdle } from './lib.mjs';

const held = siteAndBrowser(before, after);

// qm-replay's screen where the script stops.
const replayScreen = (keys) => replayPng(['--keys', keys]);

// The program waits for a key read live, none typed on the page yet.
async function settled(page, read = 0) {
  await waitIdle(page, read, 60000);
}

async function chapters(page) {
  await page.waitForFunction(() => Module['qmChapters'] && Module['qmChapters'].length > 0, null, { timeout: 30000 });
  return page.evaluate(() => Module['qmChapters']);
}

describe('starting at a moment', () => {
  test('#keys= reaches the screen qm-replay draws for the same script', async () => {
    // The second pass's keys come during the waves' animation.
    const keys = '{enter}{enter}A2{enter}{right}{right*5}{enter} {right}{wait 2000}{right*5}{enter}';
    const { page, errors } = await openPage(held.browser, held.server, '#keys=' + encodeURIComponent(keys));
    await settled(page);
    assert.equal(frameDiff(await pageFrame(page), replayScreen(keys)), '');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('every chapter of the list starts where its script gets to', async () => {
    const first = await openPage(held.browser, held.server);
    const list = await chapters(first.page);
    const links = await first.page.$$eval('#chapters a', (as) => as.map((a) => a.getAttribute('href')));
    assert.deepEqual(links, list.map((c) => '#chapter=' + c.name));
    await first.page.close();
    for (const c of list) {
      const { page, errors } = await openPage(held.browser, held.server, '#chapter=' + c.name);
      await settled(page);
      const shown = await pageFrame(page);
      assert.equal(frameDiff(shown, replayScreen(c.keys)), '', c.name);
      // F2 at once: the chapter's own keys.
      await page.keyboard.press('F2');
      await page.waitForFunction(() => Module['qmMomentLink'], null, { timeout: 10000 });
      const link = await page.evaluate(() => Module['qmMomentLink']);
      const keys = decodeURIComponent(new URL(link).hash.replace(/^#keys=/, ''));
      assert.equal(frameDiff(shown, replayScreen(keys)), '', `${c.name}: F2 gave ${keys}`);
      assert.deepEqual(errors, [], c.name);
      await page.close();
    }
  });

  test('a script that would keep the program busy for ever is cut at an hour of its time', async () => {
    const first = await openPage(held.browser, held.server);
    const catchKeys = (await chapters(first.page)).find((c) => c.name === 'catch').keys;
    await first.page.close();
    // The last key comes only after years, while the halves flicker in a KeyPressed loop.
    const keys = catchKeys + '{enter}{up}{wait 99999999999}{space}';
    const { page, errors } = await openPage(held.browser, held.server, '#keys=' + encodeURIComponent(keys));
    await page.waitForFunction(() => Module['qmMoment'] !== '', null, { timeout: 60000 });
    const moment = await page.evaluate(() => Module['qmMoment']);
    assert.match(moment, /\{up\}$/);
    assert.doesNotMatch(moment, /99999999999/);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a bad script or chapter in the address is said, and nothing runs', async () => {
    for (const [hash, says] of [['#keys=%7Bnope%7D', 'unknown key name'], ['#chapter=nowhere', 'unknown chapter']]) {
      const { page } = await openPage(held.browser, held.server, hash);
      await page.waitForFunction(() => Module['qmExitCode'] !== undefined, null, { timeout: 30000 });
      assert.equal(await page.evaluate(() => Module['qmExitCode']), 2, hash);
      assert.match(await page.textContent('#status'), new RegExp(says), hash);
      await page.close();
    }
  });
});

describe('F2', () => {
  test('after live keys the link replays to the canvas shown, in qm-replay and on a new page', async () => {
    const { page, errors } = await openPage(held.browser, held.server, '#chapter=halves');
    await settled(page);
    // The counter's moves, the catch, the flicker of the halves (a KeyPressed
    // loop) and the key that stops it, each at its own moment.
    for (let i = 0; i < 7; ++i) {
      await page.keyboard.press('ArrowUp');
      await page.waitForTimeout(120);
    }
    await page.keyboard.press('Enter');
    await settled(page, 15);
    await page.keyboard.press('ArrowUp');
    await page.waitForTimeout(600);
    await page.keyboard.press(' ');
    await settled(page, 18);
    await page.keyboard.press('F2');
    await page.waitForFunction(() => Module['qmMomentLink'], null, { timeout: 10000 });
    const link = await page.evaluate(() => Module['qmMomentLink']);
    assert.equal(await page.isVisible('#moment a'), true);
    assert.equal(await page.getAttribute('#moment a', 'href'), link);
    const keys = decodeURIComponent(new URL(link).hash.replace(/^#keys=/, ''));
    assert.match(keys, /\{wait \d+\}/);
    const shown = await pageFrame(page);
    assert.equal(frameDiff(shown, replayScreen(keys)), '', keys);
    // The program never saw F2: it still waits, nothing read.
    assert.equal(await page.evaluate(() => Module['qmKeysRead']), 18);

    const again = await held.browser.newPage({ viewport: { width: 1000, height: 760 } });
    await again.goto(link);
    await settled(again);
    assert.equal(frameDiff(await pageFrame(again), shown), '');
    assert.deepEqual(errors, []);
    await again.close();
    await page.close();
  });
});

describe('screen readers', () => {
  test('the live region has each page as sentences, prompts included; the canvas names the demonstration', async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    await settled(page);
    const live = () => page.textContent('#page-text');
    assert.equal(await page.getAttribute('#page-text', 'aria-live'), 'polite');
    assert.match(await live(), /QUANTAMIRAGE/);
    assert.match(await live(), /PRESS ENTER TO CONTINUE,Q\)UIT/);
    assert.equal(await page.getAttribute('#screen', 'aria-label'), 'QUANTAMIRAGE');

    // After the title: the introduction, its lines joined.
    await page.keyboard.press('Enter');
    await settled(page, 1);
    const intro = await live();
    assert.match(intro, /^WHAT IS QUANTAMIRAGE ABOUT\? /);
    assert.match(intro, /You decide\. PRESS ENTER$/);
    assert.doesNotMatch(intro, /\n/);

    for (const [key, read] of [['Enter', 2], ['a', 3], ['2', 4], ['Enter', 5]]) {
      await page.keyboard.press(key);
      await settled(page, read);
    }
    assert.equal(await page.getAttribute('#screen', 'aria-label'), 'QUANTAMIRAGE: Wave diffraction only');
    assert.match(await live(), /PRESS THE RIGHT ARROW KEY/);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
