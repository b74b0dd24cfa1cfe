// The page offline and installable: after one visit it starts with the network cut, a new
// build's worker replaces the cached files, and the manifest names icons that exist.
//   SKYBUS_WEB_SITE=build-web/site node --test web/tests/
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { serve } = require('./server.js');
const { launch, phoneContext, Game } = require('./browser.js');

const SITE = process.env.SKYBUS_WEB_SITE || path.join(__dirname, '..', '..', 'build-web', 'site');

// A private copy of the page, so a test may play a new build into it.
function copySite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skybus-site-'));
  fs.cpSync(SITE, dir, { recursive: true });
  return dir;
}

async function visit(page) {
  await page.goto(page.skybusUrl + '?driver');
  await page.waitForFunction(() => window.skybus && window.skybus.startedAt !== null, null, { timeout: 60000 });
  await page.waitForFunction(() => window.skybus.offline === 'ready', null, { timeout: 30000 });
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

async function until(condition, timeoutMs, message) {
  const end = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > end) assert.fail(message);
    await new Promise((r) => setTimeout(r, 200));
  }
}

describe('SkyBus offline', () => {
  let browser;
  const dirs = [];
  const open = [];

  before(async () => {
    assert.ok(fs.existsSync(path.join(SITE, 'sw.js')), `no service worker in ${SITE}: run scripts/web`);
    browser = await launch();
  });

  after(async () => {
    // A failed test leaves its page and server open: close them so the run ends.
    for (const { server, context } of open) { await context.close(); await server.close(); }
    if (browser) await browser.close();
    for (const d of dirs) fs.rmSync(d, { recursive: true, force: true });
  });

  async function openPage() {
    const dir = copySite();
    dirs.push(dir);
    const server = await serve(dir);
    const context = await phoneContext(browser);
    const page = await context.newPage();
    open.push({ server, context });
    page.skybusUrl = server.url;
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    return { dir, server, context, page, errors };
  }

  it('starts with the network cut after one visit', async () => {
    const { server, context, page, errors } = await openPage();
    await visit(page);
    const build = fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8').match(/const BUILD = '([^']+)'/)[1];
    assert.deepEqual(await cacheNames(page), [`skybus-${build}`]);
    await server.close();
    const gone = await page.evaluate((u) => fetch(u + 'nothing-cached').then(() => 'answered', () => 'refused'),
                                     server.url);
    assert.equal(gone, 'refused', 'the server should be unreachable');
    await page.reload();
    await page.waitForFunction(() => window.skybus && window.skybus.startedAt !== null, null, { timeout: 60000 });
    // The game plays from the cache: consent, then the menu.
    const game = new Game(page);
    await game.tap('GDPRDialog/Panel/AgreeButton');
    await game.waitScene(1);
    await game.find('MenuCanvas/PlayButton');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('replaces the cached files when a new build comes', async () => {
    const { dir, server, context, page } = await openPage();
    await visit(page);
    const [first] = await cacheNames(page);
    // The next build: another worker and a changed page.
    const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(/const BUILD = '[^']+'/, "const BUILD = 'next-build'"));
    const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
    // A mark the page itself never writes (the game sets the document's title when it starts).
    fs.writeFileSync(path.join(dir, 'index.html'),
                     html.replace('<title>SkyBus</title>', '<title>SkyBus</title><meta name="skybus-build" content="next">'));
    await page.reload();
    // The new worker installs beside the old one, takes over and drops the old cache.
    await until(async () => {
      const keys = await cacheNames(page);
      return keys.length === 1 && keys[0] === 'skybus-next-build';
    }, 30000, 'the new build\'s cache should replace the old one');
    await page.reload();
    const mark = await page.evaluate(() => {
      const meta = document.querySelector('meta[name="skybus-build"]');
      return meta ? meta.content : null;
    });
    assert.equal(mark, 'next', 'the reloaded page should be the new build\'s');
    assert.notEqual(first, 'skybus-next-build');
    await context.close();
    await server.close();
  });

  it('has a manifest whose icons exist at the sizes phones ask for', () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'manifest.webmanifest'), 'utf8'));
    const sizes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(sizes, ['192x192 any', '512x512 any', '512x512 maskable']);
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(SITE, icon.src));
      assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
  });
});
