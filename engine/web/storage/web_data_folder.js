// The data folder of the web build (/data) kept in the browser's IndexedDB,
// so that a reload finds what the game wrote there, as the desktop finds its
// data folder: the theme and cross-promotion catalogues with their downloaded
// pictures and bundles, the analytics events. The files keep the desktop's
// formats; the folder is emscripten's IDBFS, a memory file system with a copy
// in IndexedDB.
//
// Before main runs, the stored copy is read into /data (the start waits for
// it). Every file closed after writing, renamed or removed below /data then
// sends the folder back to IndexedDB a moment later (one write for a burst of
// changes); the page's hide and leave send it at once (quenby_web_data_sync,
// from WebApplication's save). A browser without IndexedDB (or one that
// refuses it) leaves /data in memory for the visit, as before, and the
// refusal is logged; nothing read is ever written back over by an empty copy.
mergeInto(LibraryManager.library, {
  $quenbyData__deps: ['$FS', '$IDBFS'],
  $quenbyData__postset: 'quenbyData.install();',
  $quenbyData: {
    root: '/data',
    kept: false,      // the stored copy was read: changes may go back
    syncing: false,   // a write to IndexedDB is under way
    again: false,     // more changed while it ran
    timer: 0,
    delayMs: 250,     // changes within this time go back together
    inside: function (path) {
      return typeof path === 'string' && (path === quenbyData.root || path.indexOf(quenbyData.root + '/') === 0);
    },
    install: function () {
      // Changes below the folder, whichever call made them. (FS's calls are
      // looked up on the object at each use, so wrapping them here is seen by
      // every file call of the program.)
      var changed = function () { quenbyData.changed(); };
      var close = FS.close;
      FS.close = function (stream) {
        var wrote = stream && quenbyData.inside(stream.path) && (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
        var r = close.apply(this, arguments);
        if (wrote) changed();
        return r;
      };
      ['rename', 'unlink', 'rmdir', 'mkdir', 'truncate'].forEach(function (name) {
        var f = FS[name];
        if (typeof f !== 'function') return;
        FS[name] = function (path, other) {
          var r = f.apply(this, arguments);
          if (quenbyData.inside(path) || quenbyData.inside(other)) changed();
          return r;
        };
      });
      addOnPreRun(function () { quenbyData.mount(); });
    },
    refused: function (why) {
      console.warn('quenby: the stored data folder cannot be read; this visit keeps it in memory (' + why + ')');
    },
    mount: function () {
      try {
        FS.mkdir(quenbyData.root);
      } catch (e) {}
      // IDBFS would abort the whole program on a browser without IndexedDB.
      var idb = null;
      try {
        idb = typeof indexedDB != 'undefined' ? indexedDB : window.indexedDB;
      } catch (e) {}
      if (!idb) {
        quenbyData.refused('no IndexedDB');
        return;
      }
      try {
        FS.mount(IDBFS, {}, quenbyData.root);
      } catch (e) {
        quenbyData.refused(e);
        return;
      }
      addRunDependency('quenby-data');
      var done = false;
      var finish = function (err) {
        if (done) return;
        done = true;
        if (err) quenbyData.refused(err);
        else quenbyData.kept = true;
        removeRunDependency('quenby-data');
      };
      // An IndexedDB that never answers must not keep the game from starting.
      setTimeout(function () { finish('no answer in 10 s'); }, 10000);
      try {
        FS.syncfs(true, finish);
      } catch (e) {
        finish(e);
      }
    },
    changed: function () {
      if (!quenbyData.kept || quenbyData.timer) return;
      quenbyData.timer = setTimeout(function () {
        quenbyData.timer = 0;
        quenbyData.sync();
      }, quenbyData.delayMs);
    },
    sync: function () {
      if (!quenbyData.kept) return;
      if (quenbyData.timer) {
        clearTimeout(quenbyData.timer);
        quenbyData.timer = 0;
      }
      if (quenbyData.syncing) {
        quenbyData.again = true;
        return;
      }
      quenbyData.syncing = true;
      try {
        FS.syncfs(false, function (err) {
          quenbyData.syncing = false;
          if (err) console.warn('quenby: the data folder is not stored (' + err + ')');
          if (quenbyData.again) {
            quenbyData.again = false;
            quenbyData.sync();
          }
        });
      } catch (e) {
        quenbyData.syncing = false;
        console.warn('quenby: the data folder is not stored (' + e + ')');
      }
    },
  },

  quenby_web_data_sync__deps: ['$quenbyData'],
  quenby_web_data_sync: function () {
    quenbyData.sync();
  },
});
