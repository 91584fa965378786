// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the web device (platform/web/web_device.cpp): the
// screen in a canvas as large as the window allows, the keyboard and the
// on-screen keys as ReadKey codes, the controls (pause, speed, sound, help:
// their state is the live back end's; the page's text, the bold view and
// full screen: the page's own), the help dialog and the speaker as a Web
// Audio square wave. The keyboard works the page as any page: Tab moves
// between the controls, Enter and Space act on the focused one; every other
// key goes to the program, and Tab too while the picture has the focus.
// Properties shared with the compiled program are quoted (Module['qm...']).
'use strict';

var Module = window['Module'] || {};
window['Module'] = Module;

// The scripts' own texts in the page's language: qm-language.js fills
// Module['qmScriptTexts'] in when the language's file is in, then calls each
// of Module['qmRetext'] to write the texts shown so far again.
Module['qmScriptTexts'] = Module['qmScriptTexts'] || {};
Module['qmRetext'] = Module['qmRetext'] || [];
Module['qmSaid'] = function (context, english) {
  return Module['qmScriptTexts'][context + '\u0004' + english] || english;
};

(function () {
  var said = Module['qmSaid'];
  var KEY_BUFFER = 32;  // a full buffer drops new keys, as the BIOS did
  var VOLUME = 0.12;
  var LATENCY_S = 0.03;  // tone changes play this long after they were made
  var RAMP_S = 0.0004;   // on/off ramp, against clicks
  var IDLE_SUSPEND_MS = 2000;

  var $ = function (id) { return document.getElementById(id); };
  var app = $('app'), view = $('screen'), statusLine = $('status'), consoleBox = $('console');
  var side = $('side'), hint = $('hint'), mark = $('mark'), panels = $('panels');
  var pageText = $('page-text'), boldView = $('boldview');

  Module['qmKeys'] = [];
  Module['qmControls'] = [];
  Module['qmKeysRead'] = 0;
  Module['qmWaitingForKey'] = false;
  // [ms, hz] for every speaker call of the program, at the moment it belongs to
  Module['qmSoundLog'] = [];
  Module['qmToneLog'] = [];   // [audio time, hz] for every oscillator start, change and stop (0)

  // The controls of platform/controls.h, as the back end numbers them.
  var HELP = 0, PAUSE = 1, SLOWER = 2, FASTER = 3, NORMAL = 4, SOUND = 5, BOLD = 6, OTHER_KEY = 7;

  // --- the screen ---

  // The canvas holds the frame at one canvas pixel per screen pixel; CSS
  // scales it to the 4:3 shape with crisp pixel edges.
  // Drawn through its offscreen control, the canvas sends its frames to the
  // browser's compositor itself: a present then costs no frame of the page
  // (style, paint, commit), only the picture's own. Opaque: the compositor
  // need not draw what lies under it.
  var frameCanvas = view.transferControlToOffscreen ? view.transferControlToOffscreen() : view;
  var vctx = frameCanvas.getContext('2d', { alpha: false });
  var displayOpen = false;
  Module['qmFrameCanvas'] = frameCanvas;

  function isFullscreen() { return document.fullscreenElement === app; }

  function stored(name) {
    try { return window.localStorage.getItem(name); } catch (e) { return null; }
  }
  function store(name, value) {
    try { window.localStorage.setItem(name, value); } catch (e) {}
  }

  var MARGIN = 8, GAP = 8, SIDE_MIN = 150, SMALL = 640;
  // The room kept under the buttons for the panels (they scroll within it):
  // the chapter list's line, and five lines of the page's text when it is shown.
  var CHAPTERS_ROOM = 34, CAPTIONS_ROOM = 5 * 16 * 1.4 + 16;
  var CAPTIONS_BY_DEFAULT_BELOW = 700;
  var captionsOn = stored('qm-text') !== null ? stored('qm-text') === '1'
    : document.documentElement.clientWidth < CAPTIONS_BY_DEFAULT_BELOW;
  function panelsRoom() { return CHAPTERS_ROOM + (captionsOn ? CAPTIONS_ROOM : 0); }
  // The largest 4:3 screen, in whole CSS pixels of 4k x 3k, that fits beside
  // the controls: under them, or at their side with the width the screen
  // leaves them (as long as they fit the height), whichever is larger. A
  // small page gives the screen its edges (qm.css: #app's padding).
  // The panels keep their room whatever they show, so that nothing moves when
  // one opens; the picture changes only with the window (and full screen).
  var screenK = 0;
  function layout() {
    var W = document.documentElement.clientWidth, H = window.innerHeight;
    var full = isFullscreen();
    var small = W < SMALL || H < SMALL;
    var mx = full ? 0 : small ? 1 : MARGIN, my = mx;
    panels.style.height = (full ? 0 : panelsRoom()) + 'px';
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
    screenK = k;
    view.style.width = 4 * k + 'px';
    view.style.height = 3 * k + 'px';
    helpPanel.style.fontSize = Math.max(12, Math.min(16, k / 6)) + 'px';
    fitPanels();
    showBold();
    app.classList.add('ready');
  }

  // The panels get what the picture and the buttons leave, and at least
  // their room.
  function fitPanels() {
    if (isFullscreen()) return;
    var W = document.documentElement.clientWidth, H = window.innerHeight;
    var my = W < SMALL || H < SMALL ? 1 : MARGIN, room = panelsRoom();
    panels.style.height = room + 'px';
    var used = side.offsetHeight + (app.className === 'below' ? 3 * screenK + GAP : 0);
    panels.style.height = room + Math.max(0, H - 2 * my - used) + 'px';
  }

  Module['qmOpenDisplay'] = function (w, h) {
    frameCanvas.width = w;
    frameCanvas.height = h;
    vctx.fillStyle = '#000';
    vctx.fillRect(0, 0, w, h);
    displayOpen = true;
    statusLine.textContent = '';
    layout();
  };

  Module['qmCloseDisplay'] = function () {
    displayOpen = false;
    vctx.fillStyle = '#000';
    vctx.fillRect(0, 0, frameCanvas.width, frameCanvas.height);
  };

  // The frame as an ImageData on the program's memory: a present copies
  // only its new rows into the canvas, and allocates nothing. A view of
  // another buffer, place or size (the memory grew, the screen changed) is
  // made again.
  var frameImage = null, frameBuffer = null, frameAt = -1;
  Module['qmPresent'] = function (buffer, at, w, h, y0, y1, background) {
    if (frameCanvas.width !== w || frameCanvas.height !== h) {
      frameCanvas.width = w;
      frameCanvas.height = h;
    }
    if (buffer !== frameBuffer || at !== frameAt || !frameImage || frameImage.width !== w || frameImage.height !== h) {
      frameImage = new ImageData(new Uint8ClampedArray(buffer, at, w * h * 4), w, h);
      frameBuffer = buffer;
      frameAt = at;
    }
    vctx.putImageData(frameImage, 0, 0, 0, y0, w, y1 - y0);
    frameBackground = background;
    if (bold) boldRows(frameImage.data, w, h, y0, y1);
  };

  window.addEventListener('resize', layout);

  // --- the bold view ---

  // For a projector: each drawn pixel grows one device pixel to the right
  // and below. It is drawn over the picture at the device's resolution from
  // a copy of the frame whose background is clear, shifted by one device
  // pixel each way under the unshifted copy; the frame canvas itself stays
  // the program's picture.
  var bold = stored('qm-bold') === '1', boldButton = $('bold');
  var keyed = document.createElement('canvas'), kctx = keyed.getContext('2d');
  var frameBackground = 0, boldPending = false;  // the background's 0xRRGGBB

  // rows: the whole frame's R, G, B, A bytes, of which rows [y0, y1) are new.
  var clearImage = null;
  function boldRows(rows, w, h, y0, y1) {
    if (keyed.width !== w || keyed.height !== h) {
      keyed.width = w;
      keyed.height = h;
    }
    if (!clearImage || clearImage.width !== w || clearImage.height !== h) clearImage = new ImageData(w, h);
    var clear = clearImage.data, end = y1 * w * 4;
    var r = frameBackground >> 16 & 255, g = frameBackground >> 8 & 255, b = frameBackground & 255;
    for (var i = y0 * w * 4; i < end; i += 4) {
      clear[i] = rows[i];
      clear[i + 1] = rows[i + 1];
      clear[i + 2] = rows[i + 2];
      clear[i + 3] = rows[i] === r && rows[i + 1] === g && rows[i + 2] === b ? 0 : 255;
    }
    kctx.putImageData(clearImage, 0, 0, 0, y0, w, y1 - y0);
    if (!boldPending) {
      boldPending = true;
      window.requestAnimationFrame(drawBold);
    }
  }

  // A picture smaller than the frame loses pixels when scaled down: there the
  // frame's pixels grow first, by one of theirs, and the result is scaled.
  var shrunk = document.createElement('canvas');
  function drawBold() {
    boldPending = false;
    if (!bold) return;
    var W = boldView.width, H = boldView.height, small = W < keyed.width || H < keyed.height;
    var target = small ? shrunk : boldView;
    if (small && (shrunk.width !== keyed.width || shrunk.height !== keyed.height)) {
      shrunk.width = keyed.width;
      shrunk.height = keyed.height;
    }
    var ctx = target.getContext('2d'), w = target.width, h = target.height;
    ctx.imageSmoothingEnabled = false;
    ctx.fillStyle = '#' + (0x1000000 + frameBackground).toString(16).slice(1);
    ctx.fillRect(0, 0, w, h);
    [[1, 1], [0, 1], [1, 0], [0, 0]].forEach(function (d) {
      ctx.drawImage(keyed, 0, 0, keyed.width, keyed.height, d[0], d[1], w, h);
    });
    if (small) {
      var out = boldView.getContext('2d');
      out.imageSmoothingEnabled = false;
      out.drawImage(shrunk, 0, 0, W, H);
    }
  }

  // The overlay's size in device pixels; the whole frame again.
  function showBold() {
    boldButton.setAttribute('aria-pressed', bold ? 'true' : 'false');
    boldView.hidden = !bold;
    if (!bold) return;
    var dpr = window.devicePixelRatio || 1;
    boldView.style.width = view.style.width;
    boldView.style.height = view.style.height;
    boldView.width = Math.round(parseFloat(view.style.width) * dpr);
    boldView.height = Math.round(parseFloat(view.style.height) * dpr);
    var w = frameCanvas.width, h = frameCanvas.height;
    boldRows(vctx.getImageData(0, 0, w, h).data, w, h, 0, h);
  }

  // The bold view is a control of the back end (F10, as on the desktop);
  // before the program runs and after it ends the page keeps the setting.
  Module['qmBold'] = bold;
  function setBold(b) {
    if (b === bold) return;
    bold = b;
    Module['qmBold'] = bold;
    store('qm-bold', bold ? '1' : '0');
    showBold();
  }
  function toggleBold() {
    if (running) control(BOLD);
    else setBold(!bold);
  }
  boldButton.addEventListener('click', function () {
    startAudio();
    toggleBold();
  });

  // --- the page's text, shown ---

  // The live region's text (qm-moments.js fills it) shown under the picture
  // at a readable size, or kept for screen readers only.
  var captionsButton = $('captions');
  function showCaptions() {
    pageText.className = captionsOn ? 'qm-captions' : 'qm-reader-only';
    captionsButton.setAttribute('aria-pressed', captionsOn ? 'true' : 'false');
  }
  captionsButton.addEventListener('click', function () {
    startAudio();
    captionsOn = !captionsOn;
    store('qm-text', captionsOn ? '1' : '0');
    showCaptions();
    fitPanels();
  });
  showCaptions();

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

  Module['qmPush'] = push;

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

  // A control of the page that has the focus: Enter and Space are its own.
  function focusedControl() {
    var a = document.activeElement;
    return a && a !== view && a.matches && a.matches('button, a[href], summary') ? a : null;
  }

  // The ReadKey codes of a keydown, or null for a key the program never sees.
  function codesOf(e) {
    var k = e.key;
    if (CONTROL.hasOwnProperty(k)) return [CONTROL[k]];
    if (EXTENDED.hasOwnProperty(k)) return [0, EXTENDED[k]];
    var f = /^F([2-4])$/.exec(k);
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
    // Esc leaves full screen, and only then is not the program's.
    if (e.key === 'Escape' && isFullscreen() && !helpOpen) {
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
    if (e.key === 'F10') {
      e.preventDefault();
      if (!e.repeat) toggleBold();
      return;
    }
    if (helpOpen && e.key === 'Tab') {
      // The dialog keeps the focus: its Close button is its only control.
      e.preventDefault();
      helpClose.focus();
      return;
    }
    if ((e.key === 'Enter' || e.key === ' ') && focusedControl()) return;
    // Tab moves the focus, except within the picture; Shift+Tab leaves it.
    if (e.key === 'Tab' && (document.activeElement !== view || e.shiftKey)) return;
    var codes = codesOf(e);
    if (!codes) return;
    e.preventDefault();
    push(codes);
  });

  // On-screen keys and controls act on the press, and a tap leaves the focus
  // where it was; from the keyboard they act as any button does.
  function onPress(b, act) {
    b.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      startAudio();
      act();
    });
    // Enter or Space on the focused button.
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
  });
  function showFullscreen() {
    fsButton.textContent = isFullscreen() ? said('web script: button', 'Exit full screen')
                                          : said('web script: button', 'Full screen');
  }
  Module['qmRetext'].push(showFullscreen);
  document.addEventListener('fullscreenchange', function () {
    showFullscreen();
    layout();
  });

  // --- the hint: only what works here ---

  var finePointer = window.matchMedia && window.matchMedia('(any-pointer: fine)').matches;
  Module['qmFinePointer'] = finePointer;
  function showHint() {
    hint.textContent = !finePointer ? said('web script: hint', 'Tap the keys the screen names; Help lists all.')
      : app.requestFullscreen
        ? said('web script: hint', 'Keys: the letters and digits the screen names, Enter, Space, the arrows; ' +
               'F1 help, F5 pause, F6/F7 slower/faster, F9 sound, F10 bold, F11 full screen. ' +
               'Or use the buttons (Tab reaches them).')
        : said('web script: hint', 'Keys: the letters and digits the screen names, Enter, Space, the arrows; ' +
               'F1 help, F5 pause, F6/F7 slower/faster, F9 sound, F10 bold. Or use the buttons (Tab reaches them).');
  }
  showHint();
  Module['qmRetext'].push(showHint);

  // --- the speaker ---

  var actx = null, master = null, osc = null, oscGain = null;
  var hzNow = 0, muted = false, idleTimer = 0;
  var anchored = false, anchorAudio = 0, anchorMs = 0, lastAt = 0;
  muted = stored('qm-mute') === '1';

  // Browsers let a page make sound only after a key press or a click: the
  // audio context is made at the first, and rests until a tone plays (a
  // running context costs the browser's audio service its stream).
  function startAudio() {
    if (!actx) {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try { actx = new AC(); } catch (e) { return; }
      master = actx.createGain();
      master.gain.value = muted ? 0 : VOLUME;
      master.connect(actx.destination);
      if (hzNow === 0) actx.suspend();
    } else if (hzNow > 0 && actx.state === 'suspended') {
      actx.resume();
    }
  }

  // The audio time at which a change made for inMs from now plays: a fixed
  // latency after that moment, so that short tones keep their length. The
  // two clocks are lined up again only in silence (they drift, and a
  // resumed context's clock starts late), never between a tone's start and
  // its end, and never so that this change would come before one already
  // made (the program runs ahead of the clock: changes are made up to a
  // frame early).
  function audioTime(inMs) {
    var now = actx.currentTime, ms = performance.now(), ahead = inMs / 1000;
    var t = anchorAudio + (ms - anchorMs) / 1000;
    if (!anchored || !osc && (t < now + 0.002 || t > now + LATENCY_S + 0.15)) {
      anchorAudio = Math.max(now + LATENCY_S, lastAt - ahead);
      anchorMs = ms;
      anchored = true;
      t = anchorAudio;
    }
    t += ahead;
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

  Module['qmTone'] = function (hz, inMs) {
    if (hz === hzNow) return;
    hzNow = hz;
    if (!actx) return;
    if (hz > 0) {
      clearTimeout(idleTimer);
      idleTimer = 0;
      if (actx.state === 'suspended') actx.resume();
    }
    var t = audioTime(inMs || 0);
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

  // The help dialog: the back end's help lines as a table of keys, headings
  // and remarks. On a touch screen the keys around the program are named by
  // their buttons (a row by its first key, in any language).
  var helpPanel = $('helppanel'), helpText = $('helptext'), helpClose = $('helpclose');
  function touchRow(key) {
    switch (key) {
      case 'F1': return [said('web script: help dialog', 'Help'), said('web script: help dialog', 'this help')];
      case 'F2': return [said('web script: help dialog', 'Moment link'),
                         said('web script: help dialog', 'a link that starts again at this moment')];
      case 'F5': return [said('web script: help dialog', 'Pause'), said('web script: help dialog', 'pause and resume')];
      case 'F6': return [said('web script: help dialog', 'Slower, Faster'),
                         said('web script: help dialog', 'slower, faster (x1/4 to x4)')];
      case 'F9': return [said('web script: help dialog', 'Sound'), said('web script: help dialog', 'sound off and on')];
      case 'F10': return [said('web script: help dialog', 'Bold'),
                          said('web script: help dialog', 'thicker lines, for a projector')];
      case 'F11': return [said('web script: help dialog', 'Full screen'),
                          said('web script: help dialog', 'full screen on and off')];
      default: return null;
    }
  }
  function showHelp(text) {
    helpText.textContent = '';
    var table = null;
    var lines = text.split('\n');
    while (lines.length && !lines[lines.length - 1]) lines.pop();
    lines.forEach(function (line, i) {
      // The last line says that any key closes the help.
      if (!finePointer && i === lines.length - 1) {
        line = said('web script: help dialog', 'Close, or any key button, closes this help.');
      }
      var row = /^  (\S.*?)\s{2,}(.*)$/.exec(line);
      if (row) {
        var cells = [row[1], row[2]];
        var touch = finePointer ? null : touchRow(row[1].split(/[ ,]/)[0]);
        if (touch) cells = touch;
        else if (!finePointer && /^F\d/.test(row[1])) return;  // a key with no button here
        if (!table) table = helpText.appendChild(document.createElement('table'));
        var tr = table.insertRow();
        tr.insertCell().textContent = cells[0];
        tr.insertCell().textContent = cells[1];
        return;
      }
      table = null;
      if (!line) return;
      var p = helpText.appendChild(document.createElement(i === 0 ? 'h2' : 'p'));
      if (i === 0) p.id = 'helptitle';
      p.textContent = line;
    });
  }

  // Opening the dialog takes the focus into it; closing gives it back.
  var focusBeforeHelp = null;
  function showHelpOpen(open) {
    if (open === !helpPanel.hidden) return;
    helpPanel.hidden = !open;
    if (open) {
      var a = document.activeElement;
      focusBeforeHelp = a && a !== document.body && !helpPanel.contains(a) ? a : null;
      helpClose.focus();
    } else if (helpPanel.contains(document.activeElement) || document.activeElement === document.body) {
      if (focusBeforeHelp && document.contains(focusBeforeHelp)) focusBeforeHelp.focus();
      else helpClose.blur();
      focusBeforeHelp = null;
    }
  }
  helpClose.addEventListener('click', function () {
    if (helpOpen) control(HELP);
  });

  function showControls(p, s, m, h) {
    paused = p;
    speed = s;
    helpOpen = !!h;
    if (typeof h === 'string' && h) showHelp(h);
    showHelpOpen(helpOpen);
    if (m !== muted) {
      muted = m;
      Module['qmMuted'] = muted;
      store('qm-mute', muted ? '1' : '0');
      if (master) master.gain.setValueAtTime(muted ? 0 : VOLUME, actx.currentTime);
    }
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    muteButton.textContent = muted ? said('web script: button', 'Sound: off') : said('web script: button', 'Sound: on');
    pauseButton.setAttribute('aria-pressed', paused ? 'true' : 'false');
    pauseButton.textContent = paused ? said('web script: button', 'Resume') : said('web script: button', 'Pause');
    helpButton.setAttribute('aria-pressed', helpOpen ? 'true' : 'false');
    var parts = [];
    if (paused) parts.push(said('web script: status', 'PAUSED'));
    if (speed !== 4) parts.push(said('web script: status', 'Speed') + ' ' + SPEEDS[speed]);
    mark.textContent = parts.join(' \u00b7 ');
  }
  Module['qmShowControls'] = function (p, s, m, h, b) {
    running = true;
    setBold(!!b);
    showControls(p, s, m, h);
  };
  showControls(false, 4, muted, '');
  Module['qmRetext'].push(function () { showControls(paused, speed, muted, helpOpen); });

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
    statusLine.textContent = message || said('web script: status', 'The program has ended.');
    statusButton(said('web script: button', 'Start again'), function () { window.location.reload(); });
  }

  // A tap on Q that ended the whole run is asked about afterwards: the run
  // is deterministic, so going back is starting again from the keys read
  // before that Q (#keys=, played at full speed), which gives the same screen.
  var LAST_Q = /(\{wait \d+\})?Q$/;
  function askBeforeEnding(before) {
    statusLine.textContent = said('web script: status', 'Q ends the program.');
    statusButton(said('web script: button', 'End'), function () { showEnded(); });
    statusButton(said('web script: button', 'Go back'), function () {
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
    statusLine.textContent = said('web script: status', 'The program stopped:') + ' ' + what;
  };

  // Laid out once every script has added its part of the page (the language
  // menu among them), so that the page first shown is final.
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', layout);
  else layout();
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
