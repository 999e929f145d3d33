// How long the pages of documents take to open in headless Chromium, with the
// Layers, pixels and inspector panels and without them (the same page with
// data-panels="off" on its root, which leaves them out): the median of five
// loads each, from navigation to the load event, and the panels' own set-up
// time (which runs once the page is open, not before its load event).
//   node bench/page_open.mjs ZUDHOST FILE...
// One JSON line per file: {"file", "without_ms", "with_ms", "panels_ms"}.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch } from '../tests/support/devtools.mjs';

const [zudhost, ...files] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zudpageopen-'));
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const browser = launch();
try {
  const tab = await browser.openTab();
  // The load event's time and the panels' set-up time of the page at `file`.
  const open = async (file) => {
    await tab.open('file://' + file);
    return tab.eval(`(async () => { if (window.zudImages) await window.zudImages.ready;
      return [performance.getEntriesByType('navigation')[0].loadEventStart, window.zudImages ? window.zudImages.setupMs : 0]; })()`);
  };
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
} finally {
  await browser.close();
  try { fs.rmSync(work, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch (e) { /* a leftover in /tmp */ }
}
