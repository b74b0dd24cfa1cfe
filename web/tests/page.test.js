// The web build in headless Chromium on a landscape phone with touch: the page loads with no
// request beyond its own files, the consent dialog takes a tap, the menu comes, PLAY leads to
// the level selection, a level renders like the reference, two fingers fly the bus, and the
// saved "GDPRPolicy" is still there after a reload. The first visit downloads each file once,
// compressed, within its budget.
//   SKYBUS_WEB_SITE=build-web/site node --test web/tests/
//   SKYBUS_WEB_UPDATE_REFERENCE=1 ... writes the reference screenshot anew.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve } = require('./server.js');
const { launch, phoneContext, Game, Fingers, PHONE } = require('./browser.js');
const { compare } = require('./image_diff.js');

const SITE = process.env.SKYBUS_WEB_SITE || path.join(__dirname, '..', '..', 'build-web', 'site');
const REFERENCE = path.join(__dirname, 'reference', 'level1_844x390.png');
// What a phone may download on a first visit, the offline copy included.
const FIRST_VISIT_BUDGET_KB = 1200;
// The service worker's install asks for index.html by name, beside "/".
const OWN_FILES = new Set(['/', '/index.html', '/skybus_page.js', '/skybus.css', '/skybus.js',
                           '/skybus.wasm', '/skybus.data', '/manifest.webmanifest', '/sw.js',
                           '/icon-192.png', '/icon-512.png', '/icon-maskable-512.png']);

