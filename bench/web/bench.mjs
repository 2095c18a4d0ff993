// The web build's speed and size in headless Chromium (SwiftShader's WebGL 2), beside the desktop
// build on Mesa's software GL, each figure printed beside its peer or aim as "met" or "MISSED".
// Figures only: nothing here passes or fails.
//
//   node bench/web/bench.mjs SITE_DIR DESKTOP_PROGRAM [SECONDS]   (each frame rate sample, default 6)
//
// Run it through bench/web/run, which builds both and pins everything to two cores. The runs:
//   1. cold title: a fresh profile over an emulated 4G link (20 Mbit/s each way, 40 ms round trip):
//      navigation start to the first rAF in which the game reports the title drawn, and the
//      compressed bytes the page had received by then (the first download)
//   2. a level start over the same link: a fresh profile, the menu bot taps from the title to a
//      level; the frames the game held because a screen's or level's files were still coming
//      (the page's "Loading…" over a started game), counted per screen
//   3. gameplay frame rate at 1280x800 (rAF not held to the display), then with 4x CPU throttling
//   4. the desktop build's frame rate at the same size, seed and level, --unpaced under Xvfb
// Each frame rate is the median of three samples; the samples are printed beside it.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { Browser } from "../../tests/web/chromium.mjs";
import { startGzipServer } from "./server.mjs";

const [siteDir, desktopProgram, secondsArg] = process.argv.slice(2);
if (!siteDir || !desktopProgram) {
  console.error("usage: bench.mjs SITE_DIR DESKTOP_PROGRAM [SECONDS]");
  process.exit(2);
}
const seconds = Number(secondsArg || 6);  // length of each frame rate sample
const samples = 3;  // frame rate samples of each kind, their median reported
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = (values) => values.map((v) => v.toFixed(1)).join(" ");
const root = fileURLToPath(new URL("../..", import.meta.url));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const level = "seed=1&start-scene=Gameplay&mode=0&level=1&autoplay=1&size=1280x800";

// The emulated link: 20 Mbit/s each way, 40 ms round trip (the protocol wants bytes per second).
const fourG = { offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 };

// Installed in the page before its scripts: watches the game every animation frame for the first
// drawn title and for frames held waiting for files.
const probe = `(() => {
  const b = (window.__llBench = { title: null, titleBytes: 0, arrived: 0, held: {} });
  const bytes = () => {
    let n = 0;
    for (const e of performance.getEntriesByType("navigation")) n += e.encodedBodySize;
    for (const e of performance.getEntriesByType("resource")) n += e.encodedBodySize;
    return n;
  };
  const tick = () => {
    requestAnimationFrame(tick);
    const ll = window.letterlanes;
    if (!ll) return;
    if (b.title === null) {
      const s = ll.state();
      if (s && s.scene === "Title" && s.frames >= 1) {
        b.title = performance.now();
        b.titleBytes = bytes();
        const files = performance.getEntriesByType("resource");
        b.arrived = Math.max(...files.map((e) => e.responseEnd));
        b.files = files.filter((e) => e.encodedBodySize > 50000)
                       .map((e) => [e.name.split("?")[0].split("/").pop(), e.startTime, e.responseEnd, e.encodedBodySize]);
      }
    }
    const loading = document.getElementById("loading");
    if (loading && loading.style.display === "flex") {
      const s = ll.state();
      if (s) b.held[s.currentScene] = (b.held[s.currentScene] || 0) + 1;
    }
  };
  requestAnimationFrame(tick);
})();`;

async function openPage(browser, { network = null, probed = false } = {}) {
  const page = await browser.newPage();
  await page.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
  if (network) {
    await page.send("Network.enable");
    await page.send("Network.emulateNetworkConditions", network);
  }
  if (probed) await page.send("Page.addScriptToEvaluateOnNewDocument", { source: probe });
  return page;
}

