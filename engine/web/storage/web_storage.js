// localStorage for the preference store (LocalStoragePreferenceStore.cpp).
// Every access is guarded: a browser may refuse storage (privacy settings, a
// full quota), which must never stop the game.
mergeInto(LibraryManager.library, {
  $quenbyStorage: {
    get: function () {
      try { return window.localStorage; } catch (e) { return null; }
    },
    text: function (s) {
      if (s === null || s === undefined) return 0;
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
  },

  quenby_web_storage_usable__deps: ['$quenbyStorage'],
  quenby_web_storage_usable: function () {
    var s = quenbyStorage.get();
    if (!s) return 0;
    try {
      s.setItem('quenby:?', '1');
      s.removeItem('quenby:?');
      return 1;
    } catch (e) {
      // A full store still reads: the session goes on with what it holds.
      try { s.getItem('quenby:?'); return 1; } catch (e2) { return 0; }
    }
  },

  quenby_web_storage_keys__deps: ['$quenbyStorage'],
  quenby_web_storage_keys: function (prefixPtr) {
    var prefix = UTF8ToString(prefixPtr);
    var s = quenbyStorage.get();
    var keys = [];
    if (s) {
      try {
        for (var i = 0; i < s.length; ++i) {
          var k = s.key(i);
          if (k !== null && k.indexOf(prefix) === 0) keys.push(k.substring(prefix.length));
        }
      } catch (e) {}
    }
    return quenbyStorage.text(JSON.stringify(keys));
  },

  quenby_web_storage_get__deps: ['$quenbyStorage'],
  quenby_web_storage_get: function (keyPtr) {
    var s = quenbyStorage.get();
    if (!s) return 0;
    try { return quenbyStorage.text(s.getItem(UTF8ToString(keyPtr))); } catch (e) { return 0; }
  },

  quenby_web_storage_set__deps: ['$quenbyStorage'],
  quenby_web_storage_set: function (keyPtr, valuePtr) {
    var s = quenbyStorage.get();
    if (!s) return 0;
    try {
      s.setItem(UTF8ToString(keyPtr), UTF8ToString(valuePtr));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  quenby_web_storage_remove__deps: ['$quenbyStorage'],
  quenby_web_storage_remove: function (keyPtr) {
    var s = quenbyStorage.get();
    if (!s) return;
    try { s.removeItem(UTF8ToString(keyPtr)); } catch (e) {}
  },
});