describe('SkyBus in a phone browser', () => {
  let server, browser, context, page, game;
  const outside = [];
  const errors = [];
  const figures = {};

  before(async () => {
    assert.ok(fs.existsSync(path.join(SITE, 'skybus.wasm')), `no page in ${SITE}: run scripts/web`);
    server = await serve(SITE);
    browser = await launch();
    context = await phoneContext(browser);
    page = await context.newPage();
    page.on('request', (r) => { if (!r.url().startsWith(server.url) && !r.url().startsWith('data:')) outside.push(r.url()); });
    page.on('pageerror', (e) => errors.push(e.message));
    game = new Game(page);
  });

  after(async () => {
    if (Object.keys(figures).length) console.log('web figures: ' + JSON.stringify(figures));
    if (browser) await browser.close();
    if (server) await server.close();
  });

  it('loads and starts the game with its own files only', async () => {
    await page.goto(server.url + '?driver');
    await page.waitForFunction(() => window.skybus && window.skybus.startedAt !== null, null, { timeout: 60000 });
    figures.startMs = Math.round(await page.evaluate(() => window.skybus.startedAt));
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    // Full screen, drawn at the device's pixel ratio.
    assert.deepEqual(canvas, { w: PHONE.width * PHONE.deviceScaleFactor, h: PHONE.height * PHONE.deviceScaleFactor,
                               cssW: PHONE.width, cssH: PHONE.height });
    assert.deepEqual(outside, []);
    for (const p of server.requests) assert.ok(OWN_FILES.has(p), `unexpected request ${p}`);
    assert.deepEqual(errors, []);
  });

  it('downloads each file once, gzip-compressed, within the first visit\'s budget', async () => {
    // The service worker's copies are part of a first visit: wait until it holds them all.
    await page.waitForFunction(() => window.skybus.offline === 'ready', null, { timeout: 30000 });
    const bodies = server.sent.filter((s) => s.status === 200);
    const kB = Math.round(bodies.reduce((n, s) => n + s.bytes, 0) / 1024);
    figures.firstVisitKB = kB;
    for (const big of ['/skybus.wasm', '/skybus.data', '/skybus.js']) {
      assert.deepEqual(bodies.filter((s) => s.path === big).map((s) => s.encoding), ['gzip'], big);
    }
    // The page itself is opened here as '/?driver', which the browser keeps apart from the
    // worker's '/': that one comes twice (half a kB), every other file once.
    const twice = [...new Set(bodies.map((s) => s.path))]
      .filter((p) => p !== '/' && bodies.filter((s) => s.path === p).length > 1);
    assert.deepEqual(twice, [], 'files downloaded twice');
    assert.ok(kB <= FIRST_VISIT_BUDGET_KB, `the first visit downloads ${kB} kB`);
  });

  it('answers the consent dialog by a tap and saves the answer', async () => {
    await game.tap('GDPRDialog/Panel/AgreeButton');
    await page.waitForFunction(() => window.skybus.ask('pref GDPRPolicy').value === 1, null, { timeout: 10000 });
    // The frame that wrote it was copied to IndexedDB.
    await page.waitForFunction(() => window.skybus.saveSyncs > 0, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.skybus.saveError), null);
    // The tap was a user gesture: the audio runs from here on.
    await page.waitForFunction(() => window.skybus.audio === 'running', null, { timeout: 5000 });
  });

  it('shows the main menu, and PLAY leads to the level selection', async () => {
    await game.waitScene(1);
    await game.find('MenuCanvas/PlayButton');
    await game.tap('MenuCanvas/PlayButton');
    await game.waitScene(2);
    await game.closeAds();
    await game.find('LevelCanvas/Grid/Level1');
  });

  it('renders a level like the reference', async () => {
    await game.tap('LevelCanvas/Grid/Level1');
    await game.waitScene(3);
    await game.closeAds();
    await game.tap('ShowroomCanvas/PlayButton');
    await game.waitScene(5, 60000);
    await game.closeAds();
    await game.find('Dialogs/ObjectiveDialog/Panel/OkBtn');
    await page.waitForTimeout(1500);  // the scene settles under the objective
    const shot = await page.screenshot();
    if (process.env.SKYBUS_WEB_UPDATE_REFERENCE || !fs.existsSync(REFERENCE)) {
      fs.mkdirSync(path.dirname(REFERENCE), { recursive: true });
      fs.writeFileSync(REFERENCE, shot);
      console.log(`wrote ${REFERENCE}`);
    }
    const d = await compare(context, shot, fs.readFileSync(REFERENCE));
    if (d.sameSize && (d.meanDiff > 6 || d.farShare > 0.03)) {
      fs.writeFileSync(path.join(SITE, '..', 'level1_actual.png'), shot);
    }
    assert.ok(d.sameSize, `size differs: ${JSON.stringify(d)}`);
    assert.ok(d.meanDiff <= 6 && d.farShare <= 0.03, `level differs from the reference: ${JSON.stringify(d)}`);
  });

  it('flies with the lift lever and the joystick held at once', async () => {
    await game.tap('Dialogs/ObjectiveDialog/Panel/OkBtn');
    const lever = game.centre((await game.find('HUD/controls/LiftLever')).rect);
    const stick = game.centre((await game.find('HUD/controls/Joystick')).rect);
    const before = await game.ask('get HUD/controls/LiftLever');
    const fingers = await Fingers.on(page);
    await fingers.press(1, lever.x, lever.y);
    await fingers.press(2, stick.x, stick.y);
    for (let i = 1; i <= 10; i++) {
      await fingers.move({ 1: { x: lever.x, y: lever.y - 6 * i }, 2: { x: stick.x, y: stick.y - 4 * i } });
      await page.waitForTimeout(30);
    }
    const lifted = await game.ask('get HUD/controls/LiftLever');
    // Frames per second in flight, both fingers down, and what the game's own work took.
    const work = () => page.evaluate(() => ({ frames: window.skybus.frames, ms: window.skybus.frameMs }));
    const workBefore = await work();
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t0 = performance.now();
      const tick = () => { n++; if (performance.now() - t0 < 4000) requestAnimationFrame(tick); else resolve(n * 1000 / (performance.now() - t0)); };
      requestAnimationFrame(tick);
    }));
    const workAfter = await work();
    await fingers.releaseAll();
    figures.flightFps = Math.round(fps * 10) / 10;
    const frames = workAfter.frames - workBefore.frames;
    assert.ok(frames > 0, 'the game ran no frame in flight');
    figures.flightFrameWorkMs = Math.round((workAfter.ms - workBefore.ms) / frames * 100) / 100;
    assert.notDeepEqual(lifted.value, before.value, `the lever did not move: ${JSON.stringify(lifted)}`);
    assert.ok(fps > 1, `fps ${fps}`);
  });

  it('decodes the level\'s sounds, the Ogg Vorbis radio tunes among them', async () => {
    // A clip that cannot be decoded is left out with a line in the log.
    const log = await game.ask('log');
    assert.equal(log.ok, true);
    assert.ok(log.lines.length > 0, 'the log has the run so far');
    const leftOut = log.lines.filter((l) => l.includes('could not be loaded'));
    assert.deepEqual(leftOut, []);
  });

  it('keeps "GDPRPolicy" over a reload, and the menu comes without the dialog', async () => {
    const t0 = Date.now();
    await page.reload();
    await page.waitForFunction(() => window.skybus && window.skybus.startedAt !== null && window.skybus.ask, null, { timeout: 60000 });
    assert.equal((await game.ask('pref GDPRPolicy')).value, 1);
    await game.waitScene(1);
    await game.find('MenuCanvas/PlayButton');
    figures.reloadToMenuMs = Date.now() - t0;
    assert.deepEqual(outside, []);
    assert.deepEqual(errors, []);
  });
});
