// SPDX-License-Identifier: GPL-3.0-or-later
// The keys the program's current wait takes, on the page: the key buttons it
// takes are marked and the others dimmed (qm.css), and a tap on the picture
// gives the wait's go-on key (the one its prompt names), as a presenter's
// clicker's PgDn does. The compiled program calls Module['qmShowWaitKeys'] with
// { keys, goOn } at every wait (platform/web/web_keys.cpp): key numbers are
// character codes, or 256 plus the scan code for an arrow. qm.js gives
// Module['qmPush'], its way to hand the program key codes.
'use strict';

(function () {
  var Module = window['Module'] || {};
  window['Module'] = Module;
  var EXTENDED = 256;

  // A button's data-key ("13", "0,77") as a key number.
  function keyNumber(b) {
    var codes = b.getAttribute('data-key').split(',').map(Number);
    return codes[0] === 0 ? EXTENDED + codes[1] : codes[0];
  }

  // The ReadKey codes of a key number.
  function codesOf(key) { return key >= EXTENDED ? [0, key - EXTENDED] : [key]; }

  var current = { keys: [], goOn: 0 };
  Module['qmShowWaitKeys'] = function (w) {
    current = w;
    var buttons = document.querySelectorAll('#keys button[data-key]');
    for (var i = 0; i < buttons.length; i++) {
      var takes = w.keys.indexOf(keyNumber(buttons[i])) >= 0;
      buttons[i].setAttribute('data-takes', takes ? 'yes' : 'no');
    }
  };

  // A tap (or click) on the picture.
  var view = document.getElementById('screen');
  view.addEventListener('click', function () {
    if (current.goOn && Module['qmPush']) Module['qmPush'](codesOf(current.goOn));
  });
})();
