// A static file server for the tests: the page's folder on 127.0.0.1, on a free port, with
// the types browsers insist on (application/wasm for streaming compile), gzip-compressed for a
// browser that accepts it, as a web host serves the page. It serves nothing outside the folder
// and logs every path asked for and the bytes of each answer's body as sent, so a test can
// check what the page loaded and what that cost.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

function serve(root) {
  const base = path.resolve(root);
  const requests = [];
  const sent = [];
  // One compression per file as it stands: a test may write a new build into the folder.
  const packed = new Map();
  const gzipOf = (file, body, stat) => {
    const key = `${file} ${stat.mtimeMs} ${stat.size}`;
    if (!packed.has(key)) packed.set(key, zlib.gzipSync(body, { level: 9 }));
    return packed.get(key);
  };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat, body;
    try {
      stat = fs.statSync(file);
      body = fs.readFileSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    // As a static host: the browser may keep a file but asks each time whether it changed,
    // and an unchanged file costs no body.
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) {
      sent.push({ path: url.pathname, status: 304, bytes: 0, encoding: 'identity' });
      res.writeHead(304, headers).end();
      return;
    }
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = gzipOf(file, body, stat);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    sent.push({ path: url.pathname, status: 200, bytes: body.length, encoding: headers['Content-Encoding'] || 'identity' });
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      // close() cuts the network: open connections are dropped, new ones refused.
      resolve({ url: `http://127.0.0.1:${port}/`, requests, sent,
                close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }) });
    });
  });
}

module.exports = { serve };
