// SPDX-License-Identifier: GPL-3.0-or-later
// The web page in headless Chromium: whole runs typed on the keyboard, the
// canvas compared pixel for pixel with qm-replay's PNG of the same state, the
// speaker's ticks, the adapters' screens, the key mapping and the on-screen
// keys. Run with `make test-web` (or QM_WEB_SITE=... QM_REPLAY=... node --test).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { frameDiff, keysOf, openPage, pageFrame, replayFrame, replaySounds, siteAndBrowser, typeKeys, waitIdle } from './lib.mjs';

// The key scripts of the double-slit flows: title, introduction and main
// menu; the waves of sub-menu 2 (pages 1 to 5 with both passes), the plate
// turn (page 6), the counter run of sub-menu 3; the closing page, then Q in
// the main menu.
const MENU = '{enter}{enter}A';
const WAVES = '{enter}{right}{right*5}{enter} {right}{right*5}{enter}';
const PLATE = ' ';
const COUNTER = '{enter}{right}{right*5}{enter}{right}{up}{enter}{right}{right*4}{enter}  {enter}';
const CLOSE = ' Q';

const held = siteAndBrowser(before, after);

// Types the keys of each stage; after a stage with `check`, the canvas must
// equal qm-replay's screen after the same keys.
async function run(page, adapter, stages) {
  const state = { read: 0 };
  const typed = [];
  await waitIdle(page, 0, 30000);
  for (const { keys, check } of stages) {
    const ks = keysOf(keys);
    await typeKeys(page, ks, state);
    typed.push(...ks);
    if (check) {
      const diff = frameDiff(await pageFrame(page), replayFrame(adapter, typed));
      assert.equal(diff, '', `${check}: the canvas and qm-replay's screen differ`);
    }
  }
  return state;
}

async function ended(page) {
  await page.waitForFunction(() => Module['qmExitCode'] !== undefined, null, { timeout: 30000 });
  return page.evaluate(() => Module['qmExitCode']);
}

