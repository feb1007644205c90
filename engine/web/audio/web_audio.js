// Web Audio one-shots for AudioService (WebAudio.cpp). Clips are decoded
// asynchronously into buffers; a clip still decoding, or asked for while the
// context is suspended (before the first touch or key), is not played.
mergeInto(LibraryManager.library, {
  $quenbyAudio: {
    context: null,
    clips: {},   // id -> { buffer, sources: [] }
    nextId: 1,
    active: 0,
    unlockListening: false,
    listenForUnlock: function () {
      if (quenbyAudio.unlockListening) return;
      quenbyAudio.unlockListening = true;
      var unlock = function () {
        var c = quenbyAudio.context;
        if (!c || c.state === 'running') return;
        c.resume().catch(function () {});
      };
      // Browsers allow a start from these gestures; every one is tried, as a
      // context may be suspended again (a phone call, the page in the background).
      ['pointerdown', 'pointerup', 'touchend', 'keydown', 'click'].forEach(function (type) {
        window.addEventListener(type, unlock, { capture: true, passive: true });
      });
    },
  },

  quenby_web_audio_open__deps: ['$quenbyAudio'],
  quenby_web_audio_open: function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      quenbyAudio.context = new Context();
    } catch (e) {
      return 0;
    }
    quenbyAudio.listenForUnlock();
    return 1;
  },

  quenby_web_audio_decode__deps: ['$quenbyAudio'],
  quenby_web_audio_decode: function (bytesPtr, length) {
    var c = quenbyAudio.context;
    if (!c || length <= 0) return 0;
    var id = quenbyAudio.nextId++;
    var clip = { buffer: null, sources: [] };
    quenbyAudio.clips[id] = clip;
    var copy = HEAPU8.slice(bytesPtr, bytesPtr + length).buffer;
    var done = function (buffer) { clip.buffer = buffer; };
    var failed = function (e) { console.warn('Audio: a clip could not be decoded: ' + e); };
    try {
      var p = c.decodeAudioData(copy, done, failed);
      if (p && p.catch) p.catch(function () {});
    } catch (e) {
      failed(e);
    }
    return id;
  },

  quenby_web_audio_play__deps: ['$quenbyAudio'],
  quenby_web_audio_play: function (id, volume) {
    var c = quenbyAudio.context;
    var clip = quenbyAudio.clips[id];
    if (!c || !clip || !clip.buffer || c.state !== 'running') return 0;
    var source = c.createBufferSource();
    source.buffer = clip.buffer;
    var gain = c.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(c.destination);
    clip.sources.push(source);
    ++quenbyAudio.active;
    source.onended = function () {
      var i = clip.sources.indexOf(source);
      if (i >= 0) clip.sources.splice(i, 1);
      --quenbyAudio.active;
      gain.disconnect();
    };
    source.start();
    return 1;
  },

  quenby_web_audio_stop__deps: ['$quenbyAudio'],
  quenby_web_audio_stop: function (id) {
    var clip = quenbyAudio.clips[id];
    if (!clip) return;
    clip.sources.slice().forEach(function (s) { try { s.stop(); } catch (e) {} });
  },

  quenby_web_audio_stop_all__deps: ['$quenbyAudio'],
  quenby_web_audio_stop_all: function () {
    for (var id in quenbyAudio.clips) {
      quenbyAudio.clips[id].sources.slice().forEach(function (s) { try { s.stop(); } catch (e) {} });
    }
  },

  quenby_web_audio_free__deps: ['$quenbyAudio'],
  quenby_web_audio_free: function (id) {
    var clip = quenbyAudio.clips[id];
    if (!clip) return;
    clip.sources.slice().forEach(function (s) { try { s.stop(); } catch (e) {} });
    delete quenbyAudio.clips[id];
  },

  quenby_web_audio_active__deps: ['$quenbyAudio'],
  quenby_web_audio_active: function () { return quenbyAudio.active; },
});
