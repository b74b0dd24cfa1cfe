// Headless Chromium for the page tests: Debian's chromium through playwright-core, WebGL2 on
// SwiftShader, a landscape phone with touch, and helpers that touch what the game shows.
'use strict';
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const PHONE = { width: 844, height: 390, deviceScaleFactor: 2 };

function chromiumPath() {
  if (process.env.SKYBUS_CHROMIUM) return process.env.SKYBUS_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

async function launch() {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox refuses to start as root; only then it goes.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), args });
}

async function phoneContext(browser) {
  return browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.deviceScaleFactor, hasTouch: true, isMobile: true,
  });
}

// The game as the tests see it: the page's window.skybus, questions to the driver, and taps on
// UI objects at their centres through real touch events.
class Game {
  constructor(page) { this.page = page; }
  ask(line) { return this.page.evaluate((l) => window.skybus.ask(l), line); }
  async state() { return this.ask('state'); }
  async items() { return (await this.ask('ui')).items; }
  // CSS pixels of a UI rect's centre: the game works in the canvas's device pixels.
  centre(rect) {
    return { x: (rect[0] + rect[2] / 2) / PHONE.deviceScaleFactor, y: (rect[1] + rect[3] / 2) / PHONE.deviceScaleFactor };
  }
  async find(suffix, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const it = (await this.items()).find((i) => i.path.endsWith(suffix) && i.reachable);
      if (it) return it;
      if (Date.now() > end) throw new Error(`no reachable UI object ending in ${suffix}`);
      await this.page.waitForTimeout(100);
    }
  }
  async tap(suffix) {
    const it = await this.find(suffix);
    const c = this.centre(it.rect);
    await this.page.touchscreen.tap(c.x, c.y);
    return it;
  }
  // Interstitials come on scene changes: close each, as a player would.
  async closeAds() {
    for (let k = 0; k < 8; k++) {
      const close = (await this.items()).find((i) => i.path.endsWith('/AdClose') && i.reachable);
      if (!close) return;
      const c = this.centre(close.rect);
      await this.page.touchscreen.tap(c.x, c.y);
      await this.page.waitForTimeout(200);
    }
  }
  async waitScene(index, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    while ((await this.state()).scene !== index) {
      if (Date.now() > end) throw new Error(`scene ${index} did not come`);
      await this.page.waitForTimeout(100);
    }
  }
}

// Several fingers at once, through the DevTools protocol (Playwright's touchscreen has one).
class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  static async on(page) { return new Fingers(await page.context().newCDPSession(page)); }
  points() { return [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 })); }
  async press(id, x, y) { this.down.set(id, { x, y }); await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() }); }
  async move(moves) {
    for (const [id, p] of Object.entries(moves)) this.down.set(Number(id), p);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async releaseAll() { this.down.clear(); await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }); }
}

module.exports = { launch, phoneContext, Game, Fingers, PHONE };
