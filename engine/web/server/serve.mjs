// Serves the web build's site on the loopback interface with the headers the game needs:
// cross-origin isolation (Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy), without
// which the browser gives the page no shared memory and so no threads.
//
//   node engine/web/server/serve.mjs SITE_DIR [PORT]     # PORT 0 or none: a free port
//
// Prints "serving SITE_DIR at http://127.0.0.1:PORT/" once listening. Only files under SITE_DIR
// are served; a path that leaves it (../, an encoded slash, a link out) is refused.
import { createServer } from "node:http";
import { createReadStream, realpathSync, statSync } from "node:fs";
import { extname, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
  ".ogg": "audio/ogg",
};

export const isolationHeaders = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
  "Cross-Origin-Resource-Policy": "same-origin",
};

// The file under `root` that `urlPath` names, or null when it names none or leaves the root.
export function resolveInRoot(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split("?")[0]);
  } catch {
    return null;
  }
  if (path.includes("\0") || path.includes("\\")) return null;
  if (path.endsWith("/")) path += "index.html";
  const candidate = resolve(root, "." + path);
  if (candidate !== root && !candidate.startsWith(root + sep)) return null;
  try {
    const real = realpathSync(candidate);
    if (!real.startsWith(root + sep)) return null;
    return statSync(real).isFile() ? real : null;
  } catch {
    return null;
  }
}

export function startServer(siteDir, port = 0, { onRequest } = {}) {
  const root = realpathSync(siteDir);
  const server = createServer((req, res) => {
    if (onRequest) onRequest(req);
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const file = resolveInRoot(root, req.url || "/");
    if (!file) {
      res.writeHead(404, { "Content-Type": "text/plain", ...isolationHeaders }).end("not found\n");
      return;
    }
    // Revalidated on every use, answered "not modified" when unchanged (as a static host does), so
    // the browser's HTTP cache and the service worker do not download a file twice.
    const stat = statSync(file);
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000).toUTCString();
    const since = Date.parse(req.headers["if-modified-since"] || "");
    if (!Number.isNaN(since) && since >= Date.parse(modified)) {
      res.writeHead(304, { "Last-Modified": modified, "Cache-Control": "no-cache", ...isolationHeaders }).end();
      return;
    }
    res.writeHead(200, {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      "Cache-Control": "no-cache",
      "Last-Modified": modified,
      ...isolationHeaders,
    });
    if (req.method === "HEAD") res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolvePromise(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir) {
    console.error("usage: serve.mjs SITE_DIR [PORT]");
    process.exit(2);
  }
  const server = await startServer(siteDir, Number(port || 0));
  console.log(`serving ${siteDir} at http://127.0.0.1:${server.address().port}/`);
}
