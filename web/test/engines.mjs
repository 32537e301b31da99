// The three browser engines a family's device may have, behind one small tab interface for the
// browser test: Chromium (Debian's chromium, driven by playwright-core), Firefox (Debian's
// firefox-esr through its own remote agent, driven by puppeteer-core) and WebKit (WebKitGTK's
// MiniBrowser through Debian's WebKitWebDriver, spoken to in plain W3C WebDriver). Firefox and
// WebKit draw into a private X server (Xvfb) where they need a screen, and play sound into a
// private sound server with a null sink (pulseaudio), so that sound can start and nothing is heard.
//
// PEDALWORKS_ENGINES (chromium,firefox,webkit by default) chooses the engines; PEDALWORKS_CHROMIUM,
// PEDALWORKS_FIREFOX and PEDALWORKS_WEBKIT_DRIVER name other binaries.
//
// A tab: evaluate(fn, arg), goto(url), reload(), screenshot(path), finger() (press, move, lift,
// tap: touch where the engine takes touch, else the mouse), key(name), resize(w, h),
// setOffline(on) (false where the engine cannot), onConsole(f(type, text)), close(). Every input
// is a real input event of the browser's own: sound unlocks only on those, never on a script.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { createServer as netServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

export const ENGINE_NAMES = ['chromium', 'firefox', 'webkit'];

export function engineNames() {
  const asked = (process.env.PEDALWORKS_ENGINES || ENGINE_NAMES.join(',')).split(',').map((s) => s.trim()).filter(Boolean);
  for (const name of asked) if (!ENGINE_NAMES.includes(name)) throw new Error(`PEDALWORKS_ENGINES: no engine ${name} (${ENGINE_NAMES.join(', ')})`);
  return asked;
}

function which(names, setting, install) {
  if (process.env[setting]) return process.env[setting];
  for (const name of names) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* not this one */ }
  }
  throw new Error(`no ${names[0]} found on PATH (scripts/install-web-deps.sh installs ${install}; ${setting} names another)`);
}

export const chromiumPath = () => which(['chromium', 'chromium-browser'], 'PEDALWORKS_CHROMIUM', 'chromium');
const firefoxPath = () => which(['firefox-esr', 'firefox'], 'PEDALWORKS_FIREFOX', 'firefox-esr');
const webkitDriverPath = () => which(['WebKitWebDriver'], 'PEDALWORKS_WEBKIT_DRIVER', 'webkit2gtk-driver');
// WebKitGTK's small browser, which its driver runs: beside the engine's other programs.
function miniBrowserPath() {
  if (process.env.PEDALWORKS_WEBKIT_BROWSER) return process.env.PEDALWORKS_WEBKIT_BROWSER;
  for (const dir of ['/usr/lib', '/usr/libexec', '/usr/lib64']) {
    for (const abi of ['', 'x86_64-linux-gnu/', 'aarch64-linux-gnu/']) {
      for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
        const path = `${dir}/${abi}${api}/MiniBrowser`;
        if (existsSync(path)) return path;
      }
    }
  }
  throw new Error('no WebKitGTK MiniBrowser found (scripts/install-web-deps.sh installs webkit2gtk-driver; PEDALWORKS_WEBKIT_BROWSER names another)');
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The helpers this process started (X, sound and driver servers) end with it, also when the test
// runner stops it.
const helpers = new Set();
function helper(child) {
  helpers.add(child);
  child.on('exit', () => helpers.delete(child));
  return child;
}
process.on('exit', () => { for (const child of helpers) child.kill(); });
for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => { for (const child of helpers) child.kill(); process.exit(130); });

// A private X server: Xvfb picks a free display and tells it on a pipe.
async function startXvfb() {
  const x = helper(spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] }));
  const display = await new Promise((ok, fail) => {
    let text = '';
    x.stdio[3].on('data', (d) => { text += d; if (text.includes('\n')) ok(':' + text.trim()); });
    x.on('exit', (code) => fail(new Error(`Xvfb stopped (${code}); scripts/install-web-deps.sh installs it`)));
    x.on('error', fail);
  });
  return { display, stop: () => x.kill() };
}

