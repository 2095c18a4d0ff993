// The browser tests: the web build's site in headless Chromium (SwiftShader's WebGL 2), driven over
// the DevTools protocol. Each test opens a fresh browser profile.
//
//   node tests/web/run.mjs SITE_DIR [NAME_FILTER]
//
// Prints one line per test and exits 1 when any fails; screenshots of failures go to
// $LL_WEB_TEST_OUT (default: the system's temporary folder).
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../engine/web/server/serve.mjs";
import { Browser } from "./chromium.mjs";
import { colourCount, decodePng } from "./png.mjs";

const [siteDir, filter] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: run.mjs SITE_DIR [NAME_FILTER]");
  process.exit(2);
}
const outDir = process.env.LL_WEB_TEST_OUT || tmpdir();
const server = await startServer(siteDir, 0);
const base = `http://127.0.0.1:${server.address().port}/`;

const tests = [];
const test = (name, body) => tests.push({ name, body });

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// A page at `query` on a fresh browser, the game started (its state readable).
async function openGame(t, query, { width = 1280, height = 800, mobile = false, scale = 1, before = null } = {}) {
  const page = await t.browser.newPage();
  t.page = page;
  await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: scale, mobile });
  if (mobile) await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  if (before) await before(page);
  await page.goto(base + "index.html" + query);
  await page.waitFor("window.letterlanes && window.letterlanes.state()", "the game to start", 90000);
  return page;
}

const state = (page) => page.evaluate("window.letterlanes.state()");

async function waitForScene(page, scene, timeoutMs = 60000) {
  await page.waitFor(`(window.letterlanes.state() || {}).scene === ${JSON.stringify(scene)}`, `scene ${scene}`, timeoutMs);
}

// The centre of a button's rectangle (CSS pixels of the canvas, from its top-left corner).
async function buttonCentre(page, name) {
  const s = await state(page);
  const button = s.screen && s.screen.buttons && s.screen.buttons[name];
  assert(button, `no button ${name} on ${s.scene}: ${Object.keys((s.screen || {}).buttons || {}).join(", ")}`);
  const [x, y, w, h] = button.rect;
  return { x: x + w / 2, y: y + h / 2 };
}

test("the title appears", async (t) => {
  const page = await openGame(t, "?seed=1");
  await waitForScene(page, "Title");
  const s = await state(page);
  assert(s.currentScene === "Title", `currentScene ${s.currentScene}`);
  assert(s.screen && s.screen.buttons && s.screen.buttons.startButton, "the title's buttons are in the state");
  // The canvas shows the title: a picture of many colours, not a cleared screen.
  const colours = colourCount(decodePng(await page.screenshot()));
  assert(colours > 40, `the canvas shows ${colours} colours`);
  assert(page.errors.length === 0, `page errors: ${page.errors.join("\n")}`);
});

test("a touch on Play reaches the garage", async (t) => {
  const page = await openGame(t, "?seed=1", { width: 960, height: 540, mobile: true });
  await waitForScene(page, "Title");
  // The title's buttons are live once its entrance has settled.
  await new Promise((r) => setTimeout(r, 1500));
  const { x, y } = await buttonCentre(page, "startButton");
  await page.tap(x, y);
  await waitForScene(page, "Garage", 30000);
});

test("the canvas follows the pixel ratio and a turn of the device", async (t) => {
  const page = await openGame(t, "?seed=1&offline=0", { width: 960, height: 540, mobile: true, scale: 2 });
  await waitForScene(page, "Title");
  const canvas = "JSON.stringify([canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight])";
  const sized = (w, h, ratio) => `${canvas} === ${JSON.stringify(JSON.stringify([w * ratio, h * ratio, w, h]))}`;
  await page.waitFor(sized(960, 540, 2), "a canvas of 1920x1080 pixels on 960x540 CSS pixels", 10000);
  // Turned the other way round on a wider phone, at a ratio of 3.
  await page.send("Emulation.setDeviceMetricsOverride", { width: 1200, height: 540, deviceScaleFactor: 3, mobile: true });
  await page.waitFor(sized(1200, 540, 3), `the canvas to follow: ${await page.evaluate(canvas)}`, 10000);
  await new Promise((r) => setTimeout(r, 1500));
  // The buttons' rectangles are in CSS pixels of the new size: a tap on Play's still lands.
  const { x, y } = await buttonCentre(page, "startButton");
  assert(x > 0 && x < 1200 && y > 0 && y < 540, `Play at ${x},${y}`);
  await page.tap(x, y);
  await waitForScene(page, "Garage", 30000);
});

