// SPDX-License-Identifier: GPL-3.0-or-later
// The page's language, in headless Chromium: ?lang= overrides the stored
// choice, which overrides the browser's languages; the page's lang
// attribute and the program's language follow; the menu switches by
// replaying the current moment in the new language.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { siteAndBrowser, waitIdle } from './lib.mjs';

const site = siteAndBrowser(before, after);

// A page in a browser context of its own (its own stored choice), with the
// browser's languages `locale`.
async function open(query, { locale = 'en-US', stored = null, texts = null } = {}) {
  const context = await site.browser.newContext({ locale, viewport: { width: 1000, height: 760 } });
  if (stored) {
    await context.addInitScript((v) => window.localStorage.setItem('qm-language', v), stored);
  }
  const page = await context.newPage();
  const errors = [];
  const fetched = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('request', (r) => {
    const m = /lang-(\w+)\.json$/.exec(r.url());
    if (m) fetched.push(m[1]);
  });
  // A language's file in place of the built one (whose catalogue may not
  // be translated yet).
  if (texts) {
    await page.route(/lang-\w+\.json$/, (route) =>
      route.fulfill({ contentType: 'application/json', body: JSON.stringify(texts) }));
  }
  await page.goto(site.server.url + 'index.html' + query);
  await page.waitForFunction(() => Module['qmLanguage'] !== undefined, null, { timeout: 30000 });
  return { page, context, errors, fetched };
}

const language = (page) => page.evaluate(() => [Module['qmLanguage'], document.documentElement.lang]);

describe('choosing the language', () => {
  const cases = [
    { name: 'English by default', query: '', want: 'en' },
    { name: "the browser's first language the program speaks", query: '', locale: 'fr-FR', want: 'fr' },
    { name: 'the stored choice over the browser', query: '', locale: 'fr-FR', stored: 'es', want: 'es' },
    { name: '?lang= over the stored choice', query: '?lang=de', locale: 'fr-FR', stored: 'es', want: 'de' },
    { name: 'an unknown ?lang= is left aside', query: '?lang=xx', locale: 'es-MX', want: 'es' },
    { name: 'a language the program does not speak gives English', query: '', locale: 'it-IT', want: 'en' },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const { page, context, errors, fetched } = await open(c.query, c);
      assert.deepEqual(await language(page), [c.want, c.want]);
      await waitIdle(page, 0, 60000);
      // Only the chosen language's texts are loaded, and none for English.
      assert.deepEqual(fetched, c.want === 'en' ? [] : [c.want]);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("the program and the page show the loaded language's texts", async () => {
    const S = '\x1f', R = '\x1e';
    const texts = {
      page: { 'web: button 32': 'Leertaste', 'web: canvas screen (label)': 'Der Bildschirm des Programms' },
      program: ['S', 'Title screen', 'PRESS ENTER TO CONTINUE,Q)UIT', 'WEITER MIT ENTER, Q) ENDE'].join(S) + R,
    };
    const { page, context, errors } = await open('?lang=de', { texts });
    await waitIdle(page, 0, 60000);
    assert.equal(await page.textContent('button[data-key="32"]'), 'Leertaste');
    await page.waitForFunction(() => document.getElementById('page-text').textContent.includes('WEITER MIT ENTER'),
      null, { timeout: 30000 });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the menu replays the current moment in the new language and keeps the choice', async () => {
    const { page, context, errors } = await open('');
    await waitIdle(page, 0, 60000);
    await page.keyboard.press('Enter');
    await waitIdle(page, 1, 60000);
    const moment = await page.evaluate(() => Module['qmMoment']);
    assert.match(moment, /\{enter\}$/);
    await Promise.all([page.waitForNavigation(), page.selectOption('#language select', 'de')]);
    await page.waitForFunction(() => Module['qmLanguage'] === 'de', null, { timeout: 30000 });
    assert.deepEqual(await language(page), ['de', 'de']);
    assert.equal(new URL(page.url()).searchParams.get('lang'), 'de');
    assert.equal(decodeURIComponent(new URL(page.url()).hash), '#keys=' + moment);
    // The moment's keys are replayed at the start (no key is read live), and
    // the program waits where it did.
    await waitIdle(page, 0, 60000);
    assert.equal(await page.evaluate(() => window.localStorage.getItem('qm-language')), 'de');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// Every text the page's scripts write comes in the page's language: an
// English text a script writes without marking it for the catalogue is
// still English here and fails. The built catalogues, each language.
describe("the scripts' texts follow the language", () => {
  const shown = [
    { what: 'the sound button', read: () => document.getElementById('mute').textContent, en: 'Sound: on' },
    { what: 'the full-screen button', read: () => document.getElementById('fullscreen').textContent, en: 'Full screen' },
    { what: 'the keys hint', read: () => document.getElementById('hint').textContent, en: 'Keys: ' },
    { what: "the moment's hint", read: () => document.getElementById('momenthint').textContent, en: 'Moment link' },
    { what: 'the language menu (label)', read: () => document.querySelector('#language select').getAttribute('aria-label'),
      en: 'Language' },
    { what: 'the chapter list', read: () => document.querySelector('#chapters ul').textContent, en: 'the two waves' },
  ];
  for (const lang of ['de', 'fr', 'es']) {
    test(lang, async () => {
      const { page, context, errors } = await open('?lang=' + lang);
      await waitIdle(page, 0, 60000);
      for (const s of shown) {
        const text = await page.evaluate(s.read);
        assert.ok(text && !text.includes(s.en), `${s.what}: ${JSON.stringify(text)}`);
      }
      // The help dialog: the help panel's lines, in the language.
      await page.keyboard.press('F1');
      await page.waitForFunction(() => !document.getElementById('helppanel').hidden &&
        document.getElementById('helptext').textContent !== '', null, { timeout: 30000 });
      const help = await page.textContent('#helptext');
      for (const en of ['Around the program', 'this help', 'Any key closes this help.']) {
        assert.ok(!help.includes(en), `the help dialog: ${en}`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
