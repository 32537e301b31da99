// The small outlines (web/compact-svg.mjs): every point of a path where it was, to a twentieth of a
// unit, read back as a browser reads path data; paths it does not know are left alone.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { compactPath } from '../compact-svg.mjs';

// The points a path visits, absolute, as an SVG reader takes them (commands of any case; numbers
// split at a sign, a second point or a space).
function points(d) {
  const tokens = d.match(/[A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)/g);
  const arity = { m: 2, l: 2, h: 1, v: 1, c: 6, q: 4, z: 0 };
  const out = [];
  let x = 0, y = 0, sx = 0, sy = 0, command = null, at = 0;
  while (at < tokens.length) {
    if (/[A-Za-z]/.test(tokens[at])) command = tokens[at++];
    const lower = command.toLowerCase(), rel = command !== command.toUpperCase();
    const v = tokens.slice(at, at + arity[lower]).map(Number);
    at += arity[lower];
    const px = (k) => (rel ? x + v[k] : v[k]), py = (k) => (rel ? y + v[k] : v[k]);
    switch (lower) {
      case 'm': [x, y] = [sx, sy] = [px(0), py(1)]; out.push(['m', x, y]); command = rel ? 'l' : 'L'; break;
      case 'l': [x, y] = [px(0), py(1)]; out.push(['l', x, y]); break;
      case 'h': x = px(0); out.push(['l', x, y]); break;
      case 'v': y = py(0); out.push(['l', x, y]); break;
      case 'c': out.push(['c', px(0), py(1), px(2), py(3), px(4), py(5)]); [x, y] = [px(4), py(5)]; break;
      case 'q': out.push(['q', px(0), py(1), px(2), py(3)]); [x, y] = [px(2), py(3)]; break;
      case 'z': [x, y] = [sx, sy]; out.push(['z']); break;
    }
  }
  return out;
}

const near = (a, b) => {
  assert.equal(a.length, b.length, `${a.length} steps, not ${b.length}`);
  a.forEach((step, k) => {
    assert.equal(step[0], b[k][0], `step ${k}`);
    step.slice(1).forEach((n, j) => assert.ok(Math.abs(n - b[k][j + 1]) <= 0.05 + 1e-9, `step ${k}: ${n} for ${b[k][j + 1]}`));
  });
};

test('each point of an outline stays where it was', () => {
  const cases = [
    // a line of words as rsvg-convert writes it: glyph after glyph, each closed, six decimals
    'M 358.863281 51.375 L 380.160156 51.375 L 380.160156 57.34375 L 366.753906 57.34375 Z M 396.445312 63.734375 ' +
      'C 394.820312 63.734375 393.578125 64.320312 392.726562 65.484375 C 391.871094 66.652344 391.445312 68.335938 ' +
      '391.445312 70.53125 Z M 396.445312 58.484375 ',
    // small steps that round to a fraction each: .5.5 must still read as two numbers
    'M 0.04 0.06 L 0.55 0.45 L 1.05 0.95 L 0.96 -0.04 C 0.51 0.49 -0.55 -0.45 -1.05 -1.05 Z',
    // a move followed by more pairs (lines), lines along an axis, a quadratic, commas
    'M10,10 20,10 20,30 L 20.04 30.04 H 5 V 2 Q 1,1 3,3 Z',
    // numbers far from the last point, steps back and forth across zero
    'M 1000.26 671.94 L -12.3 -8.71 L 0 0 L 999.99 0.01 Z',
  ];
  for (const d of cases) {
    const small = compactPath(d);
    assert.ok(small !== null, d);
    near(points(small), points(d));
  }
});

test('rounding does not add up along a long path', () => {
  let d = 'M 0.04 0.04';
  for (let k = 1; k <= 2000; ++k) d += ` L ${(k * 0.14).toFixed(6)} ${(k * 0.26).toFixed(6)}`;
  near(points(compactPath(d)), points(d));
});

test('a path it does not know is left alone', () => {
  for (const d of ['M 0 0 A 5 5 0 0 1 10 10', 'm 1 1 l 2 2', 'M 0 0 L 1', 'M 0 0 Z 4 4', 'M 0 0 S 1 1 2 2'])
    assert.equal(compactPath(d), null, d);
});
