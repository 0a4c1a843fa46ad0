// The web build in a real browser: Debian's chromium, headless, at a phone's size with touch.
// Serves build/web/site on 127.0.0.1 (scripts/serve-web, whose request log tells what was
// downloaded), loads the page and checks that the game starts, that only the site's files are
// downloaded (compressed), that the manifest and icons are valid, that log lines reach the console
// by level, that a tap arrives as a click, that the picture fills the screen and shows a scene,
// that a save survives a reload (also one made right before it), that a second visit downloads no
// game file again and that the game starts with the server gone, that a hidden page pauses the
// game and its sound, that a second tab stays out of the save until it takes over, that the HUD
// and the inventory keep out of simulated safe-area insets, that the real game's first level is
// played by touch (taps and slow drags, as a finger would, at the places the page's gesture query
// names) with the phone vibrating on a merge, that its save survives a reload, that with
// vibration switched off in the settings the scripted player's level vibrates nothing, that a
// phone held sideways is asked to turn upright, and that with coins in a save the shop opens from
// the hub by touch and a purchase takes its price and stays in the save.
//
// SCRUBIN_WEB_BUILD overrides the site folder served; CHROMIUM the browser binary;
// SCRUBIN_WEB_SHOTS a folder that keeps the screenshots for a look.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, existsSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng, colourSpread } from "./png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..", "..");
const buildDir = process.env.SCRUBIN_WEB_BUILD || path.join(root, "build", "web", "site");
const shotsDir = process.env.SCRUBIN_WEB_SHOTS || "";
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
const checks = JSON.parse(readFileSync(path.join(here, "checks.json"), "utf8"));
const VIEWPORT = { width: 390, height: 844 };
const SCALE = 3;
const START_TIMEOUT_MS = 90_000;

let server, baseUrl, port, context, page, profile;
const consoleLines = [];
const consoleMessages = [];  // { type, text }
const responses = [];         // { url, status, encoding }, as the page saw them
const served = [];            // { path, status }, as the server answered (the worker's fetches too)

// serve-web on `wanted` (0: a free port); its request log lines go into `served`.
function startServer(wanted = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [path.join(root, "scripts", "serve-web"), "--port", String(wanted),
                                    "--dir", buildDir], { stdio: ["ignore", "pipe", "pipe"] });
    let out = "", errors = "";
    const timer = setTimeout(() => reject(new Error("serve-web did not start")), 15_000);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/localhost:(\d+)\//);
      if (m) {
        clearTimeout(timer);
        resolve({ child, port: Number(m[1]) });
      }
    });
    child.stderr.on("data", (chunk) => {
      errors += chunk;
      let end;
      while ((end = errors.indexOf("\n")) >= 0) {
        const line = errors.slice(0, end);
        errors = errors.slice(end + 1);
        const m = line.match(/"(?:GET|HEAD) ([^ ]+) HTTP\/[\d.]+" (\d+)/);
        if (m) served.push({ path: m[1].split("?")[0], status: Number(m[2]) });
        else if (line.trim()) console.error(line);
      }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`serve-web exited (${code})`)); });
  });
}

function stopServer() {
  return new Promise((resolve) => {
    if (!server || server.exitCode !== null) { resolve(); return; }
    server.once("exit", () => resolve());
    server.kill();
  });
}

// The game's content-stamped downloads.
const STAMPED = /^\/scrubin\.[0-9a-f]{12}\.(js|wasm|data)$/;

async function keepShot(name, png) {
  if (!shotsDir) return;
  mkdirSync(shotsDir, { recursive: true });
  writeFileSync(path.join(shotsDir, name + ".png"), png);
}

// Waits until a console line (from now on, or already seen after `since`) matches.
async function waitForLine(pattern, since, timeoutMs) {
  const re = new RegExp(pattern);
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const hit = consoleLines.slice(since).find((line) => re.test(line));
    if (hit) return hit;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no console line matched /${pattern}/ within ${timeoutMs} ms; last lines:\n` +
                  consoleLines.slice(-15).join("\n"));
}

async function openGame() {
  const since = consoleLines.length;
  await page.goto(baseUrl + (checks.query || ""), { waitUntil: "load" });
  const line = await waitForLine(checks.sceneLine, since, START_TIMEOUT_MS);
  return { since, line };
}

before(async () => {
  assert.ok(existsSync(path.join(buildDir, "index.html")), `${buildDir}/index.html is missing: run make web`);
  assert.ok(existsSync(browserPath), `${browserPath} is missing: run scripts/install-web-deps`);
  const started = await startServer();
  server = started.child;
  port = started.port;
  baseUrl = `http://127.0.0.1:${port}/`;
  profile = mkdtempSync(path.join(tmpdir(), "scrubin-chromium-"));
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-gl=swiftshader",
                "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args,
    viewport: VIEWPORT, deviceScaleFactor: SCALE, hasTouch: true, isMobile: true,
  });
  // Every vibration the page asks for, as the browser's navigator.vibrate would get it.
  await context.addInitScript(() => {
    window.vibrations = [];
    const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return real ? real(pattern) : true; };
  });
  page = context.pages()[0] || (await context.newPage());
  page.on("console", (msg) => {
    consoleLines.push(msg.text());
    consoleMessages.push({ type: msg.type(), text: msg.text() });
  });
  page.on("response", (response) => {
    const headers = response.headers();
    responses.push({ url: response.url(), status: response.status(), encoding: headers["content-encoding"] || "" });
  });
  page.on("pageerror", (err) => consoleLines.push(`pageerror: ${err.message}`));
});

