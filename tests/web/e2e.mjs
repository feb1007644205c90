// The web build end to end in the system's chromium, headless, driven by
// playwright-core: quenby-server serves the site folder on a free port; the
// page loads, the welcome panel is answered, a run is carried by pointer
// events on the canvas, the stock deals, undo takes it back, a reload finds
// the saved game, a phone viewport (touch) turns from portrait to landscape,
// and with the server stopped the service worker starts the game again.
// Screenshots go to QUENBY_WEB_SHOTS (default build-web/shots); the figures
// (first picture, transfer size, frame intervals while dragging) are printed
// and written to figures.json there.
//
// The server serves a copy of the site in a scratch folder (a second build is
// made of it to see the service worker replace its copy), removed at the end.
//
// Exit 77 (skipped) when chromium, playwright-core, the server or the site is
// missing. Settings: QUENBY_CHROMIUM, QUENBY_SERVER, QUENBY_WEB_SITE,
// QUENBY_WEB_SHOTS, QUENBY_WEB_REQUIRED.
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const SKIP = 77;

function which(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null;
  } catch {
    return null;
  }
}

const chromiumPath = process.env.QUENBY_CHROMIUM || which('chromium') || which('chromium-browser');
const serverPath = process.env.QUENBY_SERVER || join(repo, 'build', 'quenby-server');
const site = process.env.QUENBY_WEB_SITE || join(repo, 'build-web', 'site');
const shots = process.env.QUENBY_WEB_SHOTS || join(repo, 'build-web', 'shots');

// QUENBY_WEB_REQUIRED=1 (CI) turns a skip into a failure.
function skip(why) {
  const required = process.env.QUENBY_WEB_REQUIRED === '1';
  console.log(`web e2e ${required ? 'cannot run' : 'skipped'}: ${why}`);
  process.exit(required ? 1 : SKIP);
}
if (!chromiumPath || !existsSync(chromiumPath)) skip('no chromium (set QUENBY_CHROMIUM)');
if (!existsSync(join(here, 'node_modules', 'playwright-core'))) skip('no tests/web/node_modules (npm ci in tests/web)');
if (!existsSync(serverPath)) skip(`no ${serverPath}`);
for (const f of ['index.html', 'quenby.js', 'quenby.wasm', 'sw.js'])
  if (!existsSync(join(site, f))) skip(`no ${join(site, f)} (scripts/build-web.sh makes it)`);

const { chromium } = await import('playwright-core');

// ---------------------------------------------------------------- the server

class Server {
  constructor() {
    this.bytes = 0;
    this.lines = [];
  }
  // On `port` (0: any free one; the same port again keeps the page's origin).
  start(port = 0) {
    this.port = 0;
    return new Promise((ok, fail) => {
      this.proc = spawn(serverPath, ['--root', served, '--port', String(port)], { stdio: ['ignore', 'ignore', 'pipe'] });
      let buffer = '';
      const timer = setTimeout(() => fail(new Error('quenby-server did not start')), 10000);
      this.proc.stderr.setEncoding('utf8');
      this.proc.stderr.on('data', (chunk) => {
        buffer += chunk;
        let nl;
        while ((nl = buffer.indexOf('\n')) >= 0) {
          const line = buffer.slice(0, nl);
          buffer = buffer.slice(nl + 1);
          const started = /http:\/\/([\d.]+):(\d+)\//.exec(line);
          if (started && !this.port) {
            this.port = +started[2];
            clearTimeout(timer);
            ok(this);
            continue;
          }
          // "ADDRESS METHOD TARGET STATUS BODY-BYTES"
          const m = /^\S+ (\S+) (\S+) (\d+) (\d+)$/.exec(line);
          if (m) {
            this.lines.push({ method: m[1], target: m[2], status: +m[3], bytes: +m[4] });
            this.bytes += +m[4];
          }
        }
      });
      this.proc.on('exit', (code) => {
        clearTimeout(timer);
        if (!this.port) fail(new Error(`quenby-server ended (${code})`));
      });
    });
  }
  get url() {
    return `http://127.0.0.1:${this.port}/`;
  }
  stop() {
    if (!this.proc || this.proc.exitCode !== null) return Promise.resolve();
    return new Promise((ok) => {
      this.proc.once('exit', ok);
      this.proc.kill('SIGTERM');
    });
  }
}

