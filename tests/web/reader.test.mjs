// SPDX-License-Identifier: GPL-3.0-or-later
// The page for every reader, in headless Chromium: axe-core's checks on the
// title, in a demonstration, with help open and with the chapters and a
// moment link shown, on a laptop and on a phone; the page worked by keyboard
// alone; no layout shift; the page's text shown under the picture on a
// phone; the touch screen's texts; the bold view leaving the picture alone;
// and the manifest's files.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { AxeBuilder } from '@axe-core/playwright';

import { frameDiff, pageFrame, replayPng, siteAndBrowser, waitIdle } from './lib.mjs';

const held = siteAndBrowser(before, after);

const LAPTOP = { width: 1280, height: 800 }, PHONE = { width: 390, height: 844 };

// A page at a viewport, a phone's with touch; `shifts` collects the layout
// shifts a PerformanceObserver sees from the first paint on.
async function open(viewport, hash = '', storage = {}) {
  const phone = viewport.width < 700;
  const context = await held.browser.newContext({ viewport, hasTouch: phone, isMobile: phone });
  await context.addInitScript((items) => {
    for (const [k, v] of Object.entries(items)) window.localStorage.setItem(k, v);
    window.qmShifts = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.hadRecentInput) window.qmShifts.push(e.value);
    }).observe({ type: 'layout-shift', buffered: true });
  }, storage);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(held.server.url + 'index.html' + hash);
  await waitIdle(page, 0, 60000);
  return { context, page, errors };
}

const shiftTotal = (page) => page.evaluate(() => window.qmShifts.reduce((a, b) => a + b, 0));

