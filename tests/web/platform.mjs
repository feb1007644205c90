// The web build's platform layer in the system's chromium, headless, driven
// by playwright-core on a phone-sized page (390 x 844 CSS pixels, two device
// pixels each, touch): the canvas in device pixels and its turn with the
// page, a second finger that must not take over the first one's drag, the
// browser's back and Escape as the back key, a hidden page that pauses and
// saves, a storage that refuses every write, the "is this still winnable"
// key answered by the background job on the main loop, and the quit panel's
// Quit, which saves and goes back to the page the player came from.
// Screenshots go to QUENBY_WEB_SHOTS (default build-web/shots), named
// platform-*.png.
//
// Exit 77 (skipped) when chromium, playwright-core, the server or the site is
// missing. Settings: QUENBY_CHROMIUM, QUENBY_SERVER, QUENBY_WEB_SITE,
// QUENBY_WEB_SHOTS, QUENBY_WEB_REQUIRED.
import {
  check, command, findMove, open, panel, resting, session, settled, shooter, skipUnlessReady, sleep, state,
  step, toPage, until,
} from './harness.mjs';

skipUnlessReady('web platform test');

const storedGame = (page) => page.evaluate(() => localStorage.getItem('quenby:GameData'));
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const shot = shooter('platform');
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
await session('platform', phone, async ({ server, context, page, logs }) => {
  const cdp = await context.newCDPSession(page);
  const finger = (p, id) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 });
  const touches = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });

  await step('the canvas has the page size in device pixels and turns with it', async () => {
    // A page before the game's, for the quit at the end to go back to.
    await page.goto(server.url + 'version.txt');
    await page.goto(server.url);
    let s = await until(page, 'the game', (n) => n.scene === 'NewMain' && n.table, 30000);
    check(s.screen.width === 780 && s.screen.height === 1688 && s.screen.orientation === 'portrait',
      `screen ${JSON.stringify(s.screen)}`);
    check(s.screen.dpi === 192, `two device pixels a CSS pixel read as 192 dpi, got ${s.screen.dpi}`);
    // The engine's commands reach the running game (their application outlives
    // the start-up code that made it): a wait runs the page's own world.
    const w = await command(page, 'wait 0.1');
    check(w.ok && w.frames === 6 && w.time > s.time, `wait ran the game's frames: ${JSON.stringify(w)}`);
    check((await state(page)).scene === 'NewMain', 'the game page is still the scene');
    await page.setViewportSize({ width: 844, height: 390 });
    s = await until(page, 'landscape', (n) => n.screen.orientation === 'landscape');
    check(s.screen.width === 1688 && s.screen.height === 780, `landscape screen ${JSON.stringify(s.screen)}`);
    await page.setViewportSize({ width: 390, height: 844 });
    await until(page, 'portrait again', (n) => n.screen.orientation === 'portrait' && n.screen.height === 1688);
  });

  await step('a finger answers the welcome panel', async () => {
    let s = await until(page, 'the welcome panel', (n) => panel(n, 'NewPlayerPanel')?.at?.length, 20000);
    for (let last = ''; JSON.stringify(panel(s, 'NewPlayerPanel').at) !== last;) {
      last = JSON.stringify(panel(s, 'NewPlayerPanel').at);
      await sleep(250);
      s = await state(page);
    }
    const p = panel(s, 'NewPlayerPanel');
    const at = await toPage(page, s, p.at[p.buttons.indexOf(2)]);
    await page.touchscreen.tap(at.x, at.y);
    await settled(page, 'a dealt table', (n) => resting(n) && n.table.stock.length === 50);
  });

  await step('a second finger does not take over the first one\'s drag', async () => {
    let s = await settled(page, 'a resting table', resting);
    let move = findMove(s.table);
    for (let deals = 0; !move && deals < 5; ++deals) {
      const stock = await toPage(page, s, s.table.points.stock);
      await page.touchscreen.tap(stock.x, stock.y);
      s = await settled(page, 'the deal', (n) => resting(n) && n.table.stock.length === s.table.stock.length - 10);
      move = findMove(s.table);
    }
    check(move, 'a legal move on the table');
    const card = s.table.columns[move.from].at(-1).card;
    const a = await toPage(page, s, s.table.points.columns[move.from].at(-1));
    const b = await toPage(page, s, s.table.points.landing[move.to]);
    const other = { x: 195, y: 700 };
    const steps = 30;
    await touches('touchStart', [finger(a, 1)]);
    for (let i = 1; i <= steps; ++i) {
      const p = { x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps };
      // The second finger lands at step 8 and wanders off while the first goes
      // on; both lift together at the end.
      const points = [finger(p, 1)];
      if (i >= 8) points.push(finger({ x: other.x - i * 4, y: other.y - i * 6 }, 2));
      await touches(i === 8 ? 'touchStart' : 'touchMove', points);
      if (i === 16) {
        const mid = await state(page);
        check((mid.table.lifted || []).some((c) => c.card === card), `the first finger still holds ${card}`);
        await shot(page, '1-two-fingers');
      }
      await sleep(16);
    }
    await touches('touchEnd', []);
    const after = await settled(page, 'the move', (n) => resting(n) && n.table.steps === s.table.steps + 1);
    check(after.table.columns[move.to].at(-1).card === card, `${card} lies on column ${move.to}`);
  });

  await step('the browser\'s back and Escape are the back key', async () => {
    await settled(page, 'a resting table', resting);
    await page.evaluate(() => history.back());
    await until(page, 'the quit panel after back', (n) => open(n, 'QuitPanel'));
    await shot(page, '2-back');
    await page.evaluate(() => history.back());
    await until(page, 'the quit panel closed by a second back', (n) => !open(n, 'QuitPanel'));
    check(page.url() === server.url, `the page stays (${page.url()})`);
    await page.keyboard.press('Escape');
    await until(page, 'the quit panel after Escape', (n) => open(n, 'QuitPanel'));
    await page.keyboard.press('Escape');
    await until(page, 'the quit panel closed by Escape', (n) => !open(n, 'QuitPanel'));
  });

  await step('a hidden page pauses and saves; shown again it resumes', async () => {
    const s = await settled(page, 'a resting table', resting);
    const stock = await toPage(page, s, s.table.points.stock);
    await page.touchscreen.tap(stock.x, stock.y);
    const dealt = await settled(page, 'the deal', (n) => resting(n) && n.table.stock.length === s.table.stock.length - 10);
    const before = await storedGame(page);
    await setHidden(page, true);
    const paused = await state(page);
    check(paused.paused === true, 'paused while hidden');
    const after = await storedGame(page);
    check(after && after !== before, 'the game is written to localStorage when the page hides');
    await setHidden(page, false);
    const resumed = await until(page, 'the resume', (n) => n.paused === false);
    const t = resumed.time;
    await until(page, 'time to run again', (n) => n.time > t + 0.2);
    check(dealt.table.steps === resumed.table.steps, 'the table is as it was');
  });

  await step('a storage that refuses every write leaves the game going', async () => {
    await page.evaluate(() => {
      window.__setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await setHidden(page, true);
    await setHidden(page, false);
    const s = await settled(page, 'a resting table', (n) => resting(n) && n.paused === false);
    check(logs.some((l) => /storage refused/.test(l)), 'the refusal is logged');
    const stock = await toPage(page, s, s.table.points.stock);
    await page.touchscreen.tap(stock.x, stock.y);
    await settled(page, 'a deal after the refusal', (n) => resting(n) && n.table.stock.length === s.table.stock.length - 10);
  });

  await step('requests: the trusted clock reads the site\'s Date, the deal server is the site\'s content/', async () => {
    const s = await until(page, 'the trusted clock', (n) => n.daily?.time?.complete);
    check(s.daily.time.sync === true, `the clock is synchronised: ${JSON.stringify(s.daily.time)}`);
    check(s.daily.time.asked.some((a) => /^version\.txt\?/.test(a)), `from version.txt: ${s.daily.time.asked}`);
    const asked = [];
    const listen = (r) => asked.push(r.url());
    page.on('request', listen);
    const r = await command(page, 'windeal');
    check(r.ok, `windeal: ${JSON.stringify(r)}`);
    const w = await until(page, 'the winnable deal', (n) => n.windeal && !n.windeal.loading);
    page.off('request', listen);
    check(w.windeal.winning && w.windeal.number, `a winnable deal came: ${JSON.stringify(w.windeal)}`);
    check(asked.some((u) => u.startsWith(server.url + 'content/data')), `fetched from the site: ${asked.join(' ')}`);
    await settled(page, 'the new deal', (n) => resting(n) && n.table.stock.length === 50);
  });

  await step('"is this still winnable" (W) is answered by the job on the main loop', async () => {
    await page.keyboard.press('w');
    const s = await until(page, 'the answer', (n) => /Still|NoLonger|CantTell/.test(n.helper?.answer || ''), 15000);
    check(s.helper.note, `the note shows the answer (${s.helper.answer})`);
    await shot(page, '3-winnable');
  });

  await step('Quit saves and goes back to the page before', async () => {
    // Writes work again, as after freeing space.
    await page.evaluate(() => { Storage.prototype.setItem = window.__setItem; });
    const s = await settled(page, 'a resting table', resting);
    await page.evaluate(() => history.back());
    let q = await until(page, 'the quit panel', (n) => panel(n, 'QuitPanel')?.at?.length >= 2);
    // Its buttons where they stay once the panel has slid in.
    for (let last = ''; JSON.stringify(panel(q, 'QuitPanel').at) !== last;) {
      last = JSON.stringify(panel(q, 'QuitPanel').at);
      await sleep(250);
      q = await state(page);
    }
    const p = panel(q, 'QuitPanel');
    const quitAt = p.at[p.buttons.reduce((best, b, i) => (b > p.buttons[best] ? i : best), 0)];
    const at = await toPage(page, q, quitAt);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForURL(server.url + 'version.txt', { timeout: 10000 });
    // Forward again (from the browser's page cache where it keeps pages): the
    // game starts afresh with the saved game.
    await page.goForward();
    check(page.url().startsWith(server.url) && !page.url().endsWith('version.txt'), `forward at ${page.url()}`);
    const back = await settled(page, 'the saved game', resting, 30000);
    await until(page, 'the game to run', (n) => n.time > back.time + 0.3);
    check(JSON.stringify(back.table.columns) === JSON.stringify(s.table.columns) && back.table.undo === s.table.undo,
      'the table and its undo list are back');
    await shot(page, '4-after-quit');
  });
});