test("the words editor says its words have no voices here", async (t) => {
  const page = await openGame(t, "?seed=1&start-scene=MyWords&offline=0");
  await waitForScene(page, "MyWords");
  await page.waitFor(`/Voices are not available in the browser/.test(document.body.innerText)`, "the editor's notice", 10000);
});

test("the motion sensor tilts the game", async (t) => {
  // Chromium builds device motion from these three sensors, overridden before the page asks for
  // them; the accelerometer's reading (m/s^2, including gravity) is what the game reads: tipped to
  // the right, held at 60 degrees.
  const reading = { x: 4.9, y: 8.5, z: 0 };
  const sensors = async (page) => {
    for (const type of ["accelerometer", "linear-acceleration", "gyroscope"]) {
      await page.send("Emulation.setSensorOverrideEnabled", { enabled: true, type });
      const xyz = type === "accelerometer" ? reading : { x: 0, y: 0, z: 0 };
      await page.send("Emulation.setSensorOverrideReadings", { type, reading: { xyz } });
    }
  };
  const page = await openGame(t, "?seed=1", { width: 960, height: 540, mobile: true, before: sensors });
  // SDL's convention in, the engine's out: g towards the ground, in the screen's axes.
  const g = 9.80665;
  const want = [-reading.x / g, -reading.y / g, -reading.z / g];
  const near = (a) => a && a.every((v, i) => Math.abs(v - want[i]) < 0.01);
  let got;
  for (const started = Date.now(); !near(got); await new Promise((r) => setTimeout(r, 200))) {
    got = (await state(page)).acceleration;
    assert(Date.now() - started < 20000, `the game's acceleration reads ${got} for ${want}`);
  }
});

// Plays mode 0 level 1 as a child would, seeing only what the state says of the road (where the
// wanted letter lies beside the bus): `steer(side)` is called about every 50 ms with that letter's
// distance to the bus's right (0 when none is on the road), until the level's grade is stored; then
// the page is reloaded and the grade must be there. Returns the level's counts of letters.
async function playLevelAndReload(page, steer) {
  const key = "SCORE_KEY_MODE0_LEVEL0";
  const prefs = "(window.letterlanes.state() || {}).prefs || {}";
  let grade, gameplay;
  for (const started = Date.now(); ; await new Promise((r) => setTimeout(r, 50))) {
    const s = await state(page);
    grade = s.prefs && s.prefs[key];
    if (grade) break;
    assert(Date.now() - started < 240000, `no grade after ${(Date.now() - started) / 1000} s: ${JSON.stringify(s.gameplay)}`);
    if (s.gameplay) gameplay = s.gameplay;
    const wanted = s.road && s.road.letters.find((l) => l.wanted);
    await steer(wanted ? wanted.side : 0);
  }
  await steer(0);
  assert(grade >= 1 && grade <= 3, `grade ${grade}`);
  const storage = await page.evaluate("window.letterlanes.storage()");
  assert(storage.kept, "the browser keeps the page's files");
  // The copy to IndexedDB that follows the write has finished; the reload below does not wait for
  // one, so only what the game copied after its writes can come back.
  await page.waitFor("!window.letterlanes.storage().pending", "the copy to IndexedDB", 30000);
  await page.goto(base + "index.html?seed=1");
  await page.waitFor(`(${prefs})[${JSON.stringify(key)}] === ${grade}`, "the grade after the reload", 60000);
  return { grade, gameplay };
}

