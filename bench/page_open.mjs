// How long the pages of documents take to open in headless Chromium, with the
// Layers, pixels and inspector panels and without them (the same page with
// data-panels="off" on its root, which leaves them out): the median of five
// loads each, from navigation to the load event, and the panels' own set-up
// time (which runs once the page is open, not before its load event).
//   node bench/page_open.mjs ZUDHOST FILE...
// One JSON line per file: {"file", "without_ms", "with_ms", "panels_ms"}.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [zudhost, ...files] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zudpageopen-'));
const browser = spawn('/usr/bin/chromium', ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--user-data-dir=' + path.join(work, 'profile'),
  '--remote-debugging-pipe', 'about:blank'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
let nextId = 1, buffered = '';
const waiting = new Map(), listeners = [];
fromBrowser.on('data', (chunk) => {
  buffered += chunk.toString('utf8');
  let end;
  while ((end = buffered.indexOf('\0')) >= 0) {
    const m = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (m.id && waiting.has(m.id)) { waiting.get(m.id)(m.result); waiting.delete(m.id); } else for (const l of listeners) l(m);
  }
});
const send = (method, params = {}, sessionId) => {
  const id = nextId++;
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve) => waiting.set(id, resolve));
};
const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
await send('Page.enable', {}, sessionId);
let loaded = null;
listeners.push((m) => { if (m.sessionId === sessionId && m.method === 'Page.loadEventFired' && loaded) loaded(); });
async function open(file) {
  const done = new Promise((r) => { loaded = r; });
  await send('Page.navigate', { url: 'file://' + file }, sessionId);
  await done;
  return (await send('Runtime.evaluate', { expression: `(async () => { if (window.zudImages) await window.zudImages.ready;
    return [performance.getEntriesByType('navigation')[0].loadEventStart, window.zudImages ? window.zudImages.setupMs : 0]; })()`,
    returnByValue: true, awaitPromise: true }, sessionId)).result.value;
}
const median = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
for (const file of files) {
  const withPanels = path.join(work, 'with.html'), without = path.join(work, 'without.html');
  execFileSync(zudhost, ['--html', withPanels, file], { stdio: 'ignore' });
  // The page without the panels: the same page with data-panels="off" on its root.
  const page = fs.readFileSync(withPanels, 'latin1');
  fs.writeFileSync(without, page.replace('<html lang="en">', '<html lang="en" data-panels="off">'), 'latin1');
  const a = [], b = [], panels = [];
  for (let i = 0; i < 5; i++) {
    a.push((await open(without))[0]);
    const [ms, setup] = await open(withPanels);
    b.push(ms);
    panels.push(setup);
  }
  console.log(JSON.stringify({ file, without_ms: median(a), with_ms: median(b), panels_ms: median(panels) }));
}
const exited = new Promise((r) => browser.once('exit', r));
send('Browser.close');
await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
if (browser.exitCode === null) browser.kill('SIGKILL');
try { fs.rmSync(work, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch (e) { /* a leftover in /tmp */ }