describe('whole runs', () => {
  test('sub-menu 2 to the closing page, then Q: three screens as qm-replay draws them', async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    const state = await run(page, 'vga', [
      { keys: MENU + '2{enter}{right}{right*5}', check: 'after the first pass' },
      { keys: '{enter} {right}{right*5}{enter}', check: 'the plate turned, with its bands' },
      { keys: PLATE, check: 'the closing page' },
    ]);
    for (const k of keysOf(CLOSE)) {
      await waitIdle(page, state.read);
      await page.keyboard.press(k.press);
      state.read += k.codes.length;
    }
    // Halt's exception has unwound through the Asyncify waits to the front end.
    assert.equal(await ended(page), 0);
    assert.deepEqual(errors, []);
    assert.ok(held.server.requests.includes('/quantamirage.wasm'));
    await page.close();
  });

  test("sub-menu 3: the counter's ticks reach the speaker and the oscillator", async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    const keys = MENU + '3' + COUNTER + CLOSE;
    const state = { read: 0 };
    await waitIdle(page, 0, 30000);
    // No sound before the first key press: browsers would refuse it.
    assert.equal(await page.evaluate(() => Module['qmAudioState']()), 'none');
    await typeKeys(page, keysOf(keys).slice(0, -1), state);
    await page.keyboard.press('Q');
    assert.equal(await ended(page), 0);

    const want = replaySounds('vga', keysOf(keys));
    assert.ok(want.filter((hz) => hz === 400).length >= 10, 'the counter run ticks');
    const { log, tones, audio } = await page.evaluate(() => ({
      log: Module['qmSoundLog'],
      tones: Module['qmToneLog'],
      audio: Module['qmAudioState'](),
    }));
    // Every Sound and NoSound call of the program, in order, and the silence
    // at the end of the run.
    assert.deepEqual(log.map((e) => e[1]), [...want, 0]);
    // The oscillator started at 400 Hz and stopped once per tick, at rising
    // audio times (the first key press let the page make sound).
    const ticks = want.filter((hz, i) => hz === 400 && want[i - 1] !== 400).length;
    assert.equal(audio, 'running');
    assert.equal(tones.filter((t) => t[1] === 400).length, ticks);
    assert.equal(tones.filter((t) => t[1] === 0).length, ticks);
    for (let i = 1; i < tones.length; ++i) assert.ok(tones[i][0] >= tones[i - 1][0]);
    // Each tick lasts as long in audio time as the program made it, though
    // the program makes its ticks ahead of the clock between presents.
    const lengths = (list) => list.flatMap(([ms, hz], i) => (hz === 400 && list[i + 1] ? [list[i + 1][0] - ms] : []));
    const played = lengths(tones.map(([t, hz]) => [t * 1000, hz]));
    const made = lengths(log.filter(([, hz], i) => hz !== (i ? log[i - 1][1] : 0)));
    assert.equal(played.length, made.length);
    played.forEach((ms, i) => assert.ok(Math.abs(ms - made[i]) < 3, `tick ${i}: ${ms} ms played, ${made[i]} ms made`));
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('adapters', () => {
  for (const [adapter, w, h] of [['ega', 640, 350], ['cga', 320, 200]]) {
    test(`?adapter=${adapter}: a ${w} x ${h} screen in the 4:3 shape`, async () => {
      const { page, errors } = await openPage(held.browser, held.server, `?adapter=${adapter}`);
      await run(page, adapter, [
        { keys: '', check: 'the title' },
        { keys: MENU + '2{enter}{right}{right*5}', check: 'after the first pass' },
      ]);
      const box = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { w: r.width, h: r.height };
      });
      assert.equal(box.w * 3, box.h * 4);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  test('the visible canvas is the frame, scaled with crisp pixels', async () => {
    const { page } = await openPage(held.browser, held.server);
    await waitIdle(page, 0, 30000);
    const got = await page.evaluate(() => {
      // The frame canvas is the visible canvas's offscreen control, drawn
      // without a frame of the page.
      const v = Module['qmFrameCanvas'], screen = document.getElementById('screen');
      const d = v.getContext('2d').getImageData(0, 0, v.width, v.height).data;
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) lit += d[i] + d[i + 1] + d[i + 2] > 0;
      let placeholder = false;
      try { screen.getContext('2d'); } catch (e) { placeholder = e.name === 'InvalidStateError'; }
      return { offscreen: v instanceof OffscreenCanvas && placeholder, w: v.width, h: v.height, lit,
               rendering: getComputedStyle(screen).imageRendering };
    });
    assert.ok(got.offscreen && got.w === 640 && got.h === 480 && got.lit > 0, JSON.stringify(got));
    assert.match(got.rendering, /pixelated|crisp-edges/);
    await page.close();
  });
});

describe('keys', () => {
  test('keyboard keys give the ReadKey codes; shortcuts stay the held.browser\'s', async () => {
    // Without an adapter the program writes its line and reads a line, so
    // every key typed is read and nothing else happens until Enter.
    const { page } = await openPage(held.browser, held.server, '?adapter=none');
    await waitIdle(page, 0, 30000);
    await page.evaluate(() => {
      const q = Module['qmKeys'];
      const push = q.push;
      Module['typed'] = [];
      q.push = function (...codes) {
        Module['typed'].push(...codes);
        return push.apply(this, codes);
      };
    });
    const cases = [
      ['a', [97]], ['Q', [81]], ['1', [49]], [' ', [32]], ['{', [123]],
      ['Escape', [27]], ['Backspace', [8]], ['Tab', [9]],
      ['ArrowUp', [0, 72]], ['ArrowDown', [0, 80]], ['ArrowLeft', [0, 75]], ['ArrowRight', [0, 77]],
      ['Home', [0, 71]], ['End', [0, 79]], ['PageUp', [0, 73]],
      ['Insert', [0, 82]], ['Delete', [0, 83]], ['F3', [0, 61]], ['F4', [0, 62]],
      ['Control+r', []], ['Alt+a', []], ['Shift', []], ['F12', []],
      // The controls are the page's: the program never sees them (F2 takes the
      // moment, F10 is the bold view).
      ['F10', []], ['F10', []], ['F2', []], ['F5', []], ['F5', []], ['F6', []], ['F7', []], ['F8', []], ['F9', []], ['F9', []], ['Pause', []],
      ['Pause', []],
    ];
    // Tab is the program's while the picture has the focus.
    await page.focus('#screen');
    let read = 0;
    for (const [press, codes] of cases) {
      await page.keyboard.press(press);
      read += codes.length;
      await waitIdle(page, read);
      assert.deepEqual(await page.evaluate(() => Module['typed'].splice(0)), codes, press);
    }
    // PgDn ends the line, as Enter does (the line read's go-on key).
    await page.keyboard.press('PageDown');
    assert.deepEqual(await page.evaluate(() => Module['typed'].splice(0)), [0, 81]);
    assert.equal(await ended(page), 1);
    assert.match(await page.textContent('#console'), /GRAPHRESULT/);
    await page.close();
  });

  test('on-screen keys: Enter through the title and the introduction, Q in the menu', async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    await waitIdle(page, 0, 30000);
    await page.click('button[data-key="13"]');
    await waitIdle(page, 1);
    await page.click('button[data-key="13"]');
    await waitIdle(page, 2);
    assert.equal(frameDiff(await pageFrame(page), replayFrame('vga', keysOf('{enter}{enter}'))), '');
    // A tapped Q that ends the whole run asks first; End ends it.
    await page.click('button:text-is("Q")');
    assert.equal(await ended(page), 0);
    assert.match(await page.textContent('#status'), /Q ends the program/);
    await page.click('#status button:text-is("End")');
    assert.match(await page.textContent('#status'), /ended/);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Q button: a Q that does not end the run is not asked about; one that does can be taken back', async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    await waitIdle(page, 0, 30000);
    let read = 0;
    for (const key of ['13', '13', '65']) {
      await page.click(`button[data-key="${key}"]`);
      await waitIdle(page, ++read);
    }
    // Q in the sub-menu leads to the closing page: nothing to ask.
    await page.click('button:text-is("Q")');
    await waitIdle(page, ++read);
    assert.equal(await page.evaluate(() => Module['qmExitCode']), undefined);
    const closing = await pageFrame(page);
    // Q there ends the run: Go back starts it again where it was.
    await page.click('button:text-is("Q")');
    assert.equal(await ended(page), 0);
    await Promise.all([page.waitForEvent('load'), page.click('#status button:text-is("Go back")')]);
    await waitIdle(page, 0, 60000);
    assert.match(decodeURIComponent(new URL(page.url()).hash), /^#keys=.*A(\{wait \d+\})?Q$/);
    assert.equal(frameDiff(await pageFrame(page), closing), '');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('full screen and mute buttons', async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    await waitIdle(page, 0, 30000);
    const screen = () =>
      page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { full: document.fullscreenElement !== null, w: r.width, h: r.height };
      });
    const windowed = await screen();
    assert.ok(!windowed.full && windowed.w * 3 === windowed.h * 4, JSON.stringify(windowed));
    // Full screen: the largest 4:3 screen that fits beside the buttons.
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    const full = await screen();
    assert.ok(full.w >= windowed.w && full.w * 3 === full.h * 4, JSON.stringify(full));
    await page.keyboard.press('F11');
    // Back in the page at its size before.
    await page.waitForFunction(
      (w) => document.fullscreenElement === null && document.getElementById('screen').style.width === w + 'px',
      windowed.w);
    assert.deepEqual(await screen(), windowed);
    assert.equal(await page.evaluate(() => Module['qmKeysRead'] + Module['qmKeys'].length), 0);

    assert.equal(await page.textContent('#mute'), 'Sound: on');
    await page.click('#mute');
    await page.waitForFunction(() => document.getElementById('mute').textContent === 'Sound: off');
    assert.equal(await page.getAttribute('#mute', 'aria-pressed'), 'true');
    await page.reload();
    await waitIdle(page, 0, 30000);
    assert.equal(await page.textContent('#mute'), 'Sound: off', 'kept across loads');
    await page.keyboard.press('F9');
    await page.waitForFunction(() => document.getElementById('mute').textContent === 'Sound: on');
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('the page fills its screen', () => {
  // Each viewport: the canvas is the largest 4k x 3k that leaves the buttons
  // their room, the page does not scroll, and on a landscape phone the
  // buttons are beside the picture.
  const cases = [
    { w: 1024, h: 768, touch: false, atLeast: 800 },
    { w: 1600, h: 1000, touch: false, atLeast: 1250 },
    { w: 844, h: 390, touch: true, atLeast: 500, beside: true },
    { w: 390, h: 844, touch: true, atLeast: 384 },
  ];
  for (const c of cases) {
    test(`${c.w} x ${c.h}${c.touch ? ', touch' : ''}`, async () => {
      const context = await held.browser.newContext({
        viewport: { width: c.w, height: c.h }, hasTouch: c.touch, isMobile: c.touch,
      });
      const page = await context.newPage();
      await page.goto(held.server.url + 'index.html');
      await waitIdle(page, 0, 30000);
      const got = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const s = box('screen'), b = box('side');
        return { w: s.width, h: s.height, right: s.right, bottom: s.bottom, sideLeft: b.left, sideTop: b.top,
                 sideRight: b.right, sideBottom: b.bottom, scrollW: document.documentElement.scrollWidth,
                 scrollH: document.documentElement.scrollHeight, hint: document.getElementById('hint').textContent };
      });
      const why = JSON.stringify(got);
      assert.equal(got.w * 3, got.h * 4, why);
      assert.ok(got.w >= c.atLeast, `canvas ${got.w} x ${got.h}, expected at least ${c.atLeast} wide: ${why}`);
      assert.ok(got.scrollW <= c.w && got.scrollH <= c.h, `the page scrolls: ${why}`);
      assert.ok(got.sideRight <= c.w && got.sideBottom <= c.h, `the buttons are off the page: ${why}`);
      if (c.beside) assert.ok(got.sideLeft >= got.right, `the buttons are not beside the picture: ${why}`);
      // The hint names only what works there: no function keys on a touch screen.
      if (c.touch) assert.doesNotMatch(got.hint, /F\d/, why);
      else assert.match(got.hint, /F1 help/, why);
      await context.close();
    });
  }
});

describe('buttons and controls', () => {
  test('each key button types its key', async () => {
    // Without an adapter every key typed is read, so each press shows.
    const { page } = await openPage(held.browser, held.server, '?adapter=none');
    await waitIdle(page, 0, 30000);
    await page.evaluate(() => {
      const q = Module['qmKeys'];
      const push = q.push;
      Module['typed'] = [];
      q.push = function (...codes) {
        Module['typed'].push(...codes);
        return push.apply(this, codes);
      };
    });
    const cases = [
      ['Enter', [13]], ['Space', [32]], ['Left arrow', [0, 75]], ['Up arrow', [0, 72]], ['Down arrow', [0, 80]],
      ['Right arrow', [0, 77]], ['R', [82]], ['Q', [81]], ['A', [65]], ['B', [66]], ['C', [67]],
      ['D', [68]], ['E', [69]], ['S', [83]], ['T', [84]], ['1', [49]], ['2', [50]], ['3', [51]], ['4', [52]],
    ];
    let read = 0;
    for (const [name, codes] of cases) {
      if (name === 'Enter') continue;  // it ends the line: pressed last
      await page.getByRole('button', { name, exact: true }).click();
      read += codes.length;
      await waitIdle(page, read);
      assert.deepEqual(await page.evaluate(() => Module['typed'].splice(0)), codes, name);
    }
    await page.getByRole('button', { name: 'Enter', exact: true }).click();
    assert.equal(await ended(page), 1);
    await page.close();
  });

  test('Pause in an animation freezes the picture; resumed, the run goes on to the same screen', async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    const state = await run(page, 'vga', [{ keys: MENU + '1{enter}{enter}' }]);
    // The laser beam grows for 2.7 s of the program's time.
    await page.keyboard.press('ArrowRight');
    state.read += 2;
    await page.waitForFunction(() => Module['qmWaitingForKey'] === false);
    await page.keyboard.press('F5');
    await page.waitForFunction(() => document.getElementById('mark').textContent === 'PAUSED');
    const first = await pageFrame(page);
    await page.waitForTimeout(1000);
    assert.equal(frameDiff(await pageFrame(page), first), '', 'the picture changed while paused');
    const end = replayFrame('vga', keysOf(MENU + '1{enter}{enter}{right}'));
    assert.notEqual(frameDiff(first, end), '', 'paused after the animation, not in it');
    await page.keyboard.press('F5');
    await waitIdle(page, state.read, 30000);
    assert.equal(frameDiff(await pageFrame(page), end), '');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Pause holds the run and its keys; Help shows the panel and a key closes it unseen', async () => {
    const { page, errors } = await openPage(held.browser, held.server);
    await waitIdle(page, 0, 30000);
    const mark = () => page.textContent('#mark');
    await page.click('#pause');
    await page.waitForFunction(() => document.getElementById('mark').textContent === 'PAUSED');
    // Enter typed while paused waits: the program does not read it.
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Module['qmKeysRead']), 0);
    await page.click('button:text-is("Faster")');
    await page.waitForFunction(() => /x2/.test(document.getElementById('mark').textContent));
    await page.keyboard.press('F8');
    await page.click('button:text-is("Slower")');
    await page.waitForFunction(() => /x1\/2/.test(document.getElementById('mark').textContent));
    await page.keyboard.press('F8');
    await page.keyboard.press('F5');
    await page.waitForFunction(() => document.getElementById('mark').textContent === '');
    // Resumed: the waiting Enter is read and the introduction is drawn.
    await waitIdle(page, 1);
    assert.equal(frameDiff(await pageFrame(page), replayFrame('vga', keysOf('{enter}'))), '');

    // Help: the panel over the picture; Enter closes it and is not read.
    await page.click('#help');
    await page.waitForFunction(() => document.getElementById('help').getAttribute('aria-pressed') === 'true');
    assert.ok(await page.isVisible('#helppanel'));
    for (const key of ['Enter, Space', 'F5 or Pause', 'F9', 'Any key closes this help.'])
      assert.ok((await page.textContent('#helppanel')).includes(key), key);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('help').getAttribute('aria-pressed') === 'false');
    assert.ok(!(await page.isVisible('#helppanel')));
    await waitIdle(page, 1);
    assert.equal(frameDiff(await pageFrame(page), replayFrame('vga', keysOf('{enter}'))), '');
    assert.equal(await mark(), '');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
