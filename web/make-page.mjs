// Puts the page together: node web/make-page.mjs BUILD OUT. Copies the compiled game from BUILD
// and the page's files from web/ into OUT under versioned names (a hash of each file's content
// in its name, so a name always means the same bytes and one cache never holds two builds'
// files), makes the icons, writes index.html with the names and sizes it loads, stamps the
// service worker with the list of files and a version from all of them, and writes each file's
// brotli (.br) and gzip (.gz) copy beside it for any static host to send.
//
// PEDALWORKS_BUILD_LABEL, when set, is written into the page script (window.pedalworksBuild):
// two builds of the same sources with different labels are two versions (the update test).
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { COMPRESSED } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [build, out] = process.argv.slice(2);
if (!build || !out) {
  console.error('usage: node web/make-page.mjs BUILD OUT');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
// The icons are kept between builds (made again only when icon.svg changes); all else goes.
const iconDir = join(out, '..', 'web-icons');
mkdirSync(iconDir, { recursive: true });
for (const name of readdirSync(out)) rmSync(join(out, name), { recursive: true, force: true });

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex');
// Writes bytes under NAME.HASH.EXT and returns that name.
function versioned(name, bytes) {
  const ext = extname(name);
  const file = `${name.slice(0, -ext.length)}.${hashOf(bytes).slice(0, 10)}${ext}`;
  writeFileSync(join(out, file), bytes);
  return file;
}

const icon = readFileSync(join(here, 'icon.svg'));
const iconHash = hashOf(icon).slice(0, 10);
const icons = {};
for (const size of [192, 512]) {
  const png = join(iconDir, `icon-${size}-${iconHash}.png`);
  if (!existsSync(png)) execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', png, join(here, 'icon.svg')]);
  icons[size] = versioned(`icon-${size}.png`, readFileSync(png));
}
const manifest = JSON.parse(readFileSync(join(here, 'manifest.webmanifest'), 'utf8'));
manifest.icons = manifest.icons.map((i) => ({ ...i, src: icons[Number(i.sizes.split('x')[0])] }));
const manifestFile = versioned('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 2) + '\n'));

// The compiled game: what the page fetches itself, with its sizes for the progress bar.
const game = {};
for (const [key, name] of [['js', 'pedalworks.js'], ['wasm', 'pedalworks.wasm'], ['data', 'pedalworks.data']]) {
  const bytes = readFileSync(join(build, name));
  game[key] = { file: versioned(name, bytes), size: bytes.length };
}
// The art and sounds in two parts: what the first scenes (the splash and the menu) name comes
// with the game, the rest while the child plays. Each part is one file of the files' bytes one
// after another; its table (path in the game's file system, offset, size) is in index.html.
const firstScenes = ['00_splash.json', '01_main_menu.json'];
const named = new Set();
for (const scene of firstScenes)
  for (const m of readFileSync(join(here, '..', 'scenes', scene), 'utf8').matchAll(/"([^"\\]+)"/g)) named.add(m[1]);
// Words come in every language the parent may choose (txt_<key>_<language>): the first scenes'
// words come first in all of them, since the game takes the whole set of a scene's words at once.
const wordsOf = (name) => /^txt_(.+)_[a-z]{2}$/.exec(name)?.[1];
const firstWords = new Set();
for (const name of named) {
  firstWords.add(name);  // a words object names its key bare
  if (wordsOf(name)) firstWords.add(wordsOf(name));
}
const first = (name) => named.has(name) || (wordsOf(name) !== undefined && firstWords.has(wordsOf(name)));
const parts = { first: [], rest: [] };
for (const [folder, ext] of [['sprites', '.svg'], ['sounds', '.mp3']]) {
  for (const name of readdirSync(join(build, 'assets', folder)).sort()) {
    if (extname(name) !== ext) continue;
    parts[first(name.slice(0, -ext.length)) ? 'first' : 'rest'].push([`/assets/${folder}/${name}`, join(build, 'assets', folder, name)]);
  }
}
for (const [key, list] of Object.entries(parts)) {
  const table = [];
  let at = 0;
  const bytes = list.map(([path, file]) => {
    const b = readFileSync(file);
    table.push([path, at, b.length]);
    at += b.length;
    return b;
  });
  const all = Buffer.concat(bytes);
  game[key] = { file: versioned(`pedalworks-${key}.data`, all), size: all.length, files: table };
}

let pageScript = readFileSync(join(here, 'pedalworks-page.js'), 'utf8');
const label = process.env.PEDALWORKS_BUILD_LABEL;
if (label) pageScript = `window.pedalworksBuild = ${JSON.stringify(label)};\n` + pageScript;
const pageFile = versioned('pedalworks-page.js', Buffer.from(pageScript));

// The version: every versioned name and the page's and the worker's own sources, so a change of
// any file is a new version.
const files = [pageFile, game.js.file, game.wasm.file, game.data.file, game.first.file, game.rest.file, manifestFile,
  icons[192], icons[512]];
const version = hashOf([...files, readFileSync(join(here, 'index.html'), 'utf8'), readFileSync(join(here, 'sw.js'), 'utf8')]
  .join('\n')).slice(0, 16);
game.version = version;

// The loading picture is the icon itself, inline: the first bytes of the page show it.
const picture = `<img alt="" src="data:image/svg+xml;base64,${icon.toString('base64')}">`;
const html = readFileSync(join(here, 'index.html'), 'utf8')
  .replaceAll('@MANIFEST@', manifestFile).replaceAll('@ICON@', icons[192]).replaceAll('@PAGE_JS@', pageFile)
  .replaceAll('@PICTURE@', picture).replace('@FILES@', JSON.stringify(game));
writeFileSync(join(out, 'index.html'), html);
const sw = readFileSync(join(here, 'sw.js'), 'utf8').replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...files]));
writeFileSync(join(out, 'sw.js'), sw);

// The compressed copies, beside each file.
for (const name of readdirSync(out)) {
  if (COMPRESSED.has(extname(name))) continue;
  const bytes = readFileSync(join(out, name));
  writeFileSync(join(out, name + '.br'), brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
  writeFileSync(join(out, name + '.gz'), gzipSync(bytes, { level: 9 }));
}
console.log(`pedalworks web: ${out}/ (version ${version})`);