// A private sound server whose only sink is a null sink.
async function startSound(dir) {
  const socket = join(dir, 'pulse-native');
  const pulse = helper(spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--disable-shm=yes', '--use-pid-file=no',
    '--system=no', '-L', 'module-null-sink', '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  { stdio: 'ignore', env: { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, PULSE_RUNTIME_PATH: dir } }));
  pulse.on('error', () => {});
  for (let k = 0; k < 100 && !existsSync(socket); ++k) await sleep(50);
  if (!existsSync(socket)) { pulse.kill(); throw new Error('pulseaudio did not start (scripts/install-web-deps.sh installs it)'); }
  return { env: { PULSE_SERVER: `unix:${socket}` }, stop: () => pulse.kill() };
}

const freePort = () => new Promise((ok) => {
  const s = netServer().listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => ok(port)); });
});

// ---- Chromium -----------------------------------------------------------------------------

class ChromiumTab {
  constructor(page) { this.page = page; this.engine = 'chromium'; }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  async goto(url) { await this.page.goto(url); }
  async reload() { await this.page.reload(); }
  async screenshot(path) { return this.page.screenshot(path ? { path } : {}); }
  async finger() { return new CdpFinger(await this.page.context().newCDPSession(this.page)); }
  async key(name) { await this.page.keyboard.press(name); }
  async resize(width, height) { await this.page.setViewportSize({ width, height }); }
  async setOffline(on) { await this.page.context().setOffline(on); return true; }
  onConsole(f) {
    this.page.on('console', (m) => f(m.type() === 'warning' ? 'warn' : m.type(), m.text()));
    this.page.on('pageerror', (e) => f('pageerror', e.message));
  }
  async close() { await this.page.context().close(); }
}

// One finger through the browser's own touch events, as a tablet sends them.
class CdpFinger {
  constructor(cdp) { this.cdp = cdp; this.down = false; }
  async press(x, y) {
    if (this.down) await this.lift();
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    this.down = true;
  }
  async move(x, y) { await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] }); }
  async lift() {
    if (!this.down) return;
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    this.down = false;
  }
  async tap(x, y) { await this.press(x, y); await sleep(80); await this.lift(); }
}

// `compositing: 'software'`: the page is put together on the CPU, as Chromium does where it has no
// GPU at all; it then reads each new WebGL frame back from the GPU process (its GL driver says
// "GPU stall due to ReadPixels"). By default it composites on the GPU as on a family's device,
// where the WebGL frame is never read back, the GPU being SwiftShader on the CPU here.
async function launchChromium({ webgl = true, compositing = 'gpu' } = {}) {
  const { chromium } = await import('playwright-core');
  // A closed network: nothing in the background that would reach out. WebGL on the CPU.
  // Scripts are never taken for the child's touch: sound waits for a real input event.
  const gpu = compositing === 'software' ? ['--disable-gpu', '--use-gl=swiftshader'] : ['--use-angle=swiftshader'];
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [...gpu, '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
      ...(webgl ? [] : ['--disable-webgl', '--disable-3d-apis'])],
  });
  return {
    name: 'chromium',
    touch: true,
    playwright: browser,
    // `locale`: the browser's language (Chromium's driver alone sets it for a tab).
    async newTab({ width, height, density = 1, locale }) {
      const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true, deviceScaleFactor: density, locale });
      return new ChromiumTab(await context.newPage());
    },
    close: () => browser.close(),
  };
}

// ---- Firefox ------------------------------------------------------------------------------

