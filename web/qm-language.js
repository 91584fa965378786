// SPDX-License-Identifier: GPL-3.0-or-later
// The page's language: ?lang= in the address, else the reader's stored
// choice, else the first of the browser's languages that the program
// speaks, else English. It is handed to the program (Module['qmLanguage'],
// platform/web/web_language.cpp), sets the page's lang attribute, and loads
// the language's texts (lang-LL.json), only for the language chosen: the
// page's own, and the program's (Module['qmLanguageTexts']). The menu switches language by replaying the current
// moment (Module['qmMoment'], the keys read so far) in the new one.
'use strict';

(function () {
  var Module = window['Module'] || {};
  window['Module'] = Module;
  var said = Module['qmSaid'] || function (context, english) { return english; };
  var LANGUAGES = [['en', 'English'], ['de', 'Deutsch'], ['fr', 'Français'], ['es', 'Español']];
  var KEY = 'qm-language';
  var known = function (code) {
    return LANGUAGES.some(function (l) { return l[0] === code; });
  };
  var base = function (tag) { return String(tag || '').toLowerCase().split(/[-_]/)[0]; };

  function stored() {
    try { return window.localStorage.getItem(KEY); } catch (e) { return null; }
  }

  function choose() {
    var asked = base(new URLSearchParams(window.location.search).get('lang'));
    if (known(asked)) return asked;
    var kept = stored();
    if (known(kept)) return kept;
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    for (var i = 0; i < wanted.length; ++i) {
      if (known(base(wanted[i]))) return base(wanted[i]);
    }
    return 'en';
  }

  var language = choose();
  Module['qmLanguage'] = language;
  document.documentElement.lang = language;

  // The page's own texts in the chosen language, by the catalogue's
  // context of each ("web: button 13", "web: canvas screen (label)", ...).
  function elementFor(context) {
    var m = /^web: (\S+) (\S+)( \(label\))?$/.exec(context);
    if (!m) return null;
    var el = document.getElementById(m[2]) ||
             document.querySelector('[data-key="' + m[2] + '"]') ||
             document.querySelector('[data-control="' + m[2] + '"]');
    return el && el.tagName.toLowerCase() === m[1] ? { el: el, label: !!m[3] } : null;
  }
  function apply(texts) {
    Object.keys(texts).forEach(function (context) {
      var at = elementFor(context);
      if (!at) return;
      if (at.label) at.el.setAttribute('aria-label', texts[context]);
      else at.el.textContent = texts[context];
    });
  }
  // The program waits for its texts before it starts (an empty text: the
  // English in the program).
  Module['qmLanguageTexts'] = language === 'en' || !window.fetch
    ? Promise.resolve('')
    : fetch('lang-' + language + '.json')
      .then(function (r) { return r.ok ? r.json() : {}; })
      .then(function (texts) {
        apply(texts.page || {});
        Module['qmScriptTexts'] = texts.script || {};
        menu.setAttribute('aria-label', said('web script: menu (label)', 'Language'));
        (Module['qmRetext'] || []).forEach(function (f) { f(); });
        return texts.program || '';
      }, function () { return ''; });

  // The menu, with the buttons around the screen.
  var label = document.createElement('label');
  label.id = 'language';
  var menu = document.createElement('select');
  menu.setAttribute('aria-label', said('web script: menu (label)', 'Language'));
  LANGUAGES.forEach(function (l) {
    var o = document.createElement('option');
    o.value = l[0];
    o.lang = l[0];
    o.textContent = l[1];
    o.selected = l[0] === language;
    menu.appendChild(o);
  });
  label.appendChild(menu);
  var tools = document.getElementById('tools') || document.getElementById('side');
  if (tools) tools.appendChild(label);

  menu.addEventListener('change', function () {
    try { window.localStorage.setItem(KEY, menu.value); } catch (e) {}
    var u = new URL(window.location.href);
    u.searchParams.set('lang', menu.value);
    if (Module['qmMoment']) u.hash = 'keys=' + encodeURIComponent(Module['qmMoment']);
    window.location.assign(u.href);
  });
})();