async function withBrowser(options, body) {
  const browser = await Browser.launch(options);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

async function coldTitle(base) {
  return withBrowser({}, async (browser) => {
    const page = await openPage(browser, { network: fourG, probed: true });
    await page.goto(base + "index.html?seed=1&size=1280x800");
    await page.waitFor("window.__llBench.title !== null", "the title", 180000);
    const b = await page.evaluate("window.__llBench");
    return { ms: b.title, bytes: b.titleBytes, arrived: b.arrived, files: b.files };
  });
}

async function levelStart(base) {
  return withBrowser({}, async (browser) => {
    const page = await openPage(browser, { network: fourG, probed: true });
    await page.goto(base + "index.html?seed=1&autoplay=1&mode=1&size=1280x800");
    await page.waitFor("(window.letterlanes && window.letterlanes.state() || {}).scene === 'Gameplay'", "the bot to open a level", 180000);
    const opened = await page.evaluate("window.letterlanes.state().time");
    // The level has started once its clock has run a few seconds.
    await page.waitFor(`window.letterlanes.state().time > ${opened + 5}`, "the level to play", 120000);
    return page.evaluate("({ held: window.__llBench.held, media: window.letterlanes.media(), title: window.__llBench.title })");
  });
}

// Frames per second of the page's game over `seconds`, from the game's own frame count.
async function pageRate(page) {
  const sample = () => page.evaluate("({ f: window.letterlanes.state().frames, t: performance.now() })");
  const a = await sample();
  await sleep(seconds * 1000);
  const b = await sample();
  return (1000 * (b.f - a.f)) / (b.t - a.t);
}

async function browserRates(base) {
  // Frames as fast as they can be drawn, as the desktop's --unpaced.
  return withBrowser({ extraArgs: ["--disable-gpu-vsync", "--disable-frame-rate-limit"] }, async (browser) => {
    const page = await openPage(browser);
    await page.goto(base + "index.html?" + level);
    await page.waitFor("(window.letterlanes && window.letterlanes.state() || {}).scene === 'Gameplay'", "the level", 180000);
    const started = await page.evaluate("window.letterlanes.state().frames");
    await page.waitFor(`window.letterlanes.state().frames > ${started + 30}`, "the level's frames", 60000);
    await sleep(2000);
    const plain = [];
    for (let i = 0; i < samples; i++) plain.push(await pageRate(page));
    await page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await sleep(2000);
    const throttled = [];
    for (let i = 0; i < samples; i++) throttled.push(await pageRate(page));
    const scene = await page.evaluate("window.letterlanes.state().scene");
    return { plain, throttled, scene };
  });
}

// The desktop program's frame rate on the same level: two runs, a short and a long one, so its
// start-up drops out: (frames of the long - frames of the short) / (wall time between them).
async function desktopRate() {
  const dir = mkdtempSync(join(tmpdir(), "ll-bench-web-"));
  const run = async (runSeconds) => {
    const stateFile = join(dir, `state-${runSeconds}.json`);
    const args = ["--unpaced", "--size", "1280x800", "--seed", "1", "--start-scene", "Gameplay", "--mode", "0",
                  "--level", "1", "--autoplay", "--seconds", String(runSeconds), "--state-out", stateFile,
                  "--prefs", join(dir, `prefs-${runSeconds}.sqlite`), "--log", join(dir, "log")];
    const started = performance.now();
    await new Promise((resolve, reject) => {
      const child = spawn(join(root, "tests/engine/desktop/with-xvfb.sh"), [desktopProgram, ...args],
                          { stdio: ["ignore", "ignore", "pipe"], env: { ...process.env, LP_NUM_THREADS: "2" } });
      let errors = "";
      child.stderr.on("data", (d) => { errors += d; });
      child.once("error", reject);
      child.once("exit", (code) => (code === 0 ? resolve() : reject(new Error(`${desktopProgram} exited with ${code}:\n${errors}`))));
    });
    const state = JSON.parse(readFileSync(stateFile, "utf8"));
    return { frames: state.frames, wall: performance.now() - started, scene: state.scene };
  };
  try {
    const rates = [];
    let scene;
    for (let i = 0; i < samples; i++) {
      const short = await run(3);
      const long = await run(3 + seconds);
      rates.push((1000 * (long.frames - short.frames)) / (long.wall - short.wall));
      scene = long.scene;
    }
    return { rates, scene };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const load = () => loadavg().map((v) => v.toFixed(1)).join(" ");
const loadBefore = load();
const { close, prepare, base } = await startGzipServer(siteDir);
await prepare();

const title = await coldTitle(base);
const start = await levelStart(base);
const rates = await browserRates(base);
const desktop = await desktopRate();
close();

const rows = [];
const row = (figure, value, peer, met) => rows.push([figure, value, peer, met === null ? "reported" : met ? "met" : "MISSED"]);
row("first title frame, cold cache, 4G", `${(title.ms / 1000).toFixed(2)} s`, "<= 3 s", title.ms <= 3000);
row("  of which its files arriving", `${(title.arrived / 1000).toFixed(2)} s`,
    `${((8 * title.bytes) / 20e6).toFixed(2)} s at the link's rate`, null);
row("first download, compressed", `${(title.bytes / 1e6).toFixed(2)} MB`, "<= 8 MB", title.bytes <= 8e6);
const heldLevel = start.held.Gameplay || 0;
row("frames held at the level start, 4G", `${heldLevel}`, "0", heldLevel === 0);
const heldOther = Object.entries(start.held).filter(([scene]) => scene !== "Gameplay");
row("frames held on the menus on the way, 4G",
    `${heldOther.reduce((n, [, v]) => n + v, 0)}`, heldOther.map(([s, v]) => `${s} ${v}`).join(", ") || "none", null);
const browserFps = median(rates.plain), desktopFps = median(desktop.rates), throttledFps = median(rates.throttled);
row("gameplay 1280x800, browser (2 cores)", `${browserFps.toFixed(1)} fps`, `desktop ${desktopFps.toFixed(1)} fps`, null);
const ratio = browserFps / desktopFps;
row("browser / desktop frame rate", `${ratio.toFixed(2)}x`, ">= 0.7x", ratio >= 0.7);
row("gameplay, browser, 4x CPU throttling", `${throttledFps.toFixed(1)} fps`,
    `${(throttledFps / browserFps).toFixed(2)}x unthrottled`, null);

console.log(`== web: the browser build beside its aims and the desktop build (load ${loadBefore} -> ${load()}) ==`);
console.log(`${"figure".padEnd(44)} ${"measured".padStart(12)}   ${"peer or aim".padEnd(28)} `);
for (const [figure, value, peer, verdict] of rows)
  console.log(`${figure.padEnd(44)} ${value.padStart(12)}   ${peer.padEnd(28)} ${verdict}`);
if (rates.scene !== "Gameplay" || desktop.scene !== "Gameplay")
  console.log(`note: the frame rate samples ended on ${rates.scene} (browser) and ${desktop.scene} (desktop)`);
console.log(`note: frame rate samples (fps): browser ${runs(rates.plain)}, throttled ${runs(rates.throttled)}, ` +
            `desktop ${runs(desktop.rates)}`);
console.log(`note: the first download's large files (from navigation start): ` +
            title.files.map(([name, from, to, size]) => `${name} ${(size / 1e6).toFixed(2)} MB ` +
                            `${(from / 1000).toFixed(2)}-${(to / 1000).toFixed(2)} s`).join(", "));
console.log(`note: level start over 4G: ${start.media.waits} wait(s) for files, ${start.media.files} files ` +
            `(${(start.media.bytes / 1e6).toFixed(2)} MB) fetched after the first download`);
