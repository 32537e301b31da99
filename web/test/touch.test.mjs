// The web build played by touch, as a child's finger would, in headless Chromium at 1280x800:
// the crane of metal delivery driven through real touch events at the pad's key the game's hint
// points at, until the stage is done; and the consent given by a tap on a first visit holds on a reload with no network, the
// page coming from its offline copy.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { Console, Finger, query, shotDir, serverAndBrowser, tablet, waitFor } from './harness.mjs';
import { HintHand } from './hint-hand.mjs';

const shared = serverAndBrowser();

test('metal delivery is played to its end by touches on the hinted keys of the crane pad', { timeout: 300000 }, async () => {
  const context = await tablet(shared.browser, 1280, 800);
  const page = await context.newPage();
  const log = new Console(page);
  const dir = shotDir('touch-metal-delivery');
  await page.goto(`${shared.base}?scene=metal_delivery&trace=console`);
  await waitFor('the first frame', () => page.evaluate(() => window.pedalworksFirstFrameMs));
  await page.screenshot({ path: join(dir, '0_start.png') });

  const finger = await Finger.on(page);
  const hand = new HintHand(finger);
  let shotMiddle = false;
  await waitFor('the load of the next stage', async () => {
    const state = await query(page);
    if (state.scene !== 'metal_delivery') return true;
    await hand.act(state);
    if (!shotMiddle && log.trace.some((e) => e.ev === 'hold' && e.state === 'down')) {
      shotMiddle = true;
      await page.screenshot({ path: join(dir, '1_holding.png') });
    }
    return false;
  }, { timeout: 260000, every: 16 });
  await finger.lift();
  await page.screenshot({ path: join(dir, '2_next_stage.png') });

  assert.deepEqual(log.problems, []);
  const scenes = log.scenes().map((e) => e.name);
  assert.deepEqual(scenes.slice(0, 2), ['metal_delivery', 'compress']);
  const holds = log.trace.filter((e) => e.ev === 'hold');
  assert.ok(holds.some((e) => e.state === 'down'), 'the crane pad took the touches as holds');
  // Every sheet went across: the grabber took hold of each of the four.
  for (let k = 1; k <= 4; ++k)
    assert.ok(log.trace.some((e) => JSON.stringify(e).includes(`metal${k}`)), `metal${k} shows in the trace`);
  // Sound was allowed by the first touch and clips played.
  const sound = await page.evaluate(() => ({ state: Module.pwAudio.ctx && Module.pwAudio.ctx.state, starts: Module.pwAudio.starts }));
  assert.equal(sound.state, 'running');
  assert.ok(sound.starts > 0, 'clips played after the first touch');
  console.log(`# metal delivery by touch: ${hand.presses} presses on hinted targets, ${holds.length} hold events`);
  await context.close();
});

test('the consent given by a tap holds on a reload with no network', { timeout: 240000 }, async () => {
  const context = await tablet(shared.browser, 1280, 800);
  const page = await context.newPage();
  let log = new Console(page);
  const dir = shotDir('touch-offline');
  await page.goto(`${shared.base}?trace=console`);
  await waitFor('the first frame', () => page.evaluate(() => window.pedalworksFirstFrameMs));
  // The offline copy is in place once the service worker controls the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const accept = await waitFor('the consent panel', async () => (await query(page)).targets.find((t) => t.name === 'accept'));
  await page.screenshot({ path: join(dir, '0_consent.png') });
  // Untouched, the panel waits: the menu comes only after the tap.
  assert.equal(log.scenes().some((e) => e.name === 'main_menu'), false);
  // The panel's buttons take taps once it has come in; a child taps again when nothing happens.
  const finger = await Finger.on(page);
  await waitFor('the tap on the consent button', async () => {
    if (log.trace.some((e) => e.ev === 'tap' && e.object === 'accept')) return true;
    await finger.tap(accept.x, accept.y);
    return false;
  }, { timeout: 60000, every: 400 });
  // The accept asks the grown-ups' gate: a parent reads the number words and taps their keys.
  await waitFor('the grown-ups\' gate passed', async () => {
    if (log.scenes().some((e) => e.name === 'main_menu')) return true;
    const state = await query(page);
    const words = state.objects.filter((o) => /^gate_word\d+$/.test(o.name))
      .sort((a, b) => Number(a.name.slice(9)) - Number(b.name.slice(9)));
    if (words.length === 0) return false;
    const digits = words.map((w) => Number(/gate_word_(\d)/.exec(w.image)[1]));
    for (const digit of digits) {
      const key = (await query(page)).targets.find((t) => t.name === `gate_key${digit}`);
      if (!key) return false;
      await finger.tap(key.x, key.y);
      await new Promise((r) => setTimeout(r, 300));
    }
    return false;
  }, { timeout: 60000, every: 500 });
  // Saved to the browser's storage.
  await waitFor('the saved consent', () => page.evaluate(() => new Promise((ok) => {
    const open = indexedDB.open('/prefs');
    open.onerror = () => ok(false);
    open.onsuccess = () => {
      try {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/prefs/settings.json');
        get.onsuccess = () => ok(!!get.result && /"PolicyAgreed"\s*:\s*1\b/.test(new TextDecoder().decode(get.result.contents)));
        get.onerror = () => ok(false);
      } catch { ok(false); }
    };
  })), { timeout: 30000 });
  assert.deepEqual(log.problems, []);
  await page.screenshot({ path: join(dir, '1_menu.png') });

  // No network at all: the server is gone too.
  await context.setOffline(true);
  await new Promise((r) => shared.server.close(r));
  shared.server = null;
  const before = log.trace.length;
  log = new Console(page);
  await page.reload();
  await waitFor('the first frame offline', () => page.evaluate(() => window.pedalworksFirstFrameMs), { timeout: 60000 });
  await waitFor('the main menu without a tap', () => log.scenes().some((e) => e.name === 'main_menu'), { timeout: 60000 });
  await page.screenshot({ path: join(dir, '2_offline_menu.png') });
  assert.ok(before > 0);
  assert.equal(log.trace.some((e) => e.ev === 'tap'), false, 'no tap was needed');
  assert.deepEqual(log.problems.filter((p) => !p.includes('net::ERR_INTERNET_DISCONNECTED')), []);
  await context.close();
});
