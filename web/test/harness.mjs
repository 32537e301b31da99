// What the browser tests share: the built page served on this machine, the engines the page is
// played in (engines.mjs: Chromium, Firefox and WebKit, each at a tablet's size with touch where it
// takes touch), the console read as the game's event trace, and what it must not say.
import { existsSync, mkdirSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { serve } from '../serve.mjs';
import { chromiumPath, engineNames, launchEngine } from './engines.mjs';

export { chromiumPath };
const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const pageDir = join(root, 'build/web');
export const outputDir = join(root, 'build/web-test-output');
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function startServer() {
  if (!existsSync(join(pageDir, 'sw.js'))) throw new Error(`${pageDir} is not built: run scripts/web.sh build`);
  const server = await serve(pageDir, 0, '127.0.0.1');
  return { server, base: `http://localhost:${server.address().port}/` };
}

// Chromium alone, as playwright-core's browser (the measure's counters are Chromium's own). The
// measure composites on the CPU, as Lighthouse's own Chromium does, so that its figures compare.
export async function launch() {
  return (await launchEngine('chromium', { compositing: 'software' })).playwright;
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

// What an engine says on the console that is not the game's fault, each with the reason it is let
// pass: [engine or '*', pattern, reason]. None today: every error and warning fails. What an engine
// says about a situation that one case makes on purpose (a lost context, WebGL switched off) is
// let pass by that case alone (Console.allow).
export const TOLERATED = [];

// Collects a tab's console: trace lines (JSON), the game's log, and everything that went wrong
// (errors and warnings of the page, the game or the engine, but those TOLERATED or allowed).
export class Console {
  constructor(tab) {
    this.trace = [];
    this.problems = [];
    this.log = [];
    this.listeners = [];
    this.allowed = [...TOLERATED];
    const engine = tab.engine;
    tab.onConsole((type, text) => {
      if (type === 'error' || type === 'warn' || type === 'pageerror') {
        if (!this.allowed.some(([e, pattern]) => (e === '*' || e === engine) && pattern.test(text))) this.problems.push(`${type}: ${text}`);
        return;
      }
      if (type === 'log' && text.startsWith('{')) {
        let event;
        try { event = JSON.parse(text); } catch { this.problems.push('a trace line that is not JSON: ' + text); return; }
        this.trace.push(event);
        for (const f of this.listeners) f(event);
      } else {
        this.log.push(text);
      }
    });
  }
  onEvent(f) { this.listeners.push(f); }
  // What the engine says about the situation this case makes, with the reason it is not a fault.
  allow(engine, pattern, reason) { this.allowed.push([engine, pattern, reason]); }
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

// One finger on the screen: the engine's own touch events (the mouse where it takes no touch).
export const Finger = { on: (tab) => tab.finger() };

// The first frame of the game (ms after navigation).
export const firstFrame = (tab, timeout = 60000) =>
  waitFor('the first frame', () => tab.evaluate(() => window.pedalworksFirstFrameMs), { timeout });

// One local server for the tests of a file and each engine launched once, at its first test:
// started before the first test, closed after the last (a test may close the server itself and
// set it to null). `shared.engine(name)` is the running engine.
export function serverAndEngines() {
  const engines = new Map();
  const shared = {
    server: null, base: null,
    engine(name, options = {}) {
      const key = name + JSON.stringify(options);
      if (!engines.has(key)) engines.set(key, launchEngine(name, options));
      return engines.get(key);
    },
  };
  before(async () => {
    ({ server: shared.server, base: shared.base } = await startServer());
  });
  after(async () => {
    for (const e of engines.values()) await (await e).close();
    shared.server?.closeAllConnections();
    shared.server?.close();
  });
  return shared;
}

// A case in every engine asked for (PEDALWORKS_ENGINES): `run(engine)`. `only` names the engines
// it can run in, with the reason it cannot in the others: `{ only: ['chromium'], why: '...' }`.
export function inEngines(name, options, run) {
  for (const engine of engineNames()) {
    const skip = options.only && !options.only.includes(engine) ? options.why : false;
    test(`${engine}: ${name}`, { timeout: options.timeout ?? 180000, skip }, () => run(engine));
  }
}

// A fresh tab of the engine at a tablet's size. Headless engines draw WebGL on the CPU, where a
// dense canvas costs four times the work: cases that are not about density use 1.
export async function freshTab(shared, engine, { width = 1280, height = 800, density = 1, webgl = true, locale } = {}) {
  const browser = await shared.engine(engine, webgl ? {} : { webgl: false });
  const tab = await browser.newTab({ width, height, density, locale });
  return { tab, log: new Console(tab) };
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
