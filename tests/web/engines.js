// The page in three browser engines through one small driver: Debian's
// chromium (playwright-core), Firefox ESR (puppeteer-core over WebDriver
// BiDi) and WebKitGTK (WebKitWebDriver with its MiniBrowser under xvfb-run,
// plain W3C WebDriver over HTTP). Each engine gives a tab that can go to a
// URL, run a function in the page, press a key and click an element; the game
// helpers below (waitFor, press, turnPagesUntil, ...) are written once on top.
import {execFileSync, spawn} from 'node:child_process';
import {readFileSync, readdirSync} from 'node:fs';
import {createRequire} from 'node:module';
import {createServer} from 'node:net';
import {chromium} from 'playwright-core';
import puppeteer from 'puppeteer-core';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const FOOTER = '< Ak si si prečítal stlač klávesu. >';
export const QUESTION = 'Čo urobíš ?';
// CI must run every engine; elsewhere one that cannot start is skipped.
export const MUST_RUN = process.env.CI === 'true';

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The versions these tests were last seen passing with.
const TESTED = {chromium: '156', 'playwright-core': '1.57.0', firefox: '153',
                'puppeteer-core': '24.43.1', webkit: '2.50'};
const require = createRequire(import.meta.url);
const npmVersion = (name) =>
  JSON.parse(readFileSync(require.resolve(`${name}/package.json`), 'utf8')).version;

// One line when an engine or a driver is not the version the tests know.
export function checkVersions(found) {
  const other = Object.entries(found)
      .filter(([name, v]) => !(v === TESTED[name] || v.startsWith(TESTED[name] + '.')))
      .map(([name, v]) => `${name} ${v} (tested with ${TESTED[name]})`);
  if (other.length) console.log(`# browser versions differ from the tested ones: ${other.join(', ')}`);
}

// The page shows what the tests read back (window.dormak) and keeps a log
// of its tones only when its address asks for them with ?test: the drivers
// open every page of the game so.
export function withTestHooks(url) {
  if (!/^(https?|file):/.test(url)) return url;
  const u = new URL(url);
  u.searchParams.set('test', '');
  return u.href;
}

export const chromiumArgs = ['--no-sandbox', '--autoplay-policy=user-gesture-required'];

export async function launchChromium(args = chromiumArgs, env = undefined) {
  // Playwright mutes chromium; with an environment of its own (a sound
  // server to play into) it is heard.
  const browser = await chromium.launch({executablePath: CHROMIUM, args, env,
                                         ignoreDefaultArgs: env ? ['--mute-audio'] : []});
  checkVersions({chromium: browser.version(), 'playwright-core': npmVersion('playwright-core')});
  return browser;
}

// ---- the three drivers: {name, version, open(url, options) -> tab, stop()} ----
// (WebKit's, whose browser has a window on a display, also xKeys(...keys).)
// A tab: goto(url), evaluate(fn, arg), press(key), pressLayoutKey(key, code)
// (a key of another layout: the character, and its place where the engine's
// setsCode), screenshot() (a PNG of the viewport), click(selector), trouble
// (requests that left the origin and errors the page logged, where the
// driver can see them), close(). Keys are a character, 'Space' or 'Enter'.

async function chromiumEngine(env) {
  const browser = await launchChromium(chromiumArgs, env);
  return {
    name: 'chromium', version: browser.version(), browser,
    // Whether pressLayoutKey can give a key's place (code) as well as its character.
    setsCode: true,
    async open(options = {viewport: {width: 1440, height: 860}}) {
      const context = await browser.newContext(options);
      const page = await context.newPage();
      const trouble = [];
      page.on('console', (m) => { if (m.type() === 'error') trouble.push(`console ${m.text()}`); });
      page.on('pageerror', (e) => trouble.push(`error ${e.message}`));
      return {
        page, trouble,
        goto: (url) => page.goto(withTestHooks(url)),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key),
        // A key of another keyboard layout, its place (code) and character
        // (key) both as that layout gives them: CDP sends any pair.
        async pressLayoutKey(key, code) {
          const cdp = await context.newCDPSession(page);
          await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key, text: key, code});
          await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code});
          await cdp.detach();
        },
        screenshot: () => page.screenshot(),
        click: (selector) => page.click(selector),
        close: () => context.close(),
      };
    },
    stop: () => browser.close(),
  };
}

