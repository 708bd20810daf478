// Measures the web build in Debian's headless Chromium on a phone's viewport (390 x 844 at scale 3):
// bytes transferred on a first visit (as the gzip-serving static server sends them) and the size of
// the code, the time from navigation to the first title frame, the page's peak memory (JavaScript heap
// plus the game's WebAssembly memory) over a session from the title to a passed level, and the time
// each animation frame takes in the game over that level, played in real time by touch.
//   node page_bench.js --site DIR [--chromium PATH] [--loads N]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");
const pageTools = require("../../tests/web/page_tools");
const { largestGroup } = pageTools;

const VIEW = pageTools.PHONE;

function arg(name, fallback) {
  const i = process.argv.indexOf("--" + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = arg("site", null);
if (!site) {
  console.error("usage: node page_bench.js --site DIR [--chromium PATH] [--loads N]");
  process.exit(2);
}
const chromium = pageTools.findChromium(arg("chromium", process.env.LAKESHINE_CHROMIUM || null));
const loads = Number(arg("loads", "5"));

const mb = (n) => (n / 1048576).toFixed(2) + " MB";
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const quantile = (a, q) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function launch() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lakeshine-bench-profile-"));
  const browser = await puppeteer.launch(pageTools.launchOptions(chromium, dir, 300000));
  return { browser, dir };
}

async function close(b) {
  await b.browser.close();
  fs.rmSync(b.dir, { recursive: true, force: true });
}

async function openGame(page, url) {
  await pageTools.openGame(page, url);
  await page.waitForFunction("lakeshine.timing.firstFrame !== null", { timeout: 10000 });
}

const designToClient = (x, y) => pageTools.designToClient(VIEW, x, y);

async function main() {
  const server = await pageTools.startServer(site);
  const report = [];
  const say = (line) => { console.log(line); report.push(line); };

  // ---- sizes ----
  let raw = 0, gz = 0, codeRaw = 0, codeGz = 0;
  for (const f of fs.readdirSync(site)) {
    const body = fs.readFileSync(path.join(site, f));
    const g = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    gz += g;
    if (/\.(js|wasm)$/.test(f) && f !== "sw.js") { codeRaw += body.length; codeGz += g; }
  }
  say("site files: " + mb(raw) + " (" + mb(gz) + " gzip); wasm + JavaScript: " + mb(codeRaw) + " (" + mb(codeGz) + " gzip)");

  // ---- first visit: bytes over the wire, time to the first title frame ----
  const firstFrames = [];
  let transferred = 0, requests = 0;
  for (let i = 0; i < loads; ++i) {
    const b = await launch();
    const page = await b.browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    let bytes = 0, n = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; ++n; });
    await openGame(page, server.url);
    firstFrames.push(await page.evaluate("lakeshine.timing.firstFrame"));
    // The service worker's copies of the files, which a first visit also makes.
    await page.evaluate("navigator.serviceWorker.ready");
    await sleep(1500);
    if (i === 0) { transferred = bytes; requests = n; }
    await close(b);
  }
  say("first visit: " + mb(transferred) + " transferred in " + requests + " requests (page and service worker)");
  say("navigation to the first title frame: median " + median(firstFrames).toFixed(0) + " ms over " + loads +
      " fresh profiles (" + firstFrames.map((t) => t.toFixed(0)).join(", ") + ")");

  // ---- a level in real time by touch: frame times and peak memory ----
  const b = await launch();
  const page = await b.browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  await openGame(page, server.url + "?seed=7");
  let peak = 0, peakJs = 0, peakWasm = 0;
  async function sample() {
    const m = await cdp.send("Performance.getMetrics");
    const js = m.metrics.find((x) => x.name === "JSHeapTotalSize").value;
    const wasm = await page.evaluate(() => window.Module.HEAPU8.length);
    if (js + wasm > peak) { peak = js + wasm; peakJs = js; peakWasm = wasm; }
  }
  async function tap(x, y) {
    const p = designToClient(x, y);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [p] });
    await sleep(40);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
  const dump = async () => JSON.parse(await page.evaluate(() => lakeshine.dump()));
  async function waitScene(name) {
    for (let i = 0; i < 100; ++i) {
      const d = await dump();
      if (d.scene === name && !d.transition) return d;
      await sleep(100);
    }
    throw new Error("no " + name);
  }
  await sleep(1500);
  await tap(320, 200);
  await waitScene("SelectMapScene");
  await sample();
  await tap(156, 396);
  await waitScene("SelectLevelScene");
  await sample();
  await tap(140, 830);
  await waitScene("StateLevelScene");
  await sample();
  await page.evaluate(() => lakeshine.frameTimes());
  await tap(320, 332);
  const levelTimes = [];
  let endFrame = null, round = 1;
  for (let guard = 0; guard < 2000; ++guard) {
    const d = await dump();
    levelTimes.push(...(await page.evaluate(() => lakeshine.frameTimes())));
    if (d.scene === "SummaryScene") break;
    if (d.scene !== "FizzwingScene" || !d.board || d.board.busy || !d.board.active || d.board.ending) {
      if (d.board && d.board.ending && endFrame === null) endFrame = levelTimes.length;
      if (d.board && d.board.round !== round) { round = d.board.round; }
      await sleep(100);
      continue;
    }
    const cell = largestGroup(d.board.grid);
    if (!cell) { await sleep(200); continue; }
    const x = 2 * (32 * cell[1] + 16), y = 2 * (32 * cell[0] + 16 + 55);
    await tap(x, y);
    await sleep(120);
    await tap(x, y);
    await sleep(300);
    if (levelTimes.length % 600 < 20) await sample();
  }
  await sample();
  const sorted = [...levelTimes].sort((x, y) => y - x);
  say("level 1 in real time: " + levelTimes.length + " drawn frames; frame time median " + median(levelTimes).toFixed(2) +
      " ms, 99th percentile " + quantile(levelTimes, 0.99).toFixed(2) + " ms, busiest " + sorted[0].toFixed(2) +
      " ms (next: " + sorted.slice(1, 5).map((t) => t.toFixed(2)).join(", ") + ")");
  say("peak page memory over the session: " + mb(peak) + " (JavaScript heap " + mb(peakJs) + ", WebAssembly memory " + mb(peakWasm) + ")");
  await close(b);
  server.child.kill();
}

main().catch((e) => {
  console.error("page_bench: " + (e && e.stack || e));
  process.exit(1);
});
