// What the page knows of the machine (WebDevice.cpp) and the URL opener
// (WebUrlOpener.cpp).
mergeInto(LibraryManager.library, {
  $quenbyDevice: {
    battery: null,   // the BatteryManager once the browser gave it
    asked: false,
    text: function (s) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
    askBattery: function () {
      if (quenbyDevice.asked) return;
      quenbyDevice.asked = true;
      try {
        if (navigator.getBattery) {
          navigator.getBattery().then(function (b) { quenbyDevice.battery = b; }, function () {});
        }
      } catch (e) {}
    },
  },

  quenby_web_device_locale__deps: ['$quenbyDevice'],
  quenby_web_device_locale: function () {
    quenbyDevice.askBattery();
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    return quenbyDevice.text(String(list[0] || ''));
  },

  quenby_web_device_os__deps: ['$quenbyDevice'],
  quenby_web_device_os: function () {
    var ua = navigator.userAgent || '';
    var os = 'Web';
    var m;
    if ((m = /Android [0-9.]+/.exec(ua))) os = m[0];
    else if ((m = /(iPhone|iPad|iPod).*? OS ([0-9_]+)/.exec(ua))) os = 'iOS ' + m[2].replace(/_/g, '.');
    else if ((m = /Windows NT [0-9.]+/.exec(ua))) os = m[0];
    else if ((m = /Mac OS X [0-9_.]+/.exec(ua))) os = m[0].replace(/_/g, '.');
    else if (/CrOS/.test(ua)) os = 'ChromeOS';
    else if (/Linux/.test(ua)) os = 'Linux';
    return quenbyDevice.text(os + ' / browser');
  },

  quenby_web_device_model__deps: ['$quenbyDevice'],
  quenby_web_device_model: function () {
    var ua = navigator.userAgent || '';
    var m = /(Firefox|Edg|OPR|Chrome|Chromium|Safari)\/([0-9]+)/.exec(ua);
    return quenbyDevice.text(m ? (m[1] === 'Edg' ? 'Edge' : m[1]) + ' ' + m[2] : 'Browser');
  },

  quenby_web_device_handheld: function () {
    try {
      return window.matchMedia('(pointer: coarse)').matches && !window.matchMedia('(any-pointer: fine)').matches ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  quenby_web_device_battery_level__deps: ['$quenbyDevice'],
  quenby_web_device_battery_level: function () {
    quenbyDevice.askBattery();
    var b = quenbyDevice.battery;
    // A machine on mains without a battery reports level 1, charging, never discharging.
    if (!b || (b.charging && b.level === 1 && b.chargingTime === 0 && b.dischargingTime === Infinity)) return -1;
    return b.level;
  },

  quenby_web_device_battery_charging__deps: ['$quenbyDevice'],
  quenby_web_device_battery_charging: function () {
    var b = quenbyDevice.battery;
    return b ? (b.charging ? 1 : 0) : -1;
  },

  quenby_web_device_pixel_ratio: function () { return window.devicePixelRatio || 1; },

  quenby_web_open_url: function (urlPtr) {
    var url = UTF8ToString(urlPtr);
    try {
      if (/^mailto:/i.test(url)) {
        window.location.href = url;
        return 1;
      }
      var w = window.open(url, '_blank', 'noopener,noreferrer');
      // With noopener the browser answers null even when the tab opened.
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
