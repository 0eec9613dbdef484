// The page around the game (runs inside the module's script, before the game starts): the
// loading bar, the progress kept in the browser's IndexedDB, sound and fullscreen at the
// player's touch, and what the page tells a test that drives it (window.tintrail).

(function () {
  "use strict";

  // Where the progress lives: the data directory is $XDG_DATA_HOME/tintrail, and this folder
  // is copied to and from IndexedDB.
  var persistent = "/persistent";
  var page = {
    startedAt: performance.now(),
    times: {},        // milliseconds since navigation: "ready" (code and assets loaded, before the
                      // game starts), "launch-frame", "first-frame", "ended"
    ended: false,
    exitCode: null,
    summary: null,    // the --summary line, parsed
    syncs: 0,         // copies to IndexedDB finished
    syncFailures: 0,
    callbacks: []     // the last frame callbacks: [start, milliseconds spent], since navigation
  };
  window.tintrail = page;

  function element(id) { return document.getElementById(id); }

  function showProblem(text) {
    var box = element("problem");
    box.textContent = (box.textContent ? box.textContent + "\n" : "") + text;
    box.style.display = "block";
    element("loading").style.display = "none";
  }

  // --- loading -------------------------------------------------------------------------------
  // Emscripten reports the download of the packed assets as "... (done/total)".
  Module.setStatus = function (text) {
    if (!text) return;
    var m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
    if (m) element("bar").firstChild.style.width = Math.round(100 * m[1] / m[2]) + "%";
  };
  Module.monitorRunDependencies = function (left) {
    if (left === 0) element("bar").firstChild.style.width = "100%";
  };

  // --- what the game says --------------------------------------------------------------------
  Module.print = function (line) {
    console.log(line);
    if (line.charAt(0) === "{") {
      try { page.summary = JSON.parse(line); } catch (e) { /* not the summary */ }
    }
  };
  Module.printErr = function (line) {
    console.warn(line);
    // A start the game refuses says why on the page too.
    if (line.indexOf("tintrail: ") === 0) showProblem(line.substring(10));
  };
  Module.onPageEvent = function (name) {
    page.times[name] = Math.round(performance.now());
    if (name === "launch-frame") element("loading").style.display = "none";
  };
  Module.onRunEnded = function (code) {
    page.ended = true;
    page.exitCode = code;
    page.times.ended = Math.round(performance.now());
    console.log("tintrail: the run ended with exit code " + code);
    syncIfStoreChanged();  // whatever the last frame stored
  };
  Module.onAbort = function (what) { showProblem("The game stopped: " + what); };
  Module.onRuntimeInitialized = function () { page.times.ready = Math.round(performance.now()); };

  // --- progress kept across reloads ----------------------------------------------------------
  // The store writes its one file (prefs.sqlite3, no log beside it in the browser) at each
  // commit; after every frame that changed it the folder is copied to IndexedDB, one copy at a
  // time, the latest asked for running once the one in flight is done. Hiding the page copies
  // it too.
  var store = persistent + "/tintrail/prefs.sqlite3";
  var storeSeen = null;
  var syncing = false;
  var again = false;
  var scheduled = false;

  function sync() {
    if (typeof FS === "undefined" || !FS.syncfs) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        page.syncFailures++;
        console.warn("tintrail: the progress could not be kept in this browser: " + error);
      } else {
        page.syncs++;
      }
      if (again) { again = false; sync(); }
    });
  }

  // After each frame: a store file that changed (a commit, whole by the frame's end) is copied.
  function storeState() {
    try {
      var stat = FS.stat(store);
      return stat.mtime.getTime() + ":" + stat.size;
    } catch (e) {
      return null;  // no store yet
    }
  }
  function syncIfStoreChanged() {
    var now = storeState();
    if (now === storeSeen || scheduled) return;
    storeSeen = now;
    scheduled = true;
    setTimeout(function () { scheduled = false; sync(); }, 0);
  }
  // Each frame callback's start and length, for the tests that time the frames.
  var callbackStart = 0;
  Module.preMainLoop = function () { callbackStart = performance.now(); };
  Module.postMainLoop = function () {
    var end = performance.now();
    page.callbacks.push([Math.round(callbackStart * 10) / 10, Math.round((end - callbackStart) * 10) / 10]);
    if (page.callbacks.length > 4000) page.callbacks.splice(0, 1000);
    syncIfStoreChanged();
  };

  // A file of the data directory as text (analytics.jsonl, ...); null when there is none.
  page.readDataFile = function (name) {
    try {
      return FS.readFile(persistent + "/tintrail/" + name, { encoding: "utf8" });
    } catch (e) {
      return null;
    }
  };

  // True when nothing is waiting to be copied to IndexedDB.
  page.storeIdle = function () { return !syncing && !again && !scheduled; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = persistent;
    FS.mkdir(persistent);
    try {
      FS.mount(IDBFS, {}, persistent);
    } catch (e) {
      console.warn("tintrail: no IndexedDB here; progress lasts until the page closes (" + e + ")");
      return;
    }
    addRunDependency("persistent");
    FS.syncfs(true, function (error) {
      if (error) console.warn("tintrail: the kept progress could not be read: " + error);
      storeSeen = storeState();  // what was read is what IndexedDB holds
      removeRunDependency("persistent");
    });
  });

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") sync();
  });
  window.addEventListener("pagehide", sync);

  // --- the player's touch: sound and fullscreen ----------------------------------------------
  // Browsers start sound only after a touch, a click or a key: the game's audio context is
  // resumed at each until it runs.
  function wakeSound() {
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  ["touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, wakeSound, { capture: true, passive: true });
  });

  var root = document.documentElement;
  var button = element("fullscreen");
  var canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  function isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function updateButton() { button.style.display = canFullscreen && !isFullscreen() ? "block" : "none"; }
  button.addEventListener("click", function (event) {
    event.preventDefault();
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var done = request.call(root, { navigationUI: "hide" });
    if (done && done.catch) done.catch(function () { /* refused: the page stays as it is */ });
    Module.canvas.focus();
  });
  document.addEventListener("fullscreenchange", updateButton);
  document.addEventListener("webkitfullscreenchange", updateButton);
  updateButton();
})();
