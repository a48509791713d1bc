// Serves the built page's folder over HTTP, for scripts/play --web and the browser tests.
// Usage: node web/serve.mjs FOLDER [HOST] [PORT]   (default 127.0.0.1, 8650; 0: any free port)
// Prints "serving http://HOST:PORT/" once it listens; stops on SIGTERM or SIGINT.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Only files inside the folder are served; resolves to { server, url } once it listens.
export function serveFolder(folder, host = "127.0.0.1", port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.resolve(root, "." + (name.endsWith("/") ? name + "index.html" : name));
    let stat = null;
    if (file.startsWith(root + path.sep)) {
      try { stat = fs.statSync(file); } catch { stat = null; }
    }
    if (!stat || !stat.isFile() || (req.method !== "GET" && req.method !== "HEAD")) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    });
    if (req.method === "HEAD") res.end();
    else fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const shown = host.includes(":") ? `[${host}]` : host;
      resolve({ server, url: `http://${shown}:${server.address().port}` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, host = "127.0.0.1", port = "8650"] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: serve.mjs FOLDER [HOST] [PORT]");
    process.exit(2);
  }
  try {
    const { server, url } = await serveFolder(folder, host, Number(port));
    console.log(`serving ${url}/`);
    for (const signal of ["SIGTERM", "SIGINT"]) process.on(signal, () => server.close(() => process.exit(0)));
  } catch (e) {
    console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  }
}
