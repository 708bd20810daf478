#!/usr/bin/env node
// A static server for the built site: the right content types (.wasm must be application/wasm to
// compile while it downloads), gzip for clients that accept it (as a static server would send it),
// and no HTTP caching, so a rebuilt site is seen at once (the service worker does the caching).
//   node serve.js DIR [--host ADDR] [--port N]    prints the address once it is listening
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".txt": "text/plain; charset=utf-8",
};

function usage(text) {
  if (text) console.error("serve.js: " + text);
  console.error("usage: node serve.js DIR [--host ADDR] [--port N]");
  process.exit(2);
}

const args = process.argv.slice(2);
let dir = null, host = "127.0.0.1", port = 0;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--host" && i + 1 < args.length) host = args[++i];
  else if (args[i] === "--port" && i + 1 < args.length) {
    port = Number(args[++i]);
    if (!Number.isInteger(port) || port < 0 || port > 65535) usage("--port needs a number from 0 to 65535");
  } else if (args[i] === "-h" || args[i] === "--help") usage();
  else if (dir === null) dir = args[i];
  else usage("unexpected argument " + args[i]);
}
if (dir === null) usage("no folder given");
const root = path.resolve(dir);
if (!fs.existsSync(path.join(root, "index.html"))) usage(root + " has no index.html (build the site first)");

const gzipped = new Map();  // path -> {mtime, body}: compressed once per version of a file

const server = http.createServer((req, res) => {
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405, { Allow: "GET, HEAD" });
    res.end();
    return;
  }
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
  } catch (e) {
    res.writeHead(400);
    res.end();
    return;
  }
  if (rel.endsWith("/")) rel += "index.html";
  // Only files below the site folder, whatever the address says.
  const file = path.resolve(root, "." + rel);
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(404);
    res.end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
      return;
    }
    // Revalidated on every use: an unchanged file costs a "not modified" and no body.
    const etag = '"' + st.size.toString(16) + "-" + Math.floor(st.mtimeMs).toString(16) + '"';
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: etag,
      "Last-Modified": st.mtime.toUTCString(),
    };
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    fs.readFile(file, (err2, body) => {
      if (err2) {
        res.writeHead(500);
        res.end();
        return;
      }
      if (gzip) {
        let cached = gzipped.get(file);
        if (!cached || cached.mtime !== st.mtimeMs) {
          cached = { mtime: st.mtimeMs, body: zlib.gzipSync(body, { level: 9 }) };
          gzipped.set(file, cached);
        }
        body = cached.body;
        headers["Content-Encoding"] = "gzip";
        headers["Vary"] = "Accept-Encoding";
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    });
  });
});
server.on("error", (e) => {
  console.error("serve.js: " + e.message);
  process.exit(1);
});
server.listen(port, host, () => {
  const a = server.address();
  const shown = a.family === "IPv6" ? "[" + a.address + "]" : a.address;
  console.log("http://" + shown + ":" + a.port + "/");
});
