// The web build in a real browser: Debian's chromium, headless, at a phone's size with touch.
// Serves build/web on 127.0.0.1, loads the page and checks that the game starts, that a tap
// arrives as a click, that the picture fills the screen, and that a save survives a reload.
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
  page.on("console", (msg) => consoleLines.push(msg.text()));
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
  // The page background behind the canvas is #10252b: a canvas that draws nothing shows it.
  const centre = ((shot.height >> 1) * shot.width + (shot.width >> 1)) * shot.channels;
  const centreColour = [shot.pixels[centre], shot.pixels[centre + 1], shot.pixels[centre + 2]];
  const spread = colourSpread(shot);
  assert.ok(spread.distinct > 1 || String(centreColour) !== String([0x10, 0x25, 0x2b]),
            `the screenshot is one flat colour ${centreColour}: nothing was drawn`);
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
