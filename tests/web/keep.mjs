// What a player keeps survives a reload of the page, in the system's
// chromium, headless: a game played with the mouse (moves, a deal), the
// statistics, the coins and the themes (the downloaded catalogue, a theme
// bought and chosen, its pictures) come back exactly after the page is
// reloaded; the data folder (/data, kept in IndexedDB) comes back file for
// file. A browser that refuses IndexedDB still plays, and its visit leaves
// the stored folder as it was.
// Screenshots go to QUENBY_WEB_SHOTS (default build-web/shots), keep-*.png.
import {
  check, command, findMove, panel, panelAtRest, resting, session, settled, shooter, skipUnlessReady, sleep,
  state, step, toPage, until,
} from './harness.mjs';

skipUnlessReady('web keep test');

// Every file below /data with a digest of its bytes (the log is not kept);
// of a file named in `heads`, only of its first that many bytes (the
// analytics events grow with each visit).
const dataFolder = (page, heads = {}) => page.evaluate(async (heads) => {
  const files = {};
  const walk = async (dir) => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) {
        await walk(path);
      } else {
        const bytes = FS.readFile(path);
        const digest = await crypto.subtle.digest('SHA-256', path in heads ? bytes.subarray(0, heads[path]) : bytes);
        files[path] = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
      }
    }
  };
  await walk('/data');
  return files;
}, heads);
// The names IndexedDB holds for the data folder (emscripten's IDBFS: one
// database named after the folder, a record per path).
const storedNames = (page) => page.evaluate(() => new Promise((ok) => {
  const req = indexedDB.open('/data');
  req.onerror = () => ok([]);
  req.onsuccess = () => {
    const db = req.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return ok([]);
    const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => { ok(keys.result.map(String)); db.close(); };
    keys.onerror = () => ok([]);
  };
}));
const analytics = '/data/analytics.jsonl';
const analyticsBytes = (page) => page.evaluate((f) => { try { return FS.stat(f).size; } catch { return 0; } }, analytics);
const records = (page) => page.evaluate(() => {
  const out = {};
  for (const k of Object.keys(localStorage).sort()) if (k.startsWith('quenby:')) out[k] = localStorage.getItem(k);
  return out;
});
const tableOf = (s) => ({
  columns: s.table.columns, stock: s.table.stock, undo: s.table.undo, score: s.table.score,
  steps: s.table.steps, removedRuns: s.table.removedRuns,
});
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// The visible texts of a panel the game page opens, once it has slid in.
async function panelTexts(page, path, name) {
  await command(page, `openpanel ${path}`);
  await until(page, `${name} with its texts`, (n) => panel(n, name)?.texts?.length);
  return panelAtRest(page, name);
}
// The back key once per open panel, each time after the last one went (a
// second press while one is still closing would open the quit panel).
async function closePanels(page) {
  const count = (n) => (n.backKeys || []).filter((k) => k !== 'NewGamePage').length;
  for (let i = 0; i < 4; ++i) {
    const open = count(await state(page));
    if (!open) return;
    await page.keyboard.press('Escape');
    await until(page, 'the top panel closed', (n) => count(n) < open, 5000);
  }
  check(false, 'every panel closed');
}
// The themes list of the theme panel: the coins, the catalogue's names and
// the prices of the themes still for sale.
const themeList = (s) => panel(s, 'ThemePanel3')?.texts || [];
const hasCatalogue = (s) => themeList(s).includes('Midnight Garden');
// The theme panel opened on its themes tab (a click on the tab).
async function themesTab(page) {
  await command(page, 'openpanel Prefabs/ThemePanel');
  const s = await panelAtRest(page, 'ThemePanel');
  const p = panel(s, 'ThemePanel');
  const at = await toPage(page, s, p.at[p.buttons.indexOf(3)]);
  await page.mouse.click(at.x, at.y);
  return until(page, 'the catalogue in the themes list', hasCatalogue, 30000);
}