// ---------------------------------------------------------------- checks

const results = [];
let current = '';
function check(ok, what) {
  if (!ok) throw new Error(`${current}: ${what}`);
}
async function step(name, body) {
  current = name;
  const t0 = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    results.push({ name, ok: false, error: String(e.stack || e) });
    console.log(`FAIL ${name}: ${e.stack || e}`);
    throw e;
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---------------------------------------------------------------- the game through its page

// One headless command line through the exported function; null before the
// runtime is up.
async function command(page, line) {
  const text = await page.evaluate((l) => {
    const M = window.Module;
    if (!M || !M.calledRun || typeof M.ccall !== 'function') return null;
    try {
      return M.ccall('quenby_command', 'string', ['string'], [l]);
    } catch (e) {
      return JSON.stringify({ ok: false, error: 'threw: ' + e });
    }
  }, line);
  return text ? JSON.parse(text) : null;
}

async function state(page) {
  return command(page, 'state');
}

// The members of a state that tell why a wait failed.
function brief(s) {
  if (!s || !s.table) return JSON.stringify(s)?.slice(0, 1500);
  const t = s.table;
  return JSON.stringify({
    screen: s.screen, paused: s.paused, panels: s.panels?.map((p) => p.name), state: t.state, steps: t.steps,
    score: t.score, stock: t.stock?.length, columns: t.columns?.map((c) => c.length), lifted: t.lifted?.length,
    removedRuns: t.removedRuns, masked: t.masked, alerts: t.alerts, hint: t.hint, cardsOk: t.cardsOk,
    undo: t.undo, stockAt: t.points?.stock, undoAt: t.points?.undo,
  });
}

async function until(page, what, test, ms = 20000) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    try {
      last = await state(page);
    } catch (e) {
      last = { error: String(e) };
    }
    if (last && !last.error && test(last)) return last;
    await sleep(100);
  }
  throw new Error(`${current}: timed out waiting for ${what}; last state: ${brief(last)}`);
}

// A quiet table whose cards stand still: the points of looks over 600 ms
// agree (after an undo of a deal the stock takes its taps again only once its
// cards are back in their places).
async function settled(page, what = 'a settled table', test = quiet, ms = 20000) {
  const end = Date.now() + ms;
  let last = await until(page, what, test, ms);
  let since = Date.now();
  while (Date.now() < end) {
    await sleep(150);
    const now = await until(page, what, test, Math.max(1000, end - Date.now()));
    if (JSON.stringify(now.table.points) !== JSON.stringify(last.table.points)) since = Date.now();
    else if (Date.now() - since >= 600) return now;
    last = now;
  }
  throw new Error(`${current}: the cards did not come to rest`);
}

const panelOpen = (s, name) => (s.panels || []).some((p) => p.name === name) ||
  (s.table?.panels || []).some((p) => p === name || p.endsWith('/' + name));
// Every card laid: the columns, the stock and the removed runs hold all 104.
const laid = (t) => t.columns.reduce((n, c) => n + c.length, 0) + t.stock.length + 13 * t.removedRuns === 104;
const playing = (s) => s.table && s.table.state === 'Playing' && !s.table.masked && s.table.cardsOk &&
  !(s.table.lifted || []).length && laid(s.table);
const quiet = (s) => playing(s) && !(s.panels || []).some((p) => p.name === 'NewPlayerPanel');

// Screen pixels of the game (y down) to CSS pixels of the page.
async function toPage(page, s, point) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('quenby').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  return { x: r.x + (point[0] * r.w) / s.screen.width, y: r.y + (point[1] * r.h) / s.screen.height };
}

function rankOf(card) {
  return +card.card.split('|')[0];
}
function suitOf(card) {
  return card.card.split('|')[1];
}
function tableKey(t) {
  return JSON.stringify({ columns: t.columns, stock: t.stock, score: t.score, steps: t.steps, undo: t.undo });
}

