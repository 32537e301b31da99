// The web build played by touch, as a child's finger would, in every engine at 1280x800: the
// crane of metal delivery driven through real input events at the pad's key the game's hint
// points at, until the stage is done; and the consent given by a tap on a first visit holds on a reload with no network, the page
// coming from its offline copy.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { Console, Finger, firstFrame, freshTab, inEngines, query, serverAndEngines, shotDir, sleep, waitFor } from './harness.mjs';
import { HintHand } from './hint-hand.mjs';

const shared = serverAndEngines();

inEngines('metal delivery is played to its end by touches on the hinted keys of the crane pad', { timeout: 300000 }, async (engine) => {
  const { tab: page, log } = await freshTab(shared, engine);
  const dir = shotDir(`touch-metal-delivery-${engine}`);
  await page.goto(`${shared.base}?scene=metal_delivery&trace=console`);
  await firstFrame(page);
  await page.screenshot(join(dir, '0_start.png'));

  const finger = await Finger.on(page);
  const hand = new HintHand(finger);
  let shotMiddle = false;
  await waitFor('the load of the next stage', async () => {
    const state = await query(page);
    if (state.scene !== 'metal_delivery') return true;
    await hand.act(state);
    if (!shotMiddle && log.trace.some((e) => e.ev === 'hold' && e.state === 'down')) {
      shotMiddle = true;
      await page.screenshot(join(dir, '1_holding.png'));
    }
    return false;
  }, { timeout: 260000, every: 16 });
  await finger.lift();
  // The page's trace lines reach the test a little after the page itself has moved on (in
  // WebKit through the driver's own channel).
  await waitFor('the next stage in the trace', () => log.scenes().length >= 2, { timeout: 20000, every: 100 });
  await page.screenshot(join(dir, '2_next_stage.png'));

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
  console.log(`# ${engine}: metal delivery by touch: ${hand.presses} presses on hinted targets, ${holds.length} hold events`);
  await page.close();
});

// The server of the file is closed here: the last case of the file.
inEngines('the consent given by a tap holds on a reload with no network', { timeout: 240000 }, async (engine) => {
  const { tab: page, log: firstLog } = await freshTab(shared, engine);
  let log = firstLog;
  const dir = shotDir(`touch-offline-${engine}`);
  const { server } = shared;
  await page.goto(`${shared.base}?trace=console`);
  await firstFrame(page);
  // The offline copy is in place once the service worker controls the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const accept = await waitFor('the consent panel', async () => (await query(page)).targets.find((t) => t.name === 'accept'));
  await page.screenshot(join(dir, '0_consent.png'));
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
      await sleep(300);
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
  await page.screenshot(join(dir, '1_menu.png'));

  // No network at all where the engine's driver can say so; the server is gone in every engine.
  // It comes back for the next engine's case.
  await page.setOffline(true);
  await new Promise((r) => { server.close(r); server.closeAllConnections(); });
  const before = log.trace.length;
  log = new Console(page);
  try {
    await page.reload();
    await firstFrame(page);
    await waitFor('the main menu without a tap', () => log.scenes().some((e) => e.name === 'main_menu'), { timeout: 60000 });
    await page.screenshot(join(dir, '2_offline_menu.png'));
    assert.ok(before > 0);
    assert.equal(log.trace.some((e) => e.ev === 'tap'), false, 'no tap was needed');
    assert.deepEqual(log.problems.filter((p) => !p.includes('net::ERR_INTERNET_DISCONNECTED')), []);
  } finally {
    await page.close();
    await new Promise((ok) => server.listen(Number(new URL(shared.base).port), '127.0.0.1', ok));
  }
});
