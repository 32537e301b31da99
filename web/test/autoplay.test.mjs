// The built-in player (?autoplay=1) plays the web build from a first launch to the end screen in
// every engine at a tablet's size, with the event trace on the console; a screenshot of each
// scene is kept in build/web-test-output/.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { firstFrame, freshTab, inEngines, serverAndEngines, shotDir, waitFor } from './harness.mjs';

// Fast-forward: 32 fixed steps for each the display asks for, so a 270 s playthrough takes
// seconds even where the browser draws in software at a few frames a second. The game's own time
// still goes in 1/60 s steps, and the page holds still one second into every scene until its
// screenshot is taken.
const SPEED = 32;
const EXPECTED_SCENES = ['splash', 'main_menu', 'Loading', 'metal_delivery', 'compress', 'melting', 'shaping',
  'freezing', 'assembly', 'repairing', 'painting', 'end', 'paint_gun'];

const shared = serverAndEngines();

// The first at a high-DPI tablet's density: the canvas is drawn at the screen's pixels. A whole
// playthrough is the heaviest case: Chromium plays it at both, the other engines once.
for (const [width, height, density, engines] of [[1024, 768, 2, ['chromium']], [1280, 800, 1, ['chromium', 'firefox', 'webkit']]]) {
  const why = 'one playthrough an engine is enough (the dense one is Chromium\'s)';
  inEngines(`autoplay plays from a first launch to the end screen at ${width}x${height}, density ${density}`, { only: engines, why, timeout: 300000 }, async (engine) => {
    const { tab: page, log } = await freshTab(shared, engine, { width, height, density });
    const dir = shotDir(`autoplay-${engine}-${width}x${height}`);
    const shots = [];
    let last = Promise.resolve();
    log.onEvent((e) => {
      if (e.ev !== 'scene') return;
      const name = `${String(shots.length).padStart(2, '0')}_${e.name}.png`;
      // The page holds still one second into the scene (hold_scenes=1) until the test has taken
      // its screenshot and released it: game time does not move meanwhile, so the trace is the
      // same as without shots. One at a time, in the order the scenes came.
      const count = shots.length + 1;
      last = last.then(async () => {
        try {
          await waitFor(`scene ${count} on the canvas`, () => page.evaluate((n) =>
            window.Module.ccall('pw_web_scenes_shown', 'number', [], []) >= n, count), { timeout: 60000, every: 20 });
          await page.screenshot(join(dir, name));
          return name;
        } finally {
          await page.evaluate((n) => window.Module.ccall('pw_web_release_scene', null, ['number'], [n]), count);
        }
      }).catch(() => null);
      shots.push(last);
    });

    await page.goto(`${shared.base}?autoplay=1&trace=console&speed=${SPEED}&hold_scenes=1`);
    const first = await firstFrame(page);
    // Frames drawn by the display while the game plays.
    await page.evaluate(() => {
      window.pwFrames = { count: 0, since: performance.now() };
      const tick = () => { window.pwFrames.count++; if (!window.pedalworksGameOver) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    const over = await waitFor('the end of the playthrough', () => page.evaluate(() => window.pedalworksGameOver), { timeout: 260000, every: 250 });
    const frames = await page.evaluate(() => ({ count: window.pwFrames.count, seconds: (performance.now() - window.pwFrames.since) / 1000 }));
    await page.screenshot(join(dir, 'zz_end.png'));
    const taken = (await Promise.all(shots)).filter(Boolean);

    // The canvas fills the page at the screen's density.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: width * density, h: height * density, cssW: width, cssH: height });

    assert.deepEqual(log.problems, []);
    assert.equal(over.code, 0);
    assert.deepEqual(log.scenes().map((e) => e.name), EXPECTED_SCENES);
    for (const e of log.trace) {
      assert.equal(typeof e.t, 'number');
      assert.equal(typeof e.frame, 'number');
      assert.equal(typeof e.ev, 'string');
    }
    assert.equal(log.trace.at(-1).ev, 'quit');
    assert.ok(log.trace.some((e) => e.ev === 'tap' && e.object === 'accept'), 'the player accepted the consent panel');
    assert.equal(taken.length, EXPECTED_SCENES.length);
    const fps = frames.count / frames.seconds;
    console.log(`# ${engine} ${width}x${height}: first frame ${first.toFixed(0)} ms after navigation, ` +
      `${fps.toFixed(1)} frames/s at ${SPEED}x, ${log.trace.at(-1).t.toFixed(1)} s of game time`);
    await page.close();
  });
}