class FirefoxTab {
  constructor(page, context, open) {
    this.page = page;
    this.context = context;
    this.engine = 'firefox';
    this.open = open;  // the browser's open tabs, which hear its own warnings
    this.listeners = [];
    open.add(this);
  }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  async goto(url) { await this.page.goto(url); }
  async reload() { await this.page.reload(); }
  async screenshot(path) { return Buffer.from(await this.page.screenshot(path ? { path } : {})); }
  async finger() { return new PuppeteerFinger(this.page); }
  async key(name) { await this.page.keyboard.press(name); }
  async resize(width, height) { await this.page.setViewport({ ...this.page.viewport(), width, height }); }
  async setOffline() { return false; }
  onConsole(f) {
    this.listeners.push(f);
    this.page.on('console', (m) => f(m.type() === 'warning' ? 'warn' : m.type(), m.text()));
    this.page.on('pageerror', (e) => f('pageerror', e.message ?? String(e)));
  }
  async close() { this.open.delete(this); await this.context.close(); }
}

// Firefox says its own warnings about a page (WebGL's among them) on its standard error, not to the
// driver: "JavaScript warning: ADDRESS, line N: TEXT". Those of the pages (an http or blob address,
// or none, as WebGL's) go to the open tabs as warnings; the browser's own (resource:, chrome:) do
// not. The page's errors come through the driver already.
function hearFirefoxWarnings(child, open) {
  let rest = '';
  child.stderr.on('data', (d) => {
    const lines = (rest + d).split('\n');
    rest = lines.pop();
    for (const line of lines) {
      const m = line.match(/^JavaScript warning: (\S*), line \d+: (.*)$/);
      if (!m || !(m[1] === '' || /^(https?|blob):/.test(m[1]))) continue;
      for (const tab of open) for (const f of tab.listeners) f('warn', m[2]);
    }
  });
}

class PuppeteerFinger {
  constructor(page) { this.page = page; this.touch = null; }
  get down() { return !!this.touch; }
  async press(x, y) {
    if (this.touch) await this.lift();
    this.touch = await this.page.touchscreen.touchStart(x, y);
  }
  async move(x, y) { if (this.touch) await this.touch.move(x, y); }
  async lift() {
    if (!this.touch) return;
    const t = this.touch;
    this.touch = null;
    await t.end();
  }
  async tap(x, y) { await this.press(x, y); await sleep(80); await this.lift(); }
}