// A move the rules take: the top card of one column onto a column whose top
// card is one higher (same suit first), or onto an empty column.
function findMove(t) {
  const cols = t.columns;
  let best = null;
  for (let from = 0; from < 10; ++from) {
    const a = cols[from].at(-1);
    if (!a || a.back) continue;
    for (let to = 0; to < 10; ++to) {
      if (to === from) continue;
      const b = cols[to].at(-1);
      if (b && (b.back || rankOf(b) !== rankOf(a) + 1)) continue;
      const score = !b ? 0 : suitOf(a) === suitOf(b) ? 2 : 1;
      if (!best || score > best.score) best = { from, to, score };
    }
  }
  return best;
}

// Records requestAnimationFrame intervals in the page until stopped, and the
// time each of the game's frames takes on the main thread (between the
// runtime's pre- and post-main-loop hooks).
async function startFrameClock(page) {
  await page.evaluate(() => {
    const clock = (window.__quenbyFrames = { times: [], work: [], on: true, t0: 0 });
    const M = window.Module;
    clock.pre = M.preMainLoop;
    clock.post = M.postMainLoop;
    M.preMainLoop = () => {
      clock.t0 = performance.now();
      return clock.pre ? clock.pre() : undefined;
    };
    M.postMainLoop = () => {
      clock.work.push(performance.now() - clock.t0);
      if (clock.post) clock.post();
    };
    const tick = (t) => {
      clock.times.push(t);
      if (clock.on) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
async function stopFrameClock(page) {
  return page.evaluate(() => {
    const clock = window.__quenbyFrames;
    clock.on = false;
    window.Module.preMainLoop = clock.pre;
    window.Module.postMainLoop = clock.post;
    const d = [];
    for (let i = 1; i < clock.times.length; ++i) d.push(clock.times[i] - clock.times[i - 1]);
    return { intervals: d, work: clock.work };
  });
}

// Carries the top card of `from` to the landing point of `to`: with the mouse
// or with a finger (touch events through the DevTools protocol), in about a
// second of small steps as a hand would.
async function carry(page, s, from, to, { touch = false, cdp = null, steps = 40 } = {}) {
  const a = await toPage(page, s, s.table.points.columns[from].at(-1));
  const b = await toPage(page, s, s.table.points.landing[to]);
  const at = (i) => ({ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps });
  if (touch) {
    const tp = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: tp(a) });
    for (let i = 1; i <= steps; ++i) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: tp(at(i)) });
      await sleep(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; ++i) {
      await page.mouse.move(at(i).x, at(i).y);
      await sleep(16);
    }
    await page.mouse.up();
  }
}

