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
  const switches = ["autoplay", "fullscreen"];  // flags that take no value
  for (const [key, value] of query) {
    if (!/^[a-z][a-z-]*$/.test(key)) continue;
    if (key === "size") sized = true;
    if (switches.includes(key)) {
      if (value !== "0") args.push("--" + key);
    } else {
      args.push("--" + key, value);
    }
  }
  if (!sized) args.push("--size", `${Math.max(320, innerWidth)}x${Math.max(200, innerHeight)}`);

  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) fill.style.width = `${(100 * Number(m[1])) / Number(m[3])}%`;
    },
    onGameStarted: () => { loading.style.display = "none"; },
    onAbort: (what) => fail(`Letter Lanes stopped: ${what}`),
  };

  window.letterlanes = {
    // The same object the desktop's --state-out writes, or null before the game has started.
    state() {
      if (!Module._ll_web_state) return null;
      const ptr = Module._ll_web_state();
      const text = Module.UTF8ToString(ptr);
      Module._free(ptr);
      return JSON.parse(text);
    },
  };
})();
