// The page's saves under storage faults, each in a browser context of its own (its IndexedDB starts
// empty and is shared by the context's tabs): a write that fails (a put refused at once, a
// transaction abandoned at its commit as Chromium does over quota, the connection lost), a tab closed
// right after a commit, and damaged records in the saves' database. Each must leave a playable game,
// one message, what was saved before untouched, and saving working again once it can.
"use strict";
const { openGame, largestGroup } = require("./page_tools");

const run = (page, cmd) => page.evaluate((c) => lakeshine.run(c), cmd);
const dumpOf = async (page) => JSON.parse(await page.evaluate(() => lakeshine.dump()));
// Waits for the copies into IndexedDB started so far; false when they have not finished in 15 s.
const settled = (page) => page.evaluate(() => Promise.race([lakeshine.saved().then(() => true),
  new Promise((r) => setTimeout(() => r(false), 15000))]));

// Title -> map 1 -> level 1 -> briefing -> a still board, as the desktop script would.
async function toBoard(page) {
  for (const c of ["wait 2", "tap 320 200", "wait 3", "tap 156 396", "wait 3", "tap 140 830", "wait 3",
    "tap 320 332", "wait 7"])
    await run(page, c);
  return dumpOf(page);
}

// Selects and pops the largest group and lets the board settle; the pop writes the level's score.
async function pop(page) {
  const d = await dumpOf(page);
  const cell = largestGroup(d.board.grid);
  const x = 2 * (32 * cell[1] + 16), y = 2 * (32 * cell[0] + 16 + 55);
  await run(page, "tap " + x + " " + y);
  await run(page, "tap " + x + " " + y);
  await run(page, "wait 2.5");
  return (await dumpOf(page)).store.cur_total_score;
}

// The saves' records as stored, read from a page of the origin that does not run the game.
async function records(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open("/save", 21);
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result, out = {};
      const tx = db.transaction("FILE_DATA", "readonly");
      tx.objectStore("FILE_DATA").openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (!c) return;
        const v = c.value, bytes = v && v.contents instanceof Uint8Array ? v.contents : null;
        let sum = 0;
        if (bytes) for (let i = 0; i < bytes.length; ++i) sum = (sum * 31 + bytes[i]) >>> 0;
        out[c.key] = bytes ? { size: bytes.length, sum, head: String.fromCharCode(...bytes.slice(0, 15)) } : { other: typeof v };
        c.continue();
      };
      tx.oncomplete = () => { db.close(); resolve(out); };
    };
  }));
}

// Faults switched on from the test. Reads keep working; only the copies into IndexedDB fail.
function installFault(kind) {
  window.__fault = kind;
  if (window.__faultInstalled) return;
  window.__faultInstalled = true;
  const put = IDBObjectStore.prototype.put, commit = IDBTransaction.prototype.commit;
  const transaction = IDBDatabase.prototype.transaction, open = IDBFactory.prototype.open;
  IDBObjectStore.prototype.put = function (...a) {
    if (window.__fault === "put-refused") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    const request = put.apply(this, a), tx = this.transaction;
    // A transaction left to commit by itself is abandoned once its write is done; one committed
    // explicitly, at its commit (below).
    if (window.__fault === "commit-abandoned")
      request.addEventListener("success", () => { try { tx.abort(); } catch (e) { /* finished */ } });
    return request;
  };
  IDBTransaction.prototype.commit = function () {
    if (window.__fault === "commit-abandoned" && this.mode === "readwrite") return this.abort();
    return commit.call(this);
  };
  IDBDatabase.prototype.transaction = function (...a) {
    if (window.__fault === "connection-lost") throw new DOMException("The database connection is closing.", "InvalidStateError");
    return transaction.apply(this, a);
  };
  IDBFactory.prototype.open = function (...a) {
    if (window.__fault === "connection-lost") throw new DOMException("Storage is unavailable.", "UnknownError");
    return open.apply(this, a);
  };
}

