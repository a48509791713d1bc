// The browser build in headless Chromium, in a phone's portrait screen with touch:
//   play:    the loading screen gives way to the menu; a tap starts a run; two touch swipes move
//            the hero one lane left and back; the screenshot of the run is a picture of the
//            game (sky, track, interface), not an empty or one-coloured canvas; the settings box
//            opens from the menu's button.
//   profile: a profile saved in the first visit is read again after the page reloads.
//   rooms:   with a room server's address (ws://HOST:PORT), a room client in the page connects
//            to it over the browser's WebSocket, is welcomed, creates a room and measures its
//            round trip.
// Usage: node browser-test.mjs SITE CHROMIUM [SHOTS_FOLDER [ROOM_SERVER]]
// Prints one line per check and the figures (time to the menu, frames per second in the run);
// exit status 0 when every check passed.
import fs from "node:fs";
import path from "node:path";
import { launchChromium, sleep } from "./cdp.mjs";
import { serveFolder } from "../serve.mjs";

const [site, chromium, shots, roomServer] = process.argv.slice(2);
if (!site || !chromium) {
  console.error("usage: browser-test.mjs SITE CHROMIUM [SHOTS_FOLDER [ROOM_SERVER]]");
  process.exit(2);
}
const kWidth = 390, kHeight = 844;  // CSS pixels of a phone held upright
let failures = 0;
function check(ok, what, detail = "") {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  if (!ok) ++failures;
  return ok;
}

async function state(page) {
  return page.evaluate(
    "typeof Module !== 'undefined' && Module.calledRun ?" +
    " JSON.parse(Module.UTF8ToString(Module._lanerush_state())) : null");
}
// Polls the game's state until `test` holds; the last state, or null after `seconds`.
async function waitFor(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const s = await state(page);
    if (s && test(s)) return s;
    await sleep(100);
  }
  return null;
}
async function widget(page, name) {
  const at = await page.evaluate(
    `Module.UTF8ToString(Module.ccall('lanerush_widget', 'number', ['string'], [${JSON.stringify(name)}]))`);
  if (!at) return null;
  const [x, y] = at.split(",").map(Number);
  return { x, y };
}

