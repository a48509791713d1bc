// A small client of Chromium's DevTools protocol: what the browser tests need, with no package
// from outside.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts headless Chromium speaking the DevTools protocol over a pipe (file descriptors 3 and 4,
// one JSON message per NUL-terminated record): no debugging port, and no WebSocket client, which
// Debian's node 18 lacks. Resolves to a Browser once it answers (bounded: 30 s).
export async function launchChromium(binary, extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lanerush-chromium-"));
  const args = [
    "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
    "--disable-background-networking", "--disable-extensions", "--mute-audio",
    "--remote-debugging-pipe", `--user-data-dir=${profile}`,
    // WebGL 2 on the CPU (SwiftShader): no GPU on a test machine.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    ...extraArgs, "about:blank",
  ];
  // In a process group of its own, so that stopping it stops its helper processes too.
  const child = spawn(binary, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
                                      detached: true });
  const browser = new Browser(child, profile);
  try {
    await browser.send("Browser.getVersion", {}, undefined, 30000);
  } catch (e) {
    await browser.stop();
    throw new Error("chromium did not start: " + e.message + "\n" + browser.log);
  }
  return browser;
}

export class Browser {
  constructor(child, profile) {
    this.process = child;
    this.profile = profile;
    this.log = "";
    this.nextId = 1;
    this.waiting = new Map();
    this.sessions = new Map();
    let pending = "";
    child.stderr.on("data", (d) => { this.log = (this.log + d).slice(-4000); });
    child.stdio[4].on("data", (d) => {
      pending += d.toString("utf8");
      let end;
      while ((end = pending.indexOf("\0")) >= 0) {
        const record = pending.slice(0, end);
        pending = pending.slice(end + 1);
        this.receive(JSON.parse(record));
      }
    });
    child.on("exit", () => {
      for (const { reject } of this.waiting.values()) reject(new Error("chromium ended"));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id && this.waiting.has(message.id)) {
      const { resolve, reject, timer } = this.waiting.get(message.id);
      clearTimeout(timer);
      this.waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
      return;
    }
    const page = message.sessionId && this.sessions.get(message.sessionId);
    if (page) page.receive(message);
  }

  send(method, params = {}, sessionId = undefined, timeoutMs = 60000) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer in ${timeoutMs} ms`));
      }, timeoutMs);
      this.waiting.set(id, { resolve, reject, timer });
    });
  }

  // The first page's session.
  async page() {
    const { targetInfos } = await this.send("Target.getTargets");
    const target = targetInfos.find((t) => t.type === "page");
    if (!target) throw new Error("chromium shows no page");
    const { sessionId } = await this.send("Target.attachToTarget",
                                          { targetId: target.targetId, flatten: true });
    const page = new Page(this, sessionId);
    this.sessions.set(sessionId, page);
    return page;
  }

  async stop() {
    if (this.process.exitCode === null && this.process.signalCode === null) {
      const ended = new Promise((r) => this.process.once("exit", r));
      try {
        process.kill(-this.process.pid, "SIGKILL");
      } catch {
        this.process.kill("SIGKILL");
      }
      await ended;
    }
    // Its helpers may still be letting go of files for a moment.
    for (let i = 0; i < 20; ++i) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch {
        await sleep(100);
      }
    }
  }
}

// One page's DevTools session.
export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
  }

  receive(message) {
    if (message.method === "Runtime.consoleAPICalled")
      this.console.push(message.params.args.map((a) => a.value ?? a.description).join(" "));
    if (message.method === "Runtime.exceptionThrown")
      this.console.push("exception: " + message.params.exceptionDetails.text);
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true,
                                                    awaitPromise: true });
    if (r.exceptionDetails)
      throw new Error(expression + ": " + (r.exceptionDetails.exception?.description ||
                                           r.exceptionDetails.text));
    return r.result.value;
  }
}
