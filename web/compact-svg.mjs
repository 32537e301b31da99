// Makes the outlines of an SVG smaller: node web/compact-svg.mjs IN OUT (web/web-assets.cmake runs
// it on the words turned into outlines). rsvg-convert writes every glyph of a line as absolute
// coordinates with six decimals, so no two letters look alike to a compressor. Here each path is
// written again with relative steps at a tenth of a unit (the art's units are its pixels at
// 120 px a scene unit, drawn at most twice that size: a twentieth of a pixel off at worst), so the
// same letter is the same text wherever it stands, and the package sends each one about once.
// A path with a command other than those rsvg-convert writes (M L H V C Q Z) is left as it is.
import { readFileSync, writeFileSync } from 'node:fs';

// A number at a tenth, as short as it can be written: 0.5 is .5, -0.0 is 0.
const tenths = (v) => Math.round(v * 10);
function number(t) {
  if (t === 0) return '0';
  const sign = t < 0 ? '-' : '';
  const a = Math.abs(t);
  const whole = Math.floor(a / 10), tenth = a % 10;
  return sign + (tenth === 0 ? String(whole) : (whole === 0 ? '' : String(whole)) + '.' + tenth);
}
// Numbers one after another: a sign or a second point starts a number of its own.
function numbers(list) {
  let out = '';
  for (const t of list) {
    const s = number(t);
    if (out && !s.startsWith('-') && !(s.startsWith('.') && /\.\d*$/.test(out))) out += ' ';
    out += s;
  }
  return out;
}

const ARITY = { M: 2, L: 2, H: 1, V: 1, C: 6, Q: 4, Z: 0 };

// The path data again with relative steps, or null when it has a command this does not know.
// Every point is put on the tenths grid first and each step goes from grid point to grid point,
// so rounding never adds up along a path.
export function compactPath(d) {
  const tokens = d.match(/[A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?/g) || [];
  let at = 0, x = 0, y = 0, startX = 0, startY = 0, out = '';
  let command = null;
  while (at < tokens.length) {
    if (/[A-Za-z]/.test(tokens[at])) command = tokens[at++];
    if (!(command in ARITY)) return null;
    const n = ARITY[command];
    if (at + n > tokens.length) return null;
    const v = tokens.slice(at, at + n).map((t) => tenths(Number(t)));
    if (v.some((t) => !Number.isFinite(t))) return null;
    at += n;
    switch (command) {
      case 'M':
        out += 'm' + numbers([v[0] - x, v[1] - y]);
        [x, y] = [startX, startY] = v;
        command = 'L';  // further pairs after a move are lines
        break;
      case 'L':
        if (v[1] === y) out += 'h' + numbers([v[0] - x]);
        else if (v[0] === x) out += 'v' + numbers([v[1] - y]);
        else out += 'l' + numbers([v[0] - x, v[1] - y]);
        [x, y] = v;
        break;
      case 'H': out += 'h' + numbers([v[0] - x]); x = v[0]; break;
      case 'V': out += 'v' + numbers([v[0] - y]); y = v[0]; break;
      case 'C':
        out += 'c' + numbers([v[0] - x, v[1] - y, v[2] - x, v[3] - y, v[4] - x, v[5] - y]);
        [x, y] = [v[4], v[5]];
        break;
      case 'Q':
        out += 'q' + numbers([v[0] - x, v[1] - y, v[2] - x, v[3] - y]);
        [x, y] = [v[2], v[3]];
        break;
      case 'Z':
        out += 'z';
        [x, y] = [startX, startY];
        if (at < tokens.length && !/[A-Za-z]/.test(tokens[at])) return null;  // numbers after a close
        break;
    }
  }
  return out;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [input, output] = process.argv.slice(2);
  if (!input || !output) {
    console.error('usage: node web/compact-svg.mjs IN OUT');
    process.exit(2);
  }
  const svg = readFileSync(input, 'utf8');
  const compact = svg.replace(/(\s)d="([^"]*)"/g, (whole, space, d) => {
    const path = compactPath(d);
    return path === null ? whole : `${space}d="${path}"`;
  });
  writeFileSync(output, compact);
}