function touch(page, type, x, y) {
  return page.send("Input.dispatchTouchEvent",
                   { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
}
async function tap(page, x, y) {
  await touch(page, "touchStart", x, y);
  await sleep(60);
  await touch(page, "touchEnd", x, y);
}
// A finger drawn `dx` CSS pixels sideways over about 100 ms.
async function swipe(page, x, y, dx) {
  await touch(page, "touchStart", x, y);
  for (let i = 1; i <= 5; ++i) {
    await sleep(20);
    await touch(page, "touchMove", x + (dx * i) / 5, y);
  }
  await touch(page, "touchEnd", x + dx, y);
}

async function screenshot(page, name) {
  const { data } = await page.send("Page.captureScreenshot", { format: "png" });
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    fs.writeFileSync(path.join(shots, name), Buffer.from(data, "base64"));
  }
}
// What the canvas shows, read back in the page: distinct colours (in steps of 16 per channel)
// and the share of nearly black pixels.
function canvasColours(page) {
  return page.evaluate(`(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const px = g.getImageData(0, 0, copy.width, copy.height).data;
    const seen = new Set();
    let dark = 0, n = 0, bluish = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      const r = px[i], gr = px[i + 1], b = px[i + 2];
      seen.add((r >> 4) << 8 | (gr >> 4) << 4 | (b >> 4));
      if (r + gr + b < 30) ++dark;
      if (b > r + 20 && b > 100) ++bluish;
      ++n;
    }
    return { colours: seen.size, dark: dark / n, sky: bluish / n, width: c.width, height: c.height };
  })()`);
}

async function openGame(url) {
  const browser = await launchChromium(chromium, [`--window-size=${kWidth},${kHeight}`]);
  const page = await browser.page();
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
  return { browser, page, url };
}

async function toMenu(page, url, what) {
  const started = Date.now();
  await page.send("Page.navigate", { url });
  const s = await waitFor(page, (s) => s.menu, 90);
  const seconds = (Date.now() - started) / 1000;
  check(s !== null, `${what}: the loading screen gives way to the menu`, `${seconds.toFixed(1)} s`);
  if (!s) console.log(page.console.slice(-20).join("\n"));
  return { s, seconds };
}

async function playCheck(url) {
  const { browser, page } = await openGame(url);
  try {
    const { s: menu, seconds } = await toMenu(page, url + "/index.html?seed=7&keepframe=1", "play");
    if (!menu) return;
    console.log(`figure: time to the menu ${seconds.toFixed(1)} s`);
    await sleep(500);
    await screenshot(page, "menu.png");
    const menuPicture = await canvasColours(page);
    check(menuPicture.colours >= 12 && menuPicture.dark < 0.9, "the menu is drawn",
          `${menuPicture.colours} colours, ${(menuPicture.dark * 100).toFixed(0)}% dark`);

    // The settings box from the menu's corner button, and closed again.
    const gear = await widget(page, "ButtonSetting");
    if (check(gear !== null, "the menu shows its settings button")) {
      await tap(page, gear.x, gear.y);
      await sleep(1500);
      await screenshot(page, "settings.png");
      const box = await waitFor(page, (s) => !s.menu, 3);
      check(box !== null, "the settings box opens in front of the menu");
      const close = (await widget(page, "ButtonClose")) || (await widget(page, "ButtonOk"));
      if (close) await tap(page, close.x, close.y);
      check((await waitFor(page, (s) => s.menu, 5)) !== null, "the settings box closes");
    }

    await tap(page, kWidth / 2, kHeight / 2);
    const run = await waitFor(page, (s) => s.status === 2, 10);
    if (!check(run !== null, "a tap starts a run")) return;
    await sleep(2500);  // past the start of the run, running straight
    const before = await state(page);
    await swipe(page, kWidth / 2, kHeight * 0.6, -150);
    const left = await waitFor(page, (s) => s.lane === before.lane - 1, 3);
    check(left !== null, "a swipe to the left moves the hero one lane left",
          `lane ${before.lane} -> ${left ? left.lane : "?"}`);
    await sleep(700);
    await swipe(page, kWidth / 2, kHeight * 0.6, 150);
    const back = await waitFor(page, (s) => s.lane === before.lane, 3);
    check(back !== null, "a swipe to the right moves it back", `lane ${back ? back.lane : "?"}`);
    await sleep(400);
    await screenshot(page, "run.png");
    const picture = await canvasColours(page);
    check(picture.colours >= 24 && picture.dark < 0.5 && picture.sky > 0.02,
          "the run's picture shows the world",
          `${picture.colours} colours, ${(picture.sky * 100).toFixed(0)}% sky, ` +
          `${picture.width}x${picture.height}`);

    // Frames per second while the run goes on (the hero may crash meanwhile; it still draws).
    const a = await state(page);
    await sleep(5000);

    const b = await state(page);
    const fps = ((b.frames - a.frames) * 1000) / (b.timeMs - a.timeMs);
    console.log(`figure: ${fps.toFixed(1)} frames per second in a run (headless Chromium, ` +
                `SwiftShader, ${picture.width}x${picture.height})`);
  } finally {
    await browser.stop();
  }
}

async function profileCheck(url) {
  const { browser, page } = await openGame(url);
  try {
    const { s: first } = await toMenu(page, url + "/index.html?seed=3&keepframe=1", "profile");
    if (!first) return;
    // Written back to IndexedDB at start and after each save.
    const written = await page.evaluate(
      "new Promise(r => { const t = Date.now(); (function w() { " +
      "if ((Module.lanerushProfileWrites || 0) > 0 && !Module.lanerushProfileBusy) r(true); " +
      "else if (Date.now() - t > 10000) r(false); else setTimeout(w, 100); })(); })");
    check(written, "the profile is written to IndexedDB");
    // The launches the profile counts: one more after the reload, so the first one's was kept.
    const launches = () =>
      page.evaluate("Module.ccall('lanerush_profile_int', 'number', ['string'], ['SaveTotalUseGame'])");
    const before = await launches();
    await page.send("Page.reload", { ignoreCache: true });
    await sleep(300);
    const again = await waitFor(page, (s) => s.menu, 90);
    check(again !== null && again.profileRead, "after a reload the game reads its saved profile",
          again ? `${again.profileEntries} entries` : "no menu");
    const after = again ? await launches() : -1;
    check(before >= 1 && after === before + 1, "the profile's launch count goes on after a reload",
          `${before} -> ${after}`);

    if (roomServer) {
      await page.evaluate(`Module.ccall('lanerush_room_probe', null, ['string'], ['${roomServer}'])`);
      const roomState = () => page.evaluate(
          "JSON.parse(Module.UTF8ToString(Module._lanerush_room_state()))");
      let r = null;
      for (let i = 0; i < 100; ++i) {
        r = await roomState();
        if (r.note === "in a room" && r.pingMs >= 0) break;
        if (r.note.startsWith("disconnected")) break;
        await sleep(100);
      }
      check(r.note === "in a room" && r.actor > 0 && r.pingMs >= 0,
            "the page's room client is welcomed by the room server and creates a room",
            `${r.note}, actor ${r.actor}, round trip ${r.pingMs} ms`);
    } else {
      console.log("rooms: no room server given; the browser's room link was not tried");
    }
  } finally {
    await browser.stop();
  }
}

const { server, url } = await serveFolder(site);
try {
  await playCheck(url);
  await profileCheck(url);
} catch (e) {
  check(false, "the browser test ran", e.message);
} finally {
  server.close();
}
process.exit(failures ? 1 : 0);
