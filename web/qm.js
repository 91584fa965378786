// The page's side of the web back end (platform/web/web_backend.cpp): the
// screen in a canvas, the keyboard and the on-screen keys as ReadKey codes,
// the speaker as a Web Audio square wave, full screen and mute.
// Properties shared with the compiled program are quoted (Module['qm...']).
'use strict';

var Module = window['Module'] || {};
window['Module'] = Module;

(function () {
  var KEY_BUFFER = 32;  // a full buffer drops new keys, as the BIOS did
  var UNIT_W = 640, UNIT_H = 480;  // the screen at scale 1, in the 4:3 shape
  var VOLUME = 0.12;
  var LATENCY_S = 0.03;  // tone changes play this long after they were made
  var RAMP_S = 0.0004;   // on/off ramp, against clicks
  var IDLE_SUSPEND_MS = 2000;

  var $ = function (id) { return document.getElementById(id); };
  var app = $('app'), view = $('screen'), statusLine = $('status'), consoleBox = $('console');
  var typing = $('typing');

  Module['qmKeys'] = [];
  Module['qmKeysRead'] = 0;
  Module['qmWaitingForKey'] = false;
  Module['qmSoundLog'] = [];  // [ms, hz] for every speaker call of the program
  Module['qmToneLog'] = [];   // [audio time, hz] for every oscillator start, change and stop (0)

  // --- the screen ---

  // The frame at one canvas pixel per screen pixel; the visible canvas shows
  // it scaled to the 4:3 shape.
  var frame = document.createElement('canvas');
  var fctx = frame.getContext('2d');
  var big = document.createElement('canvas');
  var bctx = big.getContext('2d');
  var vctx = view.getContext('2d');
  var displayOpen = false;
  Module['qmFrameCanvas'] = frame;

  function isFullscreen() { return document.fullscreenElement === app; }

  // The screen's size in CSS pixels: a whole multiple of 640 x 480 that fits
  // the window beside the hint and the buttons (full screen: the largest fit).
  function layout() {
    var dpr = window.devicePixelRatio || 1;
    var others = 0;
    if (!isFullscreen()) others = $('hint').offsetHeight + $('bar').offsetHeight + 24;
    else others = $('bar').offsetHeight + 4;
    var aw = Math.max(160, document.documentElement.clientWidth - (isFullscreen() ? 0 : 16));
    var ah = Math.max(120, window.innerHeight - others);
    var fit = Math.min(aw / UNIT_W, ah / UNIT_H);
    var s = fit >= 1 && !isFullscreen() ? Math.floor(fit) : fit;
    var cw = Math.round(UNIT_W * s), ch = Math.round(UNIT_H * s);
    view.style.width = cw + 'px';
    view.style.height = ch + 'px';
    var bw = Math.round(cw * dpr), bh = Math.round(ch * dpr);
    if (view.width !== bw || view.height !== bh) {
      view.width = bw;
      view.height = bh;
    }
    draw();
  }

  function draw() {
    var W = view.width, H = view.height;
    if (!displayOpen || !frame.width || !frame.height) {
      vctx.fillStyle = '#000';
      vctx.fillRect(0, 0, W, H);
      return;
    }
    var fw = frame.width, fh = frame.height;
    if (W % fw === 0 && H % fh === 0) {
      vctx.imageSmoothingEnabled = false;
      vctx.drawImage(frame, 0, 0, W, H);
      return;
    }
    // Blown up by whole factors first, so that the smooth scaling to the
    // final size blends only at pixel edges.
    var bw = fw * Math.ceil(W / fw), bh = fh * Math.ceil(H / fh);
    if (big.width !== bw || big.height !== bh) {
      big.width = bw;
      big.height = bh;
    }
    bctx.imageSmoothingEnabled = false;
    bctx.drawImage(frame, 0, 0, bw, bh);
    vctx.imageSmoothingEnabled = true;
    vctx.imageSmoothingQuality = 'high';
    vctx.drawImage(big, 0, 0, W, H);
  }

  Module['qmOpenDisplay'] = function (w, h) {
    frame.width = w;
    frame.height = h;
    fctx.fillStyle = '#000';
    fctx.fillRect(0, 0, w, h);
    displayOpen = true;
    statusLine.textContent = '';
    layout();
  };

  Module['qmCloseDisplay'] = function () {
    displayOpen = false;
    draw();
  };

  Module['qmPresent'] = function (rgba, w, h, y0, y1) {
    if (frame.width !== w || frame.height !== h) {
      frame.width = w;
      frame.height = h;
    }
    var img = new ImageData(new Uint8ClampedArray(rgba), w, y1 - y0);
    fctx.putImageData(img, 0, y0);
    draw();
  };

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  // --- keys ---

  function push(codes) {
    var q = Module['qmKeys'];
    if (q.length + codes.length > KEY_BUFFER) return;
    for (var i = 0; i < codes.length; i++) q.push(codes[i]);
    if (Module['qmWake']) Module['qmWake']();
  }

  var CONTROL = { 'Enter': 13, 'Escape': 27, 'Backspace': 8, 'Tab': 9 };
  var EXTENDED = {
    'ArrowUp': 72, 'ArrowDown': 80, 'ArrowLeft': 75, 'ArrowRight': 77, 'Home': 71, 'End': 79,
    'PageUp': 73, 'PageDown': 81, 'Insert': 82, 'Delete': 83
  };

  // The ReadKey codes of a keydown, or null for a key the program never sees.
  function codesOf(e) {
    var k = e.key;
    if (CONTROL.hasOwnProperty(k)) return [CONTROL[k]];
    if (EXTENDED.hasOwnProperty(k)) return [0, EXTENDED[k]];
    var f = /^F([1-9]|10)$/.exec(k);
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
    var codes = codesOf(e);
    if (!codes) return;
    e.preventDefault();
    push(codes);
  });

  // A touch screen's keyboard types into the hidden field.
  typing.addEventListener('input', function () {
    var v = typing.value;
    typing.value = '';
    for (var i = 0; i < v.length; i++) {
      var c = v.charCodeAt(i);
      if (c >= 32 && c < 127) push([c]);
    }
  });

  // On-screen keys: they act on the press and never take the focus.
  var buttons = document.querySelectorAll('#keys button[data-key]');
  for (var i = 0; i < buttons.length; i++) {
    (function (b) {
      var codes = b.getAttribute('data-key').split(',').map(Number);
      b.tabIndex = -1;
      b.addEventListener('pointerdown', function (e) {
        e.preventDefault();
        startAudio();
        push(codes);
      });
    })(buttons[i]);
  }
  // A click, not a press: touch browsers show their keyboard only then.
  $('typing-button').addEventListener('click', function () {
    startAudio();
    typing.focus();
  });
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

  var muteButton = $('mute');
  function showMute() {
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    muteButton.textContent = muted ? 'Sound off' : 'Mute';
  }
  muteButton.addEventListener('click', function () {
    muted = !muted;
    try { window.localStorage.setItem('qm-mute', muted ? '1' : '0'); } catch (e) {}
    startAudio();
    if (master) master.gain.setValueAtTime(muted ? 0 : VOLUME, actx.currentTime);
    showMute();
    muteButton.blur();
  });
  showMute();

  // --- the program's text and its end ---

  Module['qmStdout'] = function (line) {
    consoleBox.hidden = false;
    consoleBox.textContent += line + '\n';
  };

  Module['qmEnded'] = function (code, message) {
    statusLine.textContent = message || 'The program has ended.';
    var again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Start again';
    again.addEventListener('click', function () { window.location.reload(); });
    statusLine.appendChild(again);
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
