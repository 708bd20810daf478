// The web build in Debian's headless Chromium, on a phone's viewport with touch: a seeded session
// from the title to a passed level by touch, whose every dump must equal the desktop binary's for the
// same seed and taps; then reload (saves kept), offline reload, mouse clicks, hiding and showing the
// page, a browser restart, no storage, the saves under storage faults (storage_faults.js), and the
// loading message for a missing file. Fails with a list of what went wrong.
//   node browser_test.js --site DIR --desktop BINARY --assets DIR [--shots DIR] [--chromium PATH]
"use strict";
const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const pageTools = require("./page_tools");
const { storageFaults, records, pop } = require("./storage_faults");
const { findChromium, launchOptions, startServer, openGame, largestGroup } = pageTools;

const SEED = 7;
const VIEW = pageTools.PHONE;

function parseArgs(argv) {
  const o = { shots: null, chromium: process.env.LAKESHINE_CHROMIUM || null };
  for (let i = 0; i < argv.length; i += 2) {
    const k = argv[i].replace(/^--/, "");
    if (!(k in { site: 1, desktop: 1, assets: 1, shots: 1, chromium: 1 }) || i + 1 >= argv.length) {
      console.error("usage: node browser_test.js --site DIR --desktop BINARY --assets DIR [--shots DIR] [--chromium PATH]");
      process.exit(2);
    }
    o[k] = argv[i + 1];
  }
  for (const k of ["site", "desktop", "assets"])
    if (!o[k]) { console.error("browser_test.js: --" + k + " is required"); process.exit(2); }
  return o;
}

const failures = [];
function check(ok, what) {
  if (!ok) {
    failures.push(what);
    console.log("FAIL: " + what);
  }
  return ok;
}

const designToClient = (x, y) => pageTools.designToClient(VIEW, x, y);

// Console errors and warnings, and uncaught errors, of a page. One is the browser's own: SDL's audio
// for the page mixes in a ScriptProcessorNode, which Chromium reports as deprecated once per page.
function watchConsole(page, into) {
  page.on("console", (m) => {
    if (m.type() !== "error" && m.type() !== "warn" && m.type() !== "warning") return;
    if (m.type() !== "error" && /^The ScriptProcessorNode is deprecated/.test(m.text())) return;
    into.push(m.type() + ": " + m.text());
  });
  page.on("pageerror", (e) => into.push("uncaught: " + e.message));
}

const dumpOf = (page, what) => page.evaluate((w) => lakeshine.dump(w), what || "");
const run = (page, cmd) => page.evaluate((c) => lakeshine.run(c), cmd);

