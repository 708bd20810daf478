// Measures the web build in Debian's headless Chromium on a phone's viewport (390 x 844 at scale 3):
// bytes transferred on a first visit (as the gzip-serving static server sends them) and the size of
// the code, the time from navigation to the first title frame, and, from the page's own frame log
// (lakeshine.frameLog), the frames of level 1 played in real time by touch: the game's work a frame,
// the round ends, the summary's first frame, the decoding done ahead in idle time, and pictures a
// frame decoded itself. Then the page's peak memory (JavaScript heap plus the game's WebAssembly
// memory) over the desktop's tour of every screen, stepped on the page (lakeshine.run("tour")).
// Each figure is printed with its budget.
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
  const browser = await puppeteer.launch(pageTools.launchOptions(chromium, dir, 900000));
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

const MEMORY_BUDGET = 150 * 1048576;  // JavaScript heap + WebAssembly memory over the tour
const FIRST_FRAME_BUDGET_MS = 1500;   // navigation to the first title frame
const BUSIEST_BUDGET_MS = 8;     // the busiest frame of a level, the round's end among them
const PERIOD_MS = 1000 / 60;      // a frame and its idle work must fit in the display's period
const fmt = (t) => t.toFixed(2);
const within = (v, budget) => (v <= budget ? "within" : "OVER") + " the budget of " + budget + " ms";