after(async () => {
  if (context) await context.close();
  await stopServer();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test("the page reaches the game's first scene", async () => {
  const { line } = await openGame();
  assert.match(line, new RegExp(checks.sceneLine));
  assert.ok(!consoleLines.some((l) => l.startsWith("pageerror:")), consoleLines.join("\n"));
});

test("the page downloads only the site's files, the big ones compressed", () => {
  const origin = new URL(baseUrl).origin;
  const own = responses.filter((r) => r.url.startsWith(origin));
  const names = new Set(own.map((r) => new URL(r.url).pathname));
  const site = new Set(readdirSync(buildDir).map((n) => "/" + n));
  for (const name of names) assert.ok(name === "/" || site.has(name), `${name} is no file of the site`);
  for (const kind of ["js", "wasm", "data"])
    assert.ok([...names].some((n) => STAMPED.test(n) && n.endsWith("." + kind)), `no ${kind} download`);
  for (const r of own) {
    assert.ok(r.status === 200 || r.status === 304, `${r.url}: ${r.status}`);
    const name = new URL(r.url).pathname;
    if (name === "/" || STAMPED.test(name))
      assert.ok(r.encoding === "br" || r.encoding === "gzip", `${r.url} was sent uncompressed`);
  }
  assert.ok(!served.some((r) => r.status === 404), `not found: ${served.filter((r) => r.status === 404).map((r) => r.path)}`);
});

test("the manifest and the icons are what a phone needs to install the game", async () => {
  const found = await page.evaluate(async () => {
    const link = (rel) => { const l = document.querySelector(`link[rel="${rel}"]`); return l ? l.href : null; };
    const manifestUrl = link("manifest");
    const manifest = await (await fetch(manifestUrl)).json();
    return { manifestUrl, manifest, touch: link("apple-touch-icon"), favicon: link("icon"),
             theme: document.querySelector('meta[name="theme-color"]').content };
  });
  const m = found.manifest;
  assert.equal(m.name, "Scrub In");
  assert.equal(m.display, "fullscreen");
  assert.equal(m.orientation, "portrait");
  assert.equal(m.theme_color, found.theme);
  assert.ok(m.start_url && m.background_color, JSON.stringify(m));
  const fetchBytes = async (url) => {
    const r = await fetch(url);
    assert.equal(r.status, 200, url);
    return { type: r.headers.get("content-type"), bytes: Buffer.from(await r.arrayBuffer()) };
  };
  const sizes = new Set();
  for (const icon of m.icons) {
    const got = await fetchBytes(new URL(icon.src, found.manifestUrl).href);
    assert.equal(got.type, "image/png", icon.src);
    const png = decodePng(got.bytes);
    assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    sizes.add(icon.sizes);
  }
  for (const size of ["192x192", "512x512"]) assert.ok(sizes.has(size), `no ${size} icon`);
  assert.ok(m.icons.some((i) => i.purpose === "maskable"), "no maskable icon");
  const touch = decodePng((await fetchBytes(found.touch)).bytes);
  assert.deepEqual([touch.width, touch.height], [180, 180]);
  const favicon = await fetchBytes(found.favicon);
  assert.equal(favicon.type, "image/x-icon");
  assert.deepEqual([...favicon.bytes.subarray(0, 4)], [0, 0, 1, 0]);
});

test("the log's info lines reach the console's log, not its error stream", () => {
  const info = consoleMessages.filter((m) => /^(Scene '|Publisher: |Storage: )/.test(m.text) && !/cannot|not kept/.test(m.text));
  assert.ok(info.length > 0, "no info line seen: " + consoleLines.slice(-10).join("\n"));
  for (const m of info) assert.equal(m.type, "log", `'${m.text}' went to the console as ${m.type}`);
});

test("the canvas fills the phone's screen at device resolution and is not blank", async () => {
  // A few frames after the scene loaded, so the loading indicator has faded.
  await page.waitForTimeout(1500);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height,
             touchAction: getComputedStyle(c).touchAction };
  });
  assert.deepEqual({ left: canvas.left, top: canvas.top, w: canvas.cssWidth, h: canvas.cssHeight },
                   { left: 0, top: 0, w: VIEWPORT.width, h: VIEWPORT.height });
  assert.equal(canvas.width, VIEWPORT.width * SCALE, "drawing buffer width in device pixels");
  assert.equal(canvas.height, VIEWPORT.height * SCALE, "drawing buffer height in device pixels");
  assert.equal(canvas.touchAction, "none");

  const shot = decodePng(await page.screenshot({ type: "png" }));
  assert.equal(shot.width, VIEWPORT.width * SCALE);
  assert.equal(shot.height, VIEWPORT.height * SCALE);
  // A canvas that draws nothing shows the page background, one that only clears shows the clear
  // colour: either is one flat colour. A scene shows several colours over a good share of it.
  const spread = colourSpread(shot);
  assert.ok(spread.distinct >= 4 && spread.other >= 0.05,
            `the screenshot shows ${spread.distinct} colours, ${Math.round(spread.other * 100)} % off the main one: ` +
            "no scene was drawn");
});

test("a tap on the button arrives as a click", { skip: !checks.tap && "no button to tap in checks.json" }, async () => {
  const since = consoleLines.length;
  await page.touchscreen.tap(checks.tap.x * VIEWPORT.width, checks.tap.y * VIEWPORT.height);
  await waitForLine(checks.tap.clickLine, since, 10_000);
});

test("a value saved in one page load is read back after a reload", async () => {
  const value = 1000 + Math.floor(Math.random() * 1e6);
  const before = await page.evaluate(() => Module.ccall("ScrubinWebSyncsFinished", "number", [], []));
  const stored = await page.evaluate((v) => Module.ccall("ScrubinWebSetPref", "number", ["string", "number"],
                                                          ["browserTestValue", v]), value);
  assert.equal(stored, 1);
  // The write-back to browser storage is asynchronous: wait until it finished.
  await page.waitForFunction((n) => Module.ccall("ScrubinWebSyncsFinished", "number", [], []) > n, before,
                             { timeout: 10_000 });
  await page.reload({ waitUntil: "load" });
  const since = consoleLines.length;
  await waitForLine(checks.sceneLine, since, START_TIMEOUT_MS);
  const readBack = await page.evaluate(() => Module.ccall("ScrubinWebGetPref", "number", ["string", "number"],
                                                          ["browserTestValue", -1]));
  assert.equal(readBack, value);
});

test("a value saved right before the page goes away is there on the next start", async () => {
  const value = 2000 + Math.floor(Math.random() * 1e6);
  const since = consoleLines.length;
  // The write-back to browser storage takes a while; the page goes at once, as a quick reload
  // after a level would.
  await page.evaluate((v) => {
    Module.ccall("ScrubinWebSetPref", "number", ["string", "number"], ["browserTestQuick", v]);
    location.reload();
  }, value);
  await waitForLine(checks.sceneLine, since, START_TIMEOUT_MS);
  const readBack = await page.evaluate(() => Module.ccall("ScrubinWebGetPref", "number", ["string", "number"],
                                                          ["browserTestQuick", -1]));
  assert.equal(readBack, value);
});

test("a second visit downloads no game file again, and the game starts with the server gone", async () => {
  // The worker installs on the first visit and serves from the next start on.
  await page.evaluate(() => navigator.serviceWorker.ready);
  let mark = served.length;
  await openGame();
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), "no service worker serves the page");
  const again = served.slice(mark).filter((r) => STAMPED.test(r.path));
  assert.deepEqual(again, [], "game files downloaded again");

  await stopServer();
  mark = served.length;
  try {
    const { line } = await openGame();
    assert.match(line, new RegExp(checks.sceneLine));
  } finally {
    server = (await startServer(port)).child;
  }
  assert.equal(served.length, mark);
});