const level = "?seed=1&start-scene=Gameplay&mode=0&level=1";
const phone = { width: 960, height: 540, mobile: true };

test("a level played by touch keeps its grade across a reload", async (t) => {
  const page = await openGame(t, level, phone);
  // A finger held on the half of the road the bus should go to, lifted once it is in line.
  let held = 0, touches = 0;
  const steer = async (side) => {
    const want = Math.abs(side) < 0.03 ? 0 : Math.sign(side);
    if (want === held) return;
    if (held) await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    if (want) {
      const x = phone.width * (want < 0 ? 0.25 : 0.75), y = phone.height * 0.4;
      await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
      touches++;
    }
    held = want;
  };
  const { grade, gameplay } = await playLevelAndReload(page, steer);
  console.log(`      grade ${grade} by ${touches} touches: ${gameplay.totalCorrect} letters taken, ${gameplay.totalWrong} wrong`);
  assert(grade === 3, `grade ${grade} (${JSON.stringify(gameplay)})`);
  assert(touches >= 5, `the level was played with ${touches} touches`);
});

test("a level played by tilt keeps its grade across a reload", async (t) => {
  // The device's accelerometer as Chromium's sensor override: tipped as far as the bus should go
  // (the game reads x as -reading.x / g), the rest of gravity along y, held in the hand.
  const g = 9.80665;
  const read = async (page, tilt) => {
    const x = -tilt * g * 0.7, y = Math.sqrt(g * g - x * x);
    await page.send("Emulation.setSensorOverrideReadings", { type: "accelerometer", reading: { xyz: { x, y, z: 0 } } });
  };
  const sensors = async (page) => {
    for (const type of ["accelerometer", "linear-acceleration", "gyroscope"]) {
      await page.send("Emulation.setSensorOverrideEnabled", { enabled: true, type });
      if (type !== "accelerometer") await page.send("Emulation.setSensorOverrideReadings", { type, reading: { xyz: { x: 0, y: 0, z: 0 } } });
    }
    await read(page, 0);
  };
  const page = await openGame(t, level, { ...phone, before: sensors });
  let tilted = 0, tilts = 0;
  const steer = async (side) => {
    const want = Math.abs(side) < 0.02 ? 0 : Math.round(Math.max(-1, Math.min(1, side * 8 / 0.7)) * 10) / 10;
    if (want === tilted) return;
    await read(page, want);
    tilted = want;
    tilts++;
  };
  const { grade, gameplay } = await playLevelAndReload(page, steer);
  console.log(`      grade ${grade} by ${tilts} changes of tilt: ${gameplay.totalCorrect} letters taken, ${gameplay.totalWrong} wrong`);
  assert(grade === 3, `grade ${grade} (${JSON.stringify(gameplay)})`);
  assert(tilts >= 5, `the level was played with ${tilts} changes of tilt`);
});

// Fails every request of the page whose URL matches `pattern` (the protocol's glob) as a dropped
// connection; returns the URLs failed, in order, with their repeats.
async function failRequests(page, pattern) {
  const failed = [];
  page.browser.on((m) => {
    if (m.sessionId !== page.sessionId || m.method !== "Fetch.requestPaused") return;
    failed.push(decodeURI(m.params.request.url));
    page.send("Fetch.failRequest", { requestId: m.params.requestId, errorReason: "InternetDisconnected" }).catch(() => {});
  });
  await page.send("Fetch.enable", { patterns: [{ urlPattern: pattern }] });
  return failed;
}

const media = (page) => page.evaluate("window.letterlanes.media()");
// No group of files is on its way.
const settled = `!Object.values(window.letterlanes.media().groups).includes("fetching")`;

