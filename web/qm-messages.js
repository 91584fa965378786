// SPDX-License-Identifier: GPL-3.0-or-later
// The page's messages in words where the program cannot give them: the
// program's files failing to load, a run with no graphics screen (its text
// goes to the console box), and notes the compiled program sends with
// Module['qmNote'] (platform/web/web_messages.cpp). Every text from the
// address reaches the page cut and escaped by the program itself.
'use strict';

(function () {
  var Module = window['Module'] || {};
  window['Module'] = Module;
  var LOAD_LIMIT_MS = 20000;  // a slow network, not a failure: said, not stopped
  var statusLine = document.getElementById('status');
  var started = false;

  function say(text) {
    statusLine.textContent = text;
  }

  // A file of the program that does not load (resource errors reach window
  // only in the capture phase).
  window.addEventListener('error', function (e) {
    var t = e.target;
    if (started || !t || (t.tagName !== 'SCRIPT' && t.tagName !== 'LINK')) return;
    var name = (t.src || t.href || '').split('/').pop();
    if (name !== 'quantamirage.js') return;
    say('The program could not be loaded: its file quantamirage.js did not arrive. ' +
        'Check the connection and reload the page.');
  }, true);

  // The WebAssembly file missing or broken ends in an abort before main.
  var onAbort = Module['onAbort'];
  Module['onAbort'] = function (what) {
    if (onAbort) onAbort(what);
    if (!started) {
      say('The program could not be loaded: its file quantamirage.wasm did not arrive whole. ' +
          'Check the connection and reload the page.');
    }
  };

  var onInit = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function () {
    started = true;
    if (onInit) onInit();
  };

  // Text before any screen: the program found no graphics screen to draw on.
  var openDisplay = Module['qmOpenDisplay'], stdout = Module['qmStdout'];
  var screenOpened = false, toldNoScreen = false;
  Module['qmOpenDisplay'] = function (w, h) {
    screenOpened = true;
    openDisplay(w, h);
  };
  Module['qmStdout'] = function (line) {
    stdout(line);
    if (screenOpened || toldNoScreen) return;
    toldNoScreen = true;
    say('The program found no graphics screen to draw on, so it writes in words below.');
  };

  Module['qmNote'] = function (text) { say(text); };

  window.setTimeout(function () {
    if (!started && /^Loading/.test(statusLine.textContent)) {
      say('The program is taking long to load. Check the connection, or reload the page.');
    }
  }, LOAD_LIMIT_MS);
})();
