// A hidden page (another app, a call, the screen going off) on the phone: the level in play
// pauses as the back key does, the save is copied to IndexedDB at once and the audio stops;
// when the page is seen again the audio comes back and the level stays paused.
//   SKYBUS_WEB_SITE=build-web/site node --test web/tests/focus.test.js
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve } = require('./server.js');
const { launch, phoneContext, Game } = require('./browser.js');

const SITE = process.env.SKYBUS_WEB_SITE || path.join(__dirname, '..', '..', 'build-web', 'site');
const PAUSE = 'Dialogs/PauseDialog';

// What the page sees when the browser hides or shows it.
function setVisibility(page, state) {
  return page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

// The save file as IndexedDB holds it (the IDBFS copy of the /save folder).
function savedInIndexedDb(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(new Error('cannot open the save database'));
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get('/save/prefs.txt');
      get.onerror = () => reject(new Error('cannot read the save'));
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
    };
  }));
}

describe('SkyBus on a phone page that is hidden', () => {
  let server, browser, page, game;
  const errors = [];

  before(async () => {
    assert.ok(fs.existsSync(path.join(SITE, 'skybus.wasm')), `no page in ${SITE}: run scripts/web`);
    server = await serve(SITE);
    browser = await launch();
    page = await (await phoneContext(browser)).newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    game = new Game(page);
    await page.goto(server.url + '?driver');
    await page.waitForFunction(() => window.skybus && window.skybus.startedAt !== null, null, { timeout: 60000 });
    // Into a level as a player gets there; the first tap starts the audio.
    await game.tap('GDPRDialog/Panel/AgreeButton');
    await page.waitForFunction(() => window.skybus.audio === 'running', null, { timeout: 10000 });
    await game.waitScene(1);
    await game.tap('MenuCanvas/PlayButton');
    await game.waitScene(2);
    await game.closeAds();
    await game.tap('LevelCanvas/Grid/Level1');
    await game.waitScene(3);
    await game.closeAds();
    await game.tap('ShowroomCanvas/PlayButton');
    await game.waitScene(5, 60000);
    await game.closeAds();
    await game.tap('Dialogs/ObjectiveDialog/Panel/OkBtn');
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  it('pauses the level, writes the save and stops the audio when hidden', async () => {
    await page.waitForTimeout(500);
    assert.equal((await game.ask(`get ${PAUSE}`)).active, false);
    assert.equal((await game.state()).timeScale, 1);
    // Nothing in play writes the save: the copies of the screens before are done.
    await page.waitForFunction(() => window.skybus.saveSyncs > 0);
    const syncsBefore = await page.evaluate(() => window.skybus.saveSyncs);
    const inMemory = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/save/prefs.txt')));
    await setVisibility(page, 'hidden');
    // The pause came in the same task: no animation frame reaches a hidden page.
    assert.equal((await game.ask(`get ${PAUSE}`)).active, true);
    assert.equal((await game.state()).timeScale, 0);
    // The hide copies the save although its frame wrote nothing.
    await page.waitForFunction((n) => window.skybus.saveSyncs > n, syncsBefore, { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.skybus.saveError), null);
    const saved = await savedInIndexedDb(page);
    assert.equal(saved, inMemory);
    assert.match(saved, /^levelno=1$/m);
    assert.match(saved, /^GDPRPolicy=1$/m);
    await page.waitForFunction(() => window.skybus.audio === 'suspended', null, { timeout: 5000 });
  });

  it('stays paused when the page is seen again, with the audio back', async () => {
    await setVisibility(page, 'visible');
    await page.waitForFunction(() => window.skybus.audio === 'running', null, { timeout: 5000 });
    await page.waitForTimeout(1000);
    assert.equal((await game.ask(`get ${PAUSE}`)).active, true);
    assert.equal((await game.state()).timeScale, 0);
    // The pause dialog's resume plays on.
    await game.tap(`${PAUSE}/Panel/ResumeBtn`);
    await page.waitForFunction(() => window.skybus.ask('state').timeScale === 1, null, { timeout: 5000 });
    assert.deepEqual(errors, []);
  });
});
