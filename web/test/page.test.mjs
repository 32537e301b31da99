// The page as a family's browser meets it, one table of situations played in every engine: what
// a first visit costs (counted at the server), the first frame on slow 4G, an update behind
// servers with different cache headers, a quit and a new game, a hidden page's sound, a lost
// WebGL context, a reload in the middle of a stage, a phone's two ways round, and the main
// thread on a still screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, utimesSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { Finger, firstFrame, freshTab, inEngines, mainThreadShare, pageDir, query, root, serverAndEngines, sleep, slow4g, waitFor } from './harness.mjs';
import { serve } from '../serve.mjs';

const shared = serverAndEngines();

// What the package weighs as served: each file of the offline copy, its compressed copy (.br, or
// .gz for an engine that asks for no brotli) where it has one.
function packageBytes(dir, suffix = '.br') {
  const sw = readFileSync(join(dir, 'sw.js'), 'utf8');
  const files = JSON.parse(sw.match(/const FILES = (\[.*\]);/)[1]).map((f) => (f === './' ? 'index.html' : f));
  return files.reduce((sum, f) => sum + statSync(existsSync(join(dir, f + suffix)) ? join(dir, f + suffix) : join(dir, f)).size, 0);
}

// A plain static server of files two days old that sends Last-Modified and nothing else about
// caching (no Cache-Control, no ETag), and answers If-Modified-Since: browsers keep such files
// for hours by their own reckoning. `server.dir` may change between visits.
function lastModifiedServer(dir) {
  const server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(server.dir, path));
    if (!file.startsWith(server.dir + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const info = statSync(file);
    const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
    const since = req.headers['if-modified-since'];
    if (since && new Date(since) >= modified) {
      res.writeHead(304, { 'Last-Modified': modified.toUTCString() });
      res.end();
      return;
    }
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Last-Modified': modified.toUTCString() });
    res.end(readFileSync(file));
  });
  server.dir = dir;
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// Two builds of the same game that differ by their label: two versions.
let builds = null;
function twoBuilds() {
  if (builds) return builds;
  const dir = mkdtempSync(join(tmpdir(), 'pedalworks-update-'));
  builds = { dir };
  for (const label of ['a', 'b']) {
    const out = join(dir, label, 'site');
    execFileSync('node', [join(root, 'web/make-page.mjs'), join(root, 'build/web-cmake'), out],
      { env: { ...process.env, PEDALWORKS_BUILD_LABEL: label }, stdio: 'ignore' });
    const old = new Date(Date.now() - 2 * 24 * 3600 * 1000);
    for (const f of readdirSync(out)) utimesSync(join(out, f), old, old);
    builds[label] = out;
  }
  return builds;
}

// A fresh tab of the case's engine: `page` is the tab, `context` what closes it.
let engine = null;
async function freshPage(width = 1280, height = 800, density = 1) {
  const { tab, log } = await freshTab(shared, engine, { width, height, density: engine === 'webkit' ? 1 : density });
  return { context: tab, page: tab, log };
}

const offlineCopy = (page) => waitFor('the offline copy', () => page.evaluate(() => !!navigator.serviceWorker.controller));

// Visits A, then the server has B: B is in use by the second launch after it is served, and
// only B's cache is left.
async function update(base, swap) {
  const { context, page } = await freshPage();
  await page.goto(base);
  await firstFrame(page);
  await offlineCopy(page);
  assert.equal(await page.evaluate(() => window.pedalworksBuild), 'a');
  swap();
  const version = JSON.parse(readFileSync(join(builds.b, 'index.html'), 'utf8').match(/window\.pedalworksFiles = (\{.*\});/)[1]).version;
  await page.goto(base);  // the first launch after B is served: A still plays, B comes
  await firstFrame(page);
  await waitFor('the new version\'s cache alone', () => page.evaluate(async (v) => {
    const keys = await caches.keys();
    return keys.length === 1 && keys[0] === 'pedalworks-' + v;
  }, version), { timeout: 60000 });
  await page.goto(base);  // the second launch: B
  await firstFrame(page);
  assert.equal(await page.evaluate(() => window.pedalworksBuild), 'b');
  assert.equal(await page.evaluate(() => window.pedalworksFiles.version), version);
  await context.close();
}

