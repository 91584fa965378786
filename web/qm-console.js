// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own text lines (the start-up failures' GRAPHRESULT line) on
// the picture's place, as a period PC showed them on its text screen, so that
// they and the status line under them stay inside the page at any width.
'use strict';

(function () {
  var stage = document.getElementById('stage');
  var lines = document.getElementById('console');
  if (!stage || !lines) return;
  stage.appendChild(lines);
  var style = document.createElement('style');
  style.textContent =
    '#stage > #console { position: absolute; inset: 0; margin: 0; padding: 8px; overflow: auto;' +
    ' text-align: left; white-space: pre-wrap; overflow-wrap: anywhere; }\n' +
    '#status { box-sizing: border-box; padding: 0 8px; overflow-wrap: anywhere; }\n';
  document.head.appendChild(style);
})();