// Frame figures over the level from the page's own frame log.
function reportLevel(say, log, roundEnds) {
  const n = log.work.length;
  const sorted = [...log.work].sort((x, y) => y - x);
  say("level 1 in real time by touch: " + n + " drawn frames; the game's work a frame (steps and drawing): median " +
      fmt(median(log.work)) + " ms, 99th percentile " + fmt(quantile(log.work, 0.99)) + " ms, busiest " +
      fmt(sorted[0]) + " ms, " + within(sorted[0], BUSIEST_BUDGET_MS) + " (next: " + sorted.slice(1, 5).map(fmt).join(", ") + ")");
  const whole = log.work.map((w, i) => w + log.ahead[i]);
  const busiestWhole = Math.max(...whole);
  const aheadFrames = log.ahead.filter((a) => a > 0.05).length;
  say("  decoding ahead in the idle ends of " + aheadFrames + " frames, at most " + fmt(Math.max(...log.ahead)) +
      " ms; busiest frame with it " + fmt(busiestWhole) + " ms (" + (busiestWhole <= PERIOD_MS ? "within" : "OVER") +
      " the frame period of " + fmt(PERIOD_MS) + " ms)");
  // A round's end: from the frame after the last poll that saw the round going on, for a second.
  const ends = roundEnds.map(([from, seen]) => {
    let worst = 0, at = -1;
    for (let i = 0; i < n; ++i)
      if (log.frame[i] >= from && log.frame[i] <= seen + 60 && log.work[i] > worst) { worst = log.work[i]; at = i; }
    return [worst, at];
  });
  const worstEnd = ends.length ? Math.max(...ends.map((e) => e[0])) : NaN;
  const summary = log.scenes.find(([, name]) => name === "SummaryScene");
  const level = log.scenes.find(([, name]) => name === "FizzwingScene");
  say("  round ends (" + ends.length + "): busiest frame " + fmt(worstEnd) + " ms (" + ends.map((e) => fmt(e[0])).join(", ") +
      "), " + within(worstEnd, BUSIEST_BUDGET_MS));
  if (summary) say("  the summary's first frame: " + fmt(log.work[summary[0]]) + " ms (the one before it, which builds the summary: " +
      fmt(log.work[summary[0] - 1]) + " ms), " + within(Math.max(log.work[summary[0]], log.work[summary[0] - 1]), BUSIEST_BUDGET_MS));
  if (level) say("  the level's first frame: " + fmt(log.work[level[0]]) + " ms (the one before it: " + fmt(log.work[level[0] - 1]) + " ms)");
  const late = log.late.reduce((a, b) => a + b, 0);
  const lateFrames = log.late.map((l, i) => [l, i]).filter(([l]) => l > 0).map(([l, i]) => i + ":" + l);
  say("  pictures the drawing decoded itself (none decoded ahead): " + late + (late ? " (frame:count " + lateFrames.join(", ") + ")" : ""));
}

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
      " fresh profiles (" + firstFrames.map((t) => t.toFixed(0)).join(", ") + "), " +
      within(median(firstFrames), FIRST_FRAME_BUDGET_MS));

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
  // The page's own record of its frames, gathered over the level.
  const log = { work: [], ahead: [], late: [], frame: [], scenes: [] };
  async function takeLog() {
    const l = await page.evaluate(() => lakeshine.frameLog());
    for (const [i, name] of Object.entries(l.scenes)) log.scenes.push([log.work.length + Number(i), name]);
    for (const k of ["work", "ahead", "late", "frame"]) log[k].push(...l[k]);
  }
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
  await takeLog();  // the frames so far are not the level's
  for (const k of Object.keys(log)) log[k] = [];
  await tap(320, 332);
  let round = 1, wasEnding = false, lastFrame = 0;
  const roundEnds = [];  // [first frame that may show the round's end, frame when the poll saw it]
  for (let guard = 0; guard < 2000; ++guard) {
    const d = await dump();
    await takeLog();
    if (d.scene === "SummaryScene") break;
    const ending = !!(d.board && d.board.ending);
    if (ending && !wasEnding) roundEnds.push([lastFrame + 1, d.frame]);
    wasEnding = ending;
    lastFrame = d.frame;
    if (d.scene !== "FizzwingScene" || !d.board || d.board.busy || !d.board.active || d.board.ending) {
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
    if (log.work.length % 600 < 20) await sample();
  }
  await sleep(500);
  await takeLog();
  await sample();
  reportLevel(say, log, roundEnds);
  say("peak page memory over level 1 by touch: " + mb(peak) + " (JavaScript heap " + mb(peakJs) + ", WebAssembly memory " + mb(peakWasm) + ")");
  await close(b);

  // ---- the tour of every screen (the desktop's --tour, stepped on the page): peak memory ----
  {
    const t = await launch();
    const tourPage = await t.browser.newPage();
    const tourCdp = await tourPage.createCDPSession();
    await tourCdp.send("Performance.enable");
    await openGame(tourPage, server.url + "?seed=7&step=manual");
    const started = Date.now();
    const r = JSON.parse(await tourPage.evaluate(() => lakeshine.run("tour")));
    const m = await tourCdp.send("Performance.getMetrics");
    const jsAfter = m.metrics.find((x) => x.name === "JSHeapTotalSize").value;
    const wasmAfter = await tourPage.evaluate(() => window.Module.HEAPU8.length);
    let top = { name: "after the tour", js: jsAfter, wasm: wasmAfter };
    for (const stop of r.stops) if (stop.js + stop.wasm > top.js + top.wasm) top = stop;
    const bad = r.lines.filter((l) => /expected/.test(l)).concat(r.complaints);
    say("tour of every screen (" + r.stops.length + " stops, " + ((Date.now() - started) / 1000).toFixed(0) + " s" +
        (r.status === 0 ? "" : "; NOT every screen was shown: " + bad.join("; ")) + "): peak page memory " +
        mb(top.js + top.wasm) + " at " + top.name + " (JavaScript heap " + mb(top.js) + ", WebAssembly memory " +
        mb(top.wasm) + "), " + (top.js + top.wasm <= MEMORY_BUDGET ? "within" : "OVER") + " the budget of " +
        mb(MEMORY_BUDGET));
    await close(t);
  }
  server.child.kill();
}

main().catch((e) => {
  console.error("page_bench: " + (e && e.stack || e));
  process.exit(1);
});
