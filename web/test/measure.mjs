// Measures the web build as a tablet meets it: node web/test/measure.mjs (scripts/web.sh measure).
//  - the download: each file of the page raw, gzip -9 and brotli (what a static host sends);
//  - the first drawn frame: milliseconds from navigation to the game's first frame, a fresh
//    browser profile each time (no offline copy), the median of five loads;
//  - the frame rate while the built-in player plays at real speed: display frames counted with
//    requestAnimationFrame over 20 s, at a density of 1 and of 2.
// Headless Chromium draws WebGL on the CPU here (SwiftShader), so the frame rate is a floor for a
// tablet's GPU, not its figure.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launch, pageDir, query, startServer } from './harness.mjs';

const kb = (n) => (n / 1024).toFixed(0).padStart(6) + ' KiB';
let raw = 0, gz = 0, br = 0;
console.log('download (build/web/):');
for (const name of readdirSync(pageDir).sort()) {
  const file = join(pageDir, name);
  if (!statSync(file).isFile()) continue;
  const bytes = readFileSync(file);
  const g = gzipSync(bytes, { level: 9 }).length;
  const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += bytes.length; gz += g; br += b;
  console.log(`  ${name.padEnd(22)} ${kb(bytes.length)} raw ${kb(g)} gzip ${kb(b)} brotli`);
}
console.log(`  ${'all'.padEnd(22)} ${kb(raw)} raw ${kb(gz)} gzip ${kb(br)} brotli`);

const { server, base } = await startServer();
const browser = await launch();
const firsts = [];
for (let k = 0; k < 5; ++k) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForFunction(() => window.pedalworksFirstFrameMs, null, { timeout: 30000 });
  firsts.push(await page.evaluate(() => window.pedalworksFirstFrameMs));
  await context.close();
}
firsts.sort((a, b) => a - b);
console.log(`first frame: median ${firsts[2].toFixed(0)} ms (${firsts.map((v) => v.toFixed(0)).join(', ')}), 1280x800 at density 2`);

for (const density of [1, 2]) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true, deviceScaleFactor: density });
  const page = await context.newPage();
  await page.goto(`${base}?autoplay=1`);
  await page.waitForFunction(() => window.pedalworksFirstFrameMs, null, { timeout: 30000 });
  await page.waitForTimeout(3000);
  const before = await query(page);
  const fps = await page.evaluate(() => new Promise((ok) => {
    let frames = 0;
    const start = performance.now();
    const tick = (now) => {
      frames++;
      if (now - start < 20000) requestAnimationFrame(tick); else ok(frames / ((now - start) / 1000));
    };
    requestAnimationFrame(tick);
  }));
  const after = await query(page);
  const busy = (after.busy_ms - before.busy_ms) / (after.frames - before.frames);
  console.log(`frame rate during autoplay: ${fps.toFixed(1)} frames/s at 1280x800, density ${density}; ` +
    `the game's own code ${busy.toFixed(2)} ms a frame`);
  await context.close();
}
await browser.close();
server.close();