// The page's visibility as a phone switching apps changes it.
async function setPageHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("a hidden page pauses the game and its sound, and plays again when shown", async () => {
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
  const playing = await audioState();
  let since = consoleLines.length;
  await setPageHidden(true);
  await waitForLine("^Window: the page is hidden; paused", since, 5_000);
  if (playing !== "none") await page.waitForFunction(() => Module.SDL2.audioContext.state === "suspended", null, { timeout: 5_000 });
  since = consoleLines.length;
  await setPageHidden(false);
  await waitForLine("playing$", since, 5_000);
  if (playing === "running") await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 5_000 });
});

// Every file of the page's browser storage: its name, time and size.
function storageSnapshot(tab) {
  return tab.evaluate(async () => {
    const out = [];
    for (const info of await indexedDB.databases()) {
      const db = await new Promise((resolve, reject) => {
        const open = indexedDB.open(info.name);
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      for (const storeName of db.objectStoreNames) {
        const all = await new Promise((resolve, reject) => {
          const store = db.transaction(storeName).objectStore(storeName);
          const keys = store.getAllKeys(), values = store.getAll();
          values.onsuccess = () => resolve({ keys: keys.result, values: values.result });
          values.onerror = () => reject(values.error);
        });
        all.keys.forEach((k, i) => {
          const v = all.values[i] || {};
          out.push(`${info.name}:${k}:${v.timestamp && v.timestamp.getTime ? v.timestamp.getTime() : v.timestamp}:` +
                   `${v.contents ? v.contents.length : ""}`);
        });
      }
      db.close();
    }
    return out.sort();
  });
}

test("a second tab stays out of the save until it takes over, and then goes on from the newest one", async () => {
  await page.evaluate(() => Module.ccall("ScrubinWebSyncsFinished", "number", [], []));
  const before = await storageSnapshot(page);
  assert.ok(before.length > 0, "nothing in browser storage");
  const second = await context.newPage();
  const secondLines = [];
  second.on("console", (msg) => secondLines.push(msg.text()));
  try {
    await second.goto(baseUrl + (checks.query || ""), { waitUntil: "load" });
    await second.waitForSelector("#elsewhere.shown", { timeout: 15_000 });
    assert.match(await second.textContent("#elsewhere"), /Scrub In is open in another tab/);
    await second.waitForTimeout(1500);
    assert.ok(!secondLines.some((l) => /^Scene '/.test(l)), "the second tab started the game: " + secondLines.join("\n"));
    assert.deepEqual(await storageSnapshot(page), before, "the second tab changed the save");

    // The first tab saves once more, right before the other takes over: that is what goes on.
    const value = 3000 + Math.floor(Math.random() * 1e6);
    await page.evaluate((v) => Module.ccall("ScrubinWebSetPref", "number", ["string", "number"], ["browserTestTabs", v]), value);
    await second.tap("#take-over");
    const deadline = Date.now() + START_TIMEOUT_MS;
    while (!secondLines.some((l) => new RegExp(checks.sceneLine).test(l))) {
      assert.ok(Date.now() < deadline, "the second tab did not start: " + secondLines.slice(-10).join("\n"));
      await second.waitForTimeout(100);
    }
    await page.waitForSelector("#elsewhere.shown", { timeout: 10_000 });
    const readBack = await second.evaluate(() => Module.ccall("ScrubinWebGetPref", "number", ["string", "number"],
                                                               ["browserTestTabs", -1]));
    assert.equal(readBack, value);
  } finally {
    await second.close();
  }
});

// The pixels near `rgb` in a screenshot, within `area` (CSS pixels: left, top, right, bottom):
// their centre and bounds in CSS pixels, or null when there are (almost) none.
function colourBox(shot, rgb, area = null, tolerance = 24) {
  let sx = 0, sy = 0, n = 0, minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
  const [left, top, right, bottom] = (area || [0, 0, shot.width / SCALE, shot.height / SCALE]).map((v) => v * SCALE);
  for (let y = Math.max(0, Math.floor(top)); y < Math.min(shot.height, bottom); y += 3) {
    for (let x = Math.max(0, Math.floor(left)); x < Math.min(shot.width, right); x += 3) {
      const i = (y * shot.width + x) * shot.channels;
      if (Math.abs(shot.pixels[i] - rgb[0]) + Math.abs(shot.pixels[i + 1] - rgb[1]) +
          Math.abs(shot.pixels[i + 2] - rgb[2]) <= tolerance) {
        sx += x; sy += y; n++;
        minX = Math.min(minX, x); minY = Math.min(minY, y); maxX = Math.max(maxX, x); maxY = Math.max(maxY, y);
      }
    }
  }
  if (n <= 50) return null;
  return { x: sx / n / SCALE, y: sy / n / SCALE, left: minX / SCALE, top: minY / SCALE, right: maxX / SCALE,
           bottom: maxY / SCALE };
}

// The lowest row (CSS pixels) of `area` in which pixels near `rgb` cover at least `share` of the width:
// the bottom edge of a panel that spans the screen, which a small thing of the same colour below it
// (a hint hand's cuff) does not move. Null when no row is that wide.
function panelBottom(shot, rgb, area, share = 0.5, tolerance = 24) {
  const [left, top, right, bottom] = area.map((v) => v * SCALE);
  let lowest = null;
  for (let y = Math.max(0, Math.floor(top)); y < Math.min(shot.height, bottom); y += 1) {
    let near = 0, all = 0;
    for (let x = Math.max(0, Math.floor(left)); x < Math.min(shot.width, right); x += 3, all++) {
      const i = (y * shot.width + x) * shot.channels;
      if (Math.abs(shot.pixels[i] - rgb[0]) + Math.abs(shot.pixels[i + 1] - rgb[1]) +
          Math.abs(shot.pixels[i + 2] - rgb[2]) <= tolerance) near++;
    }
    if (all > 0 && near >= all * share) lowest = y / SCALE;
  }
  return lowest;
}

// The centre of the pixels near `rgb` in a screenshot, in CSS pixels (null when there are none).
function findColour(shot, rgb, tolerance = 24) {
  return colourBox(shot, rgb, null, tolerance);
}

async function screenshot(name) {
  const png = await page.screenshot({ type: "png" });
  await keepShot(name, png);
  return decodePng(png);
}

// The insets a notched phone reports (CSS pixels), simulated through the page's safe-area probe.
const NOTCH = { top: 47, bottom: 34 };
const START_GREEN = [0x3c, 0xc4, 0x7c];
const COIN_GOLD = [0xf5, 0xc2, 0x42];
const INVENTORY_TEAL = [0x24, 0x6e, 0x6a];

test("the real game starts with its HUD out of the notch, and a tap on its start button starts the level", async () => {
  // From here on the page reports a notch and a home bar, from its start.
  await page.addInitScript((notch) => {
    document.addEventListener("DOMContentLoaded", () => {
      const style = document.createElement("style");
      style.textContent = `.safe-area-probe { padding: ${notch.top}px 0 ${notch.bottom}px 0 !important; }`;
      document.head.appendChild(style);
    });
  }, NOTCH);
  const since = consoleLines.length;
  await page.goto(baseUrl, { waitUntil: "load" });
  await waitForLine("Scene 'GameHub' loaded", since, START_TIMEOUT_MS);
  await page.waitForTimeout(1500);
  const shot = await screenshot("hub-notched");
  // The start button is the big green one (#3cc47c) at the bottom of the hub; the coins' gold is
  // in the top left corner.
  const start = colourBox(shot, START_GREEN);
  assert.ok(start, "no start button on the screen");
  const coin = colourBox(shot, COIN_GOLD, [0, 0, VIEWPORT.width / 2, VIEWPORT.height / 4]);
  assert.ok(coin, "no coin on the screen");
  assert.ok(coin.top >= NOTCH.top, `the coin reaches ${coin.top} px from the top, into the notch (${NOTCH.top} px)`);
  assert.ok(start.bottom <= VIEWPORT.height - NOTCH.bottom, `the start button reaches the home bar (${start.bottom} px)`);
  const tapped = consoleLines.length;
  await page.touchscreen.tap(start.x, start.y);
  await waitForLine("^Publisher: level started", tapped, 10_000);
  await page.waitForTimeout(1500);
  const level = await screenshot("level-notched");
  // The inventory is the teal panel across the screen's foot (the tutorial's hint hand may hang below it).
  const trayBottom = panelBottom(level, INVENTORY_TEAL, [0, VIEWPORT.height / 2, VIEWPORT.width, VIEWPORT.height]);
  assert.ok(trayBottom !== null, "no inventory on the screen");
  assert.ok(trayBottom <= VIEWPORT.height - NOTCH.bottom,
            `the inventory reaches ${VIEWPORT.height - trayBottom} px from the bottom, into the home bar (${NOTCH.bottom} px)`);
});

// The save is written as the level completes and reaches browser storage asynchronously: waits
// until write-backs have happened and stopped for a while.
async function waitForSaveToSettle() {
  let last = -1, steadySince = Date.now();
  const deadline = Date.now() + 15_000;
  while (Date.now() - steadySince < 1500 && Date.now() < deadline) {
    const now = await page.evaluate(() => Module.ccall("ScrubinWebSyncsFinished", "number", [], []));
    if (now !== last || now === 0) { last = now; steadySince = Date.now(); }
    await page.waitForTimeout(200);
  }
  assert.ok(last > 0, "the save never reached browser storage");
}

// What a finger would do next, from the game (see app/GestureQuery.h): read-only, in the canvas's
// CSS pixels.
async function nextGesture() {
  return JSON.parse(await page.evaluate(() => Module.ccall("ScrubinWebNextGesture", "string", [], [])));
}

// Real touches through the browser's input pipeline (the DevTools protocol's touch events, as
// page.touchscreen sends them), one finger.
class Finger {
  constructor(cdp, origin) { this.cdp = cdp; this.origin = origin; this.at = null; }
  async send(type, p) {
    const touchPoints = type === "touchEnd" ? [] : [{ x: this.origin.x + p[0], y: this.origin.y + p[1], id: 0 }];
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
    this.at = p;
  }
  // Resolves after the page drew its next frame, so the game's frame has taken the last touch.
  async frame() { await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r()))); }
  async down(p) { await this.send("touchStart", p); await this.frame(); }
  async up() { await this.send("touchEnd", this.at); await this.frame(); }
  // Moves to `to` at most `step` CSS pixels along either axis per frame.
  async slide(to, step) {
    const from = this.at, dx = to[0] - from[0], dy = to[1] - from[1];
    const steps = Math.max(1, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / step));
    for (let i = 1; i <= steps; i++) {
      await this.send("touchMove", [from[0] + dx * i / steps, from[1] + dy * i / steps]);
      await this.frame();
    }
  }
  async perform(g) {
    await this.down(g.from);
    // A drag of an item may move fast; a cut counts only up to the step cap per frame.
    if (g.kind === "drag") await this.slide(g.to, 12);
    if (g.kind === "stroke") await this.slide(g.to, g.stepCap * 0.9);
    await this.up();
  }
}

