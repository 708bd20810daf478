// The saves folder of the page (/save in the game's file system) kept in IndexedDB: loaded before the
// game starts, and copied back after every flush the game makes and when the page is hidden.
//
// One record a file, under the file's path, as {timestamp: Date, mode, contents: Uint8Array} in the
// object store FILE_DATA (with a "timestamp" index) of the database "/save", version 21: the layout
// the runtime's IDBFS wrote for earlier builds of this page, so their saves load unchanged.
//
// A copy is one readwrite transaction holding every file that differs from what IndexedDB is known to
// hold, so a copy lands whole or not at all: the store file and its log never come from two flushes.
// Each copy is started at once, in the same task as the flush (a tab closed a frame later still gets
// it, as far as the browser completes a transaction of a closed page); IndexedDB runs them in order.
// A copy that fails (quota, a write refused, the connection lost) is retried with a growing delay and
// at every later flush; the player is told once, and told again when saving works again. When the
// saves could not be loaded at the start, nothing is ever written: what is stored stays as it was.
(function () {
  "use strict";

  var DB_NAME = "/save", DB_VERSION = 21, STORE = "FILE_DATA";
  var RETRY_FIRST_MS = 2000, RETRY_MOST_MS = 30000;

  var dir = null;            // the folder's path, "/save"
  var FS = null;             // the game's file system
  var say = function () {};  // (kind, text): a message for the player
  var db = null;             // the open connection, or null (not opened yet, or lost)
  var opening = false;
  var loaded = false;        // the stored files are in the folder: copies may go back
  var known = {};            // path -> {mtime, size, at} of what IndexedDB holds (as last confirmed)
  var inFlight = 0;
  var waiters = [];
  var failing = false;       // the last copy failed and a retry is due
  var retryMs = RETRY_FIRST_MS, retryTimer = null;
  var toldFailure = false, toldResumed = false;

  // Calls exactly one of onOpen(connection) and onError(error).
  function openDb(onOpen, onError) {
    var req, answered = false;
    function once(f, arg) {
      if (answered) { if (f === onOpen) arg.close(); return; }
      answered = true;
      f(arg);
    }
    try {
      req = window.indexedDB.open(DB_NAME, DB_VERSION);
    } catch (e) {
      onError(e);
      return;
    }
    req.onupgradeneeded = function () {
      var d = req.result, tx = req.transaction;
      var store = d.objectStoreNames.contains(STORE) ? tx.objectStore(STORE) : d.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    req.onsuccess = function () {
      var d = req.result;
      // Another tab upgrading, or the browser clearing the site's data: the next copy opens again.
      d.onversionchange = function () { d.close(); if (db === d) db = null; };
      d.onclose = function () { if (db === d) db = null; };
      once(onOpen, d);
    };
    req.onerror = function (e) {
      e.preventDefault();
      once(onError, req.error || new Error("IndexedDB did not open"));
    };
    req.onblocked = function () { once(onError, new Error("IndexedDB is held by another tab")); };
  }

  // Bytes of a stored file, or null for a record that is not one this page wrote.
  function contentsOf(value) {
    if (!value || typeof value !== "object" || typeof value.mode !== "number") return null;
    if (!FS.isFile(value.mode)) return null;
    var c = value.contents;
    if (c instanceof Uint8Array) return c;
    if (c instanceof ArrayBuffer) return new Uint8Array(c);
    if (ArrayBuffer.isView(c)) return new Uint8Array(c.buffer, c.byteOffset, c.byteLength);
    return null;
  }

  // A file of the folder itself: the store writes no sub-folders, and no stored key may name a path
  // outside the folder.
  function isFileKey(key) {
    if (typeof key !== "string" || key.indexOf(dir + "/") !== 0) return false;
    var name = key.slice(dir.length + 1);
    return name.length > 0 && name.length <= 255 && name.indexOf("/") < 0 && name !== "." && name !== "..";
  }

  function timeOf(value) {
    var t = value && value.timestamp instanceof Date ? value.timestamp.getTime() : NaN;
    return isFinite(t) ? t : Date.now();
  }

  // Reads every record into the folder. Records that cannot be files here are moved aside in the
  // database (under their key + ".unreadable-" + time), not dropped and not written over, and said
  // once; the game then starts as on a first run, or from the files that did load.
  function load(done) {
    openDb(function (d) {
      var aside = [], tx;
      try {
        tx = d.transaction(STORE, "readonly");
      } catch (e) {
        d.close();
        done(e);
        return;
      }
      tx.objectStore(STORE).openCursor().onsuccess = function (e) {
        var cursor = e.target.result;
        if (!cursor) return;
        var key = cursor.key, value = cursor.value;
        if (typeof key === "string" && key.indexOf(".unreadable-") >= 0) {
          cursor.continue();  // set aside by an earlier visit: kept as it is
          return;
        }
        var bytes = isFileKey(key) ? contentsOf(value) : null;
        if (bytes) {
          try {
            var path = key, t = timeOf(value);
            FS.writeFile(path, bytes);
            FS.utime(path, t, t);
            // Loaded as stored: copied again only once written (a new time or size).
            known[path] = { mtime: t, size: bytes.length, at: Infinity };
          } catch (err) {
            aside.push({ key: key, value: value });
          }
        } else if (!(value && typeof value.mode === "number" && FS.isDir(value.mode) && key === dir)) {
          aside.push({ key: key, value: value });
        }
        cursor.continue();
      };
      tx.onabort = function () {
        d.close();
        done(tx.error || new Error("reading the saves was abandoned"));
      };
      tx.oncomplete = function () {
        db = d;
        loaded = true;
        if (aside.length) moveAside(aside);
        done(null);
      };
    }, done);
  }

  function moveAside(records) {
    say("damaged", "Part of the saved progress could not be read; it was kept aside and the game goes on without it.");
    try {
      var tx = db.transaction(STORE, "readwrite"), store = tx.objectStore(STORE), when = Date.now();
      records.forEach(function (r) {
        store.put(r.value, String(r.key) + ".unreadable-" + when);
        store.delete(r.key);
      });
    } catch (e) {
      // Left where they are: the next copy writes only the folder's own files, under their own keys.
    }
  }

  // The folder's files now: path -> {mtime, size}.
  function localFiles() {
    var out = {};
    FS.readdir(dir).forEach(function (name) {
      if (name === "." || name === "..") return;
      var path = dir + "/" + name, st = FS.stat(path);
      if (FS.isFile(st.mode)) out[path] = { mtime: st.mtime.getTime(), size: st.size, mode: st.mode };
    });
    return out;
  }

  function settle() {
    if (inFlight > 0) return;
    var w = waiters;
    waiters = [];
    w.forEach(function (f) { f(); });
  }

  function failed(err) {
    failing = true;
    if (!toldFailure) {
      toldFailure = true;
      say("failing", "Progress cannot be saved: the browser refused the storage (" + (err && (err.name || err.message) || err) +
        "). The game goes on; saving resumes when the browser allows it.");
    }
    if (!retryTimer) {
      retryTimer = setTimeout(function () { retryTimer = null; sync(); }, retryMs);
      retryMs = Math.min(RETRY_MOST_MS, retryMs * 2);
    }
  }

  function resumed() {
    if (!failing) return;
    failing = false;
    retryMs = RETRY_FIRST_MS;
    if (retryTimer) { clearTimeout(retryTimer); retryTimer = null; }
    if (toldFailure && !toldResumed) {
      toldResumed = true;
      say("resumed", "Progress is being saved again.");
    }
  }

  // Starts one copy of whatever differs from what IndexedDB holds. A file written in the same
  // millisecond as the snapshot that was confirmed is copied again: its time alone cannot tell.
  function sync() {
    if (!loaded) return;
    if (!db) {
      if (opening) return;
      opening = true;
      openDb(function (d) { opening = false; db = d; sync(); }, function (e) { opening = false; failed(e); });
      return;
    }
    var now = Date.now(), files, puts = [], removes = [];
    try {
      files = localFiles();
    } catch (e) {
      failed(e);
      return;
    }
    Object.keys(files).forEach(function (path) {
      var f = files[path], k = known[path];
      if (!k || k.mtime !== f.mtime || k.size !== f.size || f.mtime >= k.at) puts.push(path);
    });
    Object.keys(known).forEach(function (path) { if (!files[path]) removes.push(path); });
    if (!puts.length && !removes.length) {
      if (failing && inFlight === 0) resumed();
      settle();
      return;
    }
    var tx, snapshot = {};
    try {
      tx = db.transaction(STORE, "readwrite");
      var store = tx.objectStore(STORE);
      // put() copies the bytes at once, so later writes to the folder do not reach this copy.
      puts.forEach(function (path) {
        var f = files[path];
        store.put({ timestamp: new Date(f.mtime), mode: f.mode, contents: FS.readFile(path) }, path);
        snapshot[path] = { mtime: f.mtime, size: f.size, at: now };
      });
      removes.forEach(function (path) { store.delete(path); });
      if (typeof tx.commit === "function") tx.commit();
    } catch (e) {
      // Nothing of a copy that could not be written whole is kept.
      try { if (tx) tx.abort(); } catch (ignored) { /* already finished */ }
      if (e && e.name === "InvalidStateError") db = null;  // the connection is gone: open again
      failed(e);
      return;
    }
    ++inFlight;
    tx.oncomplete = function () {
      --inFlight;
      Object.keys(snapshot).forEach(function (path) { known[path] = snapshot[path]; });
      removes.forEach(function (path) { if (!files[path]) delete known[path]; });
      resumed();
      settle();
    };
    tx.onabort = function () {
      --inFlight;
      failed(tx.error || new Error("the write was abandoned"));
      settle();
    };
  }

  window.LakeshineSaves = {
    // Loads the folder from IndexedDB, then calls ready(); the game starts after that. say(kind,
    // text) shows a message; kinds: "unavailable", "damaged", "failing", "resumed".
    mount: function (fs, path, sayFn, ready) {
      FS = fs;
      dir = path;
      say = sayFn;
      FS.mkdir(dir);
      if (!window.indexedDB) {
        say("unavailable", "Progress cannot be saved in this browser (no persistent storage); the game plays without it.");
        ready();
        return;
      }
      load(function (err) {
        if (err) say("unavailable", "Progress cannot be saved in this browser (storage unavailable); the game plays without it.");
        ready();
      });
    },
    sync: sync,
    // Resolves once every copy started so far has finished (landed or failed).
    saved: function () {
      return new Promise(function (resolve) {
        if (inFlight === 0) resolve(); else waiters.push(resolve);
      });
    },
    // Whether saves are kept: loaded at the start and the last copy did not fail.
    ok: function () { return loaded && !failing; }
  };
})();