test("a level's files come on the level selection, and the level opens without the network", async (t) => {
  // Without the service worker, whose own requests the page's interception would not see.
  const page = await openGame(t, "?seed=1&start-scene=LevelSelection&mode=1&offline=0");
  await waitForScene(page, "LevelSelection");
  // Only what the title needs came first: the level's cards and voices are fetched from here, a
  // step ahead of the child.
  const level = "Level/Mode2_Level1";
  await page.waitFor(`window.letterlanes.media().groups[${JSON.stringify(level)}] === "ready"`, "the level's files", 60000);
  await page.waitFor(settled, "the fetches ahead to end", 60000);
  const before = await media(page);
  const failed = await failRequests(page, "*/assets/*");
  await new Promise((r) => setTimeout(r, 1500));  // the level buttons are live once the screen has settled
  const { x, y } = await buttonCentre(page, "levelButton[0]");
  await page.mouseClick(x, y);
  await waitForScene(page, "Gameplay", 30000);
  await new Promise((r) => setTimeout(r, 3000));
  const after = await media(page);
  assert(after.waits === before.waits, `the level waited for its files (${before.waits} -> ${after.waits} waits)`);
  assert(failed.length === 0, `the level asked the network for ${failed.join(", ")}`);
  const missing = page.console.filter((line) => /not found/i.test(line));
  assert(missing.length === 0, `the level misses files: ${missing.join("; ")}`);
});

test("the Review pack's words come from whichever levels list them, and only those words", async (t) => {
  const page = await openGame(t, "?seed=1&offline=0");
  await waitForScene(page, "Title");
  // The Review pack asks for its level as the words it holds: cat from a level of mode 2, laptop
  // from a level of the gadgets pack; dog shares cat's level and is not asked for.
  const group = "Words/cat,laptop";
  await page.evaluate(`window.Module.llMedia.want(${JSON.stringify(group)}, false)`);
  await page.waitFor(`window.letterlanes.media().groups[${JSON.stringify(group)}] === "ready"`, "the review words' files", 60000);
  const has = (path) => page.evaluate(`window.letterlanes.file(${JSON.stringify(path)}) !== null`);
  for (const path of ["/assets/Voice/cat.ogg", "/assets/Images/Cards/cat.png", "/assets/Voice/laptop.ogg", "/assets/Images/Cards/laptop.png"])
    assert(await has(path), `${path} did not come`);
  assert(!(await has("/assets/Voice/dog.ogg")), "a word the review does not hold came too");
});

test("a level whose files cannot be fetched goes back to the level selection", async (t) => {
  let failed;
  const page = await openGame(t, "?seed=1&start-scene=Gameplay&mode=1&level=2&offline=0", {
    before: async (p) => { failed = await failRequests(p, "*/assets/Images/Cards/*"); },
  });
  await waitForScene(page, "LevelSelection", 60000);
  const s = await state(page);
  assert(s.screen && s.screen.buttons && s.screen.buttons["levelButton[0]"], "the level selection is on show and working");
  const notice = await page.evaluate("document.body.innerText");
  assert(/could not be loaded/.test(notice), `no message for the child: ${notice}`);
  // Each of the level's cards was tried twice, and then the page gave up rather than asking again
  // and again (the other levels of the mode, fetched ahead, fail the same way and stop too).
  const groups = await page.evaluate(`fetch("media.json").then((r) => r.json())`);
  const cards = groups["Level/Mode2_Level2"].map(([path]) => path).filter((path) => path.startsWith("Images/Cards/"));
  const tries = cards.map((path) => failed.filter((url) => url.split("?")[0].endsWith("/assets/" + path)).length);
  assert(cards.length > 0 && tries.every((n) => n === 2), `tries per card of the level: ${cards.map((c, i) => `${c} ${tries[i]}`)}`);
  await page.waitFor(settled, "the fetches ahead to end", 60000);
  const asked = failed.length;
  await new Promise((r) => setTimeout(r, 4000));
  assert(failed.length === asked, `the page kept asking: ${asked} -> ${failed.length} requests`);
});

