// The page around the game: checks for WebGL 2, turns the query into the command line, shows the
// download's progress, and offers window.letterlanes.state() (the --state-out JSON) to tests.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const message = document.getElementById("message");
  const fill = document.getElementById("fill");

  function fail(text) {
    message.textContent = text;
    document.getElementById("bar").style.display = "none";
    loading.style.display = "flex";
  }

  // A browser without WebGL 2 cannot draw the game: say so instead of a blank page.
  if (!canvas.getContext("webgl2")) {
    fail("Letter Lanes needs a browser with WebGL 2. Please try an up-to-date Chrome, Firefox, Safari or Edge.");
    window.Module = { noInitialRun: true, preRun: [() => { throw new Error("no WebGL 2"); }] };
    return;
  }
  if (!window.crossOriginIsolated) {
    fail("This page must be served with the Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy " +
         "headers (see the README); tools/web serves it so.");
    window.Module = { noInitialRun: true };
    return;
  }

  // ?seed=1&start-scene=Gameplay&autoplay=1 -> --seed 1 --start-scene Gameplay --autoplay
  const args = [];
  const query = new URLSearchParams(location.search);
  let sized = false;
  const switches = ["autoplay", "fullscreen", "virtual-clock", "unpaced"];  // flags that take no value
  const pageOnly = ["offline"];  // the page's own, not the program's
  for (const [key, value] of query) {
    if (!/^[a-z][a-z-]*$/.test(key) || pageOnly.includes(key)) continue;
    if (key === "size") sized = true;
    if (switches.includes(key)) {
      if (value !== "0") args.push("--" + key);
    } else {
      args.push("--" + key, value);
    }
  }
  if (!sized) args.push("--size", `${Math.max(320, innerWidth)}x${Math.max(200, innerHeight)}`);

  // The game's exports answer only once it runs (before, their stubs throw).
  let started = false;
  let onStarted;
  const gameStarted = new Promise((resolve) => { onStarted = resolve; });
  window.Module = {
    canvas,
    arguments: args,
    // The list of the files fetched later comes before the game starts (it is small).
    preRun: [() => {
      addRunDependency("media.json");
      media.load().finally(() => removeRunDependency("media.json"));
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) fill.style.width = `${(100 * Number(m[1])) / Number(m[3])}%`;
    },
    onGameStarted: (kept) => {
      started = true;
      onStarted();
      loading.style.display = "none";
      if (!kept) notice("This browser keeps no files for this page: progress will not be kept after it closes.");
    },
    onGameEnded: (status) => fail(status ? `Letter Lanes could not start (status ${status}); see the console.` : "Letter Lanes has ended."),
    onAbort: (what) => fail(`Letter Lanes stopped: ${what}`),
  };

  // The files the first download leaves out, in groups (a screen's pictures, a level's cards and
  // voices; media/split.mjs), fetched into the game's asset folder when the game asks
  // (app/web/LevelMedia.cpp): groups wanted ahead of time in the background one at a time, a group the
  // game waits for at once. A file is tried twice (a second after the first failure; each try ends
  // after 20 s); a group the game waits for that still fails is reported once, so the game goes
  // back, and is fetched afresh the next time it is asked for.
  const Status = { absent: 0, fetching: 1, ready: 2, failed: 3 };
  const media = {
    groups: {},          // group -> [[path under the asset folder, bytes, content hash], ...]
    status: new Map(),   // group -> Status
    waiting: new Set(),  // groups the game holds its frames for
    queue: [],           // groups asked for ahead of time, not yet started
    gaveUp: new Set(),   // groups whose fetch ahead of time failed: fetched again only when needed
    prefetching: 0,
    files: 0,            // files fetched
    bytes: 0,
    waits: 0,            // times the game had to wait for a group
    failures: 0,

    async load() {
      try {
        this.groups = await fetchTwice("media.json", (r) => r.json());
      } catch (e) {
        console.warn(`media.json: ${e.message}; the screens past the title will miss their pictures`);
      }
    },
    want(group, now) {
      const status = this.status.get(group) || Status.absent;
      if (!this.groups[group] && group.startsWith("Words/")) this.groups[group] = this.wordFiles(group);
      if (!this.groups[group]) return void this.status.set(group, Status.ready);  // nothing left out
      if (now && !this.waiting.has(group)) {
        this.waits++;
        this.waiting.add(group);
        showWait();
      }
      if (status === Status.fetching || status === Status.ready) return;
      if (now) {
        this.queue = this.queue.filter((l) => l !== group);
        this.fetchGroup(group);
      } else if (!this.queue.includes(group) && !this.gaveUp.has(group)) {
        this.queue.push(group);
        this.pump();
      }
    },
    // "Words/cat,traffic light": the cards and voices of these words, wherever their levels' groups
    // list them (the Review pack's level is made of a child's own words, from any pack).
    wordFiles(group) {
      const words = new Set(group.slice("Words/".length).split(",").filter(Boolean));
      const files = new Map();
      for (const list of Object.values(this.groups))
        for (const entry of list) {
          const m = /^(Images\/Cards|Voice)\/(.*?)\d*\.[a-z]+$/.exec(entry[0]);
          if (m && words.has(m[2])) files.set(entry[0], entry);
        }
      return files.size ? [...files.values()] : undefined;
    },
    pump() {
      while (this.prefetching < 1 && this.queue.length) {
        const group = this.queue.shift();
        if ((this.status.get(group) || Status.absent) !== Status.absent) continue;
        this.prefetching++;
        this.fetchGroup(group).finally(() => {
          this.prefetching--;
          this.pump();
        });
      }
    },
    async fetchGroup(group) {
      this.status.set(group, Status.fetching);
      try {
        const missing = this.groups[group].filter(([path, bytes]) => {
          const found = FS.analyzePath("/assets/" + path);
          return !(found.exists && found.object.usedBytes === bytes);
        });
        await Promise.all(missing.map(async ([path, , hash]) => {
          const url = `assets/${encodeURI(path)}?v=${hash}`;
          const data = new Uint8Array(await fetchTwice(url, (r) => r.arrayBuffer()));
          FS.mkdirTree("/assets/" + path.slice(0, path.lastIndexOf("/")));
          FS.writeFile("/assets/" + path, data);
          this.files++;
          this.bytes += data.length;
        }));
        this.status.set(group, Status.ready);
        this.gaveUp.delete(group);
      } catch (e) {
        this.failures++;
        this.gaveUp.add(group);
        console.warn(`${group}: ${e.message}`);
        // Only the game's wait hears of a failure; a group fetched ahead is tried again when needed.
        this.status.set(group, this.waiting.has(group) ? Status.failed : Status.absent);
        if (this.waiting.has(group)) {
          notice(group.startsWith("Level/")
            ? "This level could not be loaded. Please check the internet connection and try again."
            : "This screen could not be loaded. Please check the internet connection and try again.");
        }
      }
      this.waiting.delete(group);
      if (!this.waiting.size) hideWait();
    },
    // The game's question each frame it waits; a failure is told once.
    answer(group) {
      const status = this.status.get(group) || Status.absent;
      if (status === Status.failed) this.status.set(group, Status.absent);
      return status;
    },
  };
  Module.llNotice = (text) => notice(text);
  Module.llMedia = { want: (group, now) => media.want(group, now), status: (group) => media.answer(group) };

  // A file the game hands the user (the parent area's CSV of a child's record): a download under
  // the game's name for it. Kept in `downloads` (name and size) for window.letterlanes.downloads().
  const downloads = [];
  Module.llDownload = (name, bytes) => {
    const url = URL.createObjectURL(new Blob([bytes], { type: name.endsWith(".csv") ? "text/csv" : "application/octet-stream" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);  // long enough for the browser to save it
    downloads.push({ name, bytes: bytes.length, text: new TextDecoder().decode(bytes) });
  };

  // `read`'s result for `url`; the body counts in the try's 20 s.
  async function fetchTwice(url, read) {
    for (let attempt = 1; ; attempt++) {
      const abort = new AbortController();
      const timer = setTimeout(() => abort.abort(), 20000);
      try {
        const response = await fetch(url, { signal: abort.signal });
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        return await read(response);
      } catch (e) {
        if (attempt === 2) throw new Error(`${url}: ${e.message}`);
        await new Promise((r) => setTimeout(r, 1000));
      } finally {
        clearTimeout(timer);
      }
    }
  }

  // While the game waits for a screen's or a level's files, the loading message shows over it.
  let waitShown = false;
  function showWait() {
    if (waitShown) return;
    waitShown = true;
    message.textContent = "Loading…";
    fill.style.width = "100%";
    loading.style.display = "flex";
  }
  function hideWait() {
    if (!waitShown) return;
    waitShown = false;
    loading.style.display = "none";
  }

  // A message over the game that goes away after a while.
  function notice(text) {
    const box = document.createElement("div");
    box.textContent = text;
    box.style.cssText = "position:fixed;left:50%;bottom:16px;transform:translateX(-50%);background:#000c;color:#fff;" +
      "font:16px sans-serif;padding:10px 16px;border-radius:8px;max-width:80vw;text-align:center";
    document.body.appendChild(box);
    setTimeout(() => box.remove(), 8000);
  }

  // Offline play: the service worker keeps what the game used (sw.js). Once it runs, it is handed
  // what this visit loaded before it did. `?offline=0` leaves it out (the benchmarks of a cold visit).
  const offline = { worker: false, kept: false };
  if ("serviceWorker" in navigator && query.get("offline") !== "0") {
    navigator.serviceWorker.addEventListener("message", (e) => { if (e.data && e.data.type === "kept") offline.kept = true; });
    navigator.serviceWorker.register("sw.js").then(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
      }
      offline.worker = true;
      // The download the game started from has then arrived in full.
      await gameStarted;
      const urls = [location.href, ...performance.getEntriesByType("resource").map((e) => e.name)];
      navigator.serviceWorker.controller.postMessage({ type: "keep", urls });
    }).catch((e) => console.warn("offline play: " + e));
  }

  // What changed since the last copy reaches IndexedDB before the page goes away.
  const syncNow = () => { if (started) Module._ll_web_storage_sync(); };
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") syncNow(); });
  addEventListener("pagehide", syncNow);

  // The first tap: browsers start sound only after one, and a phone goes fullscreen in landscape
  // (where the browser allows it) and is asked for its motion sensor (iOS asks the user).
  const phone = matchMedia("(pointer: coarse)").matches;
  let firstTapDone = false;
  async function firstTap() {
    if (firstTapDone) return;
    firstTapDone = true;
    try {
      const ctx = window.AL && AL.currentCtx && AL.currentCtx.audioCtx;
      if (ctx && ctx.state !== "running") await ctx.resume();
    } catch (e) {
      console.warn("sound: " + e);
    }
    if (phone && document.documentElement.requestFullscreen && !document.fullscreenElement) {
      try {
        await document.documentElement.requestFullscreen({ navigationUI: "hide" });
        if (screen.orientation && screen.orientation.lock) await screen.orientation.lock("landscape");
      } catch (e) {
        console.warn("fullscreen: " + e);
      }
    }
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === "function") {
      try {
        await DeviceMotionEvent.requestPermission();
      } catch (e) {
        console.warn("motion: " + e);
      }
    }
  }
  for (const type of ["pointerdown", "touchstart", "keydown"]) addEventListener(type, firstTap, { capture: true });

  // Tilt: the device's acceleration including gravity, turned into the screen's axes, as the
  // platform's accelerometer input (SDL's convention: upright reads y = +9.81). iOS reports the
  // opposite sign.
  const ios = /iPad|iPhone|iPod/.test(navigator.userAgent) || (navigator.maxTouchPoints > 1 && /Mac/.test(navigator.userAgent));
  addEventListener("devicemotion", (e) => {
    const g = e.accelerationIncludingGravity;
    if (!g || g.x === null || !started) return;
    const sign = ios ? -1 : 1;
    const angle = (((screen.orientation && screen.orientation.angle) || window.orientation || 0) * Math.PI) / 180;
    const x = sign * (g.x * Math.cos(angle) + g.y * Math.sin(angle));
    const y = sign * (-g.x * Math.sin(angle) + g.y * Math.cos(angle));
    Module._ll_web_motion(x, y, sign * g.z);
  });

  // The browser's back gesture is the game's back key: one entry of our own in the history, put
  // back each time it is used.
  history.pushState({ letterlanes: true }, "");
  addEventListener("popstate", () => {
    if (started) Module._ll_web_back();
    history.pushState({ letterlanes: true }, "");
  });

  window.letterlanes = {
    // A file the game wrote (a --screenshot), as base64, or null while there is none.
    file(path) {
      if (!started) return null;
      const found = FS.analyzePath(path);
      if (!found.exists) return null;
      const bytes = FS.readFile(path);
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    // Whether the service worker runs, and has kept what was loaded before it did.
    offline() {
      return { ...offline, controlled: !!(navigator.serviceWorker && navigator.serviceWorker.controller) };
    },
    // What the page fetched of the files the first download leaves out, and how often the game
    // waited for them.
    media() {
      const groups = {};
      for (const [group, status] of media.status) groups[group] = Object.keys(Status)[status];
      return { groups, files: media.files, bytes: media.bytes, waits: media.waits, failures: media.failures };
    },
    // The files handed to the user as downloads: [{name, bytes, text}, ...].
    downloads() {
      return downloads.map((d) => ({ ...d }));
    },
    // Whether progress is kept (IndexedDB answered), how many copies to it have finished, and
    // whether a change has yet to reach it.
    storage() {
      if (!started) return null;
      return {
        kept: Module._ll_web_storage_kept() === 1,
        syncs: Module._ll_web_storage_syncs(),
        pending: Module._ll_web_storage_pending() === 1,
      };
    },
    // The same object the desktop's --state-out writes, or null before the game has started.
    state() {
      if (!started) return null;
      const ptr = Module._ll_web_state();
      const text = Module.UTF8ToString(ptr);
      Module._free(ptr);
      const state = JSON.parse(text);
      // The screen's rectangles are in the drawing's pixels; tests and pages work in CSS pixels.
      const scale = canvas.width > 0 ? canvas.clientWidth / canvas.width : 1;
      const toCss = (node) => {
        if (!node || typeof node !== "object") return;
        for (const [key, value] of Object.entries(node)) {
          if (key === "rect" && Array.isArray(value)) node[key] = value.map((v) => v * scale);
          else toCss(value);
        }
      };
      if (state && scale !== 1) toCss(state.screen);
      return state;
    },
  };
})();
