// Compares two PNG screenshots in a blank browser page (Chromium decodes PNG; Node has no
// decoder without another package). Both are scaled to a quarter, then compared per pixel:
// real time runs in the page, so a few moving things may differ, a wrong frame differs a lot.
'use strict';

async function compare(context, pngA, pngB) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ([a, b]) => {
      const load = (bytes) => createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
      const [ia, ib] = await Promise.all([load(a), load(b)]);
      if (ia.width !== ib.width || ia.height !== ib.height) {
        return { sameSize: false, size: [ia.width, ia.height, ib.width, ib.height] };
      }
      const w = Math.max(1, ia.width >> 2), h = Math.max(1, ia.height >> 2);
      const pixels = (img) => {
        const c = new OffscreenCanvas(w, h);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0, w, h);
        return g.getImageData(0, 0, w, h).data;
      };
      const pa = pixels(ia), pb = pixels(ib);
      let sum = 0, far = 0;
      for (let i = 0; i < pa.length; i += 4) {
        const d = (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2])) / 3;
        sum += d;
        if (d > 48) far++;
      }
      const n = pa.length / 4;
      return { sameSize: true, meanDiff: sum / n, farShare: far / n };
    }, [[...pngA], [...pngB]]);
  } finally {
    await page.close();
  }
}

module.exports = { compare };