test("the first level of the real game is played by touch, and its save survives a reload", async (t) => {
  let since = consoleLines.length;
  await page.goto(baseUrl.replace(/\?.*$/, ""), { waitUntil: "load" });
  await waitForLine("Scene 'GameHub' loaded", since, START_TIMEOUT_MS);
  const origin = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  const finger = new Finger(await context.newCDPSession(page), origin);
  const level = (await nextGesture()).level;
  assert.equal(typeof level, "number", "the hub reports no level");
  const completed = new RegExp(`^Publisher: level completed \\w+ ${level + 1}\\b`);

  const done = [];  // what each gesture was for, repeated strokes counted once
  let strokes = 0, progress = -1, mergeVibrations = 0;
  const deadline = Date.now() + 180_000;
  while (!consoleLines.slice(since).some((l) => completed.test(l))) {
    assert.ok(Date.now() < deadline, `the level did not end; gestures so far: ${done.join(", ")}`);
    const g = await nextGesture();
    if (g.levelComplete) break;
    assert.notEqual(g.kind, "unsupported", `no touch plan for ${g.operation} '${g.object}'`);
    if (g.kind === "wait") {
      await page.waitForTimeout(100);
      continue;
    }
    if (g.kind !== "stroke" || done[done.length - 1] !== g.reason) done.push(g.reason);
    const vibrationsBefore = await page.evaluate(() => window.vibrations.length);
    if (g.kind === "stroke") {
      strokes++;
      assert.ok(g.stepCap > 0, JSON.stringify(g));
      assert.ok(g.progress >= progress, `the cut went back from ${progress} to ${g.progress}`);
      progress = g.progress;
    }
    await finger.perform(g);
    await page.waitForTimeout(150);  // a person looks before the next move
    if (g.reason === "merge") mergeVibrations += (await page.evaluate(() => window.vibrations.length)) - vibrationsBefore;
  }
  await waitForLine(completed.source, since, 10_000);
  assert.equal(done[0], "start", done.join(", "));
  assert.ok(done.includes("merge"), `no merge in ${done.join(", ")}`);
  assert.ok(mergeVibrations > 0, "the phone did not vibrate on a merge");
  assert.deepEqual(done.slice(-2), ["target", "operation"], done.join(", "));
  assert.ok(strokes >= 1);
  t.diagnostic(`gestures: ${done.join(", ")} (${strokes} strokes)`);
  assert.ok(!consoleLines.slice(since).some((l) => l.startsWith("pageerror:")), consoleLines.join("\n"));

  await waitForSaveToSettle();
  since = consoleLines.length;
  await page.reload({ waitUntil: "load" });
  await waitForLine("Scene 'GameHub' loaded", since, START_TIMEOUT_MS);
  let after = await nextGesture();
  for (const until = Date.now() + 10_000; after.reason !== "start" && Date.now() < until;) {
    await page.waitForTimeout(100);
    after = await nextGesture();
  }
  assert.equal(after.level, level + 1, "the save's level index after the reload");
  assert.equal(after.reason, "start", JSON.stringify(after));
  const tapped = consoleLines.length;
  await page.touchscreen.tap(after.from[0] + origin.x, after.from[1] + origin.y);
  await waitForLine(`^Publisher: level started \\w+ ${level + 2}\\b`, tapped, 10_000);
});

