// What the browser tests share: the built page served on this machine, Debian's Chromium
// driven headless with touch at a tablet's size, the console read as the game's event trace,
// and fingers put on the page as real touch events.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const pageDir = join(root, 'build/web');
export const outputDir = join(root, 'build/web-test-output');

// The browser: $PEDALWORKS_CHROMIUM, else chromium on PATH.
export function chromiumPath() {
  if (process.env.PEDALWORKS_CHROMIUM) return process.env.PEDALWORKS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium found on PATH (scripts/install-web-deps.sh installs it; PEDALWORKS_CHROMIUM names another)');
}

export async function startServer() {
  if (!existsSync(join(pageDir, 'sw.js'))) throw new Error(`${pageDir} is not built: run scripts/web.sh build`);
  const server = await serve(pageDir, 0, '127.0.0.1');
  return { server, base: `http://localhost:${server.address().port}/` };
}

export async function launch() {
  // A closed network: nothing in the background that would reach out. WebGL on the CPU.
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
}

// A tablet: touch, no mouse, a screen of the given density. Headless Chromium draws WebGL on the
// CPU, where a dense canvas costs four times the work: tests that are not about density use 1.
export async function tablet(browser, width, height, density = 1) {
  return browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true, deviceScaleFactor: density });
}

export function shotDir(name) {
  const dir = join(outputDir, name);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  return dir;
}

// Collects the page's console: trace lines (JSON), the game's log, and everything that went wrong.
export class Console {
  constructor(page) {
    this.trace = [];
    this.problems = [];
    this.log = [];
    this.listeners = [];
    page.on('console', (m) => {
      const text = m.text();
      if (m.type() === 'error') this.problems.push('console error: ' + text);
      if (text.startsWith('[error]') || text.startsWith('[warning]')) this.problems.push('game log: ' + text);
      if (m.type() === 'log' && text.startsWith('{')) {
        let event;
        try { event = JSON.parse(text); } catch { this.problems.push('a trace line that is not JSON: ' + text); return; }
        this.trace.push(event);
        for (const f of this.listeners) f(event);
      } else {
        this.log.push(text);
      }
    });
    page.on('pageerror', (e) => this.problems.push('page error: ' + e.message));
  }
  onEvent(f) { this.listeners.push(f); }
  scenes() { return this.trace.filter((e) => e.ev === 'scene'); }
}

// Where the live objects are, from the page (CSS pixels).
export async function query(page) {
  const state = JSON.parse(await page.evaluate(() =>
    (window.Module && window.Module.calledRun ? window.Module.ccall('pw_web_query', 'string', [], []) : '{}')));
  state.objects ??= [];  // the game is not running yet
  return state;
}

export async function waitFor(what, check, { timeout = 60000, every = 50 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, every));
  }
}

// One finger on the screen, through the browser's own touch events (as a tablet sends them).
export class Finger {
  constructor(cdp) { this.cdp = cdp; this.down = false; }
  static async on(page) { return new Finger(await page.context().newCDPSession(page)); }
  async press(x, y) {
    if (this.down) await this.lift();
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    this.down = true;
    this.at = { x, y };
  }
  async move(x, y) {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
    this.at = { x, y };
  }
  async lift() {
    if (!this.down) return;
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    this.down = false;
  }
  async tap(x, y) {
    await this.press(x, y);
    await new Promise((r) => setTimeout(r, 80));
    await this.lift();
  }
}

// One local server and one headless browser for the tests of a file: started before the first
// test, closed after the last (a test may close the server itself and set it to null).
export function serverAndBrowser() {
  const shared = { server: null, base: null, browser: null };
  before(async () => {
    ({ server: shared.server, base: shared.base } = await startServer());
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// The network of a phone on slow 4G, as the browser's own emulation gives it: 1.6 Mbit/s down,
// 750 kbit/s up, 150 ms round trips.
export async function slow4g(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
  });
  return cdp;
}

// The share of one core the page's main thread was busy over `ms` milliseconds of real time
// (the renderer's task time, from the browser's own counters).
export async function mainThreadShare(page, ms) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const read = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
    return { task: get('TaskDuration'), at: get('Timestamp') };
  };
  const before = await read();
  await new Promise((r) => setTimeout(r, ms));
  const after = await read();
  await cdp.detach();
  return (after.task - before.task) / (after.at - before.at);
}