async function launchFirefox({ webgl = true } = {}) {
  const { default: puppeteer } = await import('puppeteer-core');
  const dir = mkdtempSync(join(tmpdir(), 'pedalworks-firefox-'));
  const sound = await startSound(dir);
  const prefs = {
    'dom.w3c_touch_events.enabled': 1,  // a tablet's touch events
    'media.cubeb.backend': 'pulse',
    'browser.shell.checkDefaultBrowser': false,
    ...(webgl ? {} : { 'webgl.disabled': true }),
  };
  const start = (headless, env) => puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath(), headless, userDataDir: join(dir, 'profile'),
    extraPrefsFirefox: prefs, env: { ...process.env, ...sound.env, ...env },
  });
  // Headless where it has WebGL; else headful on a private X server.
  let x = null;
  let browser = await start(true, {});
  const probe = await browser.newPage();
  const headlessWebgl = await probe.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
  await probe.close();
  if (webgl && !headlessWebgl) {
    await browser.close();
    x = await startXvfb();
    browser = await start(false, { DISPLAY: x.display });
  }
  const open = new Set();
  hearFirefoxWarnings(browser.process(), open);
  return {
    name: 'firefox',
    touch: true,
    async newTab({ width, height, density = 1 }) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height, deviceScaleFactor: density, hasTouch: true, isMobile: true });
      return new FirefoxTab(page, context, open);
    },
    async close() {
      await browser.close();
      x?.stop();
      sound.stop();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// ---- WebKit -------------------------------------------------------------------------------

// WebDriver has no way to hear the console before the page's own scripts run, so the pages a
// WebKit tab visits come through a small proxy that puts a listener at the top of each HTML page;
// the tab collects what it heard.
const CATCHER = `<script>(function () {
  var heard = window.pwHeard = [];
  ['log', 'info', 'warn', 'error', 'debug'].forEach(function (type) {
    var f = console[type].bind(console);
    console[type] = function () { heard.push([type, Array.prototype.map.call(arguments, String).join(' ')]); f.apply(null, arguments); };
  });
  window.addEventListener('error', function (e) { heard.push(['pageerror', e.message]); });
  window.addEventListener('unhandledrejection', function (e) { heard.push(['pageerror', String(e.reason)]); });
})();</script>`;

function listeningProxy(target) {
  const server = createServer((req, res) => {
    const headers = { ...req.headers, host: new URL(target).host };
    const out = request(`${target}${req.url}`, { method: req.method, agent: false, headers }, (answer) => {
      const type = answer.headers['content-type'] || '';
      if (!type.startsWith('text/html') || answer.statusCode !== 200) {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
        return;
      }
      const parts = [];
      answer.on('data', (d) => parts.push(d));
      answer.on('end', () => {
        let body = Buffer.concat(parts);
        const encoding = answer.headers['content-encoding'];
        if (encoding === 'br') body = brotliDecompressSync(body);
        else if (encoding === 'gzip') body = gunzipSync(body);
        const html = body.toString('utf8').replace(/<head>/i, (h) => h + CATCHER);
        const headers = { ...answer.headers };
        delete headers['content-encoding'];
        headers['content-length'] = Buffer.byteLength(html);
        res.writeHead(200, headers);
        res.end(html);
      });
    });
    out.on('error', () => { res.writeHead(502); res.end(); });
    req.pipe(out);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

const KEYS = { Escape: '\uE00C', Enter: '\uE007' };

class WebKitTab {
  constructor(driver, id, proxies) {
    this.driver = driver;
    this.id = id;
    this.proxies = proxies;
    this.engine = 'webkit';
    this.listeners = [];
    this.queue = Promise.resolve();
    this.polling = setInterval(() => this.hear().catch(() => {}), 100);
  }
  // One command at a time, as a WebDriver session expects: a script sent while the page navigates
  // can hold up the navigation for a minute or more.
  call(method, path, body) {
    const next = this.queue.then(() => this.driver.call(method, `/session/${this.id}${path}`, body));
    this.queue = next.catch(() => {});
    return next;
  }
  // A function run in the page; its promise is waited for. Values come back as JSON.
  async evaluate(fn, arg) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()})(arguments[0]))
        .then((v) => done({ v: v === undefined ? null : v }), (e) => done({ e: String(e && e.stack || e) }));`;
    const r = await this.call('POST', '/execute/async', { script, args: [arg === undefined ? null : arg] });
    if (r && r.e !== undefined) throw new Error('in the page: ' + r.e);
    return r ? r.v : r;
  }
  async hear() {
    if (!this.listeners.length) return;
    const heard = await this.call('POST', '/execute/sync', { script: 'return window.pwHeard ? window.pwHeard.splice(0) : [];', args: [] });
    for (const [type, text] of heard || []) for (const f of this.listeners) f(type, text);
  }
  // Through the proxy that listens to the console (one per server, so one origin per server).
  async goto(url) {
    const u = new URL(url);
    let proxy = this.proxies.get(u.origin);
    if (!proxy) {
      proxy = await listeningProxy(u.origin);
      this.proxies.set(u.origin, proxy);
    }
    await this.hear().catch(() => {});
    await this.call('POST', '/url', { url: `http://localhost:${proxy.address().port}${u.pathname}${u.search}` });
  }
  async reload() { await this.hear().catch(() => {}); await this.call('POST', '/refresh', {}); }
  async screenshot(path) {
    const png = Buffer.from(await this.call('GET', '/screenshot'), 'base64');
    if (path) writeFileSync(path, png);
    return png;
  }
  async finger() { return new WebDriverFinger(this); }
  async key(name) {
    const value = KEYS[name] ?? name;
    await this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }] });
  }
  // The window's size is its outer size: set it so that the page gets the size asked for.
  async resize(width, height) {
    let rect = { width, height };
    for (let k = 0; k < 3; ++k) {
      await this.call('POST', '/window/rect', rect);
      const inner = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      rect = { width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
    }
  }
  async setOffline() { return false; }
  onConsole(f) { this.listeners.push(f); }
  async close() {
    if (this.closed) return;
    this.closed = true;
    clearInterval(this.polling);
    await this.hear().catch(() => {});
    await this.driver.call('DELETE', `/session/${this.id}`).catch(() => {});
  }
}