// Opens the settings with the gear and switches vibration off, as a player would; the settings'
// lower green switch is the vibration one.
async function switchVibrationOff() {
  const hub = await screenshot("hub-before-settings");
  const gear = colourBox(hub, INVENTORY_TEAL, [VIEWPORT.width * 0.7, 0, VIEWPORT.width, VIEWPORT.height * 0.2]);
  assert.ok(gear, "no settings button at the top right");
  await page.touchscreen.tap(gear.x, gear.y);
  await page.waitForTimeout(1200);
  const open = await screenshot("settings-open");
  const switches = colourBox(open, START_GREEN, [0, VIEWPORT.height * 0.2, VIEWPORT.width, VIEWPORT.height * 0.8]);
  assert.ok(switches, "no switch in the settings");
  const vibration = colourBox(open, START_GREEN, [0, switches.y, VIEWPORT.width, VIEWPORT.height * 0.8]);
  assert.ok(vibration, "no vibration switch below the sound switch");
  await page.touchscreen.tap(vibration.x, vibration.y);
  await page.waitForTimeout(800);
  const after = await screenshot("settings-vibration-off");
  const still = colourBox(after, START_GREEN, [0, switches.y + 5, VIEWPORT.width, VIEWPORT.height * 0.8]);
  assert.ok(!still || still.y < vibration.y - 20, "the vibration switch is still on");
  await page.keyboard.press("Escape");
  await waitForSaveToSettle();
}