test("after a visit the game plays without the network", async (t) => {
  // A server of its own, closed to go offline (the page's origin stays the same).
  const own = await startServer(siteDir, 0);
  const url = `http://127.0.0.1:${own.address().port}/index.html?seed=1&start-scene=Gameplay&mode=0&level=1`;
  const page = await t.browser.newPage();
  t.page = page;
  await page.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
  await page.goto(url);
  await page.waitFor("window.letterlanes && window.letterlanes.state()", "the game to start", 90000);
  await waitForScene(page, "Gameplay");
  // The service worker has the first visit's download and what the level fetched.
  await page.waitFor("window.letterlanes.offline().kept", "the service worker to keep the first visit", 60000);
  await page.waitFor(settled, "the fetches ahead to end", 60000);
  own.close();
  own.closeAllConnections();
  await page.goto(url + "&autoplay=1");
  await page.waitFor("window.letterlanes && window.letterlanes.state()", "the game to start offline", 90000);
  await waitForScene(page, "Gameplay");
  const started = (await state(page)).time;
  await page.waitFor(`window.letterlanes.state().time > ${started + 3}`, "the level to play on", 30000);
  const m = await media(page);
  assert(m.failures === 0, `${m.failures} fetches failed offline`);
  const missing = page.console.filter((line) => /not found|could not be fetched/i.test(line));
  assert(missing.length === 0, `offline the game misses: ${missing.join("; ")}`);
  assert(page.errors.length === 0, `page errors: ${page.errors.join("\n")}`);
  // "Install" needs a manifest with the icons; the browser reads it from the page.
  const { errors } = await page.send("Page.getAppManifest");
  assert(errors.length === 0, `manifest: ${JSON.stringify(errors)}`);
});

// The same frame as the desktop build's: both on the virtual clock at the game's fixed step, the
// same seed, the screenshot the program itself takes at the same game time (--screenshot, --at).
// SwiftShader and Mesa's software renderer round edges and text a little differently, so the
// pictures may differ by a little on a few pixels; a wrong frame (another time, another screen, a
// missing picture, a shifted layout) differs by much on many.
const desktopBin = process.env.LL_DESKTOP_PROGRAM || join(dirname(fileURLToPath(import.meta.url)), "../../build/dev/app/letterlanes");

// The share of pixels whose colour differs by more than `threshold` in any channel.
function differingShare(a, b, threshold = 48) {
  assert(a.width === b.width && a.height === b.height, `sizes ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let differing = 0;
  for (let i = 0; i < a.width * a.height; i++) {
    for (let c = 0; c < 3; c++) {
      if (Math.abs(a.pixels[i * a.channels + c] - b.pixels[i * b.channels + c]) > threshold) {
        differing++;
        break;
      }
    }
  }
  return differing / (a.width * a.height);
}

function desktopFrame(flags, at) {
  assert(existsSync(desktopBin), `no desktop program at ${desktopBin} (build the dev preset, or set LL_DESKTOP_PROGRAM)`);
  const out = join(outDir, `ll-desktop-${process.pid}-${Date.now()}.png`);
  const args = ["-a", "-s", "-screen 0 1920x1080x24", desktopBin, "--size", "1280x800", "--virtual-clock",
    "--screenshot", out, "--at", String(at), "--seconds", String(at + 0.5), ...flags];
  // xvfb-run -a can lose the race for a display number to another virtual display starting at the
  // same time (the program then finds no display: status 3); it is tried again then.
  let run;
  for (let attempt = 0; attempt < 4; attempt++) {
    run = spawnSync("xvfb-run", args, { encoding: "utf8", timeout: 120000 });
    if (run.status !== 3) break;
  }
  assert(run.status === 0 && existsSync(out), `the desktop run failed (${run.status}): ${run.stderr}`);
  const png = decodePng(readFileSync(out));
  rmSync(out, { force: true });
  return png;
}

const sameFrames = [
  { screen: "Title", flags: ["--seed", "1"], at: 1.5 },
  { screen: "LevelSelection", flags: ["--seed", "1", "--start-scene", "LevelSelection", "--mode", "1"], at: 2 },
  { screen: "Gameplay", flags: ["--seed", "1", "--start-scene", "Gameplay", "--mode", "0", "--level", "1"], at: 3 },
];
test("the same frame as the desktop build's on three screens", async (t) => {
  const shares = [];
  for (const { screen, flags, at } of sameFrames) {
    const desktop = desktopFrame(flags, at);
    const query = [];
    for (let i = 0; i < flags.length; i += 2) query.push(`${flags[i].slice(2)}=${encodeURIComponent(flags[i + 1])}`);
    const page = await openGame(t, `?${query.join("&")}&virtual-clock=1&screenshot=/tmp/frame.png&at=${at}&offline=0`);
    await page.waitFor(`window.letterlanes.file("/tmp/frame.png")`, `the page's frame at ${at} s`, 120000);
    const web = decodePng(Buffer.from(await page.evaluate(`window.letterlanes.file("/tmp/frame.png")`), "base64"));
    const share = differingShare(web, desktop);
    shares.push(`${screen} ${(share * 100).toFixed(2)}%`);
    if (share > 0.01) {
      writeFileSync(join(outDir, `ll-web-frame-${screen}.png`), Buffer.from(await page.evaluate(`window.letterlanes.file("/tmp/frame.png")`), "base64"));
    }
    await t.browser.close();
    t.browser = await Browser.launch();
  }
  console.log(`      pixels differing from the desktop's: ${shares.join(", ")}`);
  assert(!shares.some((s) => parseFloat(s.split(" ")[1]) > 1), `more than 1% of the pixels differ: ${shares.join(", ")}`);
});