// WebKitGTK on a desktop takes no touch events: the pointer actions of pointer type touch come to
// the page as the mouse, which the game takes as it takes a finger.
class WebDriverFinger {
  constructor(tab) { this.tab = tab; this.down = false; }
  act(actions) {
    return this.tab.call('POST', '/actions', { actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }] });
  }
  async press(x, y) {
    if (this.down) await this.lift();
    await this.act([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }, { type: 'pointerDown', button: 0 }]);
    this.down = true;
  }
  async move(x, y) { await this.act([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 16 }]); }
  async lift() {
    if (!this.down) return;
    this.down = false;
    await this.act([{ type: 'pointerUp', button: 0 }]);
  }
  async tap(x, y) { await this.press(x, y); await sleep(80); await this.lift(); }
}

async function launchWebKit({ webgl = true } = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'pedalworks-webkit-'));
  const x = await startXvfb();
  const sound = await startSound(dir);
  const port = await freePort();
  const driver = helper(spawn(webkitDriverPath(), [`--port=${port}`], {
    stdio: 'ignore', env: { ...process.env, ...sound.env, DISPLAY: x.display, HOME: dir, XDG_RUNTIME_DIR: dir },
  }));
  const call = async (method, path, body) => {
    // A command the driver never answers fails here, with its name, not as a silent hang.
    const r = await fetch(`http://127.0.0.1:${port}${path}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body ? JSON.stringify(body) : undefined,
      signal: AbortSignal.timeout(60000),
    }).catch((e) => { throw new Error(`WebKitWebDriver ${method} ${path}: no answer (${e.message})`); });
    const j = await r.json();
    if (!r.ok) throw new Error(`WebKitWebDriver ${method} ${path}: ${j.value?.error}: ${j.value?.message}`);
    return j.value;
  };
  const self = { call };
  for (let k = 0; ; ++k) {
    try { await call('GET', '/status'); break; } catch (e) { if (k > 100) throw e; await sleep(50); }
  }
  const proxies = new Map();
  const browser = miniBrowserPath();
  let open = null;  // the driver keeps one session at a time
  return {
    name: 'webkit',
    touch: false,
    async newTab({ width, height, density = 1 }) {
      if (density !== 1) throw new Error('WebKitGTK under Xvfb draws at density 1 only');
      await open?.close();
      const session = await call('POST', '/session', {
        capabilities: { alwaysMatch: { pageLoadStrategy: 'eager', 'webkitgtk:browserOptions': { binary: browser, args: ['--automation', ...(webgl ? [] : ['--enable-webgl=false'])] } } },
      });
      const tab = open = new WebKitTab(self, session.sessionId, proxies);
      await tab.resize(width, height);
      return tab;
    },
    async close() {
      await open?.close();
      for (const p of proxies.values()) { p.closeAllConnections(); p.close(); }
      driver.kill();
      x.stop();
      sound.stop();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// `webgl: false`: the engine's own setting that turns WebGL off (an old device, a parent's choice).
export async function launchEngine(name, options = {}) {
  if (name === 'chromium') return launchChromium(options);
  if (name === 'firefox') return launchFirefox(options);
  if (name === 'webkit') return launchWebKit(options);
  throw new Error('no engine ' + name);
}