test("with vibration switched off the scripted player's level vibrates nothing, and the next visit goes on from the save", async () => {
  let since = consoleLines.length;
  await page.goto(baseUrl, { waitUntil: "load" });
  await waitForLine("Scene 'GameHub' loaded", since, START_TIMEOUT_MS);
  await page.waitForTimeout(1500);
  await switchVibrationOff();

  const levelLine = "^level (\\d+) completed";
  since = consoleLines.length;
  await page.goto(baseUrl + "?autoplay=1&levels=1&seed=1", { waitUntil: "load" });
  const first = await waitForLine(levelLine, since, START_TIMEOUT_MS);
  assert.deepEqual(await page.evaluate(() => window.vibrations), [], "vibrated with vibration off");
  const level = parseInt(first.match(new RegExp(levelLine))[1], 10);
  await waitForSaveToSettle();
  since = consoleLines.length;
  await page.reload({ waitUntil: "load" });
  const second = await waitForLine(levelLine, since, START_TIMEOUT_MS);
  assert.equal(parseInt(second.match(new RegExp(levelLine))[1], 10), level + 1, `${first} then ${second}`);
  assert.deepEqual(await page.evaluate(() => window.vibrations), [], "vibrated with vibration off");
});

test("a phone held sideways is asked to turn upright, and the game pauses meanwhile", async () => {
  const turn = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
  assert.equal(await turn(), "none");
  const since = consoleLines.length;
  await page.setViewportSize({ width: VIEWPORT.height, height: VIEWPORT.width });
  try {
    await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display !== "none", null,
                               { timeout: 5_000 });
    await waitForLine("paused$", since, 5_000);
    await keepShot("sideways", await page.screenshot({ type: "png" }));
  } finally {
    await page.setViewportSize(VIEWPORT);
  }
  await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display === "none", null,
                             { timeout: 5_000 });
});

