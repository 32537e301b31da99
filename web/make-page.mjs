// Puts the page together: node web/make-page.mjs BUILD OUT. Copies the compiled game from BUILD
// and the page's files from web/ into OUT, makes the icons, and stamps the service worker with
// the list of files and a version from their contents, so each new build replaces the offline
// copy.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync, existsSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [build, out] = process.argv.slice(2);
if (!build || !out) {
  console.error('usage: node web/make-page.mjs BUILD OUT');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const compiled = ['pedalworks.js', 'pedalworks.wasm', 'pedalworks.data'];
for (const f of compiled) copyFileSync(join(build, f), join(out, f));
for (const f of ['index.html', 'pedalworks-page.js', 'manifest.webmanifest']) copyFileSync(join(here, f), join(out, f));
for (const size of [192, 512]) {
  const png = join(out, `icon-${size}.png`);
  if (!existsSync(png) || statSync(png).mtimeMs < statSync(join(here, 'icon.svg')).mtimeMs)
    execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', png, join(here, 'icon.svg')]);
}

const files = ['./', 'index.html', 'pedalworks-page.js', ...compiled, 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const hash = createHash('sha256');
for (const f of files.slice(1)) hash.update(readFileSync(join(out, f)));
const version = hash.digest('hex').slice(0, 16);
const sw = readFileSync(join(here, 'sw.js'), 'utf8').replace('@VERSION@', version).replace('@FILES@', JSON.stringify(files));
writeFileSync(join(out, 'sw.js'), sw);
console.log(`pedalworks web: ${out}/ (version ${version})`);