async function inContext(browser, url, body) {
  const ctx = await browser.createBrowserContext();
  try {
    const page = await ctx.newPage();
    const problems = [];
    page.on("pageerror", (e) => problems.push("uncaught: " + e.message));
    await openGame(page, url);
    await body(ctx, page, problems);
  } finally {
    await ctx.close();
  }
}

async function failingWrites(browser, url, check) {
  for (const kind of ["put-refused", "commit-abandoned", "connection-lost"]) {
    await inContext(browser, url + "?seed=7&step=manual", async (ctx, page, problems) => {
      await toBoard(page);
      const saved = await pop(page);
      await page.evaluate(() => lakeshine.saved());
      await page.evaluate(installFault, kind);
      let score = saved;
      for (let i = 0; i < 3; ++i) score = await pop(page);
      check(await settled(page), kind + ": the failed copies finish");
      const during = await page.evaluate(() => ({ notes: lakeshine.notices.slice(), ok: lakeshine.storageOk() }));
      const failures = during.notes.filter((n) => /cannot be saved/.test(n));
      check(score > saved, kind + ": the game plays on (score " + saved + " -> " + score + ")");
      check(failures.length === 1, kind + ": one message that progress cannot be saved (" + during.notes.join(" | ") + ")");
      check(!during.ok, kind + ": the page knows it is not saving");

      // What was saved before the fault is what another tab finds, whole.
      const other = await ctx.newPage();
      await openGame(other, url);
      const there = await dumpOf(other);
      check(there.store.cur_total_score === saved,
        kind + ": another tab finds the score saved before the fault (" + there.store.cur_total_score + " vs " + saved + ")");
      check((await other.evaluate(() => lakeshine.notices.length)) === 0, kind + ": and no message about damage");
      await other.close();

      // Storage back: the retry saves what the fault held back, without another flush.
      await page.evaluate(() => { window.__fault = null; });
      const back = await page.waitForFunction("lakeshine.storageOk()", { timeout: 40000, polling: 200 })
        .then(() => true).catch(() => false);
      check(back, kind + ": saving resumes once the storage works again");
      await settled(page);
      const notes = await page.evaluate(() => lakeshine.notices.slice());
      check(notes.some((n) => /saved again/.test(n)), kind + ": the player is told saving works again (" + notes.join(" | ") + ")");
      await page.close();
      const after = await ctx.newPage();
      await openGame(after, url);
      const d = await dumpOf(after);
      check(d.store.cur_total_score === score, kind + ": a new tab has the score made during the fault (" +
        d.store.cur_total_score + " vs " + score + ")");
      check(problems.length === 0, kind + ": no uncaught errors: " + problems.join(" | "));
    });
  }
}

// A pop writes the score; the tab is closed before anything else happens.
async function closedRightAfterACommit(browser, url, check) {
  await inContext(browser, url + "?seed=7&step=manual", async (ctx, page) => {
    const d = await toBoard(page);
    const cell = largestGroup(d.board.grid);
    const x = 2 * (32 * cell[1] + 16), y = 2 * (32 * cell[0] + 16 + 55);
    const score = await page.evaluate((x, y) => {
      lakeshine.run("tap " + x + " " + y);
      lakeshine.run("tap " + x + " " + y);
      return JSON.parse(lakeshine.dump()).store.cur_total_score;
    }, x, y);
    await page.close();
    const again = await ctx.newPage();
    await openGame(again, url);
    const e = await dumpOf(again);
    check(score > 0 && e.store.cur_total_score === score,
      "a tab closed right after a pop keeps its score (" + e.store.cur_total_score + " vs " + score + ")");
  });
}

// Damage written into the stored records between two visits.
const DAMAGE = {
  "the store file is not a database": (v) => ({ ...v, contents: new TextEncoder().encode("not a database, just words ".repeat(200)) }),
  "the store file is cut short": (v) => ({ ...v, contents: v.contents.slice(0, 1500) }),
  "the store record is not a file": () => ({ mode: 33188, contents: "a string where bytes belong" }),
  "the store record is a number": () => 42,
  "the log is garbage": null,  // the -wal record, below
};

