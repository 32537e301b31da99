// Puts the page together: node web/make-page.mjs BUILD OUT. Copies the compiled game from BUILD
// and the page's files from web/ into OUT under versioned names (a hash of each file's content
// in its name, so a name always means the same bytes and one cache never holds two builds'
// files), makes the icons, writes index.html with the names and sizes it loads and the page's
// script inside it, stamps the service worker with the list of files and a version from all of
// them, and writes each file's brotli (.br) and gzip (.gz) copy beside it for any static host to
// send.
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
// The art and sounds in parts, so that the first frame waits for no byte it does not show: the
// pictures the first scene (the splash) names come with the game (`first`), and its words in the
// parent's language (`words`, one part for each language, the page takes one); everything else
// (the sounds, which cannot play before a touch, the menu, the stages, the other languages'
// words) comes once the game is on the screen (`rest`). Each part is one file of its files' bytes
// one after another; its table (path in the game's file system, offset, size) is in index.html.
const firstScene = '00_splash.json';
const named = new Set();
for (const m of readFileSync(join(here, '..', 'scenes', firstScene), 'utf8').matchAll(/"([^"\\]+)"/g)) named.add(m[1]);
// Words are txt_<key>_<language>; a words object names its key bare, or one language's sprite.
const words = /^txt_(.+)_([a-z]{2})$/;
const firstWords = new Set();
for (const name of named) {
  firstWords.add(name);
  if (words.test(name)) firstWords.add(words.exec(name)[1]);
}
const parts = { first: [], rest: [] };
const wordParts = {};
for (const [folder, ext] of [['sprites', '.svg'], ['sounds', '.mp3']]) {
  for (const name of readdirSync(join(build, 'assets', folder)).sort()) {
    if (extname(name) !== ext) continue;
    const base = name.slice(0, -ext.length);
    const file = [`/assets/${folder}/${name}`, join(build, 'assets', folder, name)];
    const word = words.exec(base);
    if (folder === 'sprites' && word && firstWords.has(word[1])) (wordParts[word[2]] ??= []).push(file);
    else if (folder === 'sprites' && !word && named.has(base)) parts.first.push(file);
    else parts.rest.push(file);
  }
}
function part(name, list) {
  const table = [];
  let at = 0;
  const bytes = list.map(([path, file]) => {
    const b = readFileSync(file);
    table.push([path, at, b.length]);
    at += b.length;
    return b;
  });
  const all = Buffer.concat(bytes);
  return { file: versioned(`pedalworks-${name}.data`, all), size: all.length, files: table };
}
for (const [key, list] of Object.entries(parts)) game[key] = part(key, list);
game.words = {};
for (const [language, list] of Object.entries(wordParts).sort()) game.words[language] = part(`words-${language}`, list);
if (!game.words.en) throw new Error(`make-page: ${firstScene} has no words in English`);

let pageScript = readFileSync(join(here, 'pedalworks-page.js'), 'utf8');
const label = process.env.PEDALWORKS_BUILD_LABEL;
if (label) pageScript = `window.pedalworksBuild = ${JSON.stringify(label)};\n` + pageScript;
// The page's script is in the page itself: the game's fetches start as soon as the page is read,
// one round trip sooner than behind a script file of its own.
if (/<\/script/i.test(pageScript)) throw new Error('make-page: web/pedalworks-page.js says </script');

// The version: every versioned name and the page's, its script's and the worker's own sources, so
// a change of any file is a new version.
const files = [game.js.file, game.wasm.file, game.data.file, game.first.file,
  ...Object.values(game.words).map((w) => w.file), game.rest.file, manifestFile, icons[192], icons[512]];
const version = hashOf([...files, readFileSync(join(here, 'index.html'), 'utf8'), pageScript, readFileSync(join(here, 'sw.js'), 'utf8')]
  .join('\n')).slice(0, 16);
game.version = version;

// The loading picture is the icon itself, inline: the first bytes of the page show it.
const picture = `<img alt="" src="data:image/svg+xml;base64,${icon.toString('base64')}">`;
const html = readFileSync(join(here, 'index.html'), 'utf8')
  .replaceAll('@MANIFEST@', manifestFile).replaceAll('@ICON@', icons[192])
  .replaceAll('@PICTURE@', picture).replace('@FILES@', () => JSON.stringify(game)).replace('@PAGE_SCRIPT@', () => pageScript);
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
