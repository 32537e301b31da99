// Measures the web build as a tablet meets it: node web/test/measure.mjs (scripts/web.sh measure).
//  - the package: each file of the page raw and as served (its brotli copy);
//  - the first visit: bytes the server sent to a fresh profile on a dense tablet (1280x800 at
//    density 2) until the game plays and the offline copy is whole;
//  - the first frame on emulated slow 4G (1.6 Mbit/s, 150 ms), fresh profile, and when the
//    loading picture was first painted;
//  - the same on a phone (844x390 at density 3) with the CPU slowed 4x, and the bytes before it;
//  - the main thread of the menu left alone 30 s at density 2;
//  - the main thread's share of a core on a still screen (the parents' note), WebGL on the CPU;
//  - the frame rate while the built-in player plays at real speed;
//  - Lighthouse's mobile performance score (web/measure, installed by scripts/install-web-deps.sh
//    --measure).
// Headless Chromium draws WebGL on the CPU here (SwiftShader), so the frame rate is a floor for a
// tablet's GPU, not its figure.
import { existsSync, readdirSync, statSync } from 'node:fs';
import { extname, join } from 'node:path';
import { createRequire } from 'node:module';
import { chromiumPath, launch, mainThreadShare, pageDir, query, root, slow4g, startServer, tablet, waitFor } from './harness.mjs';

const kb = (n) => (n / 1024).toFixed(0).padStart(6) + ' KiB';
let raw = 0, served = 0;
console.log('package (build/web/):');
for (const name of readdirSync(pageDir).sort()) {
  if (name.endsWith('.br') || name.endsWith('.gz')) continue;
  const size = statSync(join(pageDir, name)).size;
  const br = existsSync(join(pageDir, name + '.br')) ? statSync(join(pageDir, name + '.br')).size : size;
  raw += size; served += br;
  console.log(`  ${name.padEnd(36)} ${kb(size)} raw ${kb(br)} served (brotli)`);
}
console.log(`  ${'all'.padEnd(36)} ${kb(raw)} raw ${kb(served)} served (brotli)`);

const { server, base } = await startServer();
const browser = await launch();
const phoneOnly = process.argv[2] === 'phone';  // scripts/web.sh measure phone: the phone's figure alone

