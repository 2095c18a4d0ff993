// The site served as a static host serves it: tools/web's own server (the same files, headers,
// path checks and "not modified" answers) behind a front that sends the text-like files (program,
// loader, asset package, lists) gzip compressed to a browser that accepts it, so the emulated link
// carries what a real host would send. Each file is compressed once, before the clock starts
// (prepare()), not on the first request.
import { request, createServer } from "node:http";
import { readdirSync, statSync } from "node:fs";
import { extname, join } from "node:path";
import { gzipSync } from "node:zlib";
import { startServer } from "../../engine/web/server/serve.mjs";

// Pictures and Ogg Vorbis are compressed already; hosts send them as they are.
const compressible = new Set([".html", ".js", ".json", ".wasm", ".data", ".svg", ".webmanifest", ".txt"]);

// The inner server's answer to `path`: status, headers and the whole body.
function fetchInner(port, path, headers) {
  return new Promise((resolve, reject) => {
    const req = request({ host: "127.0.0.1", port, path, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on("error", reject);
    });
    req.on("error", reject);
    req.end();
  });
}

export async function startGzipServer(siteDir) {
  const inner = await startServer(siteDir, 0);
  const innerPort = inner.address().port;
  const cache = new Map();  // path + Last-Modified -> compressed body
  const server = createServer(async (req, res) => {
    try {
      const path = req.url || "/";
      const headers = { ...req.headers };
      delete headers["accept-encoding"];
      const answer = await fetchInner(innerPort, path, headers);
      const out = { ...answer.headers };
      delete out["transfer-encoding"];
      let body = answer.body;
      const name = path.split("?")[0];
      if (answer.status === 200 && compressible.has(extname(name)) && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const key = name + " " + (answer.headers["last-modified"] || "");
        if (!cache.has(key)) cache.set(key, gzipSync(body, { level: 9 }));
        body = cache.get(key);
        out["content-encoding"] = "gzip";
        out.vary = "Accept-Encoding";
      }
      if (answer.status !== 304) out["content-length"] = body.length;
      res.writeHead(answer.status, out);
      res.end(req.method === "HEAD" || answer.status === 304 ? undefined : body);
    } catch (e) {
      res.writeHead(502, { "Content-Type": "text/plain" }).end(`${e.message}\n`);
    }
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  // Compresses every compressible file at the top of the site (the first download is among them).
  const prepare = async () => {
    for (const name of readdirSync(siteDir)) {
      if (!statSync(join(siteDir, name)).isFile() || !compressible.has(extname(name))) continue;
      await fetch(base + name, { headers: { "accept-encoding": "gzip" } }).then((r) => r.arrayBuffer());
    }
  };
  const close = () => {
    server.close();
    inner.close();
  };
  return { close, prepare, base };
}
