// fetch for HttpClient (WebHttp.cpp): one GET per id, answered through
// quenby_web_fetch_done. Nothing is cached by the browser on the way (the
// trusted clock reads a fresh Date header; deals and catalogues change).
mergeInto(LibraryManager.library, {
  $quenbyFetch: { flights: {} },

  quenby_web_fetch_start__deps: ['$quenbyFetch', 'malloc', 'free'],
  quenby_web_fetch_start: function (id, urlPtr, timeoutSeconds, maxBytes) {
    var url = UTF8ToString(urlPtr);
    var abort = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var flight = { abort: abort, timedOut: false, timer: 0 };
    quenbyFetch.flights[id] = flight;
    var text = function (s) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    };
    var finish = function (status, error, date, bytes, message) {
      if (quenbyFetch.flights[id] !== flight) return;  // aborted
      delete quenbyFetch.flights[id];
      clearTimeout(flight.timer);
      var datePtr = text(date || '');
      var messagePtr = text(message || '');
      var length = bytes ? bytes.length : 0;
      var bodyPtr = _malloc(length > 0 ? length : 1);
      if (length > 0) HEAPU8.set(bytes, bodyPtr);
      try {
        _quenby_web_fetch_done(id, status, error, datePtr, bodyPtr, length, messagePtr);
      } finally {
        _free(datePtr);
        _free(messagePtr);
        _free(bodyPtr);
      }
    };
    flight.timer = setTimeout(function () {
      flight.timedOut = true;
      if (abort) abort.abort();
      finish(0, 1, '', null, 'no answer within ' + timeoutSeconds + ' s');
    }, Math.max(1, timeoutSeconds * 1000));
    var options = { method: 'GET', cache: 'no-store', credentials: 'same-origin', redirect: 'follow' };
    if (abort) options.signal = abort.signal;
    var response = null;
    fetch(url, options).then(function (r) {
      response = r;
      var declared = Number(r.headers.get('Content-Length'));
      if (declared > maxBytes) {
        if (abort) abort.abort();
        finish(r.status, 2, r.headers.get('Date'), null, 'body larger than ' + maxBytes + ' bytes');
        return null;
      }
      return r.arrayBuffer();
    }).then(function (buffer) {
      if (buffer === null || buffer === undefined) return;
      if (buffer.byteLength > maxBytes) {
        finish(response.status, 2, response.headers.get('Date'), null, 'body larger than ' + maxBytes + ' bytes');
        return;
      }
      finish(response.status, 0, response.headers.get('Date'), new Uint8Array(buffer), '');
    }).catch(function (e) {
      if (flight.timedOut) return;
      finish(response ? response.status : 0, 3, '', null, String(e && e.message ? e.message : e));
    });
  },

  quenby_web_fetch_abort__deps: ['$quenbyFetch'],
  quenby_web_fetch_abort: function (id) {
    var flight = quenbyFetch.flights[id];
    if (!flight) return;
    delete quenbyFetch.flights[id];
    clearTimeout(flight.timer);
    if (flight.abort) flight.abort.abort();
  },
});