async function firefoxEngine(env) {
  const browser = await puppeteer.launch({
    env,
    browser: 'firefox', executablePath: FIREFOX, headless: true,
    // Firefox would otherwise ask its servers for updates and safe-browsing lists.
    extraPrefsFirefox: {'app.update.enabled': false, 'browser.safebrowsing.malware.enabled': false,
                        'browser.safebrowsing.phishing.enabled': false, 'network.captive-portal-service.enabled': false},
  });
  const version = (await browser.version()).replace(/^firefox\//i, '');
  checkVersions({firefox: version, 'puppeteer-core': npmVersion('puppeteer-core')});
  return {
    name: 'firefox', version, browser,
    // WebDriver BiDi's key actions carry only the character typed; Firefox
    // makes the code up from a US keyboard, so no other layout's place.
    setsCode: false,
    async open({viewport = {width: 1440, height: 860}} = {}) {
      // A context of its own, as in chromium: nothing cached from another tab.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      const trouble = [];
      page.on('console', (m) => { if (m.type() === 'error') trouble.push(`console ${m.text()}`); });
      page.on('pageerror', (e) => trouble.push(`error ${e.message}`));
      return {
        page, trouble,
        goto: (url) => page.goto(withTestHooks(url)),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key === 'Space' ? ' ' : key),
        // WebDriver BiDi sends a key by the character it types (see setsCode).
        pressLayoutKey: (key) => page.keyboard.press(key),
        screenshot: async () => Buffer.from(await page.screenshot()),
        click: (selector) => page.click(selector),
        close: () => context.close(),
      };
    },
    stop: () => browser.close(),
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const {port} = s.address();
      s.close(() => resolve(port));
    });
  });
}

const WEBDRIVER_KEYS = {Space: ' ', Enter: '\uE007'};

// The display and the key of the Xvfb that the xvfb-run of process `pid`
// started, read off its command line ({DISPLAY, XAUTHORITY}), or null.
function xvfbOf(pid) {
  for (const p of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) !== pid) continue;
      const argv = readFileSync(`/proc/${p}/cmdline`, 'utf8').split('\0');
      if (!argv[0].endsWith('Xvfb')) continue;
      return {DISPLAY: argv.find((a) => /^:\d+$/.test(a)), XAUTHORITY: argv[argv.indexOf('-auth') + 1]};
    } catch {
      // a process that has ended meanwhile
    }
  }
  return null;
}