// The session by touch, stepping frames through lakeshine.run so that it replays like a desktop
// script: every command is recorded for the desktop run, every dump kept for the comparison.
async function touchSession(page, cdp) {
  const commands = [], dumps = [];
  async function touch(type, points) {
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p) => designToClient(p[0], p[1])) });
  }
  async function tap(x, y, secondFinger) {
    commands.push("tap " + x + " " + y);
    await touch("touchStart", [[x, y]]);
    // A second finger while the first is down goes nowhere: the desktop script has no such touch.
    if (secondFinger) await touch("touchStart", [[x, y], secondFinger]);
    check((await run(page, "frames 1")) === "", "frames after a touch");
    if (secondFinger) await touch("touchEnd", [[x, y]]);
    await touch("touchEnd", []);
    await run(page, "frames 1");
  }
  async function wait(seconds) {
    commands.push("wait " + seconds);
    await run(page, "wait " + seconds);
  }
  async function dump() {
    commands.push("dump");
    const line = await dumpOf(page);
    dumps.push(line);
    return JSON.parse(line);
  }

  await wait(2);
  let d = await dump();
  check(d.scene === "HelloWorld", "the page opens on the title (got " + d.scene + ")");
  await tap(320, 200);
  await wait(3);
  d = await dump();
  check(d.scene === "SelectMapScene", "start leads to the map selection (got " + d.scene + ")");
  const audio = await page.evaluate(() => {
    const ctx = window.Module.SDL2 && window.Module.SDL2.audioContext;
    return ctx ? ctx.state : "none";
  });
  check(audio === "running", "the first touch starts the page's audio (state " + audio + ")");
  check(d.audio.music === "sounds/bg.mp3", "the title's music plays after the first touch");
  await tap(156, 396);
  await wait(3);
  d = await dump();
  check(d.scene === "SelectLevelScene", "map 1 opens its levels (got " + d.scene + ")");
  await tap(140, 830, [48, 1034]);
  await wait(3);
  d = await dump();
  check(d.scene === "StateLevelScene", "level 1 opens its briefing, the second finger ignored (got " + d.scene + ")");
  await tap(320, 332);
  await wait(7);
  d = await dump();
  check(d.scene === "FizzwingScene" && d.board && d.board.active, "the briefing's play button starts the level");
  // Every picture of the level is known once its first frames are drawn: from here to the summary no
  // frame decodes a picture itself (a long frame on a phone); they are all decoded ahead.
  const lateAtStart = (await page.evaluate(() => lakeshine.decodes())).late;

  let pops = 0, effects = 0, firstScore = null;
  for (let guard = 0; guard < 400; ++guard) {
    d = await dump();
    effects += d.audio.effects.length;
    if (d.scene !== "FizzwingScene" || !d.board) break;
    const b = d.board;
    if (b.ending || b.busy || !b.active) {
      await wait(0.5);
      continue;
    }
    const cell = largestGroup(b.grid);
    if (!check(cell !== null, "a still board has a group to pop")) break;
    const x = 2 * (32 * cell[1] + 16), y = 2 * (32 * cell[0] + 16 + 55);
    await tap(x, y);
    if (pops === 0) {
      const sel = await dump();
      check(sel.board.score === b.score, "the first tap selects without scoring");
      await page.screenshot({ path: path.join(opts.shotsDir, "board-selected.png") });
    }
    await tap(x, y);
    await wait(2.5);
    if (pops === 0) firstScore = (await dump()).board.score;
    ++pops;
  }
  check(firstScore > 0, "the first pop scores (score " + firstScore + ")");
  const decodes = await page.evaluate(() => lakeshine.decodes());
  check(decodes.late === lateAtStart && decodes.ahead > 0, "no frame of the level or its summary decodes a picture itself (" +
    (decodes.late - lateAtStart) + " did; " + decodes.ahead + " decoded ahead in all)");
  check(d.scene === "SummaryScene", "the level ends on its summary after " + pops + " pops (got " + d.scene + ")");
  check(effects > 0, "the level plays sound effects");
  check(d.store.the_big_level_pass_count >= 1 || d.store.curr_pass_count_one >= 1, "the passed level is saved");
  return { commands, dumps, last: d };
}

function desktopDumps(o, commands) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lakeshine-web-desktop-"));
  try {
    const r = spawnSync(o.desktop, ["--data-dir", dir, "--assets", o.assets, "--seed", String(SEED),
      "--frame", VIEW.width * VIEW.deviceScaleFactor + "x" + VIEW.height * VIEW.deviceScaleFactor, "--script", "-"],
      { input: commands.join("\n") + "\n", encoding: "utf8", maxBuffer: 256 << 20, timeout: 300000 });
    if (r.status !== 0) throw new Error("the desktop binary failed (" + r.status + "): " + r.stderr);
    return r.stdout.split("\n").filter((l) => l.startsWith("{"));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The first field where two dumps differ, as a path, for a readable failure.
function firstDifference(a, b, at) {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || a === null || b === null ||
      typeof a !== "object")
    return a === b ? null : at + ": " + JSON.stringify(a) + " vs " + JSON.stringify(b);
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const k of keys) {
    const d = firstDifference(a[k], b[k], at + "." + k);
    if (d) return d;
  }
  return null;
}

async function frameOf(page) {
  return JSON.parse(await dumpOf(page)).frame;
}

async function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

let opts;