test("the report's record is downloaded as a CSV file", async (t) => {
  const page = await openGame(t, "?seed=1&start-scene=Parent&offline=0");
  await waitForScene(page, "Parent");
  await new Promise((r) => setTimeout(r, 1500));
  let { x, y } = await buttonCentre(page, "reportButton");
  await page.tap(x, y);
  // The gate first: its question spells three digits ("FOUR TWO SEVEN"), its keys are "0"-"9".
  await page.waitFor("(window.letterlanes.state().screen.gate.question || '').length > 0", "the gate's question", 10000);
  const gate = (await state(page)).screen.gate;
  const words = ["ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"];
  const digits = gate.question.toUpperCase().split(/[^A-Z]+/).filter((w) => words.includes(w)).map((w) => words.indexOf(w));
  assert(digits.length === 3, `the gate's question: ${gate.question}`);
  for (const digit of digits) {
    const [kx, ky, kw, kh] = gate.keys[String(digit)];
    await page.tap(kx + kw / 2, ky + kh / 2);
  }
  await page.waitFor("(() => { const b = window.letterlanes.state().screen.buttons.exportButton; " +
                     "return b && b.active && !window.letterlanes.state().screen.gate.open; })()",
                     "the report's export button", 15000);
  ({ x, y } = await buttonCentre(page, "exportButton"));
  await page.tap(x, y);
  await page.waitFor("window.letterlanes.downloads().length === 1", "the download", 10000);
  const [file] = await page.evaluate("window.letterlanes.downloads()");
  assert(/^letterlanes-record-.+-\d{4}-\d{2}-\d{2}\.csv$/.test(file.name), `the download's name: ${file.name}`);
  assert(file.text.split("\r\n")[0] === "child,time,mode,pack,level,word,expected,taken,lane",
         `the download's header: ${JSON.stringify(file.text.slice(0, 80))}`);
});

let failed = 0;
for (const { name, body } of tests) {
  if (filter && !name.includes(filter)) continue;
  const started = Date.now();
  const t = { browser: await Browser.launch(), page: null };
  try {
    await body(t);
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL  ${name}: ${e.message}`);
    if (t.page) {
      const shot = join(outDir, `ll-web-${name.replace(/\W+/g, "-")}.png`);
      try {
        writeFileSync(shot, await t.page.screenshot());
        console.log(`      screenshot: ${shot}`);
        console.log(`      console: ${t.page.console.slice(-15).join("\n      ")}`);
      } catch {
        // the page is gone
      }
    }
  } finally {
    await t.browser.close();
  }
}
server.close();
console.log(failed ? `${failed} browser test(s) failed` : "all browser tests passed");
process.exit(failed ? 1 : 0);
