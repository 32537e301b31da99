// A child's hand for the browser test that knows nothing of the game but what the page's query
// says a finger can do now (the game's own answer): it presses what a hint points at. A hinted hold
// (a crane control) is held a moment and let go, and the hand looks again; a hinted tap (the way
// on) is tapped, and not again within a second. Nothing that leaves the game is touched.
export class HintHand {
  constructor(finger, holdMs = 350) {
    this.finger = finger;
    this.holdMs = holdMs;
    this.presses = 0;
    this.tappedAt = 0;
  }

  async act(state) {
    const hinted = (state.targets || []).filter((t) => t.hinted && !t.leaves);
    const hold = hinted.find((t) => t.kind === 'hold');
    if (hold) {
      await this.finger.press(hold.x, hold.y);
      this.presses++;
      await new Promise((r) => setTimeout(r, this.holdMs));
      await this.finger.lift();
      return;
    }
    const tap = hinted.find((t) => t.kind === 'tap');
    if (!tap || Date.now() - this.tappedAt < 1000) return;
    this.tappedAt = Date.now();
    this.presses++;
    await this.finger.tap(tap.x, tap.y);
  }
}