async function main() {
  opts = parseArgs(process.argv.slice(2));
  opts.shotsDir = opts.shots || fs.mkdtempSync(path.join(os.tmpdir(), "lakeshine-web-shots-"));
  fs.mkdirSync(opts.shotsDir, { recursive: true });
  const chromium = findChromium(opts.chromium);
  // A copy of the site, so that a new version of it can be published during the test.
  const siteCopy = fs.mkdtempSync(path.join(os.tmpdir(), "lakeshine-web-site-"));
  fs.cpSync(opts.site, siteCopy, { recursive: true });
  const server = await startServer(siteCopy);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lakeshine-web-profile-"));
  let browser;
  try {
    browser = await puppeteer.launch(launchOptions(chromium, profile));
    const page = await browser.newPage();
    const problems = [];
    watchConsole(page, problems);
    await page.evaluateOnNewDocument(() => {
      // Mouse events made by the browser from touches would tap a second time.
      window.__mouseEvents = 0;
      for (const t of ["mousedown", "mouseup", "click"])
        window.addEventListener(t, () => { window.__mouseEvents++; }, true);
    });
    const cdp = await page.createCDPSession();

    // ---- a seeded session by touch, dump for dump against the desktop binary ----
    await openGame(page, server.url + "?seed=" + SEED + "&step=manual");
    console.log("a seeded session by touch, from the title to a passed level");
    const session = await touchSession(page, cdp);
    check((await page.evaluate(() => window.__mouseEvents)) === 0, "touches make no mouse events");
    const desktop = desktopDumps(opts, session.commands);
    check(desktop.length === session.dumps.length,
      "the desktop run gives as many dumps (" + desktop.length + " vs " + session.dumps.length + ")");
    let same = 0;
    for (let i = 0; i < Math.min(desktop.length, session.dumps.length); ++i) {
      const diff = firstDifference(JSON.parse(session.dumps[i]), JSON.parse(desktop[i]), "dump " + i);
      if (!check(diff === null, "web and desktop dumps agree: " + diff)) break;
      ++same;
    }
    console.log("dumps equal to the desktop's: " + same + " of " + session.dumps.length);

    // ---- reload: the saves are back ----
    console.log("reload, offline reload, hide and show");
    await page.evaluate("lakeshine.saved()");
    const storeBefore = session.last.store;
    await openGame(page, server.url);
    let d = JSON.parse(await dumpOf(page));
    check(firstDifference(d.store, storeBefore, "store") === null,
      "a reload keeps the store: " + firstDifference(d.store, storeBefore, "store"));
    check(d.store.money === storeBefore.money && d.store.money > 0, "money survives the reload");

    // ---- a new version of the site replaces the cached one and keeps the saves ----
    await page.evaluate("navigator.serviceWorker.ready");
    const cacheNames = () => page.evaluate(() => caches.keys());
    const before = await cacheNames();
    check(before.length === 1, "one cache for the build (" + before + ")");
    const swFile = path.join(siteCopy, "sw.js");
    fs.writeFileSync(swFile, fs.readFileSync(swFile, "utf8").replace(/const CACHE = "lakeshine-([0-9a-f]+)"/, 'const CACHE = "lakeshine-$1next"'));
    await openGame(page, server.url);
    const replaced = await page.waitForFunction(async () => {
      const k = await caches.keys();
      return k.length === 1 && k[0].endsWith("next") ? k : null;
    }, { timeout: 30000, polling: 200 }).then((h) => h.jsonValue()).catch(() => null);
    check(replaced !== null, "the new version's cache replaces the old one (" + (await cacheNames()) + ")");
    await openGame(page, server.url);
    d = JSON.parse(await dumpOf(page));
    check(firstDifference(d.store, storeBefore, "store") === null, "the saves are kept across the new version");

    // ---- offline: the service worker has the files ----
    await page.waitForFunction("navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready", { timeout: 30000 });
    await page.evaluate("navigator.serviceWorker.ready");
    await page.setOfflineMode(true);
    await openGame(page, server.url);
    await page.waitForFunction("JSON.parse(lakeshine.dump()).frame > 60", { timeout: 30000 });
    // A mouse click is a tap too (the viewport keeps its touch; the mouse goes through CDP's mouse).
    const start = designToClient(320, 200);
    await page.mouse.click(start.x, start.y);
    await page.waitForFunction("JSON.parse(lakeshine.dump()).scene === 'SelectMapScene'", { timeout: 20000 })
      .catch(() => check(false, "offline, a click on start opens the map selection"));
    d = JSON.parse(await dumpOf(page));
    check(d.store.money === storeBefore.money, "offline, the saves are there");
    await sleep(1000);  // past the screen's fade
    await page.screenshot({ path: path.join(opts.shotsDir, "offline-map.png") });

    // ---- a rotated phone: the canvas follows at the device pixel ratio ----
    const sizeOf = () => page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    await page.setViewport({ ...VIEW, width: VIEW.height, height: VIEW.width });
    await page.waitForFunction("document.getElementById('canvas').width === 2532", { timeout: 10000, polling: 100 }).catch(() => {});
    let size = await sizeOf();
    check(size[0] === 2532 && size[1] === 1170, "turned to landscape the canvas is 2532 x 1170 pixels (" + size + ")");
    await page.setViewport(VIEW);
    await page.waitForFunction("document.getElementById('canvas').width === 1170", { timeout: 10000, polling: 100 }).catch(() => {});
    size = await sizeOf();
    check(size[0] === 1170 && size[1] === 2532, "back in portrait the canvas is 1170 x 2532 pixels (" + size + ")");

    // ---- hidden and shown: frames and music stop, then go on ----
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(300);
    const hidden = await page.evaluate(() => document.visibilityState);
    if (check(hidden === "hidden", "a page behind another tab is hidden (" + hidden + ")")) {
      const f0 = await frameOf(page);
      await sleep(500);
      const f1 = await frameOf(page);
      check(f1 === f0, "no frames while hidden (" + f0 + " -> " + f1 + ")");
      const state = await page.evaluate(() => window.Module.SDL2.audioContext.state);
      check(state === "suspended", "the sound stops while hidden (" + state + ")");
      await page.bringToFront();
      await sleep(500);
      const f2 = await frameOf(page);
      check(f2 > f1, "frames go on once shown (" + f1 + " -> " + f2 + ")");
      const back = await page.evaluate(() => window.Module.SDL2.audioContext.state);
      check(back === "running", "the sound comes back once shown (" + back + ")");
    }
    await other.close();
    check(problems.length === 0, "no console errors or warnings: " + problems.join(" | "));
    await page.setOfflineMode(false);

    // ---- a browser restart: Chromium closed completely and started again on the same profile ----
    console.log("browser restart");
    await page.evaluate(() => lakeshine.saved());
    const storeNow = JSON.parse(await dumpOf(page)).store;
    const recordsBefore = await records(page);
    // The log is copied whole at every flush, so it is kept to a few pages (64 KiB, cut back when it
    // starts over, plus at most one flush's pages); left to SQLite's default this session's grew to 314 KiB.
    const logSize = (recordsBefore["/save/settings.sqlite3-wal"] || { size: 0 }).size;
    check(logSize > 0 && logSize <= 64 * 1024 + 8 * (4096 + 24), "the saved log stays small (" + logSize + " bytes)");
    await browser.close();
    browser = await puppeteer.launch(launchOptions(chromium, profile));
    {
      const p = await browser.newPage();
      // Read before the game runs: its start may write the store again.
      await p.goto(server.url + "version.txt");
      const recordsAfter = await records(p);
      check(JSON.stringify(recordsAfter) === JSON.stringify(recordsBefore),
        "after a browser restart IndexedDB holds the saves byte for byte (" + Object.keys(recordsAfter).join(", ") + ")");
      await openGame(p, server.url);
      d = JSON.parse(await dumpOf(p));
      check(firstDifference(d.store, storeNow, "store") === null,
        "after a browser restart the store is as before: " + firstDifference(d.store, storeNow, "store"));
      check(d.store.money === storeBefore.money && d.store.curr_pass_count_one === storeBefore.curr_pass_count_one,
        "money and passed levels survive a browser restart");
      await p.close();
    }

    // ---- no storage (a private window that refuses IndexedDB): one message each visit, the game
    // plays, and what an earlier visit saved is still there once storage is back ----
    {
      const ctx = await browser.createBrowserContext();
      const first = await ctx.newPage();
      await openGame(first, server.url);
      await first.waitForFunction("JSON.parse(lakeshine.dump()).frame > 10", { timeout: 30000, polling: 100 });
      await first.evaluate(() => lakeshine.saved());
      const saved = JSON.parse(await dumpOf(first)).store;
      const kept = Object.keys(await records(first));
      check(kept.includes("/save/settings.sqlite3"), "a first visit is saved before the player changes anything (" + kept + ")");
      await first.close();
      const p = await ctx.newPage();
      await p.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { get: () => undefined }));
      for (const visit of ["", "after a reload, "]) {
        if (visit) await p.reload({ waitUntil: "load" }).then(() => openGame(p, server.url + "?step=manual"));
        else await openGame(p, server.url + "?step=manual");
        const notes = await p.evaluate(() => lakeshine.notices.slice());
        check(notes.length === 1 && /cannot be saved/.test(notes[0]),
          visit + "without storage the page says once that progress cannot be saved (" + notes.join(" | ") + ")");
        await run(p, "wait 2");
        const at = designToClient(320, 200);
        await p.mouse.click(at.x, at.y);
        await run(p, "wait 3");
        d = JSON.parse(await dumpOf(p));
        check(d.scene === "SelectMapScene", visit + "without storage the game still plays (" + d.scene + ")");
        // On to a level and a pop: a score only this visit knows.
        for (const c of ["tap 156 396", "wait 3", "tap 140 830", "wait 3", "tap 320 332", "wait 7"]) await run(p, c);
        const score = await pop(p);
        check(score > 0, visit + "without storage a pop scores (" + score + ")");
      }
      await p.close();
      const back = await ctx.newPage();
      await openGame(back, server.url);
      const again = JSON.parse(await dumpOf(back)).store;
      check(firstDifference(again, saved, "store") === null,
        "storage back, the saves of the visit before are there: " + firstDifference(again, saved, "store"));
      check((await back.evaluate(() => lakeshine.notices.length)) === 0, "storage back, the page says nothing");
      await ctx.close();
    }

    await storageFaults(browser, server.url, check);

    // ---- a file that does not arrive: the loading screen says so ----
    console.log("missing files");
    for (const missing of ["lakeshine.wasm", "lakeshine.data"]) {
      const ctx = await browser.createBrowserContext();
      const p = await ctx.newPage();
      await p.setRequestInterception(true);
      p.on("request", (r) => (r.url().split("?")[0].endsWith("/" + missing) ? r.respond({ status: 404, body: "" }) : r.continue()));
      await p.goto(server.url, { waitUntil: "load" });
      const text = await p.waitForFunction(() => {
        const l = document.getElementById("loading");
        return !l.hidden && l.classList.contains("failed") && document.getElementById("message").textContent;
      }, { timeout: 30000, polling: 200 }).then((h) => h.jsonValue()).catch(() => null);
      check(text && /could not be loaded/.test(text), "without " + missing + " the loading screen says so (" + text + ")");
      await ctx.close();
    }
  } finally {
    if (browser) await browser.close();
    server.child.kill();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(siteCopy, { recursive: true, force: true });
  }
  console.log("screenshots in " + opts.shotsDir);
  if (failures.length) {
    console.log(failures.length + " failure(s)");
    process.exit(1);
  }
  console.log("all checks passed");
}

main().catch((e) => {
  console.log("FAIL: " + (e && e.stack || e));
  process.exit(1);
});
