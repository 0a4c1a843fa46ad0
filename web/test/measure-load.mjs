// Measures how fast the page starts on a phone's slow link, as a player waits for it: Debian's
// chromium, headless at 390 x 844 (3x, touch), the network emulated through the DevTools protocol
// (400 ms round trip, 1.6 Mbit/s down, 750 kbit/s up unless told otherwise). A first visit with an
// empty profile, then repeat visits in the same profile. For each: when the first scene was loaded
// (its first frame follows at once), when the loading screen was first painted, and when the START
// button could be tapped (drawn in full on
// the screen, the loading screen gone). A measurement, not a test: it asserts nothing.
//
// usage: node test/measure-load.mjs [--server SCRIPT] [--dir FOLDER] [--path /] [--repeats 2]
//                                   [--rtt 400] [--kbps 1600] [--cpu 1] [--label NAME] [--https 1]
// --https 1 serves over HTTPS with a throw-away self-signed certificate (browsers take brotli
// only over HTTPS); the server must take --cert and --key.
// e.g.   node test/measure-load.mjs                                   (this tree's build/web/site)
//        node test/measure-load.mjs --server /tmp/old/serve-web --dir /tmp/old/build/web --path /scrubin.html
import { spawn } from "node:child_process";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng } from "./png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..", "..");
const options = { server: path.join(root, "scripts", "serve-web"), dir: path.join(root, "build", "web", "site"),
                  path: "/", repeats: 2, rtt: 400, kbps: 1600, cpu: 1, label: "", https: 0 };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, "");
  if (!(key in options)) throw new Error(`unknown option ${process.argv[i]}`);
  options[key] = typeof options[key] === "number" ? Number(process.argv[i + 1]) : process.argv[i + 1];
}

function startServer(tls) {
  return new Promise((resolve, reject) => {
    const extra = tls ? ["--cert", tls.cert, "--key", tls.key] : [];
    const child = spawn("python3", [options.server, "--port", "0", "--quiet", "--dir", options.dir, ...extra],
                        { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/(https?):\/\/localhost:(\d+)\//);
      if (m) resolve({ child, url: `${m[1]}://localhost:${m[2]}${options.path}` });
    });
    child.on("exit", (code) => reject(new Error(`the server exited (${code})`)));
  });
}

// START's green (#3cc47c) drawn in full: at least a button's worth of it on a CSS-pixel screenshot.
function startShown(png) {
  const shot = decodePng(png);
  let n = 0;
  for (let i = 0; i < shot.pixels.length; i += shot.channels * 2) {
    const r = shot.pixels[i], g = shot.pixels[i + 1], b = shot.pixels[i + 2];
    if (Math.abs(r - 0x3c) + Math.abs(g - 0xc4) + Math.abs(b - 0x7c) <= 24) n++;
  }
  return n > 1500;
}

async function visit(context, cdp, url) {
  const page = context.pages()[0];
  let sceneAt = null, started = 0;
  const onConsole = (msg) => {
    if (sceneAt === null && /^Scene 'GameHub' loaded/.test(msg.text())) sceneAt = Date.now() - started;
  };
  page.on("console", onConsole);
  const bytes = { total: 0, encodings: new Set() };
  const onResponse = async (response) => {
    const size = Number(response.headers()["content-length"] || 0);
    if (/^https?:/.test(response.url()) && !response.fromServiceWorker() && response.status() === 200) {
      bytes.total += size;
      const encoding = response.headers()["content-encoding"];
      if (encoding) bytes.encodings.add(encoding);
    }
  };
  page.on("response", onResponse);
  started = Date.now();
  await page.goto(url, { waitUntil: "commit" });
  let tappableAt = null;
  const deadline = started + 120_000;
  while (tappableAt === null && Date.now() < deadline) {
    if (sceneAt !== null && startShown(await page.screenshot({ type: "png", scale: "css" }))) tappableAt = Date.now() - started;
    else await page.waitForTimeout(50);
  }
  page.off("console", onConsole);
  page.off("response", onResponse);
  // When the loading screen was first painted (the page's own first contentful paint).
  const paintMs = await page.evaluate(() => {
    const p = performance.getEntriesByName("first-contentful-paint")[0];
    return p ? Math.round(p.startTime) : null;
  });
  await page.waitForTimeout(1500);  // the service worker's first install finishes
  return { loadingScreenMs: paintMs, sceneMs: sceneAt, startTappableMs: tappableAt,
           downloadedKB: Math.round(bytes.total / 1024), encodings: [...bytes.encodings].join(" ") };
}

const profile = mkdtempSync(path.join(tmpdir(), "scrubin-measure-"));
let tls = null;
if (options.https) {
  tls = { cert: path.join(profile, "cert.pem"), key: path.join(profile, "key.pem") };
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost",
                           "-keyout", tls.key, "-out", tls.cert], { stdio: "ignore" });
}
const { child, url } = await startServer(tls);
const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
              "--disable-sync", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
              "--autoplay-policy=no-user-gesture-required"];
if (tls) args.push("--ignore-certificate-errors", "--allow-insecure-localhost");
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const context = await chromium.launchPersistentContext(path.join(profile, "browser"), {
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args,
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  ignoreHTTPSErrors: !!tls,
});
try {
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: options.rtt, downloadThroughput: (options.kbps * 1000) / 8,
    uploadThroughput: (750 * 1000) / 8,
  });
  if (options.cpu > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: options.cpu });
  const results = [];
  for (let i = 0; i <= options.repeats; i++) {
    const r = await visit(context, cdp, url);
    results.push({ visit: i === 0 ? "first" : `repeat ${i}`, ...r });
  }
  console.log(JSON.stringify({ label: options.label || options.dir, rttMs: options.rtt, kbps: options.kbps,
                               cpu: options.cpu, results }, null, 1));
} finally {
  await context.close();
  child.kill();
  rmSync(profile, { recursive: true, force: true });
}