async function webkitEngine(env) {
  const port = await freePort();
  // xvfb-run gives WebKitWebDriver, and the MiniBrowser it starts, a display.
  // -a finds a free display; starting the search at a number of this
  // process's own keeps two test files that start at once apart.
  const display = 100 + (process.pid % 400) * 2;
  const driver = spawn('xvfb-run', ['-a', '-n', String(display), 'WebKitWebDriver', `--port=${port}`],
                       {detached: true, stdio: ['ignore', 'ignore', 'pipe'], env});
  let stderr = '';
  driver.stderr.on('data', (d) => { stderr += d; });
  let exited = null;
  driver.on('exit', (code) => { exited = code; });
  driver.on('error', (e) => { exited = e.message; });
  const kill = () => { try { process.kill(-driver.pid, 'SIGTERM'); } catch { /* gone already */ } };
  const base = `http://127.0.0.1:${port}`;
  async function call(method, path, body) {
    const r = await fetch(base + path, {method, headers: {'Content-Type': 'application/json'},
                                        body: body === undefined ? undefined : JSON.stringify(body)});
    const json = await r.json();
    if (!r.ok) throw new Error(`WebDriver ${method} ${path}: ${json.value?.error} ${json.value?.message}`);
    return json.value;
  }
  for (let t = Date.now(); ; ) {
    if (exited !== null) {
      throw new Error(`WebKitWebDriver under xvfb-run ended (${exited}): ${stderr.trim().split('\n').pop()}`);
    }
    try {
      await call('GET', '/status');
      break;
    } catch (e) {
      if (Date.now() - t > 20000) {
        kill();
        throw new Error(`WebKitWebDriver did not answer in 20 s: ${e.message}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  let version = '?';
  const sessions = new Set();
  async function newSession() {
    const s = await call('POST', '/session', {capabilities: {alwaysMatch: {
      'webkitgtk:browserOptions': {binary: MINIBROWSER, args: ['--automation']}}}});
    version = s.capabilities.browserVersion;
    sessions.add(s.sessionId);
    return `/session/${s.sessionId}`;
  }
  // One session first, to learn the version and to fail here if it cannot start.
  try {
    const probe = await newSession();
    await call('DELETE', probe);
    sessions.delete(probe.slice('/session/'.length));
  } catch (e) {
    kill();
    throw e;
  }
  checkVersions({webkit: version});
  return {
    name: 'webkit', version,
    // Keys through X to the browser's window, past the page: the
    // MiniBrowser's own shortcuts (ctrl+plus zooms in), as xdotool names them.
    xKeys(...keys) {
      const x = xvfbOf(driver.pid);
      if (!x) throw new Error('no Xvfb of this driver\'s xvfb-run');
      execFileSync('xdotool', ['key', ...keys], {env: {...process.env, ...x}});
    },
    // W3C WebDriver's key actions carry only the character typed; the code
    // comes from the display's (US) keymap, so no other layout's place.
    setsCode: false,
    async open({viewport = {width: 1440, height: 860}} = {}) {
      const s = await newSession();
      await call('POST', `${s}/window/rect`, {width: viewport.width, height: viewport.height + 80});
      return {
        trouble: [],
        goto: (url) => call('POST', `${s}/url`, {url: withTestHooks(url)}),
        // WebKitWebDriver now and then answers a script with "Could not
        // parse script result" while the page is busy handing a frame over
        // (seen under load, never twice in a row): such an answer is asked again.
        async evaluate(fn, arg) {
          const body = {script: `return (${fn}).apply(null, arguments);`,
                        args: arg === undefined ? [] : [arg]};
          for (let tries = 1; ; ++tries) {
            try {
              return await call('POST', `${s}/execute/sync`, body);
            } catch (e) {
              if (tries >= 3 || !/Could not parse script result/.test(e.message)) throw e;
              await new Promise((r) => setTimeout(r, 50));
            }
          }
        },
        async press(key) {
          const value = WEBDRIVER_KEYS[key] || key;
          await call('POST', `${s}/actions`, {actions: [{type: 'key', id: 'keyboard', actions: [
            {type: 'keyDown', value}, {type: 'keyUp', value}]}]});
        },
        // A key by the character it types (see setsCode).
        pressLayoutKey(key) { return this.press(key); },
        // The viewport as the display shows it.
        screenshot: async () => Buffer.from(await call('GET', `${s}/screenshot`), 'base64'),
        async click(selector) {
          const el = await call('POST', `${s}/element`, {using: 'css selector', value: selector});
          await call('POST', `${s}/element/${Object.values(el)[0]}/click`, {});
        },
        async close() {
          sessions.delete(s.slice('/session/'.length));
          await call('DELETE', s);
        },
      };
    },
    async stop() {
      for (const id of sessions) await call('DELETE', `/session/${id}`).catch(() => {});
      kill();
    },
  };
}

const LAUNCH = {chromium: chromiumEngine, firefox: firefoxEngine, webkit: webkitEngine};

// Starts an engine (in the environment `env`, or this process's); when it
// cannot start, the error says why in one line.
export async function launch(name, {env = undefined} = {}) {
  try {
    return await LAUNCH[name](env && {...process.env, ...env});
  } catch (e) {
    throw new Error(`${name} cannot start: ${String(e.message).split('\n')[0]}`);
  }
}

// ---- the game, in any engine's tab ----

export async function waitUntil(tab, fn, arg, {timeout = 15000, what = String(fn)} = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await tab.evaluate(fn, arg)) return;
    if (Date.now() > end) {
      const rows = await tab.evaluate(() => window.dormak?.cells?.()?.rows.join('\n')).catch(() => '');
      throw new Error(`timed out after ${timeout} ms waiting for ${what}\n${rows || ''}`);
    }
    await new Promise((r) => setTimeout(r, 25));
  }
}

// Opens the game at `url` and waits until it plays.
export async function openGame(engine, url, options) {
  const tab = await engine.open(options);
  await tab.goto(url);
  await waitUntil(tab, () => window.dormak && window.dormak.state === 'playing', undefined,
                  {what: 'the game to start'});
  return tab;
}

export const cells = (tab) => tab.evaluate(() => window.dormak.cells());
export const screenText = async (tab) => (await cells(tab)).rows.join('\n');

// Waits until the game stands waiting for a key with `text` on its screen.
export const waitFor = (tab, text, timeout = 15000) => waitUntil(tab,
    (t) => window.dormak.waiting() && window.dormak.cells().rows.join('\n').includes(t), text,
    {timeout, what: `"${text}"`});

// Presses a key and waits until the game has read it.
export async function press(tab, key) {
  const before = await tab.evaluate(() => window.dormak.taken);
  await tab.press(key);
  await waitUntil(tab, (n) => window.dormak.taken > n, before, {what: `the game to read ${key}`});
}

// Turns page footers with a space until the game waits with `text` on the
// screen, or, without a text, until the game has ended.
export async function turnPagesUntil(tab, text = null, most = 16) {
  for (let i = 0; i < most; ++i) {
    await waitUntil(tab, () => window.dormak.waiting() || window.dormak.state === 'ended');
    const ended = await tab.evaluate(() => window.dormak.state === 'ended');
    const rows = await screenText(tab);
    if (text === null ? ended : rows.includes(text)) return;
    if (ended || !rows.includes(FOOTER)) throw new Error(`no footer and no "${text}" on the screen:\n${rows}`);
    await press(tab, 'Space');
  }
  throw new Error(`"${text}" did not come within ${most} pages`);
}

// Turns the pages to the next screen that asks (a question, the help
// screen, the narrator's demand) and answers it with `key`.
export async function answer(tab, key, text = '??? -') {
  await turnPagesUntil(tab, text);
  await press(tab, key);
}