async function damagedRecords(browser, url, check) {
  for (const [what, damage] of Object.entries(DAMAGE)) {
    await inContext(browser, url + "?seed=7&step=manual", async (ctx, page) => {
      await toBoard(page);
      const saved = await pop(page);
      await page.evaluate(() => lakeshine.saved());
      await page.close();
      // A page of the origin without the game writes the damage.
      const tool = await ctx.newPage();
      await tool.goto(url + "version.txt");
      const key = damage ? "/save/settings.sqlite3" : "/save/settings.sqlite3-wal";
      const fn = damage ? damage.toString() : "(v) => ({ ...v, contents: new Uint8Array(8192).fill(7) })";
      await tool.evaluate((key, fn) => new Promise((resolve, reject) => {
        const req = indexedDB.open("/save", 21);
        req.onsuccess = () => {
          const db = req.result, tx = db.transaction("FILE_DATA", "readwrite"), st = tx.objectStore("FILE_DATA");
          const get = st.get(key);
          get.onsuccess = () => st.put((0, eval)(fn)(get.result || { timestamp: new Date(), mode: 33188, contents: new Uint8Array(0) }), key);
          tx.oncomplete = () => { db.close(); resolve(); };
          tx.onabort = () => reject(tx.error);
        };
        req.onerror = () => reject(req.error);
      }), key, fn);

      const game = await ctx.newPage();
      const problems = [];
      game.on("pageerror", (e) => problems.push("uncaught: " + e.message));
      const started = await openGame(game, url).then(() => true).catch(() => false);
      if (!check(started, what + ": the game starts")) return;
      await game.waitForFunction("JSON.parse(lakeshine.dump()).frame > 30", { timeout: 20000, polling: 100 }).catch(() => {});
      const d = await dumpOf(game);
      const notes = await game.evaluate(() => lakeshine.notices.slice());
      check(d.scene === "HelloWorld" && d.frame > 30, what + ": the title plays (" + d.scene + ", frame " + d.frame + ")");
      check(problems.length === 0, what + ": no uncaught errors: " + problems.join(" | "));
      check(notes.length <= 1, what + ": one message at most (" + notes.join(" | ") + ")");
      check(d.store.money === 8000 || d.store.cur_total_score === saved || d.store.cur_total_score === 0,
        what + ": the store is the saved one or a fresh one (money " + d.store.money + ", score " + d.store.cur_total_score + ")");
      // Nothing silently written over: what could not be used is kept under a key of its own.
      await game.evaluate(() => lakeshine.saved());
      const stored = await records(tool);
      const keys = Object.keys(stored);
      if (damage && notes.length)
        check(keys.some((k) => /settings\.sqlite3\.(corrupt|.*unreadable)-/.test(k)),
          what + ": the damaged save is kept aside (" + keys.join(", ") + "; " + notes.join(" | ") + ")");
      // Saving works after the damage: a change survives the next visit, with no message.
      await run(game, "tap 320 200");
      await run(game, "wait 3");
      const before = (await dumpOf(game)).store;
      await game.evaluate(() => lakeshine.saved());
      await game.close();
      const next = await ctx.newPage();
      await openGame(next, url);
      const n = await dumpOf(next);
      check(JSON.stringify(n.store) === JSON.stringify(before), what + ": the next visit has the store as left");
      check((await next.evaluate(() => lakeshine.notices.length)) === 0, what + ": and says nothing");
      await tool.close();
    });
  }
}

async function storageFaults(browser, url, check) {
  console.log("storage faults: failing writes");
  await failingWrites(browser, url, check);
  console.log("storage faults: a tab closed right after a commit");
  await closedRightAfterACommit(browser, url, check);
  console.log("storage faults: damaged records");
  await damagedRecords(browser, url, check);
}

module.exports = { storageFaults, failingWrites, closedRightAfterACommit, damagedRecords, records, pop };
