// Writes the page's service worker (sw.js) from sw.js.in: the list of the
// page's files, and a version made of their contents, so that a changed file
// makes a new cache and the old one goes.
//   node service_worker.mjs SITE_DIR TEMPLATE OUT FILE...
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [site, template, out, ...files] = process.argv.slice(2);
if (!files.length) {
  console.error('usage: node service_worker.mjs SITE_DIR TEMPLATE OUT FILE...');
  process.exit(2);
}
const hash = createHash('sha256');
for (const f of [...files].sort()) hash.update(f).update('\0').update(readFileSync(join(site, f))).update('\0');
const text = readFileSync(template, 'utf8')
    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(['./', ...files]));
writeFileSync(out, text);
