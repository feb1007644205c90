// What the browser tests of the web build share: where chromium, the server
// and the site are (exit 77, skipped, when one is missing, unless
// QUENBY_WEB_REQUIRED=1), quenby-server on a free port, chromium with a
// profile of its own around a test's steps, the engine's command line through
// quenby_command, waiting for a state and the table's helpers.
//
// Settings: QUENBY_CHROMIUM, QUENBY_SERVER, QUENBY_WEB_SITE, QUENBY_WEB_SHOTS,
// QUENBY_WEB_REQUIRED.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');

function which(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null;
  } catch {
    return null;
  }
}
export const chromiumPath = process.env.QUENBY_CHROMIUM || which('chromium') || which('chromium-browser');
export const serverPath = process.env.QUENBY_SERVER || join(repo, 'build', 'quenby-server');
export const site = process.env.QUENBY_WEB_SITE || join(repo, 'build-web', 'site');
export const shots = process.env.QUENBY_WEB_SHOTS || join(repo, 'build-web', 'shots');

// Exits with 77 (skipped) or, when the run requires the test, 1.
export function skipUnlessReady(test) {
  const skip = (why) => {
    const required = process.env.QUENBY_WEB_REQUIRED === '1';
    console.log(`${test} ${required ? 'cannot run' : 'skipped'}: ${why}`);
    process.exit(required ? 1 : 77);
  };
  if (!chromiumPath || !existsSync(chromiumPath)) skip('no chromium (set QUENBY_CHROMIUM)');
  if (!existsSync(join(here, 'node_modules', 'playwright-core'))) skip('no tests/web/node_modules (npm ci in tests/web)');
  if (!existsSync(serverPath)) skip(`no ${serverPath}`);
  for (const f of ['index.html', 'quenby.js', 'quenby.wasm'])
    if (!existsSync(join(site, f))) skip(`no ${join(site, f)} (scripts/build-web.sh makes it)`);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let current = '';
export function check(ok, what) {
  if (!ok) throw new Error(`${current}: ${what}`);
}
export async function step(name, body) {
  current = name;
  const t0 = Date.now();
  await body();
  console.log(`ok   ${name} (${Date.now() - t0} ms)`);
}

// quenby-server on a free port; it prints its address on standard error.
export function startServer(root = site) {
  return new Promise((ok, fail) => {
    const proc = spawn(serverPath, ['--root', root, '--port', '0'], { stdio: ['ignore', 'ignore', 'pipe'] });
    const timer = setTimeout(() => fail(new Error('quenby-server did not start')), 10000);
    let buffer = '';
    proc.stderr.setEncoding('utf8');
    proc.stderr.on('data', (chunk) => {
      buffer += chunk;
      const m = /http:\/\/([\d.]+):(\d+)\//.exec(buffer);
      if (m && !proc.url) {
        proc.url = `http://127.0.0.1:${m[2]}/`;
        clearTimeout(timer);
        ok(proc);
      }
    });
    proc.on('exit', (code) => {
      clearTimeout(timer);
      if (!proc.url) fail(new Error(`quenby-server ended (${code})`));
    });
  });
}

// Chromium headless on a profile folder of its own (software WebGL).
export async function launch(profile, options) {
  const { chromium } = await import('playwright-core');
  const runningAsRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, chromiumSandbox: !runningAsRoot,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic'],
    ...options,
  });
}
// One browser test: the server, chromium on a scratch profile, `body` with
// them ({ server, context, page, logs, pageErrors }), then everything closed
// and removed; exits 1 when a step failed or the page threw, else 0.
export async function session(name, options, body) {
  const server = await startServer();
  const profile = mkdtempSync(join(tmpdir(), `quenby-web-${name}-`));
  let context = null;
  let failed = false;
  const pageErrors = [];
  const logs = [];
  try {
    context = await launch(profile, options);
    const page = context.pages()[0] || (await context.newPage());
    const watch = (p) => {
      p.on('console', (m) => logs.push(m.text()));
      p.on('pageerror', (e) => pageErrors.push(e.message));
      return p;
    };
    await body({ server, context, page: watch(page), watch, logs, pageErrors });
    check(pageErrors.length === 0, `no page errors: ${pageErrors.join('; ')}`);
  } catch (e) {
    failed = true;
    console.log(`FAIL ${e.stack || e}`);
  } finally {
    if (context) await context.close().catch(() => {});
    server.kill('SIGTERM');
    rmSync(profile, { recursive: true, force: true });
  }
  console.log(`screenshots in ${shots}`);
  process.exit(failed ? 1 : 0);
}
export function shooter(prefix) {
  mkdirSync(shots, { recursive: true });
  return (page, name) => page.screenshot({ path: join(shots, `${prefix}-${name}.png`) });
}

export async function command(page, line) {
  const text = await page.evaluate((l) => {
    const M = window.Module;
    if (!M || !M.calledRun || typeof M.ccall !== 'function') return null;
    return M.ccall('quenby_command', 'string', ['string'], [l]);
  }, line);
  return text ? JSON.parse(text) : null;
}
export const state = (page) => command(page, 'state');
export async function until(page, what, test, ms = 20000) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await state(page).catch((e) => ({ error: String(e) }));
    if (last && !last.error && test(last)) return last;
    await sleep(100);
  }
  throw new Error(`${current}: timed out waiting for ${what}; last state: ${JSON.stringify(last)?.slice(0, 800)}`);
}
export const panel = (s, name) => (s.panels || []).find((p) => p.name === name);
export const open = (s, name) => (s.table?.panels || []).some((p) => p.endsWith('/' + name));
export const resting = (s) => s.table && s.table.state === 'Playing' && !s.table.masked && s.table.cardsOk &&
  !(s.table.lifted || []).length && !open(s, 'NewPlayerPanel');
// Two states a quarter second apart with the same card places: nothing flies.
export async function settled(page, what, test, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const a = await until(page, what, test, Math.max(1000, end - Date.now()));
    await sleep(250);
    const b = await state(page);
    if (test(b) && JSON.stringify(a.table.points) === JSON.stringify(b.table.points)) return b;
    if (Date.now() > end) throw new Error(`${current}: ${what} never came to rest`);
  }
}
// A panel's buttons once it has slid in (the same places twice in a row).
export async function panelAtRest(page, name, ms = 20000) {
  let s = await until(page, `the panel ${name}`, (n) => panel(n, name)?.at?.length, ms);
  for (let last = ''; JSON.stringify(panel(s, name).at) !== last;) {
    last = JSON.stringify(panel(s, name).at);
    await sleep(250);
    s = await state(page);
  }
  return s;
}
// Game screen pixels (y down) to CSS pixels of the page.
export async function toPage(page, s, p) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('quenby').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  return { x: r.x + (p[0] * r.w) / s.screen.width, y: r.y + (p[1] * r.h) / s.screen.height };
}
const rank = (c) => +c.card.split('|')[0];
// A column's last card that goes on another column's last card.
export function findMove(t) {
  for (let from = 0; from < 10; ++from) {
    const a = t.columns[from].at(-1);
    if (!a || a.back) continue;
    for (let to = 0; to < 10; ++to) {
      const b = t.columns[to].at(-1);
      if (to !== from && b && !b.back && rank(b) === rank(a) + 1) return { from, to };
    }
  }
  return null;
}