async function violations(page, where) {
  const r = await new AxeBuilder({ page }).analyze();
  return r.violations.map((v) => `${where}: ${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

// Keys typed one at a time, each once the program waits for it.
async function press(page, keys, read) {
  for (const k of keys) {
    await page.keyboard.press(k);
    await waitIdle(page, ++read);
  }
  return read;
}

describe('automatic checks and layout shift', () => {
  for (const viewport of [LAPTOP, PHONE]) {
    test(`axe-core finds nothing and nothing moves at ${viewport.width} x ${viewport.height}`, async () => {
      const { context, page, errors } = await open(viewport);
      const found = await violations(page, 'the title');
      const width = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
      // In a demonstration: the waves' first page.
      await press(page, ['Enter', 'Enter', 'a', '2', 'Enter'], 0);
      found.push(...(await violations(page, 'a demonstration')));
      await page.keyboard.press('F1');
      await page.waitForSelector('#helppanel:not([hidden])');
      found.push(...(await violations(page, 'help open')));
      await page.keyboard.press('F1');
      await page.waitForSelector('#helppanel', { state: 'hidden' });
      await page.click('#chapters summary');
      await page.click('#takemoment');
      await page.waitForSelector('#moment a');
      found.push(...(await violations(page, 'chapters and a moment link')));
      assert.deepEqual(found, []);
      // The panels scroll in their room: the picture keeps its width.
      const after = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
      assert.equal(after, width, 'the picture changed its width when the panels opened');
      const cls = await shiftTotal(page);
      assert.ok(cls <= 0.02, `layout shift ${cls}`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('the keyboard alone', () => {
  test('Tab reaches every control with a visible ring; Enter and Space act on it; Tab goes to the program only from the picture', async () => {
    const { context, page, errors } = await open(LAPTOP);
    const controls = await page.$$eval('main button:not([hidden]):not(#helpclose), main select, main summary, #screen',
      (els) => els.filter((e) => e.offsetParent !== null).map((e) => e.id || e.textContent.trim()));
    const reached = [];
    for (let i = 0; i < 60 && reached.at(-1) !== 'screen'; ++i) {
      await page.keyboard.press('Tab');
      const f = await page.evaluate(() => {
        const a = document.activeElement;
        const s = getComputedStyle(a);
        return { name: a.id || a.textContent.trim(), ring: parseFloat(s.outlineWidth), style: s.outlineStyle };
      });
      reached.push(f.name);
      assert.ok(f.ring >= 2 && f.style !== 'none', `${f.name}: focus ring ${f.ring}px ${f.style}`);
    }
    // The keys and controls in their order, then the picture.
    assert.deepEqual(reached, controls);
    assert.equal(await page.evaluate(() => Module['qmKeysRead'] + Module['qmKeys'].length), 0,
      'Tab between the controls reached the program');

    // Enter on the focused Enter button types Enter; Space on it, Enter again.
    await page.focus('button[data-key="13"]');
    await page.keyboard.press('Enter');
    await waitIdle(page, 1);
    await page.keyboard.press(' ');
    await waitIdle(page, 2);
    assert.equal(frameDiff(await pageFrame(page), replayPng(['--keys', '{enter}{enter}'])), '');
    // From the picture, Tab is the program's, and Shift+Tab leaves it.
    await page.focus('#screen');
    await page.keyboard.press('Tab');
    await page.waitForFunction(() => Module['qmKeysRead'] + Module['qmKeys'].length === 3);
    await page.keyboard.press('Shift+Tab');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('help is a modal dialog: focus goes in, stays in, and comes back to Help; Esc, F1 and Close close it', async () => {
    const { context, page, errors } = await open(LAPTOP);
    for (const close of ['Escape', 'F1', 'Enter']) {
      await page.focus('#help');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#helppanel:not([hidden])');
      assert.equal(await page.getAttribute('#helppanel', 'aria-modal'), 'true');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'helpclose');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'helpclose', 'Tab left the dialog');
      await page.keyboard.press(close);  // Enter: on the focused Close button
      await page.waitForSelector('#helppanel', { state: 'hidden' });
      assert.equal(await page.evaluate(() => document.activeElement.id), 'help', `focus after ${close}`);
    }
    // Nothing reached the program.
    assert.equal(await page.evaluate(() => Module['qmKeysRead'] + Module['qmKeys'].length), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a chapter opens from the keyboard', async () => {
    const { context, page, errors } = await open(LAPTOP);
    await page.waitForFunction(() => document.querySelectorAll('#chapters a').length > 0);
    await page.focus('#chapters summary');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#chapters details').open);
    await page.keyboard.press('Tab');
    const href = await page.evaluate(() => document.activeElement.getAttribute('href'));
    assert.match(href, /^#chapter=/);
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
    await waitIdle(page, 0, 60000);
    assert.equal(new URL(page.url()).hash, href);
    const keys = await page.evaluate((name) => Module['qmChapters'].find((c) => '#chapter=' + c.name === name).keys, href);
    assert.equal(frameDiff(await pageFrame(page), replayPng(['--keys', keys])), '');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the Q confirmation is answered from the keyboard, both ways', async () => {
    const { context, page, errors } = await open(LAPTOP);
    await press(page, ['Enter', 'Enter'], 0);
    const shown = await pageFrame(page);
    // Q from its button, by keyboard: the page asks, with Go back focused.
    await page.focus('button[data-key="81"]');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#status button');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Go back');
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
    await waitIdle(page, 0, 60000);
    assert.equal(frameDiff(await pageFrame(page), shown), '', 'Go back');
    // Again, and End this time: Shift+Tab to it, Space.
    await page.focus('button[data-key="81"]');
    await page.keyboard.press(' ');
    await page.waitForSelector('#status button');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'End');
    await page.keyboard.press(' ');
    await page.waitForFunction(() => /ended/.test(document.getElementById('status').textContent));
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the page\'s text and touch screens', () => {
  test('on a phone the page\'s words are under the picture at 16 px or more; Text switches them, kept for the next visit', async () => {
    const { context, page, errors } = await open(PHONE);
    const captions = () => page.evaluate(() => {
      const t = document.getElementById('page-text');
      const r = t.getBoundingClientRect();
      return { text: t.textContent, size: parseFloat(getComputedStyle(t).fontSize), w: r.width, h: r.height,
               top: r.top, screenBottom: document.getElementById('screen').getBoundingClientRect().bottom,
               pressed: document.getElementById('captions').getAttribute('aria-pressed') };
    });
    let c = await captions();
    assert.match(c.text, /QUANTAMIRAGE/);
    assert.ok(c.size >= 16 && c.w > 300 && c.h > 40 && c.top >= c.screenBottom, JSON.stringify(c));
    assert.equal(c.pressed, 'true');
    assert.ok(await page.isVisible('#page-text'));
    await page.tap('#captions');
    await page.waitForFunction(() => document.getElementById('captions').getAttribute('aria-pressed') === 'false');
    assert.ok((await captions()).w <= 1, 'switched off, for screen readers only');
    await page.reload();
    await waitIdle(page, 0, 60000);
    assert.equal((await captions()).pressed, 'false', 'kept across loads');
    assert.deepEqual(errors, []);
    await context.close();

    // On a laptop they start off.
    const laptop = await open(LAPTOP);
    assert.equal(await laptop.page.getAttribute('#captions', 'aria-pressed'), 'false');
    await laptop.context.close();
  });

  test('on a touch screen help and chapters name buttons, not F-keys; Moment link and full screen work by button', async () => {
    const { context, page, errors } = await open(PHONE);
    await page.tap('#help');
    await page.waitForSelector('#helppanel:not([hidden])');
    const help = await page.textContent('#helptext');
    assert.doesNotMatch(help, /\bF\d/, help);
    for (const name of ['Moment link', 'Pause', 'Slower, Faster', 'Sound', 'Bold', 'Full screen']) {
      assert.ok(help.includes(name), name);
    }
    await page.tap('#helpclose');
    await page.waitForSelector('#helppanel', { state: 'hidden' });
    assert.doesNotMatch(await page.textContent('#chapters'), /\bF\d/);
    await page.tap('#takemoment');
    await page.waitForSelector('#moment a');
    assert.match(await page.getAttribute('#moment a', 'href'), /#keys=$/);
    await page.tap('#fullscreen');
    await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Exit full screen');
    await page.tap('#fullscreen');
    await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Full screen');
    assert.equal(await page.evaluate(() => Module['qmKeysRead'] + Module['qmKeys'].length), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the bold view', () => {
  test('Bold thickens what is shown and leaves the program\'s picture as qm-replay draws it', async () => {
    const { context, page, errors } = await open(LAPTOP);
    await press(page, ['Enter', 'Enter'], 0);
    await page.click('#bold');
    await page.waitForFunction(() => !document.getElementById('boldview').hidden);
    await page.waitForFunction(() => {
      // The overlay has more drawn pixels than the background alone.
      const v = document.getElementById('boldview');
      const d = v.getContext('2d').getImageData(0, 0, v.width, v.height).data;
      for (let i = 0; i < d.length; i += 4) if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) return true;
      return false;
    });
    const drawn = (id) => page.evaluate((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      const v = id === 'screen' ? Module['qmFrameCanvas'] : document.getElementById(id);
      const d = v.getContext('2d').getImageData(0, 0, v.width, v.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) ++n;
      return n / (v.width * v.height) * box.width * box.height;  // in CSS pixels
    }, id);
    assert.ok((await drawn('boldview')) > (await drawn('screen')) * 1.2, 'not bolder');
    assert.equal(frameDiff(await pageFrame(page), replayPng(['--keys', '{enter}{enter}'])), '');
    await page.keyboard.press('F10');
    await page.waitForFunction(() => document.getElementById('boldview').hidden);
    assert.equal(await page.evaluate(() => Module['qmKeysRead'] + Module['qmKeys'].length), 2, 'F10 reached the program');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('installing', () => {
  test('the manifest has an id, a maskable icon and screenshots, all served', async () => {
    const { context, page } = await open(LAPTOP);
    const m = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    assert.ok(m.id);
    assert.ok(m.icons.some((i) => i.purpose === 'maskable'));
    assert.ok(m.screenshots.length >= 1 && m.screenshots.every((s) => s.label && s.sizes));
    for (const f of [...m.icons, ...m.screenshots]) {
      const status = await page.evaluate((src) => fetch(src).then((r) => r.status), f.src);
      assert.equal(status, 200, f.src);
    }
    assert.equal(await page.getAttribute('meta[name="theme-color"]', 'content'), m.theme_color);
    await context.close();
  });
});
