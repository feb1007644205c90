// The page around the game (WebApplication.cpp): the canvas's size, pointer
// and touch, keys, the browser's back gesture, and the page's life cycle.
// Each event goes straight to the C side, which queues it for the next frame
// (the life-cycle ones act at once: a hidden page may be closed any moment).
mergeInto(LibraryManager.library, {
  $quenbyPage: {
    canvas: null,
    primary: null,        // the pointer that drags: {id, mouse}; others are ignored until it lifts
    left: false,          // the game quit and the page is on its way out
    maxPixels: 0,
    // Keys as the desktop maps them; Escape is the back key.
    keyCodes: { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Enter: 4, ' ': 5, Spacebar: 5, Tab: 6 },
    measure: function () {
      var c = quenbyPage.canvas;
      var r = c.getBoundingClientRect();
      var w = r.width, h = r.height;
      if (!(w > 0 && h > 0)) { w = window.innerWidth; h = window.innerHeight; }
      var ratio = window.devicePixelRatio || 1;
      var pw = Math.max(1, Math.round(w * ratio)), ph = Math.max(1, Math.round(h * ratio));
      // A very dense large screen would make a drawing surface the GPU fills
      // slowly: the surface is scaled down to at most maxPixels, the browser
      // stretches it to the page.
      var scale = Math.sqrt(quenbyPage.maxPixels / (pw * ph));
      if (scale < 1) {
        pw = Math.max(1, Math.floor(pw * scale));
        ph = Math.max(1, Math.floor(ph * scale));
        ratio *= scale;
      }
      _quenby_web_resize(pw, ph, ratio);
    },
    // Page position of an event to drawing-buffer pixels, y up.
    position: function (e) {
      var c = quenbyPage.canvas;
      var r = c.getBoundingClientRect();
      var sx = r.width > 0 ? c.width / r.width : 1, sy = r.height > 0 ? c.height / r.height : 1;
      return [(e.clientX - r.left) * sx, c.height - (e.clientY - r.top) * sy];
    },
    pointer: function (kind, e) {
      var p = quenbyPage.primary;
      var mouse = e.pointerType === 'mouse';
      if (kind === 0) {
        if (p) return;  // a second finger while the first drags
        if (mouse && e.button !== 0) return;
        quenbyPage.primary = p = { id: e.pointerId, mouse: mouse };
        try { quenbyPage.canvas.setPointerCapture(e.pointerId); } catch (err) {}
        try { quenbyPage.canvas.focus({ preventScroll: true }); } catch (err) {}
      } else if (!p || p.id !== e.pointerId) {
        // A mouse moving without a button still moves the pointer (hover).
        if (kind === 1 && !p && mouse) {
          var h = quenbyPage.position(e);
          _quenby_web_pointer(1, 0, h[0], h[1]);
        }
        return;
      } else if (kind === 2 && mouse && e.button !== 0) {
        return;
      }
      var at = quenbyPage.position(e);
      _quenby_web_pointer(kind, p.mouse ? 0 : 1, at[0], at[1]);
      if (kind >= 2) quenbyPage.primary = null;
    },
  },

  quenby_web_page_start__deps: ['$quenbyPage'],
  quenby_web_page_start: function (maxPixels) {
    var c = Module['canvas'] || document.getElementById('quenby');
    if (!c) {
      console.error('quenby: the page has no canvas');
      return 0;
    }
    quenbyPage.canvas = c;
    quenbyPage.maxPixels = maxPixels;
    // The canvas takes every touch: no page scrolling, no pinch zoom, no
    // double-tap zoom, no text selection or callout.
    c.style.touchAction = 'none';
    c.style.userSelect = 'none';
    c.style.webkitUserSelect = 'none';
    c.addEventListener('pointerdown', function (e) { e.preventDefault(); quenbyPage.pointer(0, e); });
    c.addEventListener('pointermove', function (e) { e.preventDefault(); quenbyPage.pointer(1, e); });
    c.addEventListener('pointerup', function (e) { e.preventDefault(); quenbyPage.pointer(2, e); });
    c.addEventListener('pointercancel', function (e) { quenbyPage.pointer(3, e); });
    c.addEventListener('lostpointercapture', function (e) {
      var p = quenbyPage.primary;
      if (p && p.id === e.pointerId) quenbyPage.pointer(3, e);
    });
    var stop = function (e) { if (e.cancelable) e.preventDefault(); };
    c.addEventListener('touchstart', stop, { passive: false });
    c.addEventListener('touchmove', stop, { passive: false });
    c.addEventListener('touchend', stop, { passive: false });
    c.addEventListener('contextmenu', stop);
    document.addEventListener('gesturestart', stop);
    c.addEventListener('wheel', function (e) {
      e.preventDefault();
      var at = quenbyPage.position(e);
      // Notches as the desktop counts them, positive away from the player.
      var unit = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 0.1 : 100;
      _quenby_web_scroll(at[0], at[1], -e.deltaX / unit, -e.deltaY / unit);
    }, { passive: false });

    window.addEventListener('keydown', function (e) {
      if (e.isComposing || e.altKey) return;
      var ctrl = e.ctrlKey || e.metaKey;
      var code = -1, letter = 0;
      if (e.key === 'Escape' || e.key === 'Esc' || e.key === 'GoBack' || e.key === 'BrowserBack') {
        code = 8;
      } else if (e.key in quenbyPage.keyCodes) {
        code = quenbyPage.keyCodes[e.key];
      } else if (e.key && e.key.length === 1 && /[a-z]/i.test(e.key)) {
        code = 7;
        letter = e.key.toLowerCase().charCodeAt(0);
      }
      if (code < 0) return;
      // The browser keeps its own shortcuts (reload, new tab, ...) but for undo.
      if (e.metaKey && !(code === 7 && letter === 122)) return;
      e.preventDefault();
      _quenby_web_key(code, letter, ctrl ? 1 : 0, e.shiftKey ? 1 : 0, e.repeat ? 1 : 0);
    });
    window.addEventListener('blur', function () { _quenby_web_blur(); });

    // The browser's back (button, gesture, phone key) is the game's back key:
    // the page keeps one entry of its own on top of the history and puts it
    // back each time it is used.
    try {
      if (!history.state || !history.state.quenby) history.pushState({ quenby: 1 }, '');
      window.addEventListener('popstate', function () {
        history.pushState({ quenby: 1 }, '');
        _quenby_web_back();
      });
    } catch (err) {}

    var resize = function () { quenbyPage.measure(); };
    window.addEventListener('resize', resize);
    window.addEventListener('orientationchange', function () {
      resize();
      // Some phones report the new size only after the turn has settled.
      setTimeout(resize, 250);
    });
    if (window.visualViewport) window.visualViewport.addEventListener('resize', resize);
    if (window.ResizeObserver) new ResizeObserver(resize).observe(c);
    // A change of the pixel ratio (page zoom, another monitor) resizes no box.
    var watchRatio = function () {
      if (!window.matchMedia) return;
      var q = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var changed = function () {
        if (q.removeEventListener) q.removeEventListener('change', changed);
        resize();
        watchRatio();
      };
      if (q.addEventListener) q.addEventListener('change', changed);
    };
    watchRatio();

    document.addEventListener('visibilitychange', function () {
      _quenby_web_visibility(document.visibilityState === 'hidden' ? 1 : 0);
    });
    window.addEventListener('pagehide', function () { _quenby_web_pagehide(); });
    window.addEventListener('pageshow', function (e) {
      if (!e.persisted) return;
      // Back from the browser's page cache: a game that quit starts afresh.
      if (quenbyPage.left) location.reload();
      else _quenby_web_visibility(document.visibilityState === 'hidden' ? 1 : 0);
    });
    // Chrome freezes pages in the background without always hiding them
    // first, and wakes them with "resume".
    document.addEventListener('freeze', function () { _quenby_web_pagehide(); });
    document.addEventListener('resume', function () {
      _quenby_web_visibility(document.visibilityState === 'hidden' ? 1 : 0);
    });

    quenbyPage.measure();
    if (document.visibilityState === 'hidden') _quenby_web_visibility(1);
    return 1;
  },

  // After a quit: the page cannot close its own tab unless a script opened
  // it, so it goes back to where the player came from, or starts afresh.
  quenby_web_page_leave__deps: ['$quenbyPage'],
  quenby_web_page_leave: function () {
    quenbyPage.left = true;
    try { window.close(); } catch (e) {}
    setTimeout(function () {
      if (history.length > 2) history.go(-2);
      else location.reload();
    }, 150);
  },
});
