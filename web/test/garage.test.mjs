// The garage on the web page: two rounds of the built-in player keep their bicycles in the
// browser's storage with the other settings; on the next visit a finger opens the garage from the
// menu's garage, and the two bicycles stand there with the parts their end screens showed (read
// from the trace's snapshots). A screenshot of the garage is kept in build/web-test-output/garage/.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { Console, Finger, freshTab, inEngines, query, serverAndEngines, shotDir, waitFor } from './harness.mjs';

const shared = serverAndEngines();

// The chosen parts seen in a snapshot among the objects named `prefix` + part: the bottle, the
// tyres, the painted layer and the sticker group, while the bicycle `root` itself is seen.
function chosenParts(snapshot, prefix, root) {
  const byName = new Map(snapshot.objects.map((o) => [o.name, o]));
  const seen = (o) => o && o.active_in_hierarchy && o.local_scale[0] !== 0 && o.local_scale[1] !== 0 &&
    (!o.color || o.color[3] > 0.05);
  const parts = [];
  for (const [name, o] of byName) {
    if (!name.startsWith(prefix)) continue;
    const part = name.slice(prefix.length);
    if ((/^[bts]\d+$/.test(part) || part.endsWith('car')) && seen(o) && seen(byName.get(root))) parts.push(part);
  }
  return parts.sort();
}

// The named target, as the game lists what a finger can do, once it has stood still (the menu's
// intro brings the garage in).
async function restingTarget(page, scene, name) {
  let last = null;
  return waitFor(`${name} at rest in ${scene}`, async () => {
    const state = await query(page);
    const t = state.scene === scene && (state.targets || []).find((x) => x.name === name && x.whole);
    const at = t ? `${t.x.toFixed(1)},${t.y.toFixed(1)}` : null;
    const still = at && at === last;
    last = at;
    return still ? t : null;
  }, { timeout: 60000, every: 300 });
}

// Two playthroughs: Chromium's is enough, each engine plays a whole round in autoplay.test.mjs.
const why = 'two whole rounds: Chromium plays them; every engine plays a round in the autoplay case';
inEngines('two rounds kept in the browser stand in the garage, opened from the menu by a finger', { only: ['chromium'], why, timeout: 300000 }, async (engine) => {
  const { tab: first, log: played } = await freshTab(shared, engine);
  await first.goto(`${shared.base}?autoplay=2&trace=console&speed=32`);
  const over = await waitFor('the two rounds', () => first.evaluate(() => window.pedalworksGameOver), { timeout: 260000, every: 250 });
  assert.equal(over.code, 0);
  assert.deepEqual(played.problems, []);
  const ends = [];
  let scene = '';
  for (const e of played.trace) {
    if (e.ev === 'scene') scene = e.name;
    if (e.ev === 'snapshot' && scene === 'end') ends.push(chosenParts(e, '', 'bike'));
  }
  assert.equal(ends.length, 2);

  // The next visit, in the same browser.
  const page = first;
  const log = new Console(page);
  await page.goto(`${shared.base}?trace=console&speed=4`);
  const finger = await Finger.on(page);
  const door = await restingTarget(page, 'main_menu', 'garage_door');
  // A child taps again when nothing happens (the page may take the first touch for itself).
  await waitFor('the tap on the garage', async () => {
    if (log.trace.some((e) => e.ev === 'tap' && e.object === 'garage_door')) return true;
    await finger.tap(door.x, door.y);
    return false;
  }, { timeout: 60000, every: 400 });
  await waitFor('the garage', async () => (await query(page)).scene === 'garage', { timeout: 30000 });
  const home = await restingTarget(page, 'garage', 'home_hold');
  const bikes = (await query(page)).objects.filter((o) => /^bike\d+$/.test(o.name)).map((o) => o.name).sort();
  assert.deepEqual(bikes, ['bike1', 'bike2']);
  await page.screenshot(join(shotDir('garage'), 'garage.png'));
  // Home, held: the garage is left, and its snapshot says what stood there.
  await finger.press(home.x, home.y);
  await waitFor('the menu again', async () => (await query(page)).scene === 'main_menu', { timeout: 30000 });
  await finger.lift();
  const left = log.trace.filter((e) => e.ev === 'snapshot').at(-1);
  assert.ok(left, 'a snapshot as the garage was left');
  assert.deepEqual(chosenParts(left, 'bike1_', 'bike1'), ends[1], 'the newest first');
  assert.deepEqual(chosenParts(left, 'bike2_', 'bike2'), ends[0]);
  assert.equal(ends[0].length, 5, 'a bottle, two tyres, a colour and stickers');
  assert.deepEqual(log.problems, []);
  await page.close();
});
