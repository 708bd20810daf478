// What the browser test and the page bench both need to play the page like a player: the phone's
// viewport, Debian's Chromium launched the same way, the site's server and the game's start.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const path = require("path");

const DESIGN = { width: 640, height: 1136 };
// A phone: 390 x 844 CSS pixels at device scale 3 (1170 x 2532 pixels), with touch.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The given path, else chromium or chromium-browser on PATH.
function findChromium(given) {
  if (given) return given;
  for (const dir of (process.env.PATH || "").split(":"))
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  throw new Error("no chromium on PATH (install Debian's chromium or set LAKESHINE_CHROMIUM)");
}

// Headless on the phone's viewport: WebGL on the software rasteriser, none of the browser's own
// network traffic (it would count in the bench's bytes), and sound only after a gesture, as on a phone.
// A profile directory of the caller's: the saves live there, and a relaunch on it is a browser restart.
function launchOptions(chromium, userDataDir, protocolTimeout = 120000) {
  const args = ["--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return { executablePath: chromium, headless: true, userDataDir, args, defaultViewport: PHONE, protocolTimeout };
}

// host/web/serve.js on a free port; resolves with the child and the address it prints.
function startServer(site) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, "..", "..", "host", "web", "serve.js"), site],
      { stdio: ["ignore", "pipe", "inherit"] });
    child.stdout.once("data", (d) => resolve({ child, url: String(d).trim() }));
    child.once("exit", (code) => reject(new Error("the server stopped with status " + code)));
  });
}

// Navigates and waits until the game's main has run (lakeshine.ready).
async function openGame(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction("window.lakeshine && window.Module && window.Module.calledRun", { timeout: 60000 });
  await page.evaluate("lakeshine.ready");
}

// Flood fill over the dump's grid (rows bottom up, -1 empty): a cell of the largest group.
function largestGroup(grid) {
  let best = null, bestSize = 1;
  for (let r = 0; r < grid.length; ++r)
    for (let c = 0; c < grid[r].length; ++c) {
      const colour = grid[r][c];
      if (colour < 0) continue;
      const seen = new Set(), stack = [[r, c]];
      let size = 0;
      while (stack.length) {
        const [y, x] = stack.pop();
        const key = y * 100 + x;
        if (y < 0 || y >= grid.length || x < 0 || x >= grid[y].length || seen.has(key) || grid[y][x] !== colour) continue;
        seen.add(key);
        ++size;
        stack.push([y + 1, x], [y - 1, x], [y, x - 1], [y, x + 1]);
      }
      if (size > bestSize) { bestSize = size; best = [r, c]; }
    }
  return best;
}

// The same show-all mapping as the game's view: the design area whole, centred, bars around it.
function designToClient(view, x, y) {
  const s = Math.min(view.width / DESIGN.width, view.height / DESIGN.height);
  const left = (view.width - DESIGN.width * s) / 2, top = (view.height - DESIGN.height * s) / 2;
  return { x: left + x * s, y: top + (DESIGN.height - y) * s };
}

module.exports = { DESIGN, PHONE, findChromium, launchOptions, startServer, openGame, largestGroup, designToClient };