// The page's save record file in browser storage: its database, key and stored entry, read or
// (with `replace`, the record's JSON text) written as the page would write it.
function saveRecord(tab, replace = null) {
  return tab.evaluate(async (text) => {
    for (const info of await indexedDB.databases()) {
      const db = await new Promise((resolve, reject) => {
        const open = indexedDB.open(info.name);
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      try {
        for (const storeName of db.objectStoreNames) {
          const store = () => db.transaction(storeName, text === null ? "readonly" : "readwrite").objectStore(storeName);
          const keys = await new Promise((resolve) => { const r = store().getAllKeys(); r.onsuccess = () => resolve(r.result); });
          const key = keys.find((k) => typeof k === "string" && k.endsWith("/Prog/SData.json"));
          if (!key) continue;
          const entry = await new Promise((resolve) => { const r = store().get(key); r.onsuccess = () => resolve(r.result); });
          if (text !== null) {
            entry.contents = new TextEncoder().encode(text);
            entry.timestamp = new Date();
            await new Promise((resolve, reject) => {
              const tx = db.transaction(storeName, "readwrite");
              tx.objectStore(storeName).put(entry, key);
              tx.oncomplete = () => resolve();
              tx.onerror = () => reject(tx.error);
            });
          }
          // A release build scrambles the record (docs/save-format.md): every UTF-16 unit XORed
          // with 0xFE5E. A plain one reads as it is.
          const raw = new TextDecoder().decode(entry.contents);
          let plain = raw;
          try { JSON.parse(raw); } catch (e) { plain = [...raw].map((c) => String.fromCharCode(c.charCodeAt(0) ^ 0xfe5e)).join(""); }
          return { key, record: JSON.parse(plain) };
        }
      } finally {
        db.close();
      }
    }
    return null;
  }, replace);
}

test("at phone size the shop opens from the hub's bag by touch, and a purchase takes the coins and stays in the save", async () => {
  // A returning player's save, made while no game runs: coins to spend, a few patients behind them
  // (a plain record, which every build reads).
  const COINS = 300;
  const LEVEL_INDEX = 4;
  // The save file is there once the game has started (a first start writes it).
  let since = consoleLines.length;
  await page.goto(baseUrl + "manifest.webmanifest", { waitUntil: "load" });
  if (!(await saveRecord(page))) {
    await page.goto(baseUrl, { waitUntil: "load" });
    await waitForLine("Scene 'GameHub' loaded", since, START_TIMEOUT_MS);
    await waitForSaveToSettle();
    await page.goto(baseUrl + "manifest.webmanifest", { waitUntil: "load" });
  }
  const prepared = { Settings: { SoundsOn: true, HapticsOn: true, IsNewInput: true },
                     CurrencyDatas: [{ Type: 0, Value: COINS }], SellableDatas: [],
                     LevelProgress: { LevelIndex: LEVEL_INDEX }, TutorialsDone: ["Loop"], Equipped: {} };
  assert.ok(await saveRecord(page, JSON.stringify(prepared)), "no save in browser storage to prepare");
  // What the shop offers first at that patient: the catalog's first item on sale by then.
  const catalog = JSON.parse(readFileSync(path.join(root, "assets", "shop", "Cosmetics.json"), "utf8"));
  const offer = catalog.Items.find((item) => item.Price > 0 && item.UnlockLevel <= LEVEL_INDEX + 1);
  assert.ok(offer && offer.Price <= COINS, "nothing on sale to buy at that patient");

  since = consoleLines.length;
  await page.goto(baseUrl, { waitUntil: "load" });
  await waitForLine("Scene 'GameHub' loaded", since, START_TIMEOUT_MS);
  await page.waitForTimeout(1500);
  assert.equal((await nextGesture()).level, LEVEL_INDEX, "the game did not start from the prepared save");

  // The bag is the round button under the gear at the top right: the lower of the two white
  // pictures there (the cog above, the bag below).
  const hub = await screenshot("shop-hub");
  const corner = [VIEWPORT.width * 0.7, 0, VIEWPORT.width, VIEWPORT.height * 0.3];
  const white = colourBox(hub, [0xff, 0xff, 0xff], corner, 12);
  assert.ok(white, "no buttons at the top right");
  const bag = colourBox(hub, [0xff, 0xff, 0xff], [corner[0], white.y, corner[2], white.bottom + 1], 12);
  assert.ok(bag && bag.top > white.top + 20, "no shop button under the settings button");
  await page.touchscreen.tap(bag.x, bag.y);
  // Open once its close button (the red one) shows over the light panel.
  const CLOSE_RED = [0xb3, 0x20, 0x2a];
  let open = null;
  for (const until = Date.now() + 5_000; !open && Date.now() < until;) {
    await page.waitForTimeout(250);
    const shot = await screenshot("shop-open");
    if (colourBox(shot, CLOSE_RED, null, 12) && colourBox(shot, [0xf4, 0xf7, 0xf7], null, 8)) open = shot;
  }
  assert.ok(open, "the bag did not open the shop");
  await page.waitForTimeout(500);  // the panel has finished its scale-in
  open = await screenshot("shop-open");
  // The action button is the green one at the foot of the panel (the hub's START is dimmed under
  // the backdrop); the shop's coin counter is at the panel's top left, level with its close button.
  const buy = colourBox(open, START_GREEN, [0, VIEWPORT.height * 0.6, VIEWPORT.width, VIEWPORT.height], 12);
  assert.ok(buy, "no action button in the shop");
  const close = colourBox(open, CLOSE_RED, null, 12);
  const coin = colourBox(open, COIN_GOLD, [0, close.top, VIEWPORT.width / 2, close.bottom]);
  assert.ok(coin, "no coin counter in the shop");
  const counter = [coin.right, coin.top - 4, coin.right + 60, coin.bottom + 4];
  const counterPixels = (shot) => {
    const out = [];
    for (let y = Math.floor(counter[1] * SCALE); y < counter[3] * SCALE; y += 2)
      for (let x = Math.floor(counter[0] * SCALE); x < counter[2] * SCALE; x += 2) {
        const i = (y * shot.width + x) * shot.channels;
        out.push(shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]);
      }
    return out;
  };
  const before = counterPixels(open);

  since = consoleLines.length;
  await page.touchscreen.tap(buy.x, buy.y);
  await page.waitForTimeout(800);
  const bought = await screenshot("shop-bought");
  const after = counterPixels(bought);
  assert.ok(before.some((v, i) => Math.abs(v - after[i]) > 40), "the shop's coin counter did not change");
  assert.ok(!consoleLines.slice(since).some((l) => l.startsWith("pageerror:")), consoleLines.join("\n"));

  await waitForSaveToSettle();
  const saved = (await saveRecord(page)).record;
  const coins = saved.CurrencyDatas.find((c) => c.Type === 0);
  assert.equal(coins.Value, COINS - offer.Price, JSON.stringify(saved));
  assert.ok(saved.SellableDatas.some((s) => s.Id === offer.Id && s.Has), `${offer.Id} is not in the save: ${JSON.stringify(saved)}`);

  // The next visit still has it.
  since = consoleLines.length;
  await page.reload({ waitUntil: "load" });
  await waitForLine("Scene 'GameHub' loaded", since, START_TIMEOUT_MS);
  const reloaded = (await saveRecord(page)).record;
  assert.equal(reloaded.CurrencyDatas.find((c) => c.Type === 0).Value, COINS - offer.Price);
  assert.ok(reloaded.SellableDatas.some((s) => s.Id === offer.Id && s.Has));
});
