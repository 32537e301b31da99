// A child's hand on the crane of metal delivery, for the browser test: reads where things are
// from the page and holds the pad's controls with real touches.
const centre = (o) => ({ x: o.box_x, y: o.box_y });

// The crane's pad: the side arrows until the grabber is above its target, then the arm control
// that brings it towards the target, until the sheet is taken or dropped. The target is the
// sheet whose turn it is, or the machine once a sheet hangs on the grabber. Which arm control
// lowers the grabber is learnt by watching it, as a child would.
export class CraneHand {
  constructor(finger) {
    this.finger = finger;
    this.holding = null;
    this.downLowers = true;
    this.xStuck = false;
    this.aligned = false;
    this.target = null;
    this.stillSince = 0;
    this.presses = 0;
  }

  static findTarget(objects, grabber) {
    if (objects.some((o) => o.parent === grabber.name && o.name.startsWith('metal'))) return objects.find((o) => o.name === 'machine_collider');
    for (let k = 1; k <= 4; ++k) {
      const sheet = objects.find((o) => o.name === 'metal' + k);
      if (sheet && sheet.parent && sheet.parent !== 'metal_delivery') return sheet;
    }
    return null;
  }

  async act(state) {
    const objects = state.objects;
    const grabber = objects.find((o) => o.grabber);
    const target = grabber && CraneHand.findTarget(objects, grabber);
    if (!target) return this.padGone(objects);
    if (target.name !== this.target) {
      this.target = target.name;
      this.aligned = false;
      this.xStuck = false;
    }
    // Screen rows grow downwards; the game's tolerances are in scene units.
    const dx = Math.abs(target.x - grabber.x) / state.ppu;
    if (dx <= 0.06) this.aligned = true;
    if (dx > 0.35) this.aligned = false;
    let want;
    if (!this.aligned && !this.xStuck) {
      want = target.x > grabber.x ? 'right_down' : 'left_down';
    } else {
      const goDown = target.y > grabber.y;
      want = goDown === this.downLowers ? 'down_down' : 'up_down';
    }
    const control = objects.find((o) => o.press === want && o.hit);
    if (!control) return this.padGone(objects);
    this.padSeen = true;

    const now = Date.now();
    if (want !== this.holding || !this.finger.down) {
      const { x, y } = centre(control);
      await this.finger.press(x, y);
      this.presses++;
      this.holding = want;
      this.last = { x: grabber.x, y: grabber.y };
      this.stillSince = now;
      return;
    }
    // Learn from the grabber's motion.
    const d = { x: grabber.x - this.last.x, y: grabber.y - this.last.y };
    this.last = { x: grabber.x, y: grabber.y };
    const vertical = want === 'down_down' || want === 'up_down';
    if (vertical && Math.abs(d.y) > 0.01) {
      const lowering = d.y > 0;
      const meantToLower = (want === 'down_down') === this.downLowers;
      if (lowering !== meantToLower) this.downLowers = !this.downLowers;
    }
    if (Math.hypot(d.x, d.y) < 0.01) {
      if (now - this.stillSince > 250) {  // held and nothing moves: the end of its travel
        if (!vertical) this.xStuck = true;
        else { this.downLowers = !this.downLowers; this.xStuck = false; }
        this.stillSince = now;
        await this.release();
      }
    } else {
      this.stillSince = now;
      if (vertical) this.xStuck = false;
    }
  }

  // The pad is hidden: the stage is busy, or (once the pad was used) every sheet is in and the
  // button to the next stage is there to be tapped.
  async padGone(objects) {
    await this.release();
    const next = objects.find((o) => o.tap === 'next' && o.hit);
    if (!this.padSeen || !next || Date.now() - (this.nextTapped || 0) < 1000) return;
    this.nextTapped = Date.now();
    await this.finger.tap(next.box_x, next.box_y);
  }

  async release() {
    await this.finger.lift();
    this.holding = null;
  }
}

