// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the web back end (platform/web/web_backend.cpp): the
// screen in a canvas as large as the window allows, the keyboard and the
// on-screen keys as ReadKey codes, the controls (pause, speed, sound, help:
// their state is the back end's), the speaker as a Web Audio square wave and
// full screen.
// Properties shared with the compiled program are quoted (Module['qm...']).
'use strict';

var Module = window['Module'] || {};
window['Module'] = Module;

(function () {
  var KEY_BUFFER = 32;  // a full buffer drops new keys, as the BIOS did
  var VOLUME = 0.12;
  var LATENCY_S = 0.03;  // tone changes play this long after they were made
  var RAMP_S = 0.0004;   // on/off ramp, against clicks
  var IDLE_SUSPEND_MS = 2000;

  var $ = function (id) { return document.getElementById(id); };
  var app = $('app'), view = $('screen'), statusLine = $('status'), consoleBox = $('console');
  var side = $('side'), hint = $('hint'), mark = $('mark');

  Module['qmKeys'] = [];
  Module['qmControls'] = [];
  Module['qmKeysRead'] = 0;
  Module['qmWaitingForKey'] = false;
  Module['qmSoundLog'] = [];  // [ms, hz] for every speaker call of the program
  Module['qmToneLog'] = [];   // [audio time, hz] for every oscillator start, change and stop (0)

  // The controls of platform/controls.h, as the back end numbers them.
  var HELP = 0, PAUSE = 1, SLOWER = 2, FASTER = 3, NORMAL = 4, SOUND = 5, OTHER_KEY = 6;

  // --- the screen ---

  // The canvas holds the frame at one canvas pixel per screen pixel; CSS
  // scales it to the 4:3 shape with crisp pixel edges.
  var vctx = view.getContext('2d');
  var displayOpen = false;
  Module['qmFrameCanvas'] = view;

  function isFullscreen() { return document.fullscreenElement === app; }

  var MARGIN = 8, GAP = 8, SIDE_MIN = 150, SMALL = 640;
  // The largest 4:3 screen, in whole CSS pixels of 4k x 3k, that fits beside
  // the controls: under them, or at their side with the width the screen
  // leaves them (as long as they fit the height), whichever is larger. A
  // small page gives the screen its edges (qm.css: #app's padding).
  function layout() {
    var W = document.documentElement.clientWidth, H = window.innerHeight;
    var full = isFullscreen();
    var mx = full ? 0 : W < SMALL ? 1 : MARGIN, my = full ? 0 : H < SMALL ? 1 : MARGIN;
    app.className = 'below';
    side.style.width = '';
    var below = Math.floor(Math.min((W - 2 * mx) / 4, (H - 2 * my - GAP - side.offsetHeight) / 3));
    // Beside: the side gets what the screen leaves; the larger the screen,
    // the narrower and so the taller the side. The largest k that fits.
    app.className = 'beside';
    var fits = function (k) {
      side.style.width = (W - 2 * mx - GAP - 4 * k) + 'px';
      return side.offsetHeight <= H - 2 * my;
    };
    var lo = below, hi = Math.floor(Math.min((W - 2 * mx - GAP - SIDE_MIN) / 4, (H - 2 * my) / 3));
    while (lo < hi) {
      var mid = Math.ceil((lo + hi) / 2);
      if (fits(mid)) lo = mid;
      else hi = mid - 1;
    }
    var k = lo;
    if (k > below) {
      fits(k);
    } else {
      app.className = 'below';
      side.style.width = '';
    }
    k = Math.max(k, 20);
    view.style.width = 4 * k + 'px';
    view.style.height = 3 * k + 'px';
    helpPanel.style.fontSize = Math.max(10, Math.min(16, k / 6)) + 'px';
  }

  Module['qmOpenDisplay'] = function (w, h) {
    view.width = w;
    view.height = h;
    vctx.fillStyle = '#000';
    vctx.fillRect(0, 0, w, h);
    displayOpen = true;
    statusLine.textContent = '';
    layout();
  };

  Module['qmCloseDisplay'] = function () {
    displayOpen = false;
    vctx.fillStyle = '#000';
    vctx.fillRect(0, 0, view.width, view.height);
  };

  Module['qmPresent'] = function (rgba, w, h, y0, y1) {
    if (view.width !== w || view.height !== h) {
      view.width = w;
      view.height = h;
    }
    vctx.putImageData(new ImageData(new Uint8ClampedArray(rgba), w, y1 - y0), 0, y0);
  };

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  // --- keys and controls ---

  var helpOpen = false;
  // The last key was the Q button's: if that Q ends the whole run, the page
  // asks first (qmEnded).
  var qFromButton = false;

  function wake() { if (Module['qmWake']) Module['qmWake'](); }

  // Keys for the program; with the help panel open a key only closes it.
  function push(codes) {
    qFromButton = false;
    if (helpOpen) {
      control(OTHER_KEY);
      return;
    }
    var q = Module['qmKeys'];
    if (q.length + codes.length > KEY_BUFFER) return;
    for (var i = 0; i < codes.length; i++) q.push(codes[i]);
    wake();
  }

  function control(c) {
    Module['qmControls'].push(c);
    wake();
  }

  var CONTROL = { 'Enter': 13, 'Escape': 27, 'Backspace': 8, 'Tab': 9 };
  var EXTENDED = {
    'ArrowUp': 72, 'ArrowDown': 80, 'ArrowLeft': 75, 'ArrowRight': 77, 'Home': 71, 'End': 79,
    'PageUp': 73, 'PageDown': 81, 'Insert': 82, 'Delete': 83
  };
  var CONTROL_KEYS = { 'F1': HELP, 'F5': PAUSE, 'Pause': PAUSE, 'F6': SLOWER, 'F7': FASTER, 'F8': NORMAL, 'F9': SOUND };

  // The ReadKey codes of a keydown, or null for a key the program never sees.
  function codesOf(e) {
    var k = e.key;
    if (CONTROL.hasOwnProperty(k)) return [CONTROL[k]];
    if (EXTENDED.hasOwnProperty(k)) return [0, EXTENDED[k]];
    var f = /^F([2-4]|10)$/.exec(k);
    if (f) return [0, 58 + Number(f[1])];
    if (k.length === 1) {
      var c = k.charCodeAt(0);
      if (c >= 32 && c < 127) return [c];
    }
    return null;
  }

  window.addEventListener('keydown', function (e) {
    startAudio();
    if (e.key === 'F11' || (e.altKey && e.key === 'Enter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // The browser's own shortcuts stay the browser's.
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (CONTROL_KEYS.hasOwnProperty(e.key)) {
      e.preventDefault();
      if (!e.repeat) control(CONTROL_KEYS[e.key]);
      return;
    }
    var codes = codesOf(e);
    if (!codes) return;
    e.preventDefault();
    push(codes);
  });

  // On-screen keys and controls: they act on the press and never take the
  // focus.
  function onPress(b, act) {
    b.tabIndex = -1;
    b.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      startAudio();
      act();
    });
    // A keyboard's Enter or Space on a focused button (assistive tools).
    b.addEventListener('click', function (e) {
      if (e.detail === 0) act();
    });
  }
  var keyButtons = document.querySelectorAll('#keys button[data-key]');
  for (var i = 0; i < keyButtons.length; i++) {
    (function (b) {
      var codes = b.getAttribute('data-key').split(',').map(Number);
      onPress(b, function () {
        push(codes);
        qFromButton = codes.length === 1 && codes[0] === 81;
      });
    })(keyButtons[i]);
  }
  var controlButtons = document.querySelectorAll('#tools button[data-control]');
  for (var j = 0; j < controlButtons.length; j++) {
    (function (b) {
      var c = Number(b.getAttribute('data-control'));
      onPress(b, function () {
        // Before the program runs and after it ends, the sound button still
        // keeps its setting.
        if (c === SOUND && !running) showControls(paused, speed, !muted, helpOpen);
        else control(c);
      });
    })(controlButtons[j]);
  }
  view.addEventListener('pointerdown', function () { startAudio(); });

  // --- full screen ---

  var fsButton = $('fullscreen');
  function toggleFullscreen() {
    if (!app.requestFullscreen) return;
    if (isFullscreen()) document.exitFullscreen();
    else app.requestFullscreen().catch(function () {});
  }
  if (!app.requestFullscreen) fsButton.hidden = true;
  fsButton.addEventListener('click', function () {
    startAudio();
    toggleFullscreen();
    fsButton.blur();
  });

  // --- the hint: only what works here ---

  var finePointer = window.matchMedia && window.matchMedia('(any-pointer: fine)').matches;
  hint.textContent = finePointer
    ? 'Keys: the letters and digits the screen names, Enter, Space, the arrows; ' +
      'F1 help, F5 pause, F6/F7 slower/faster, F9 sound' +
      (app.requestFullscreen ? ', F11 full screen.' : '.') + ' Or use the buttons.'
    : 'Tap the buttons for the keys the screen names; Help lists them.';

  // --- the speaker ---

  var actx = null, master = null, osc = null, oscGain = null;
  var hzNow = 0, muted = false, idleTimer = 0;
  var anchored = false, anchorAudio = 0, anchorMs = 0, lastAt = 0;
  try { muted = window.localStorage.getItem('qm-mute') === '1'; } catch (e) {}

  // Browsers let a page make sound only after a key press or a click.
  function startAudio() {
    if (!actx) {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try { actx = new AC(); } catch (e) { return; }
      master = actx.createGain();
      master.gain.value = muted ? 0 : VOLUME;
      master.connect(actx.destination);
    }
    if (actx.state === 'suspended') actx.resume();
    if (hzNow === 0) suspendWhenIdle();
  }

  // The audio time at which a change made now plays: a fixed latency after
  // the moment it was made, so that short tones keep their length.
  function audioTime() {
    var now = actx.currentTime, ms = performance.now();
    var t = anchorAudio + (ms - anchorMs) / 1000;
    if (!anchored || t < now + 0.002 || t > now + LATENCY_S + 0.15) {
      anchorAudio = now + LATENCY_S;
      anchorMs = ms;
      anchored = true;
      t = anchorAudio;
    }
    if (t < lastAt) t = lastAt;
    lastAt = t;
    return t;
  }

  function suspendWhenIdle() {
    clearTimeout(idleTimer);
    idleTimer = setTimeout(function () {
      idleTimer = 0;
      if (hzNow === 0 && actx && actx.state === 'running') {
        actx.suspend();
        anchored = false;
      }
    }, IDLE_SUSPEND_MS);
  }

  Module['qmTone'] = function (hz) {
    if (hz === hzNow) return;
    hzNow = hz;
    if (!actx) return;
    if (hz > 0) {
      clearTimeout(idleTimer);
      idleTimer = 0;
      if (actx.state === 'suspended') actx.resume();
    }
    var t = audioTime();
    var log = Module['qmToneLog'];
    if (hz > 0 && hz < actx.sampleRate / 2) {
      if (!osc) {
        osc = actx.createOscillator();
        osc.type = 'square';
        oscGain = actx.createGain();
        oscGain.gain.setValueAtTime(0, t);
        oscGain.gain.linearRampToValueAtTime(1, t + RAMP_S);
        osc.frequency.setValueAtTime(hz, t);
        osc.connect(oscGain);
        oscGain.connect(master);
        osc.start(t);
      } else {
        osc.frequency.setValueAtTime(hz, t);
      }
      log.push([t, hz]);
    } else if (osc) {
      oscGain.gain.setValueAtTime(1, t);
      oscGain.gain.linearRampToValueAtTime(0, t + RAMP_S);
      osc.stop(t + RAMP_S);
      osc = oscGain = null;
      log.push([t, 0]);
      suspendWhenIdle();
    }
  };

  Module['qmAudioState'] = function () { return actx ? actx.state : 'none'; };

  // --- what the controls show ---

  var running = false, paused = false, speed = 4, pauseButton = $('pause'), helpButton = $('help');
  var muteButton = $('mute');
  var SPEEDS = { 1: 'x1/4', 2: 'x1/2', 4: 'x1', 8: 'x2', 16: 'x4' };
  Module['qmMuted'] = muted;

  // The help panel's lines as a table of keys, headings and remarks.
  var helpPanel = $('helppanel');
  function showHelp(text) {
    helpPanel.textContent = '';
    var table = null;
    text.split('\n').forEach(function (line, i) {
      var row = /^  (\S.*?)\s{2,}(.*)$/.exec(line);
      if (row) {
        if (!table) table = helpPanel.appendChild(document.createElement('table'));
        var tr = table.insertRow();
        tr.insertCell().textContent = row[1];
        tr.insertCell().textContent = row[2];
        return;
      }
      table = null;
      if (!line) return;
      var p = helpPanel.appendChild(document.createElement(i === 0 ? 'h2' : 'p'));
      p.textContent = line;
    });
    helpPanel.hidden = !text;
  }

  function showControls(p, s, m, h) {
    paused = p;
    speed = s;
    helpOpen = !!h;
    if (typeof h === 'string') showHelp(h);
    if (m !== muted) {
      muted = m;
      Module['qmMuted'] = muted;
      try { window.localStorage.setItem('qm-mute', muted ? '1' : '0'); } catch (e) {}
      if (master) master.gain.setValueAtTime(muted ? 0 : VOLUME, actx.currentTime);
    }
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    muteButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    pauseButton.setAttribute('aria-pressed', paused ? 'true' : 'false');
    pauseButton.textContent = paused ? 'Resume' : 'Pause';
    helpButton.setAttribute('aria-pressed', helpOpen ? 'true' : 'false');
    var parts = [];
    if (paused) parts.push('PAUSED');
    if (speed !== 4) parts.push('Speed ' + SPEEDS[speed]);
    mark.textContent = parts.join(' \u00b7 ');
  }
  Module['qmShowControls'] = function (p, s, m, h) {
    running = true;
    showControls(p, s, m, h);
  };
  showControls(false, 4, muted, '');

  // --- the program's text and its end ---

  Module['qmStdout'] = function (line) {
    consoleBox.hidden = false;
    consoleBox.textContent += line + '\n';
  };

  function statusButton(text, act) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.addEventListener('click', act);
    statusLine.appendChild(b);
    return b;
  }

  function showEnded(message) {
    statusLine.textContent = message || 'The program has ended.';
    statusButton('Start again', function () { window.location.reload(); });
  }

  // A tap on Q that ended the whole run is asked about afterwards: the run
  // is deterministic, so going back is starting again from the keys read
  // before that Q (#keys=, played at full speed), which gives the same screen.
  var LAST_Q = /(\{wait \d+\})?Q$/;
  function askBeforeEnding(before) {
    statusLine.textContent = 'Q ends the program.';
    statusButton('End', function () { showEnded(); });
    statusButton('Go back', function () {
      var hash = '#keys=' + encodeURIComponent(before);
      if (window.location.hash === hash) window.location.reload();
      else window.location.hash = hash;  // a new address starts the run from it
    }).focus();
  }

  Module['qmEnded'] = function (code, message) {
    running = false;
    showControls(false, 4, muted, '');
    var moment = Module['qmMoment'] || '';
    if (qFromButton && code === 0 && !message && LAST_Q.test(moment)) {
      askBeforeEnding(moment.replace(LAST_Q, ''));
      return;
    }
    showEnded(message);
  };

  Module['printErr'] = function (text) { console.warn(text); };
  Module['onAbort'] = function (what) {
    statusLine.textContent = 'The program stopped: ' + what;
  };

  layout();
})();

// Offline use: the service worker (sw.js) keeps the page's files. It is
// registered once the page has loaded, so that its downloads do not slow the
// start. Browsers refuse it on file:// pages and in some private windows; the
// page then simply needs the network.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  });
}