if (!phoneOnly) {
  const context = await tablet(browser, 1280, 800, 2);
  const page = await context.newPage();
  const start = server.sent;
  await page.goto(base);
  await page.waitForFunction(() => window.pedalworksFirstFrameMs, null, { timeout: 60000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor('the offline copy', () => page.evaluate(() => !!navigator.serviceWorker.controller));
  await page.waitForTimeout(1000);
  const sent = server.sent - start;
  console.log(`first visit: ${(sent / 1e6).toFixed(3)} MB sent by the server (${(sent / served).toFixed(2)}x the package as served), ` +
    `1280x800 at density 2`);
  await context.close();
}

if (!phoneOnly) {
  const context = await tablet(browser, 1280, 800, 2);
  const page = await context.newPage();
  await slow4g(page);
  await page.goto(base);
  await page.waitForFunction(() => window.pedalworksFirstFrameMs, null, { timeout: 120000 });
  const { first, paint } = await page.evaluate(() => ({
    first: window.pedalworksFirstFrameMs,
    paint: performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint')?.startTime,
  }));
  console.log(`slow 4G (1.6 Mbit/s, 150 ms): first frame of the game at ${(first / 1000).toFixed(2)} s, ` +
    `the loading picture painted at ${(paint / 1000).toFixed(2)} s`);
  await context.close();
}

// A phone on slow 4G with its CPU four times slower than this machine's (Lighthouse's mobile
// profile), 844x390 at density 3, fresh profile: when the first scene's first frame comes, and the
// bytes received before it (the page's own resource timing). The median of five visits.
{
  const runs = [];
  for (let k = 0; k < 5; ++k) {
    const context = await tablet(browser, 844, 390, 3);
    const page = await context.newPage();
    const cdp = await slow4g(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.goto(base);
    await page.waitForFunction(() => window.pedalworksFirstFrameMs, null, { timeout: 180000 });
    runs.push(await page.evaluate(() => {
      const first = window.pedalworksFirstFrameMs;
      const nav = performance.getEntriesByType('navigation')[0];
      const before = performance.getEntriesByType('resource').filter((e) => e.responseEnd <= first);
      const marks = Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
      return { first, marks, bytes: (nav?.transferSize ?? 0) + before.reduce((sum, e) => sum + (e.transferSize || 0), 0),
        files: [['index.html', nav?.transferSize ?? 0], ...before.map((e) => [new URL(e.name).pathname.split('/').pop(), e.transferSize || 0])] };
    }));
    await context.close();
  }
  const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const middle = runs.slice().sort((a, b) => a.first - b.first)[Math.floor(runs.length / 2)];
  console.log(`phone (844x390 at density 3, slow 4G, CPU slowed 4x): first frame of the game at ` +
    `${(median(runs.map((r) => r.first)) / 1000).toFixed(2)} s (median of ${runs.length}: ` +
    `${runs.map((r) => (r.first / 1000).toFixed(2)).join(', ')}), ${(median(runs.map((r) => r.bytes)) / 1024).toFixed(0)} KiB ` +
    `(${median(runs.map((r) => r.bytes))} bytes) received before it`);
  // The median visit: what came before its first frame, and when the code ran.
  console.log('  before it: ' + middle.files.map(([name, size]) => `${name} ${(size / 1024).toFixed(1)} KiB`).join(', '));
  const at = (name) => (middle.marks[name] / 1000).toFixed(2);
  console.log(`  the game's script at ${at('pedalworks-script')} s, its code compiled at ${at('pedalworks-compiled')} s, ` +
    `running at ${at('pedalworks-run')} s, first frame at ${at('pedalworks-first-frame')} s`);
}
if (phoneOnly) {
  await browser.close();
  server.close();
  process.exit(0);
}

// The menu left alone 30 s at density 2, WebGL on the CPU: the main thread over its last 10 s,
// once the screen has come to rest.
{
  const context = await tablet(browser, 1280, 800, 2);
  const page = await context.newPage();
  await page.goto(`${base}?scene=1`);
  await page.waitForFunction(() => window.pedalworksFirstFrameMs, null, { timeout: 60000 });
  await page.waitForTimeout(20000);
  const share = await mainThreadShare(page, 10000);
  console.log(`the menu left alone (1280x800 at density 2), its seconds 20 to 30: main thread ${(share * 100).toFixed(1)}% of a core`);
  await context.close();
}

{
  const context = await tablet(browser, 1280, 800, 1);
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForFunction(() => window.pedalworksFirstFrameMs, null, { timeout: 60000 });
  await page.waitForTimeout(3000);  // the note has slid in and stands still
  const share = await mainThreadShare(page, 5000);
  console.log(`still screen (the parents' note, 1280x800): main thread ${(share * 100).toFixed(1)}% of a core`);
  await context.close();
}

{
  const context = await tablet(browser, 1280, 800, 1);
  const page = await context.newPage();
  await page.goto(`${base}?autoplay=1`);
  await page.waitForFunction(() => window.pedalworksFirstFrameMs, null, { timeout: 30000 });
  await page.waitForTimeout(3000);
  const fps = await page.evaluate(() => new Promise((ok) => {
    let frames = 0;
    const start = performance.now();
    const tick = (now) => {
      frames++;
      if (now - start < 10000) requestAnimationFrame(tick); else ok(frames / ((now - start) / 1000));
    };
    requestAnimationFrame(tick);
  }));
  console.log(`frame rate during autoplay: ${fps.toFixed(1)} frames/s at 1280x800, density 1`);
  await context.close();
}
await browser.close();

const lighthouseDir = join(root, 'web/measure');
if (existsSync(join(lighthouseDir, 'node_modules/lighthouse/package.json'))) {
  const require = createRequire(join(lighthouseDir, 'package.json'));
  const { default: lighthouse } = await import(require.resolve('lighthouse'));
  const { launch: launchChrome } = await import(require.resolve('chrome-launcher'));
  const flags = ['--headless=new', '--disable-gpu', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const chrome = await launchChrome({ chromePath: chromiumPath(), chromeFlags: flags });
  try {
    const result = await lighthouse(base, { port: chrome.port, output: 'json', onlyCategories: ['performance'], logLevel: 'error' });
    const lhr = result.lhr;
    if (lhr.runtimeError) console.log(`Lighthouse: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
    for (const id of ['largest-contentful-paint', 'total-blocking-time'])
      if (lhr.audits[id]?.errorMessage) console.log(`Lighthouse: ${id}: ${lhr.audits[id].errorMessage}`);
    const audit = (id) => lhr.audits[id]?.displayValue ?? '?';
    console.log(`Lighthouse (mobile): performance ${Math.round(lhr.categories.performance.score * 100)}, ` +
      `FCP ${audit('first-contentful-paint')}, LCP ${audit('largest-contentful-paint')}, TBT ${audit('total-blocking-time')}`);
  } finally {
    await chrome.kill();
  }
} else {
  console.log('Lighthouse: not installed (scripts/install-web-deps.sh --measure)');
}
server.close();
