// The page around the game: checks that the browser can run it, shows the download's progress,
// has the saves folder loaded from IndexedDB before the game starts and copied back after each
// flush and when the page is hidden (saves.js), registers the service worker, and exports
// `lakeshine` for tests.
(function () {
  "use strict";

  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var message = document.getElementById("message");
  var noticeBox = document.getElementById("notice");
  var started = false;
  var failed = false;

  function fail(text) {
    if (failed || started) return;
    failed = true;
    loading.hidden = false;
    loading.classList.add("failed");
    message.textContent = text;
  }

  var notices = [], noticeKinds = {};
  // At most one message of each kind a visit (the player needs to know once, not at every flush).
  // The newest is shown, and stays for a while after the game appears (a message shown during a
  // slow download would otherwise go unseen).
  function notice(text, kind) {
    kind = kind || "page";
    if (noticeKinds[kind]) return;
    noticeKinds[kind] = true;
    notices.push(text);
    noticeBox.textContent = text;
    noticeBox.hidden = false;
    if (started) hideNoticeLater();
  }
  var hideTimer = null;
  function hideNoticeLater() {
    if (hideTimer) clearTimeout(hideTimer);
    hideTimer = setTimeout(function () { hideTimer = null; noticeBox.hidden = true; }, 8000);
  }
  // The settings store's own reports (a damaged save moved aside, a store that cannot be written),
  // in the player's words; the store's line itself is in the console.
  function storeNotice(line) {
    if (/started a fresh one/.test(line) && !/cannot be saved/.test(line))
      notice("The saved progress was damaged and could not be read; it was kept aside and the game starts afresh.", "store");
    else if (/cannot be saved|could not be saved/.test(line))
      notice("Progress cannot be saved in this browser; the game plays without it.", "store");
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("This browser cannot run Lakeshine: it has no WebAssembly. Try an up-to-date browser.");
    return;
  }
  (function checkWebGL() {
    var probe = document.createElement("canvas");
    var gl = null;
    try { gl = probe.getContext("webgl") || probe.getContext("experimental-webgl"); } catch (e) { gl = null; }
    if (!gl) {
      fail("This browser cannot draw Lakeshine: WebGL is off or unavailable. Try another browser or turn on hardware acceleration.");
      return;
    }
    var lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
  })();
  if (failed) return;

  // Options from the address: ?seed=N replays a session exactly, ?ads=none hides the stand-in ads,
  // ?step=manual leaves the frames to lakeshine.run("frames N") (tests replaying a script).
  var params = new URLSearchParams(location.search);
  var options = {};
  if (params.has("seed")) {
    var seed = params.get("seed");
    if (/^[0-9]{1,10}$/.test(seed) && Number(seed) <= 4294967295) {
      options.hasSeed = 1;
      options.seed = Number(seed) | 0;
    } else {
      notice("The seed in the address is not a whole number from 0 to 4294967295; it is ignored.");
    }
  }
  if (params.get("ads") === "none") options.ads = 0;
  if (params.get("step") === "manual") options.manual = 1;

  function mountSaves() {
    addRunDependency("lakeshine-saves");
    LakeshineSaves.mount(FS, "/save", function (kind, text) { notice(text, "saves-" + kind); }, function () {
      removeRunDependency("lakeshine-saves");
    });
  }

  // After the game has started, so that the worker's copies of the files come from the browser's
  // cache instead of a second download.
  function registerWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(function (e) {
      console.log("offline play is unavailable: " + e);
    });
  }

  var timing = { firstFrame: null };
  var readyResolve;
  var ready = new Promise(function (resolve) { readyResolve = resolve; });

  var Module = {
    canvas: document.getElementById("canvas"),
    lakeshineOptions: options,
    preRun: [mountSaves],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    setStatus: function (text) {
      if (started || failed || !text) return;
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        progress.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
        message.textContent = "Loading… " + (Number(m[1]) / 1048576).toFixed(1) + " of " + (Number(m[2]) / 1048576).toFixed(1) + " MB";
      }
    },
    onAbort: function () {
      fail("Lakeshine could not be loaded: a file of the game did not arrive. Check the connection and reload the page.");
    },
    lakeshineNotice: storeNotice,
    lakeshineSync: function () { LakeshineSaves.sync(); },
    lakeshineStarted: function () {
      started = true;
      loading.hidden = true;
      if (notices.length) hideNoticeLater();
      requestAnimationFrame(function () { timing.firstFrame = performance.now(); });
      registerWorker();
      readyResolve();
    },
    lakeshineFailed: fail
  };
  window.Module = Module;

  // A download that fails inside the runtime's loaders surfaces as an uncaught error.
  window.addEventListener("error", function (e) {
    if (!started) fail("Lakeshine could not be loaded (" + (e.message || "a file is missing") + "). Check the connection and reload the page.");
  });
  window.addEventListener("unhandledrejection", function (e) {
    if (!started) fail("Lakeshine could not be loaded (" + (e.reason && e.reason.message || e.reason) + "). Check the connection and reload the page.");
  });

  // Hidden page: the game goes to the background (frames and music stop, the store is flushed and
  // copied); shown again: it comes back where it was.
  // A copy that failed earlier is tried again at once, as the page may not come back.
  document.addEventListener("visibilitychange", function () {
    if (!started) return;
    Module._lakeshine_set_hidden(document.hidden ? 1 : 0);
    if (document.hidden) LakeshineSaves.sync();
  });
  window.addEventListener("pagehide", function () {
    if (!started) return;
    Module._lakeshine_flush();
    LakeshineSaves.sync();
  });

  var loader = document.createElement("script");
  loader.src = "lakeshine.js";
  loader.onerror = function () {
    fail("Lakeshine could not be loaded: lakeshine.js did not arrive. Check the connection and reload the page.");
  };
  document.body.appendChild(loader);


  // For tests and tools: the same dump line as the desktop's `dump`, and its script commands.
  window.lakeshine = {
    ready: ready,
    dump: function (what) {
      return Module.ccall("lakeshine_dump", "string", ["string"], [what || ""]);
    },
    run: function (command) {
      return Module.ccall("lakeshine_run", "string", ["string"], [command]);
    },
    // The animation frames drawn since the last call: milliseconds of the game's steps and drawing
    // ("work") and of decoding pictures ahead after it ("ahead"), pictures the drawing had to decode
    // itself ("late"), the dump's frame count ("frame"), and the screens by the index of the frame
    // that first drew them ("scenes").
    frameLog: function () {
      return JSON.parse(Module.ccall("lakeshine_frame_log", "string", [], []));
    },
    // Pictures decoded so far by the drawing itself ("late") and ahead of their first draw ("ahead").
    decodes: function () {
      return JSON.parse(Module.ccall("lakeshine_decodes", "string", [], []));
    },
    // Resolves once every copy of the saves into IndexedDB started so far has finished.
    saved: function () { return LakeshineSaves.saved(); },
    storageOk: function () { return LakeshineSaves.ok(); },
    // The messages shown to the player (at most one of each kind a visit).
    notices: notices,
    // Milliseconds from the navigation to the first frame of the title.
    timing: timing
  };
})();
