// The web build in a real browser: Debian's chromium, headless, at a phone's size with touch.
// Serves build/web on 127.0.0.1, loads the page and checks that the game starts, that only the
// page's files are downloaded (compressed), that log lines reach the console by level, that a tap
// arrives as a click, that the picture fills the screen and shows a scene, that a save survives a
// reload, that the real game's first level is played by touch (taps and slow drags, as a finger
// would, at the places the page's gesture query names), that its save survives a reload, and that
// the scripted player in the page plays a level and goes on from its save next visit.
//
// SCRUBIN_WEB_BUILD overrides the folder served; CHROMIUM the browser binary.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng, colourSpread } from "./png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..", "..");
const buildDir = process.env.SCRUBIN_WEB_BUILD || path.join(root, "build", "web");
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
const checks = JSON.parse(readFileSync(path.join(here, "checks.json"), "utf8"));
const VIEWPORT = { width: 390, height: 844 };
const SCALE = 3;
const START_TIMEOUT_MS = 90_000;

let server, baseUrl, browser, context, page, profile;
const consoleLines = [];
const consoleMessages = [];  // { type, text }
const responses = [];         // { url, status, encoding }

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [path.join(root, "scripts", "serve-web"), "--port", "0", "--quiet",
                                    "--dir", buildDir], { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    const timer = setTimeout(() => reject(new Error("serve-web did not start")), 15_000);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/localhost:(\d+)\//);
      if (m) {
        clearTimeout(timer);
        resolve({ child, url: `http://127.0.0.1:${m[1]}/scrubin.html` });
      }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`serve-web exited (${code})`)); });
  });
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
  assert.ok(existsSync(path.join(buildDir, "scrubin.html")), `${buildDir}/scrubin.html is missing: run make web`);
  assert.ok(existsSync(browserPath), `${browserPath} is missing: run scripts/install-web-deps`);
  const started = await startServer();
  server = started.child;
  baseUrl = started.url;
  profile = mkdtempSync(path.join(tmpdir(), "scrubin-chromium-"));
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-gl=swiftshader",
                "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args,
    viewport: VIEWPORT, deviceScaleFactor: SCALE, hasTouch: true, isMobile: true,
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
  if (server) server.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test("the page reaches the game's first scene", async () => {
  const { line } = await openGame();
  assert.match(line, new RegExp(checks.sceneLine));
  assert.ok(!consoleLines.some((l) => l.startsWith("pageerror:")), consoleLines.join("\n"));
});

test("the page downloads only its own files, each compressed", () => {
  const names = new Set(responses.filter((r) => r.url.startsWith(new URL(baseUrl).origin))
                                 .map((r) => new URL(r.url).pathname));
  assert.deepEqual([...names].sort(), ["/scrubin.data", "/scrubin.html", "/scrubin.js", "/scrubin.wasm"]);
  for (const r of responses.filter((x) => x.url.startsWith(new URL(baseUrl).origin))) {
    assert.equal(r.status, 200, r.url);
    assert.equal(r.encoding, "gzip", `${r.url} was sent uncompressed`);
  }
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

// The centre of the pixels near `rgb` in a screenshot, in CSS pixels (null when there are none).
function findColour(shot, rgb, tolerance = 24) {
  let sx = 0, sy = 0, n = 0;
  for (let y = 0; y < shot.height; y += 3) {
    for (let x = 0; x < shot.width; x += 3) {
      const i = (y * shot.width + x) * shot.channels;
      if (Math.abs(shot.pixels[i] - rgb[0]) + Math.abs(shot.pixels[i + 1] - rgb[1]) +
          Math.abs(shot.pixels[i + 2] - rgb[2]) <= tolerance) {
        sx += x; sy += y; n++;
      }
    }
  }
  return n > 50 ? { x: sx / n / SCALE, y: sy / n / SCALE } : null;
}

test("the real game starts, and a tap on its start button starts the level", async () => {
  const since = consoleLines.length;
  await page.goto(baseUrl.replace(/\?.*$/, ""), { waitUntil: "load" });
  await waitForLine("Scene 'GameHub' loaded", since, START_TIMEOUT_MS);
  await page.waitForTimeout(1500);
  // The start button is the big green one (#3cc47c) at the bottom of the hub.
  const start = findColour(decodePng(await page.screenshot({ type: "png" })), [0x3c, 0xc4, 0x7c]);
  assert.ok(start, "no start button on the screen");
  const tapped = consoleLines.length;
  await page.touchscreen.tap(start.x, start.y);
  await waitForLine("^Publisher: level started", tapped, 10_000);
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
  let strokes = 0, progress = -1;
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
    if (g.kind === "stroke") {
      strokes++;
      assert.ok(g.stepCap > 0, JSON.stringify(g));
      assert.ok(g.progress >= progress, `the cut went back from ${progress} to ${g.progress}`);
      progress = g.progress;
    }
    await finger.perform(g);
    await page.waitForTimeout(150);  // a person looks before the next move
  }
  await waitForLine(completed.source, since, 10_000);
  assert.equal(done[0], "start", done.join(", "));
  assert.ok(done.includes("merge"), `no merge in ${done.join(", ")}`);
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

test("the scripted player completes a level of the real game, and the next visit goes on from the save", async () => {
  const levelLine = "^level (\\d+) completed";
  let since = consoleLines.length;
  await page.goto(baseUrl.replace(/\?.*$/, "") + "?autoplay=1&levels=1&seed=1", { waitUntil: "load" });
  const first = await waitForLine(levelLine, since, START_TIMEOUT_MS);
  const level = parseInt(first.match(new RegExp(levelLine))[1], 10);
  await waitForSaveToSettle();
  since = consoleLines.length;
  await page.reload({ waitUntil: "load" });
  const second = await waitForLine(levelLine, since, START_TIMEOUT_MS);
  assert.equal(parseInt(second.match(new RegExp(levelLine))[1], 10), level + 1, `${first} then ${second}`);
});
