// Headless Chromium driven through its DevTools protocol over a pipe (no
// packages needed), for the page checks and the browser page's check and
// bench: a browser, tabs with their console errors, and every request any of
// their frames or workers makes.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zudweb-profile-'));
  const browser = spawn('/usr/bin/chromium', [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile, '--remote-debugging-pipe', '--window-size=1400,900', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  browser.stderr.on('data', (d) => { log += d; });
  const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
  let nextId = 1, buffered = '';
  const waiting = new Map(), listeners = [];
  fromBrowser.on('data', (chunk) => {
    buffered += chunk.toString('utf8');
    let end;
    while ((end = buffered.indexOf('\0')) >= 0) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (message.id && waiting.has(message.id)) {
        const { resolve, reject } = waiting.get(message.id);
        waiting.delete(message.id);
        message.error ? reject(new Error(JSON.stringify(message.error))) : resolve(message.result);
      } else {
        for (const l of listeners) l(message);
      }
    }
  });
  function send(method, params = {}, sessionId, timeout = 60000) {
    const id = nextId++;
    toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => {
      waiting.set(id, { resolve, reject });
      setTimeout(() => { if (waiting.delete(id)) reject(new Error('timeout: ' + method)); }, timeout);
    });
  }

  // A tab whose frames and workers report their requests to `requests` and
  // their console errors to `errors`.
  async function openTab() {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const tab = { targetId, sessionId, errors: [], requests: [], loaded: null };
    const sessions = new Set([sessionId]);
    async function watch(s) {
      await send('Network.enable', {}, s).catch(() => {});
      await send('Runtime.enable', {}, s).catch(() => {});
      await send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true }, s).catch(() => {});
      await send('Runtime.runIfWaitingForDebugger', {}, s).catch(() => {});
    }
    listeners.push((m) => {
      if (m.method === 'Target.attachedToTarget' && sessions.has(m.sessionId)) {
        sessions.add(m.params.sessionId);
        watch(m.params.sessionId);
        return;
      }
      if (!sessions.has(m.sessionId)) return;
      if (m.method === 'Network.requestWillBeSent') tab.requests.push(m.params.request.url.slice(0, 200));
      if (m.method === 'Runtime.exceptionThrown') tab.errors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
      if (m.method === 'Runtime.consoleAPICalled' && (m.params.type === 'error' || m.params.type === 'assert'))
        tab.errors.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') tab.errors.push(m.params.entry.text);
      if (m.method === 'Page.loadEventFired' && m.sessionId === sessionId && tab.loaded) tab.loaded();
    });
    tab.send = (method, params, timeout) => send(method, params, sessionId, timeout);
    await tab.send('Page.enable');
    await tab.send('Log.enable');
    await tab.send('DOM.enable');
    await watch(sessionId);
    await tab.send('Emulation.setDeviceMetricsOverride', { width: 1400, height: 900, deviceScaleFactor: 1, mobile: false });
    tab.eval = async (expression, timeout = 120000) => {
      const r = await tab.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, timeout);
      if (r.exceptionDetails) throw new Error('in page: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
      return r.result.value;
    };
    tab.open = async (url) => {
      const loaded = new Promise((r) => { tab.loaded = r; });
      await tab.send('Page.navigate', { url });
      await loaded;
    };
    // Sets the files of the <input type=file> a CSS selector names, as a person choosing them would.
    tab.setFiles = async (selector, files) => {
      const { root } = await tab.send('DOM.getDocument', { depth: 0 });
      const { nodeId } = await tab.send('DOM.querySelector', { nodeId: root.nodeId, selector });
      await tab.send('DOM.setFileInputFiles', { nodeId, files });
    };
    tab.close = () => send('Target.closeTarget', { targetId });
    tab.screenshot = async (file) => {
      const { data } = await tab.send('Page.captureScreenshot', { format: 'png' });
      fs.writeFileSync(file, Buffer.from(data, 'base64'));
    };
    return tab;
  }

  return {
    openTab,
    send,
    profile,
    log: () => log,
    close: async () => { browser.kill(); await sleep(300); try { fs.rmSync(profile, { recursive: true, force: true }); } catch (e) { /* still being written */ } },
  };
}