async function press(page, s, point, { touch = false } = {}) {
  const p = await toPage(page, s, point);
  if (touch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

// Answers the welcome panel of a first start with "just play" (button 2).
async function pastWelcome(page, opts = {}) {
  const s = await until(page, 'the table or the welcome panel', (s) =>
    s.scene === 'NewMain' && s.table && s.table.page !== false && (panelOpen(s, 'NewPlayerPanel') || quiet(s)), 30000);
  if (panelOpen(s, 'NewPlayerPanel')) {
    const panel = s.panels.find((p) => p.name === 'NewPlayerPanel');
    const i = panel.buttons.indexOf(2);
    check(i >= 0 && panel.at, 'the welcome panel names where its "just play" button is');
    await sleep(600);  // the panel's opening animation
    await press(page, s, panel.at[i], opts);
  }
  return until(page, 'a dealt table', (s) => quiet(s) && s.table.stock.length === 50, 20000);
}

function median(a) {
  const b = [...a].sort((x, y) => x - y);
  return b.length ? b[Math.floor(b.length / 2)] : NaN;
}
function percentile(a, p) {
  const b = [...a].sort((x, y) => x - y);
  return b.length ? b[Math.min(b.length - 1, Math.floor(b.length * p))] : NaN;
}

// ---------------------------------------------------------------- the run

mkdirSync(shots, { recursive: true });
// Pictures are taken once the flips and glides of the last action are over.
const shot = async (page, name) => {
  await sleep(700);
  await page.screenshot({ path: join(shots, name) });
};
const figures = {};
const profile = mkdtempSync(join(tmpdir(), 'quenby-web-e2e-'));
// The server serves a copy of the site, so that a new build can be made of it.
const served = join(profile, 'site');
cpSync(site, served, { recursive: true, preserveTimestamps: true });
const server = await new Server().start();
const args = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--disable-features=Translate,MediaRouter', '--autoplay-policy=no-user-gesture-required',
];
const runningAsRoot = typeof process.getuid === 'function' && process.getuid() === 0;
let browser = null;
let failed = false;
const pageErrors = [];
const watch = (page, label) => {
  page.on('pageerror', (e) => pageErrors.push(`${label}: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') console.log(`  [${label} console] ${m.text()}`);
  });
};

try {
  // A persistent context in a fresh profile folder: service workers and the
  // stored preferences live there between the page's reloads.
  const desktop = await chromium.launchPersistentContext(join(profile, 'desktop'), {
    executablePath: chromiumPath, headless: true, chromiumSandbox: !runningAsRoot, args,
    viewport: { width: 1280, height: 800 },
  });
  browser = desktop;
  const page = desktop.pages()[0] || (await desktop.newPage());
  watch(page, 'desktop');
  let before = null;

  await step('first visit: the page loads and draws', async () => {
    const encoded = [];
    page.on('requestfinished', async (req) => {
      try {
        const sizes = await req.sizes();
        encoded.push({ url: req.url(), bytes: sizes.responseBodySize + sizes.responseHeadersSize });
      } catch {}
    });
    server.bytes = 0;
    await page.goto(server.url, { waitUntil: 'load' });
    const s = await until(page, 'the runtime', (s) => s.scene !== undefined, 30000);
    check(s.screen && s.screen.width > 0, 'state names the screen size');
    const first = await page.evaluate(() => {
      const m = performance.getEntriesByName('quenbyFirstFrame')[0];
      return m ? m.startTime : null;
    });
    check(first !== null, 'the page marked the first frame');
    await page.waitForFunction(() => {
      const l = document.getElementById('loader');
      return getComputedStyle(l).display === 'none' && !l.classList.contains('failed');
    }, null, { timeout: 5000 });
    figures.firstFrameColdBrowserMs = first;
    // The service worker takes over once the game drew; then the visit is complete.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await sleep(1500);
    figures.transferBytes = server.bytes;
    figures.transferBytesPage = encoded.reduce((n, e) => n + e.bytes, 0);
    figures.transferRequests = server.lines.map((l) => `${l.target} ${l.bytes}`);
    // The site itself, and what the game fetched from content/ on its first start.
    figures.transferSiteBytes = server.lines.filter((l) => !l.target.startsWith('/content/')).reduce((n, l) => n + l.bytes, 0);
    figures.transferContentBytes = figures.transferBytes - figures.transferSiteBytes;
    await shot(page, 'desktop-1-start.png');
  });

  await step('the welcome panel answered by a click deals a game', async () => {
    const s = await pastWelcome(page);
    check(s.table.columns.reduce((n, c) => n + c.length, 0) === 54, '54 cards on the table');
    await shot(page, 'desktop-2-dealt.png');
  });

  await step('a run carried by the mouse moves (and the frame clock runs)', async () => {
    let s = await settled(page);
    let move = findMove(s.table);
    for (let deals = 0; !move && deals < 5; ++deals) {
      await press(page, s, s.table.points.stock);
      s = await settled(page, 'the deal', (n) => quiet(n) && n.table.stock.length === s.table.stock.length - 10);
      move = findMove(s.table);
    }
    check(move, 'a legal move on the table');
    const card = s.table.columns[move.from].at(-1).card;
    await startFrameClock(page);
    await carry(page, s, move.from, move.to);
    const { intervals, work } = await stopFrameClock(page);
    figures.dragFrameIntervalsMs = {
      frames: intervals.length, median: median(intervals), p95: percentile(intervals, 0.95),
      max: Math.max(...intervals), over20ms: intervals.filter((d) => d > 20).length,
    };
    figures.dragFps = 1000 / median(intervals);
    figures.dragFrameWorkMs = { frames: work.length, median: median(work), p95: percentile(work, 0.95), max: Math.max(...work) };
    const after = await until(page, 'the move', (n) => quiet(n) && n.table.steps === s.table.steps + 1);
    check(after.table.columns[move.to].at(-1).card === card, `${card} lies on column ${move.to}`);
    await shot(page, 'desktop-3-moved.png');
  });

  await step('the stock deals a row and undo takes it back', async () => {
    const s = await settled(page);
    await press(page, s, s.table.points.stock);
    const dealt = await settled(page, 'the deal', (n) => quiet(n) && n.table.stock.length === s.table.stock.length - 10);
    check(dealt.table.columns.every((c, i) => c.length === s.table.columns[i].length + 1), 'one card more on each column');
    await shot(page, 'desktop-4-dealt-row.png');
    await press(page, dealt, dealt.table.points.undo);
    const undone = await settled(page, 'the undo', (n) => quiet(n) && n.table.stock.length === s.table.stock.length);
    check(JSON.stringify(undone.table.columns) === JSON.stringify(s.table.columns), 'the columns are as before the deal');
    await press(page, undone, undone.table.points.stock);
    before = await settled(page, 'the deal again', (n) => quiet(n) && n.table.stock.length === s.table.stock.length - 10);
  });

  await step('a reload finds the saved game', async () => {
    await sleep(300);
    await page.reload({ waitUntil: 'load' });
    const s = await until(page, 'the saved game', (n) => quiet(n), 30000);
    check(tableKey(s.table) === tableKey(before.table),
      `same cards, score and moves after the reload:\n  before ${tableKey(before.table).slice(0, 300)}\n  after  ${tableKey(s.table).slice(0, 300)}`);
    await shot(page, 'desktop-5-reloaded.png');
  });

  await step('Escape and the browser\'s back are the back key', async () => {
    const s = await settled(page);
    const quitOpen = (n) => panelOpen(n, 'QuitPanel');
    await page.keyboard.press('Escape');
    await until(page, 'the quit panel after Escape', quitOpen, 5000);
    await page.keyboard.press('Escape');
    await until(page, 'the quit panel closed by a second Escape', (n) => !quitOpen(n), 5000);
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    const back = await until(page, 'the quit panel after the browser\'s back', quitOpen, 5000);
    check(back.table && tableKey(back.table) === tableKey(s.table), 'still the same page and game');
    await shot(page, 'desktop-5b-back-key.png');
    await page.keyboard.press('Escape');
    await until(page, 'the quit panel closed', (n) => !quitOpen(n), 5000);
  });

  await step('the manifest and its icons', async () => {
    const m = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const res = await fetch(link.href);
      const json = await res.json();
      const icons = [];
      for (const icon of json.icons) {
        const r = await fetch(new URL(icon.src, link.href));
        const b = await createImageBitmap(await r.blob());
        icons.push({ sizes: icon.sizes, purpose: icon.purpose, ok: r.ok, w: b.width, h: b.height });
      }
      return { type: res.headers.get('Content-Type'), json, icons };
    });
    check(m.type.startsWith('application/manifest+json'), `manifest type ${m.type}`);
    check(m.json.name === 'Quenby' && /standalone|fullscreen/.test(m.json.display), 'name and display');
    check(!/^\/|:\/\//.test(m.json.start_url), 'a relative start_url');
    for (const size of ['192x192', '512x512'])
      for (const purpose of ['any', 'maskable'])
        check(m.icons.some((i) => i.ok && i.sizes === size && i.purpose === purpose && `${i.w}x${i.h}` === size),
          `a ${purpose} icon of ${size}`);
  });

  await step('with the server stopped the service worker starts the game', async () => {
    const sw = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active ? { scope: r.scope, controlled: !!navigator.serviceWorker.controller } : null;
    });
    check(sw && sw.scope === server.url, `a service worker for the site's folder: ${JSON.stringify(sw)}`);
    const s = await until(page, 'a quiet table', quiet);
    await server.stop();
    await page.reload({ waitUntil: 'load' });
    const offline = await until(page, 'the game offline', (n) => quiet(n), 30000);
    check(tableKey(offline.table) === tableKey(s.table), 'the saved game offline');
    await shot(page, 'desktop-6-offline.png');
  });
  await step('a new build replaces the offline copy', async () => {
    const old = readFileSync(join(served, 'version.txt'), 'utf8').trim();
    const next = old.split('').reverse().join('');
    // What site-assets.sh writes for another build: a new version in the page and the worker.
    for (const f of ['index.html', 'sw.js']) {
      writeFileSync(join(served, f), readFileSync(join(served, f), 'utf8').split(old).join(next));
      rmSync(join(served, f + '.gz'), { force: true });
    }
    writeFileSync(join(served, 'version.txt'), next + '\n');
    const url = server.url;
    await server.start(new URL(url).port);
    check(server.url === url, 'the server back on its port');
    await page.goto(server.url, { waitUntil: 'load' });
    let keys = [];
    for (const end = Date.now() + 60000; Date.now() < end; await sleep(250)) {
      keys = await page.evaluate(() => caches.keys());
      if (keys.filter((k) => k.startsWith('quenby-site-')).join() === 'quenby-site-' + next) break;
    }
    check(keys.filter((k) => k.startsWith('quenby-site-')).join() === 'quenby-site-' + next,
      `the old site cache gave way to the new one: ${keys.join(', ')}`);
    check(keys.length <= 2, `only the new site cache and the content cache are left: ${keys.join(', ')}`);
    await page.reload({ waitUntil: 'load' });
    await until(page, 'the game from the new copy', quiet, 30000);
    check(await page.evaluate(() => QUENBY_BUILD.version) === next, 'the page of the new build');
  });
  await desktop.close();
  browser = null;

  await server.start();

  // A phone: touch, portrait, then turned to landscape.
  const phone = await chromium.launchPersistentContext(join(profile, 'phone'), {
    executablePath: chromiumPath, headless: true, chromiumSandbox: !runningAsRoot, args,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  browser = phone;
  const mobile = phone.pages()[0] || (await phone.newPage());
  watch(mobile, 'phone');
  const cdp = await phone.newCDPSession(mobile);

  await step('phone portrait: a tap answers the welcome, a finger carries a run', async () => {
    await mobile.goto(server.url, { waitUntil: 'load' });
    await pastWelcome(mobile, { touch: true });
    let s = await settled(mobile);
    check(s.screen.orientation === 'portrait', `portrait screen: ${JSON.stringify(s.screen)}`);
    await shot(mobile, 'phone-1-portrait.png');
    let move = findMove(s.table);
    for (let deals = 0; !move && deals < 5; ++deals) {
      await press(mobile, s, s.table.points.stock, { touch: true });
      s = await settled(mobile, 'the deal', (n) => quiet(n) && n.table.stock.length === s.table.stock.length - 10);
      move = findMove(s.table);
    }
    check(move, 'a legal move on the table');
    const card = s.table.columns[move.from].at(-1).card;
    await startFrameClock(mobile);
    await carry(mobile, s, move.from, move.to, { touch: true, cdp });
    const phoneClock = await stopFrameClock(mobile);
    figures.phoneDragFrameIntervalsMs = {
      frames: phoneClock.intervals.length, median: median(phoneClock.intervals),
      p95: percentile(phoneClock.intervals, 0.95), over20ms: phoneClock.intervals.filter((d) => d > 20).length,
    };
    figures.phoneDragFrameWorkMs = { median: median(phoneClock.work), p95: percentile(phoneClock.work, 0.95) };
    const after = await until(mobile, 'the move', (n) => quiet(n) && n.table.steps === s.table.steps + 1);
    check(after.table.columns[move.to].at(-1).card === card, `${card} lies on column ${move.to}`);
    const view = await mobile.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport ? visualViewport.scale : 1 }));
    check(view.x === 0 && view.y === 0 && view.scale === 1, `the page neither scrolled nor zoomed: ${JSON.stringify(view)}`);
    await shot(mobile, 'phone-2-portrait-moved.png');
  });

  await step('phone turned to landscape: the table lays itself out again and takes taps', async () => {
    const s = await settled(mobile);
    await mobile.setViewportSize({ width: 844, height: 390 });
    const turned = await settled(mobile, 'the landscape layout', (n) => quiet(n) && n.screen.orientation === 'landscape' &&
      n.table.points.stock && n.table.points.stock[0] > n.screen.height * 0 && n.screen.width > n.screen.height);
    check(tableKey(turned.table) === tableKey(s.table), 'the same game after turning');
    const inside = ([x, y]) => x >= 0 && y >= 0 && x <= turned.screen.width && y <= turned.screen.height;
    check(turned.table.points.columns.every((c) => c.every(inside)) && inside(turned.table.points.stock),
      'every card and the stock on the screen');
    await sleep(500);
    await shot(mobile, 'phone-3-landscape.png');
    await press(mobile, turned, turned.table.points.stock, { touch: true });
    await until(mobile, 'the deal in landscape', (n) => quiet(n) && n.table.stock.length === turned.table.stock.length - 10);
    await shot(mobile, 'phone-4-landscape-dealt.png');
    await mobile.setViewportSize({ width: 390, height: 844 });
    await until(mobile, 'portrait again', (n) => quiet(n) && n.screen.orientation === 'portrait');
  });
  await phone.close();
  browser = null;

  await step('a browser without WebGL 2 gets a plain message', async () => {
    const b = await chromium.launch({ executablePath: chromiumPath, headless: true, chromiumSandbox: !runningAsRoot, args });
    browser = b;
    const ctx = await b.newContext({ viewport: { width: 390, height: 844 }, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    await p.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : get.call(this, type, ...rest);
      };
    });
    await p.goto(server.url, { waitUntil: 'load' });
    const box = await p.waitForFunction(() => {
      const e = document.getElementById('problem');
      return getComputedStyle(e).display !== 'none' ? e.innerText : null;
    }, null, { timeout: 10000 });
    check(/WebGL 2/.test(await box.jsonValue()), 'the message names WebGL 2');
    await shot(p, 'phone-5-no-webgl2.png');
    await b.close();
    browser = null;
  });

  // First visits in a browser that is already running (its GPU process up,
  // as a player's browser is), each in a fresh context: no cache, no worker.
  await step('first picture of fresh visits in a running browser', async () => {
    const b = await chromium.launch({ executablePath: chromiumPath, headless: true, chromiumSandbox: !runningAsRoot, args });
    browser = b;
    const warm = await b.newPage();
    await warm.evaluate(() => !!document.createElement('canvas').getContext('webgl2'));
    figures.firstFrameWarmMs = [];
    figures.firstFrameStages = [];
    for (let i = 0; i < 5; ++i) {
      const ctx = await b.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
      const p = await ctx.newPage();
      await p.goto(server.url, { waitUntil: 'load' });
      await p.waitForFunction(() => performance.getEntriesByName('quenbyFirstFrame').length > 0, null, { timeout: 30000 });
      const marks = await p.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
        .filter((m) => m.name.startsWith('quenby')).map((m) => [m.name, Math.round(m.startTime)])));
      figures.firstFrameWarmMs.push(marks.quenbyFirstFrame);
      figures.firstFrameStages.push(marks);
      await ctx.close();
    }
    await b.close();
    browser = null;
  });
  check(pageErrors.length === 0, `errors in the page:\n  ${pageErrors.join('\n  ')}`);
} catch (e) {
  failed = true;
  if (!results.length || results.at(-1).ok) console.log(`FAIL ${e.stack || e}`);
} finally {
  if (browser) await browser.close().catch(() => {});
  await server.stop();
  rmSync(profile, { recursive: true, force: true });
}

if (figures.firstFrameWarmMs) {
  figures.firstFrameWarmMedianMs = median(figures.firstFrameWarmMs);
  figures.firstFrameWarmRangeMs = [Math.min(...figures.firstFrameWarmMs), Math.max(...figures.firstFrameWarmMs)];
}
writeFileSync(join(shots, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log('figures: ' + JSON.stringify({ ...figures, transferRequests: undefined }));
console.log(`screenshots in ${shots}`);
const passed = results.filter((r) => r.ok).length;
console.log(`${passed} passed, ${results.length - passed + (failed && results.every((r) => r.ok) ? 1 : 0)} failed`);
process.exit(failed ? 1 : 0);
