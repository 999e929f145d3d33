// The browser build run under Node against the native zudhost, file by file:
//   node node_compare.mjs BUILD_WEB BUILD CORPUS_DIR
// For every file of the corpus the WebAssembly build must give the same bytes
// as the native one for the analyzed data (--raw, in both languages), the
// report (--raw-report), the tree with its report and the JSON document.
// Prints one line per difference and the times of the two --raw runs.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const [buildWeb, build, corpus] = process.argv.slice(2);
const createZudhost = createRequire(import.meta.url)(path.resolve(buildWeb, 'zudhost.js'));
const m = await createZudhost({ print: () => {}, printErr: () => {} });
m.FS.mkdir('/in');
m.FS.mkdir('/out');
m.FS.mount(m.FS.filesystems.NODEFS, { root: path.resolve(corpus) }, '/in');
// Both run in the corpus folder and name the files alike, as the JSON document names the file as given.
m.FS.chdir('/in');

function runWeb(args) {
  const argv = ['zudhost', ...args].map((a) => m.allocateUTF8(a));
  const table = m._malloc(4 * argv.length);
  argv.forEach((p, i) => { m.HEAPU32[(table >> 2) + i] = p; });
  const out = m.allocateUTF8('/out/stdout'), err = m.allocateUTF8('/out/stderr');
  const status = m._zudhost_run(argv.length, table, out, err);
  for (const p of [...argv, table, out, err]) m._free(p);
  const bytes = Buffer.from(m.FS.readFile('/out/stdout'));
  return { status, out: bytes, err: Buffer.from(m.FS.readFile('/out/stderr')) };
}
function runNative(args) {
  const r = spawnSync(path.resolve(build, 'zudhost'), args, { cwd: corpus, maxBuffer: 1 << 30 });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

const names = fs.readdirSync(corpus).filter((n) => fs.statSync(path.join(corpus, n)).isFile()).sort();
const commands = [['--raw'], ['--raw', '--lang', 'ja'], ['--raw-report'], ['--report'], ['--json']];
let differences = 0, webMs = 0, nativeMs = 0;
for (const name of names) {
  for (const command of commands) {
    const t0 = performance.now();
    const web = runWeb([...command, name]);
    const t1 = performance.now();
    const native = runNative([...command, name]);
    if (command.length === 1 && command[0] === '--raw') webMs += t1 - t0;
    const same = web.status === native.status && web.out.equals(native.out) && web.err.equals(native.err);
    if (!same) {
      differences++;
      console.log(`DIFFERENT ${command.join(' ')} ${name}: status ${web.status}/${native.status}, ` +
        `${web.out.length}/${native.out.length} bytes out, ${web.err.length}/${native.err.length} bytes on standard error`);
      if (process.env.ZUD_SHOW_DIFFERENCES) {
        fs.writeFileSync('/tmp/zudweb-web.out', web.out); fs.writeFileSync('/tmp/zudweb-native.out', native.out);
        fs.writeFileSync('/tmp/zudweb-web.err', web.err); fs.writeFileSync('/tmp/zudweb-native.err', native.err);
      }
    }
  }
}
// Native time of the same analyses, in one process (--batch), as the bench measures it.
const scratch = fs.mkdtempSync('/tmp/zudweb-');
const list = path.join(scratch, 'batch');
fs.writeFileSync(list, names.map((n, i) => `${scratch}/${i}\t--raw\t${path.resolve(corpus, n)}\n`).join(''));
const n0 = performance.now();
spawnSync(path.join(build, 'zudhost'), ['--batch', list], { maxBuffer: 1 << 30 });
nativeMs = performance.now() - n0;
fs.rmSync(scratch, { recursive: true });
console.log(`${names.length} files, ${commands.length} commands each: ${differences} different`);
console.log(`--raw of every file: WebAssembly ${webMs.toFixed(0)} ms, native --batch ${nativeMs.toFixed(0)} ms`);
process.exit(differences ? 1 : 0);
