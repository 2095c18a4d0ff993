// Splits the asset folder for the browser. What the title needs goes into the first download
// (Emscripten's preloaded package, made by the link); the files that deferred.txt names are copied
// beside the page as single files and listed in groups in media.json, which the page fetches when
// the game asks for a group (app/web/LevelMedia.cpp):
//
//   "Level/Mode1_Level1": the picture cards and spoken words of the level's words;
//   "Scene/LevelSelection": the pictures of the folders the screen's scene file names.
//
//   node engine/web/media/split.mjs ASSET_DIR SITE_DIR
//
// Writes SITE_DIR/media.json ({ group: [[path under the asset folder, bytes, content hash], ...] };
// the page asks for assets/<path>?v=<hash>, so a cached copy is never an old one) and
// SITE_DIR/assets/<path> for each file. A left-out file that no group lists could never reach the
// game: the script names it and fails.
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { createHash } from "node:crypto";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";

const [assetDir, siteDir] = process.argv.slice(2);
if (!assetDir || !siteDir) {
  console.error("usage: split.mjs ASSET_DIR SITE_DIR");
  process.exit(2);
}

// deferred.txt's patterns, "*" and "?" within one folder, as fnmatch reads them for the link.
const patterns = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "deferred.txt"), "utf8")
  .split("\n")
  .map((line) => line.replace(/#.*/, "").trim())
  .filter(Boolean)
  .map((p) => new RegExp("^" + p.replace(/[.+^${}()|[\]\\]/g, "\\$&").replace(/\*/g, "[^/]*").replace(/\?/g, "[^/]") + "$"));

function* walk(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* walk(path);
    else yield relative(assetDir, path);
  }
}
const deferred = [...walk(assetDir)].filter((f) => patterns.some((p) => p.test(f))).sort();
const deferredSet = new Set(deferred);
const groups = {};

// Levels: one "<word mode>,<word>" a line; a word's card and voice are named by its letters in
// lower case, and a word may have more than one card (the Christmas mode's "mouse2.png").
for (const name of readdirSync(join(assetDir, "Level")).sort()) {
  if (!name.endsWith(".txt")) continue;
  const words = readFileSync(join(assetDir, "Level", name), "utf8")
    .split("\n")
    .map((line) => (line.split(",")[1] || "").trim().toLowerCase())
    .filter(Boolean);
  const files = deferred.filter((f) => {
    const m = /^(Images\/Cards|Voice)\/(.*?)\d*\.[a-z]+$/.exec(f);
    return m && words.includes(m[2]);
  });
  if (files.length) groups[`Level/${name.slice(0, -4)}`] = files;
}

// Screens: every left-out file of a folder the scene file names (its controllers may build the
// names of others in that folder).
for (const name of readdirSync(join(assetDir, "Scenes")).sort()) {
  if (!name.endsWith(".scene.json")) continue;
  const text = readFileSync(join(assetDir, "Scenes", name), "utf8");
  const files = deferred.filter((f) => !f.startsWith("Images/Cards/") && text.includes(`"${dirname(f)}/`));
  if (files.length) groups[`Scene/${name.slice(0, -".scene.json".length)}`] = files;
}

const listed = new Set(Object.values(groups).flat());
const orphans = deferred.filter((f) => !listed.has(f));
if (orphans.length) {
  console.error(`split.mjs: left out of the first download but used by no level or screen: ${orphans.join(", ")}`);
  process.exit(1);
}

let copied = 0;
const manifest = {};
const hashOf = (f) => createHash("sha256").update(readFileSync(join(assetDir, f))).digest("hex").slice(0, 12);
for (const [group, files] of Object.entries(groups)) {
  manifest[group] = files.map((f) => [f, statSync(join(assetDir, f)).size, hashOf(f)]);
}
for (const f of deferredSet) {
  const from = join(assetDir, f);
  const to = join(siteDir, "assets", f);
  if (existsSync(to) && statSync(to).size === statSync(from).size && statSync(to).mtimeMs >= statSync(from).mtimeMs) continue;
  mkdirSync(dirname(to), { recursive: true });
  copyFileSync(from, to);
  copied++;
}
writeFileSync(join(siteDir, "media.json"), JSON.stringify(manifest));
const bytes = deferred.reduce((sum, f) => sum + statSync(join(assetDir, f)).size, 0);
console.log(`media.json: ${Object.keys(manifest).length} groups, ${deferred.length} files (${(bytes / 1e6).toFixed(1)} MB) ` +
  `left out of the first download, ${copied} copied`);
