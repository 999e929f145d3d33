// Writes the browser page: the shell web/app/page.html with the app's code
// and the worker (its glue and the compiled zudhost, WebAssembly inlined) in it.
//   node assemble.mjs ZUDHOST_JS OUT.html
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [zudhostJs, outPath] = process.argv.slice(2);
const app = path.join(path.dirname(fileURLToPath(import.meta.url)), 'app');
const read = (name) => fs.readFileSync(path.join(app, name), 'utf8');

// A script's text must not end its element early.
function scriptText(text, what) {
  if (/<\/script/i.test(text)) throw new Error(what + ' holds "</script"');
  return text;
}
const worker = scriptText(fs.readFileSync(zudhostJs, 'utf8') + '\n' + read('worker.js'), 'the worker');
const appCode = scriptText(read('texts.js') + '\n' + read('app.js'), 'the app');
const page = read('page.html')
  .replace('@ZUD_WORKER@', () => worker)
  .replace('@ZUD_APP@', () => appCode);
fs.writeFileSync(outPath, page);