async function carry(page, s, from, to) {
  const a = await toPage(page, s, s.table.points.columns[from].at(-1));
  const b = await toPage(page, s, s.table.points.landing[to]);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= 20; ++i) {
    await page.mouse.move(a.x + ((b.x - a.x) * i) / 20, a.y + ((b.y - a.y) * i) / 20);
    await sleep(16);
  }
  await page.mouse.up();
  return settled(page, 'the move', (n) => resting(n) && n.table.steps === s.table.steps + 1);
}
async function tabTo(page, focus) {
  for (let i = 0; i < 12; ++i) {
    if ((await state(page)).keyboard === focus) return;
    await page.keyboard.press('Tab');
    await sleep(80);
  }
  check(false, `the keyboard reaches ${focus}`);
}

const shot = shooter('keep');
await session('keep', { viewport: { width: 540, height: 960 } }, async ({ server, context, page: first, watch, logs }) => {
  let page = first;
  let before = null;

  await step('a first visit: moves and a deal with the mouse, a theme bought and chosen', async () => {
    await page.goto(server.url);
    let s = await panelAtRest(page, 'NewPlayerPanel', 30000);
    let p = panel(s, 'NewPlayerPanel');
    let at = await toPage(page, s, p.at[p.buttons.indexOf(2)]);
    await page.mouse.click(at.x, at.y);
    s = await settled(page, 'a dealt table', (n) => resting(n) && n.table.stock.length === 50);
    for (let moves = 0, deals = 0; moves < 2 && deals < 5;) {
      const move = findMove(s.table);
      if (move) {
        s = await carry(page, s, move.from, move.to);
        ++moves;
        continue;
      }
      const stock = await toPage(page, s, s.table.points.stock);
      await page.mouse.click(stock.x, stock.y);
      s = await settled(page, 'the deal', (n) => resting(n) && n.table.stock.length === s.table.stock.length - 10);
      ++deals;
    }
    if (s.table.stock.length === 50) {
      const stock = await toPage(page, s, s.table.points.stock);
      await page.mouse.click(stock.x, stock.y);
      s = await settled(page, 'a deal', (n) => resting(n) && n.table.stock.length === 40);
    }
    check(s.table.steps >= 2, `moves were played (${s.table.steps})`);

    // Every theme's files are in (the theme manager fetches them all after
    // the catalogue; a theme is sold once its files are there).
    for (const end = Date.now() + 30000; Date.now() < end; await sleep(250)) {
      const names = Object.keys(await dataFolder(page));
      if (names.filter((f) => f.startsWith('/data/ab/')).length >= 6 &&
          names.filter((f) => f.startsWith('/data/bg/')).length >= 12) break;
    }
    // Written files go to IndexedDB soon after, the page need not hide first.
    for (const end = Date.now() + 5000; Date.now() < end; await sleep(100))
      if ((await storedNames(page)).includes('/data/ab/cards_midnight')) break;
    check((await storedNames(page)).includes('/data/ab/cards_midnight'), 'a downloaded file is stored while the page shows');
    // The theme panel's list once the catalogue is in; the free theme is
    // bought with its price button, then chosen with a tap on its tile
    // (both with the keyboard, as a player without a mouse would).
    s = await themesTab(page);
    check(themeList(s).join().startsWith('0,Midnight Garden,0,'), `the free theme is for sale: ${themeList(s)}`);
    await tabTo(page, 'panel ThemePanel3 item BtnUnlock');
    await page.keyboard.press('Enter');
    s = await until(page, 'the free theme bought', (n) => themeList(n).join().startsWith('0,Midnight Garden,Autumn Maple'));
    await tabTo(page, 'panel ThemePanel3 item Theme0');
    await page.keyboard.press('Enter');
    await sleep(500);
    await closePanels(page);
    s = await settled(page, 'the table under the chosen theme', resting);
    await shot(page, '1-before-reload');

    const stats = await panelTexts(page, 'Prefabs/StatisticsPanel', 'StatisticsPanel');
    const themes = themeList(await themesTab(page));
    await closePanels(page);
    const headBytes = await analyticsBytes(page);
    const files = await dataFolder(page, { [analytics]: headBytes });
    for (const f of ['/data/ThemeConfig', '/data/ThemeBgAB', '/data/bg/midnight.jpg', '/data/ab/cards_midnight'])
      check(f in files, `${f} is in the data folder: ${Object.keys(files).join(' ')}`);
    before = {
      analyticsBytes: headBytes,
      table: tableOf(await settled(page, 'a resting table', resting)),
      stats: panel(stats, 'StatisticsPanel').texts,
      themes,
      files,
      pixels: await page.screenshot({ clip: { x: 0, y: 300, width: 540, height: 560 } }),
    };
  });

  await step('a reload brings back the game, the records, the themes and the data folder', async () => {
    await page.reload();
    let s = await settled(page, 'the saved game', resting, 30000);
    check(same(tableOf(s), before.table), `the same table: ${JSON.stringify(tableOf(s)).slice(0, 300)}`);
    const files = await dataFolder(page, { [analytics]: before.analyticsBytes });
    for (const [f, digest] of Object.entries(before.files))
      check(files[f] === digest, `${f} came back as it was (${files[f] ? 'changed' : 'missing'})`);
    const stats = await panelTexts(page, 'Prefabs/StatisticsPanel', 'StatisticsPanel');
    check(same(panel(stats, 'StatisticsPanel').texts, before.stats),
      `the statistics: ${panel(stats, 'StatisticsPanel').texts} vs ${before.stats}`);
    await closePanels(page);
    const themes = themeList(await themesTab(page));
    check(same(themes, before.themes), `the coins and the themes list: ${themes} vs ${before.themes}`);
    await closePanels(page);
    s = await settled(page, 'a resting table', resting);
    await shot(page, '2-after-reload');
    const pixels = await page.screenshot({ clip: { x: 0, y: 300, width: 540, height: 560 } });
    check(pixels.equals(before.pixels), 'the table looks as before the reload (the chosen theme\'s felt and cards)');
  });

  await step('a browser that refuses IndexedDB plays on and leaves the stored folder alone', async () => {
    const storedHead = await analyticsBytes(page);
    const stored = await dataFolder(page, { [analytics]: storedHead });
    const kept = await records(page);
    await page.close();
    page = watch(await context.newPage());
    await page.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
    });
    await page.goto(server.url);
    let s = await settled(page, 'the saved game without IndexedDB', resting, 30000);
    check(same(tableOf(s), before.table), 'the saved game (localStorage) is back');
    check(logs.some((l) => /data folder cannot be read/.test(l)), 'the refusal is logged');
    // A third start asks for a rating; "Later" with the back key, once the
    // panel takes it (after its fade-in).
    await until(page, 'the rating panel', (n) => (n.backKeys || []).includes('RateUsPanel'), 10000);
    await closePanels(page);
    s = await settled(page, 'the table', resting);
    // The visit writes its own files (the catalogue fetched again) in memory only.
    const stock = await toPage(page, s, s.table.points.stock);
    await page.mouse.click(stock.x, stock.y);
    s = await settled(page, 'a deal', (n) => resting(n) && n.table.stock.length === before.table.stock.length - 10);
    await page.close();
    page = watch(await context.newPage());
    await page.goto(server.url);
    s = await settled(page, 'the game after the refusing visit', resting, 30000);
    const files = await dataFolder(page, { [analytics]: storedHead });
    for (const [f, digest] of Object.entries(stored)) check(files[f] === digest, `${f} is still stored`);
    check(s.table.stock.length === before.table.stock.length - 10, 'the deal of the refusing visit was saved');
    check(Object.keys(await records(page)).length >= Object.keys(kept).length, 'the records are all there');
  });
});
