// SPDX-License-Identifier: GPL-3.0-or-later
// Moments and page texts on the web page: F2 makes a link to this moment
// (#keys=, the keys read so far), the chapter list (#chapter=), the live
// region that gives screen readers each text page as it is drawn, and the
// screen's label naming the current demonstration. The compiled program
// calls Module['qmChapter'], ['qmPageText'] and ['qmLabel'], and keeps
// Module['qmMoment'] up to date (platform/web/web_moments.cpp).
'use strict';

(function () {
  var Module = window['Module'] || {};
  window['Module'] = Module;
  var $ = function (id) { return document.getElementById(id); };
  var view = $('screen');
  var said = Module['qmSaid'];

  Module['qmMoment'] = '';

  // --- the text for screen readers ---

  // Shown under the picture too when the Text button is on (qm.js).
  var live = $('page-text');

  Module['qmPageText'] = function (text) { live.textContent = text; };
  Module['qmLabel'] = function (label) { view.setAttribute('aria-label', label); };

  // --- the moment ---

  var moment = $('moment');

  function momentLink() {
    var u = new URL(window.location.href);
    u.hash = 'keys=' + encodeURIComponent(Module['qmMoment']);
    return u.href;
  }

  function takeMoment() {
    var link = momentLink();
    moment.textContent = said('web script: moment', 'This moment:') + ' ';
    var a = document.createElement('a');
    a.href = link;
    a.textContent = link;
    moment.appendChild(a);
    var note = document.createElement('span');
    moment.appendChild(note);
    moment.hidden = false;
    Module['qmMomentLink'] = link;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(
        function () { note.textContent = ' ' + said('web script: moment', '(copied)'); },
        function () { note.textContent = ' ' + said('web script: moment', '(copy it from here)'); });
    }
  }

  $('takemoment').addEventListener('click', takeMoment);

  // Before the page's own key handling: the program never sees F2.
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'F2' || e.ctrlKey || e.metaKey || e.altKey) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) takeMoment();
  }, true);

  // --- chapters ---

  // The list is in the page from the start, closed, so that nothing moves
  // when the program names its chapters.
  var list = document.querySelector('#chapters ul');
  function showMomentHint() {
    $('momenthint').textContent = Module['qmFinePointer']
      ? said('web script: moment', 'F2 or the Moment link button gives a link to the moment on the screen, to start there again.')
      : said('web script: moment', 'The Moment link button gives a link to the moment on the screen, to start there again.');
  }
  showMomentHint();
  Module['qmRetext'].push(showMomentHint);

  Module['qmChapters'] = [];
  Module['qmChapter'] = function (name, description, keys) {
    Module['qmChapters'].push({ name: name, description: description, keys: keys });
    var li = document.createElement('li');
    var a = document.createElement('a');
    a.href = '#chapter=' + encodeURIComponent(name);
    a.textContent = name;
    // The same chapter again: the address does not change, so start afresh here.
    a.addEventListener('click', function (e) {
      if (window.location.hash === a.hash) {
        e.preventDefault();
        window.location.reload();
      }
    });
    li.appendChild(a);
    li.appendChild(document.createTextNode(': ' + description));
    list.appendChild(li);
  };

  // A new moment or chapter in the address starts the run again from it.
  window.addEventListener('hashchange', function () { window.location.reload(); });
})();