const situations = [
  ['a first visit on a dense tablet costs at most 1.5 MB and nothing twice', async () => {
    const { context, page, log } = await freshPage(1280, 800, 2);
    const start = shared.server.sent;
    const requestsBefore = shared.server.requests.length;
    await page.goto(shared.base);
    await firstFrame(page);
    await offlineCopy(page);
    await sleep(500);
    const sent = shared.server.sent - start;
    const asked = shared.server.requests.slice(requestsBefore).map((u) => new URL(u, 'http://x').pathname);
    // WebKit's driver plays in a private session with no HTTP cache, where the page's copies of
    // itself, its script and its icon cannot come from the browser's cache and are asked again (a
    // WebKit of a family's own, with its cache, asks for nothing twice); nothing else comes twice.
    const pageOwn = /^\/$|^\/pedalworks-page\.[0-9a-f]+\.js$|^\/icon-192\.[0-9a-f]+\.png$/;
    const twice = asked.filter((u, k) => asked.indexOf(u) !== k && !(engine === 'webkit' && pageOwn.test(u)));
    assert.deepEqual(twice, [], `fetched twice, of ${asked}`);
    // WebKit asks for brotli over HTTPS only: on this plain http://localhost it takes gzip.
    const pkg = packageBytes(pageDir, engine === 'webkit' ? '.gz' : '.br');
    if (engine !== 'webkit') assert.ok(sent <= 1.5e6, `${sent} bytes sent`);
    assert.ok(sent <= 1.1 * pkg, `${sent} bytes sent for a package of ${pkg}`);
    assert.deepEqual(log.problems, []);
    // Nothing the game asked of WebGL was refused (an engine may not say so on the console).
    assert.equal(await page.evaluate(() => document.getElementById('canvas').getContext('webgl').getError()), 0, 'a WebGL error');
    await context.close();
  }],
  ['the first frame waits for no file it does not show, and the words come in the parent\'s language', async () => {
    const { context, page, log } = await freshPage();
    // The files the page asked for before and after its first frame, the parts it knows, and the
    // language of the notice's words on the screen.
    const seen = async () => {
      const s = await page.evaluate(() => {
        const first = window.pedalworksFirstFrameMs;
        const name = (e) => new URL(e.name).pathname.split('/').pop();
        const entries = performance.getEntriesByType('resource');
        // Asked for before the first frame (times may come in whole milliseconds: what was asked
        // for in the first frame's own millisecond counts as after it).
        const nav = performance.getEntriesByType('navigation')[0];
        const before = entries.filter((e) => e.startTime < first);
        return { before: before.map(name), all: entries.map(name), files: window.pedalworksFiles,
          bytes: nav?.transferSize ? before.reduce((sum, e) => sum + e.transferSize, nav.transferSize) : null };
      });
      const card = (await query(page)).objects.find((o) => o.name === 'card');
      s.language = /^txt_notice_card_([a-z]{2})$/.exec(card?.image ?? '')?.[1];
      return s;
    };
    const check = (s, language) => {
      assert.equal(s.language, language, 'the notice\'s words');
      for (const file of [s.files.wasm.file, s.files.first.file, s.files.words[language].file])
        assert.ok(s.before.includes(file), `${file} not before the first frame, of ${s.before}`);
      for (const [other, part] of Object.entries(s.files.words))
        if (other !== language) assert.ok(!s.before.includes(part.file), `${part.file} before the first frame`);
      assert.ok(!s.before.includes(s.files.rest.file), 'the rest before the first frame');
      assert.ok(!s.before.some((f) => f.endsWith('.mp3')), 'a sound before the first frame');
      // A phone on slow 4G has its first scene within 3.5 s when no more than this comes before it
      // (scripts/web.sh measure times it), counted where the engine says what came over the wire
      // and takes brotli (WebKit takes gzip on this plain http://localhost).
      if (s.bytes !== null && engine !== 'webkit') assert.ok(s.bytes <= 450e3, `${s.bytes} bytes before the first frame`);
    };
    await page.goto(shared.base);
    await firstFrame(page);
    let s = await seen();
    const browsers = s.language;
    check(s, browsers);
    await waitFor('the rest, after the first frame', async () => (await seen()).all.includes(s.files.rest.file));
    // The parent picked another language than the browser's: its words are asked for at once.
    const picked = browsers === 'de' ? 'fr' : 'de';
    await page.evaluate((n) => new Promise((done, fail) => {
      window.Module.FS.writeFile('/prefs/settings.json', `{"Language": ${n}}\n`);
      window.Module.FS.syncfs(false, (error) => (error ? fail(error) : done()));
    }), ['en', 'de', 'fr', 'es', 'pt', 'it'].indexOf(picked) + 1);
    await page.goto(shared.base);
    await firstFrame(page);
    s = await seen();
    assert.equal(s.language, picked);
    assert.ok(s.before.includes(s.files.words[picked].file), `${s.files.words[picked].file} not before the first frame`);
    assert.deepEqual(log.problems, []);
    await context.close();
  }],
  ['on slow 4G the picture shows at once and the game\'s first frame within 8 s', async () => {
    const { context, page } = await freshPage(1280, 800, 2);
    await slow4g(page.page);
    await page.goto(shared.base);
    await firstFrame(page, 30000);
    const { first, paint } = await page.evaluate(() => ({
      first: window.pedalworksFirstFrameMs,
      paint: performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint')?.startTime,
    }));
    assert.ok(first < 8000, `first frame at ${first} ms`);
    assert.ok(paint < 2000, `the loading picture at ${paint} ms`);
    await context.close();
  }],
  ['an update arrives behind a server that sends only Last-Modified', async () => {
    const { a, b } = twoBuilds();
    const server = await lastModifiedServer(a);
    try {
      await update(`http://localhost:${server.address().port}/`, () => { server.dir = b; });
    } finally { server.close(); }
  }],
  ['an update arrives from serve.mjs', async () => {
    const { dir, a, b } = twoBuilds();
    const site = join(dir, 'served');
    rmSync(site, { recursive: true, force: true });
    cpSync(a, site, { recursive: true, preserveTimestamps: true });
    const server = await serve(site, 0, '127.0.0.1');
    try {
      await update(`http://localhost:${server.address().port}/`, () => {
        rmSync(site, { recursive: true, force: true });
        cpSync(b, site, { recursive: true, preserveTimestamps: true });
      });
    } finally { server.close(); }
  }],
  ['the back key quits to a calm picture with the sound off, a touch plays again', async () => {
    const { context, page, log } = await freshPage();
    await page.goto(shared.base);
    await firstFrame(page);
    const finger = await Finger.on(page);
    await finger.tap(5, 5);  // sound is allowed from here
    await sleep(500);
    await page.key('Escape');  // down and up between two frames
    await waitFor('the see-you picture', () => page.evaluate(() => document.body.classList.contains('bye')));
    // A context's suspend takes effect when its promise settles: at once in some engines, a moment later in others.
    await waitFor('the sound off', () => page.evaluate(() => Module.pwAudio.ctx && Module.pwAudio.ctx.state === 'suspended'));
    await finger.tap(640, 400);
    await waitFor('a new game', async () => !(await page.evaluate(() => document.body.classList.contains('bye'))) &&
      (await query(page)).over === false);
    await waitFor('the sound back', () => page.evaluate(() => Module.pwAudio.ctx.state === 'running'));
    assert.deepEqual(log.problems, []);
    await context.close();
  }],
  ['sound holds while the page is hidden and comes back when shown', async () => {
    const { context, page } = await freshPage();
    await page.goto(shared.base);
    await firstFrame(page);
    await (await Finger.on(page)).tap(5, 5);
    await waitFor('sound', () => page.evaluate(() => Module.pwAudio.ctx && Module.pwAudio.ctx.state === 'running'));
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    await waitFor('silence', () => page.evaluate(() => Module.pwAudio.ctx.state === 'suspended'));
    await hide(false);
    await waitFor('sound again', () => page.evaluate(() => Module.pwAudio.ctx.state === 'running'));
    await context.close();
  }],
  ['a lost WebGL context comes back with every texture', async () => {
    const { context, page, log } = await freshPage();
    log.allow('firefox', /^WebGL context was lost\.$/, 'the case loses the context, and Firefox says so');
    await page.goto(shared.base);
    await firstFrame(page);
    await sleep(3000);  // the parents' note stands still
    const before = await page.screenshot();
    await page.evaluate(() => { window.pwLose = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context'); window.pwLose.loseContext(); });
    await sleep(300);
    await page.evaluate(() => window.pwLose.restoreContext());
    await sleep(1500);
    const after = await page.screenshot();
    assert.ok(before.equals(after), 'the screen after the context came back is not the one before');
    assert.deepEqual(log.problems, []);
    await context.close();
  }],
  ['a reload in the middle of a stage starts that stage again', async () => {
    const { context, page } = await freshPage();
    // Nothing is kept before a grown-up has given consent: a family that gave it once.
    await page.goto(shared.base);
    await firstFrame(page);
    await page.evaluate(() => new Promise((done, fail) => {
      window.Module.FS.writeFile('/prefs/settings.json', '{"PolicyAgreed": 1}\n');
      window.Module.FS.syncfs(false, (error) => (error ? fail(error) : done()));
    }));
    await page.goto(`${shared.base}?scene=4`);
    await firstFrame(page);
    assert.equal((await query(page)).index, 4);
    await sleep(1000);  // the settings reach the browser's storage
    // Away to the game's plain address (the stage's page may stay in the browser's back-forward
    // cache), and the browser's own reload there.
    await page.goto(shared.base);
    await firstFrame(page);
    assert.equal((await query(page)).index, 4);
    await page.reload();
    await firstFrame(page);
    assert.equal((await query(page)).index, 4);
    await context.close();
  }],
  ['a phone held upright is asked to turn; held sideways, every live target is a finger wide', async () => {
    let { context, page } = await freshPage(390, 844, 2);
    await page.goto(shared.base);
    await firstFrame(page);
    assert.ok(await page.evaluate(() => document.body.classList.contains('turn')));
    await context.close();
    for (const scene of ['', '?scene=1', '?scene=8', '?scene=10']) {
      ({ context, page } = await freshPage(844, 390, 2));
      await page.goto(shared.base + scene);
      await firstFrame(page);
      await sleep(2500);  // the scene's controls have come in
      assert.ok(!(await page.evaluate(() => document.body.classList.contains('turn'))));
      const state = await query(page);
      // What the game lists is on the page; a target still coming in from the side is weighed once it is whole.
      const live = state.targets.filter((t) => t.whole);
      assert.ok(live.length > 0, `no live target in ${state.scene}`);
      for (const t of live) assert.ok(Math.min(t.w, t.h) >= 48, `${state.scene}: ${t.name} is ${t.w}x${t.h} CSS px`);
      await context.close();
    }
  }],
  ['turned upright mid-stage the game holds still, time and sound, and goes on when turned back', async () => {
    const { context, page, log } = await freshPage(844, 390);
    await page.goto(`${shared.base}?scene=4`);
    await firstFrame(page);
    await (await Finger.on(page)).tap(5, 5);  // sound is allowed from here
    const time = () => page.evaluate(() => Module.ccall('pw_web_game_time', 'number', [], []));
    const sound = () => page.evaluate(() => Module.pwAudio.ctx && Module.pwAudio.ctx.state);
    await waitFor('the stage under way with sound', async () => (await time()) > 1 && (await sound()) === 'running');
    await page.resize(390, 844);
    await waitFor('the turn picture', () => page.evaluate(() => document.body.classList.contains('turn')));
    const held = await time();
    // Sixty of the display's frames behind the picture.
    await page.evaluate(() => new Promise((ok) => { let n = 0; const f = () => (++n < 60 ? requestAnimationFrame(f) : ok()); requestAnimationFrame(f); }));
    assert.equal(await time(), held, 'the game went on behind the picture');
    assert.equal(await sound(), 'suspended');
    await page.resize(844, 390);
    await waitFor('the game going on', async () => (await time()) > held);
    await waitFor('the sound back', async () => (await sound()) === 'running');
    assert.ok((await time()) < held + 1, 'the game made up for the time it was held');
    assert.deepEqual(log.problems, []);
    await context.close();
  }],
  ['without WebGL the page says so in the parent\'s language, fetches no game, and the bar goes away', async () => {
    const { tab: page, log } = await freshTab(shared, engine, { webgl: false });
    log.allow('firefox', /^Failed to create WebGL context: WebGL is currently disabled\.$/,
      'the page asks once for WebGL to know that it cannot play, and Firefox says why it gets none');
    const start = shared.server.requests.length;
    await page.goto(shared.base);
    await waitFor('the words', () => page.evaluate(() => document.body.classList.contains('nogl')));
    const shown = await page.evaluate(() => {
      const box = document.getElementById('nogl');
      const visible = (id) => getComputedStyle(document.getElementById(id)).display !== 'none';
      return { lang: box.lang, title: box.querySelector('h1').textContent, text: box.querySelector('p').textContent,
        words: visible('nogl'), bar: visible('wait'), asked: [...(navigator.languages || []), navigator.language] };
    });
    assert.equal(shown.words, true);
    assert.equal(shown.bar, false, 'the loading bar is still there');
    assert.match(shown.title, /Pedalworks/);
    assert.match(shown.text, /WebGL/);
    assert.ok(shown.asked.some((l) => l.toLowerCase().startsWith(shown.lang)) || shown.lang === 'en', `${shown.lang} for ${shown.asked}`);
    await sleep(1000);  // anything that would still come
    const fetched = shared.server.requests.slice(start);
    assert.equal(fetched.filter((f) => /\.(wasm|data)$/.test(f)).length, 0, `fetched ${fetched}`);
    assert.deepEqual(log.problems, []);
    await page.close();
    if (engine === 'chromium') {  // a German browser, where the driver can set the language
      const { tab: german } = await freshTab(shared, engine, { webgl: false, locale: 'de-DE' });
      await german.goto(shared.base);
      await waitFor('the words', () => german.evaluate(() => document.body.classList.contains('nogl')));
      assert.equal(await german.evaluate(() => document.querySelector('#nogl h1').textContent), 'Pedalworks kann in diesem Browser nicht laufen');
      await german.close();
    }
  }],
  ['a still screen costs the main thread under 10% of a core', async () => {
    const { context, page } = await freshPage();
    await page.goto(shared.base);
    await firstFrame(page);
    await sleep(3000);  // the parents' note stands still
    const share = await mainThreadShare(page.page, 3000);
    assert.ok(share < 0.1, `${(share * 100).toFixed(1)}% of a core`);
    await context.close();
  }],
];

// What only Chromium can do here, and why.
const CHROMIUM_ONLY = {
  'on slow 4G the picture shows at once and the game\'s first frame within 8 s':
    'the network\'s speed is set through Chromium\'s own DevTools protocol; the other drivers have no network emulation',
  'a still screen costs the main thread under 10% of a core':
    'the main thread\'s busy time comes from Chromium\'s own performance counters',
};
// Open faults of one engine, each with what is known: the case is skipped there until it is mended
// ({ name: [[engines it runs in], why] }).
const OPEN_IN = {};
for (const [name, run] of situations) {
  const why = CHROMIUM_ONLY[name];
  const [only, open] = OPEN_IN[name] ?? [why ? ['chromium'] : undefined, why];
  inEngines(name, { only, why: open }, async (e) => { engine = e; await run(); });
}

test('clean up the two builds', () => { if (builds) rmSync(builds.dir, { recursive: true, force: true }); });
