// The web build played in headless Chromium, checked against the desktop game.
//   TW_SITE     the built site folder (build/web/site)
//   TW_DESKTOP  the desktop executable whose headless traces the browser's must match
//   TW_OUT      where screenshots and traces are kept
//   TW_CHROMIUM the browser (/usr/bin/chromium)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const site = process.env.TW_SITE;
const desktop = process.env.TW_DESKTOP;
const out = process.env.TW_OUT || path.join(tmpdir(), "tw-web-test");
const contentDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../../content");
mkdirSync(out, { recursive: true });

let server;
let origin;
let browser;

before(async () => {
  assert.ok(site, "TW_SITE names the built site folder");
  // The same static server scripts/web.sh uses, on a free port.
  server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site],
                 { stdio: ["ignore", "pipe", "pipe"] });
  origin = await new Promise((resolve, reject) => {
    let seen = "";
    server.stdout.on("data", (d) => {
      seen += d;
      const m = /port (\d+)/.exec(seen);
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    });
    server.on("exit", (code) => reject(new Error(`http.server exited with ${code}`)));
  });
  browser = await puppeteer.launch({
    executablePath: process.env.TW_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=no-user-gesture-required", "--window-size=1280,720"],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

// Opens the game with the given address parameters and collects the console's trace lines.
// Each run has a browser context (storage) of its own unless it is given one to share; `before`
// runs in the page ahead of its scripts.
async function play(query, { context, width = 1280, height = 720, scale = 1, touch = false, until = "ended", before } = {}) {
  const page = await (context || await browser.createBrowserContext()).newPage();
  if (before) await page.evaluateOnNewDocument(before);
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
  const trace = [];
  const other = [];
  page.on("console", (msg) => {
    const text = msg.text();
    if (text.startsWith("{")) {
      try {
        const line = JSON.parse(text);
        if (line.ev) trace.push(line); else other.push(line);
        return;
      } catch { /* not a trace line */ }
    }
    other.push(text);
  });
  page.on("pageerror", (e) => other.push(`page error: ${e.message}`));
  await page.goto(`${origin}/index.html?no-sw&${query}`, { waitUntil: "load" });
  const cond = until === "ended" ? "window.twEnded !== undefined || window.twFailed !== undefined"
                                 : "window.twStarted === true || window.twFailed !== undefined";
  await page.waitForFunction(cond, { timeout: 120000, polling: 100 });
  const failed = await page.evaluate(() => window.twFailed);
  assert.equal(failed, undefined, `the game stopped: ${failed}\n${other.join("\n")}`);
  return { page, trace, other };
}

// The desktop game's headless trace for the same run.
function desktopTrace(args) {
  assert.ok(desktop, "TW_DESKTOP names the desktop executable");
  const dir = mkdtempSync(path.join(tmpdir(), "tw-desktop-"));
  try {
    const file = path.join(dir, "trace.jsonl");
    execFileSync(desktop, ["--headless", "--save-db", path.join(dir, "save.db"), "--trace", file, ...args],
                 { stdio: ["ignore", "ignore", "inherit"] });
    return readFileSync(file, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Runs checked by their trace only draw into a small canvas: software WebGL is the slow part.
const small = { width: 320, height: 180 };

const scenes = (trace) => trace.filter((e) => e.ev === "scene_load").map((e) => e.name);

// Share of the screenshot's pixels for which `pick(r, g, b)` holds; the picture is kept in TW_OUT and
// decoded by the page itself.
async function share(page, name, pick) {
  const file = path.join(out, name);
  const data = await page.screenshot({ encoding: "base64" });
  writeFileSync(file, Buffer.from(data, "base64"));
  return page.evaluate(async (png, source) => {
    const img = new Image();
    img.src = `data:image/png;base64,${png}`;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const test = new Function("r", "g", "b", `return (${source})(r, g, b);`);
    let hits = 0;
    for (let i = 0; i < px.length; i += 4) if (test(px[i], px[i + 1], px[i + 2])) ++hits;
    return hits / (px.length / 4);
  }, data, pick.toString());
}

test("the demo plays through the menu into level 1 and its finish, as on the desktop", async () => {
  const { page, trace } = await play("input=replays/demo.input.json&frames=1300&draw-every=10", small);
  writeFileSync(path.join(out, "demo.trace.jsonl"), trace.map((e) => JSON.stringify(e)).join("\n") + "\n");
  const expected = scenes(desktopTrace(["--input", path.join(contentDir, "replays/demo.input.json"),
                                        "--frames", "1300"]));
  assert.deepEqual(expected.slice(0, 3), ["menutesting", "ilevel1", "ilevel2"]);
  assert.deepEqual(scenes(trace), expected);
  await page.close();
});

test("the replay of level 3 gives the desktop's trace, event for event", async () => {
  const args = ["--scene", "ilevel3", "--input", path.join(contentDir, "replays/ilevel3.input.json"),
                "--frames", "900", "--watch", "p"];
  const expected = desktopTrace(args);
  const { page, trace } = await play("scene=ilevel3&input=replays/ilevel3.input.json&frames=900&watch=p&draw-every=10", small);
  writeFileSync(path.join(out, "ilevel3.trace.jsonl"), trace.map((e) => JSON.stringify(e)).join("\n") + "\n");
  assert.ok(expected.length > 100, "the desktop run traced its level");
  assert.ok(scenes(expected).includes("ilevel4"), "the desktop run finished the level");
  assert.equal(trace.length, expected.length, "as many events as the desktop's");
  for (let i = 0; i < expected.length; ++i) {
    // Positions and velocities match to the bit. The reported angle goes through atan2f, which the
    // browser's C library and the desktop's round differently in the last bit now and then.
    const { angle: a, ...rest } = trace[i];
    const { angle: b, ...want } = expected[i];
    assert.deepEqual(rest, want, `event ${i}`);
    if (b !== undefined) assert.ok(Math.abs(a - b) < 1e-3, `event ${i}: angle ${a}, desktop ${b}`);
  }
  await page.close();
});

test("screenshots of the menu and of a level mid-run show the game's colours", async () => {
  // The menu: blue sky over most of it and the yellow title banner.
  const menu = await play("frames=40");
  const sky = await share(menu.page, "menu.png", (r, g, b) => b > 150 && b > r + 30);
  const title = await share(menu.page, "menu.png", (r, g, b) => r > 220 && g > 170 && b < 110);
  assert.ok(sky > 0.3, `the menu's sky: ${sky}`);
  assert.ok(title > 0.05, `the menu's title banner: ${title}`);
  await menu.page.close();

  // Level 1 four seconds in: brown earth under green grass, and the red ball.
  const level = await play("scene=ilevel1&input=replays/ilevel1.input.json&frames=240&draw-every=8");
  const earth = await share(level.page, "ilevel1-mid.png", (r, g, b) => r > 90 && r < 200 && g > 50 && g < r - 20 && b < g);
  const ball = await share(level.page, "ilevel1-mid.png", (r, g, b) => r > 200 && g < 90 && b < 90);
  assert.ok(earth > 0.1, `level 1's earth: ${earth}`);
  assert.ok(ball > 0.001, `the red ball: ${ball}`);
  await level.page.close();
});

test("a key saved before a reload is still there after it", async () => {
  // Level 1 played to its finish saves "level1" = 1, which the menu keeps.
  const context = await browser.createBrowserContext();
  const { page } = await play("scene=ilevel1&input=replays/ilevel1.input.json&frames=620&draw-every=10", { ...small, context });
  await page.waitForFunction("(window.Module.twSaves || 0) > 0 && !window.twSaving", { timeout: 20000 });
  // The page loaded again (its memory gone), now only to print what the store holds.
  const saved = new Promise((resolve) => {
    page.on("console", (msg) => {
      try {
        const v = JSON.parse(msg.text());
        if (v && typeof v === "object" && !v.ev) resolve(v);
      } catch { /* not the saved keys */ }
    });
  });
  await page.goto(`${origin}/index.html?no-sw&print-save&frames=2`, { waitUntil: "load" });
  await page.waitForFunction("window.twEnded !== undefined || window.twFailed !== undefined", { timeout: 60000 });
  const keys = await saved;
  assert.equal(keys.level1, 1, `the saved keys after the reload: ${JSON.stringify(keys)}`);
  await context.close();
});

test("on a phone the canvas fills the screen at its pixel ratio, and touching the right pad rolls the ball right", async () => {
  const { page, trace } = await play("scene=ilevel1&watch=p", { touch: true, width: 960, height: 540, scale: 2, until: "started" });
  const canvas = await page.$eval("#canvas", (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
  assert.deepEqual(canvas, [1920, 1080, 960, 540]);
  const poses = () => trace.filter((e) => e.ev === "pose" && e.tag === "p");
  await new Promise((r) => setTimeout(r, 1500)); // the ball settles
  const start = poses().at(-1);
  assert.ok(start, "the ball's poses are traced");
  // The right pad sits beside the left one at the bottom-left corner of the screen.
  const client = await page.target().createCDPSession();
  const point = { x: 960 * 0.17, y: 540 * 0.86 };
  await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await new Promise((r) => setTimeout(r, 2000));
  await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const end = poses().at(-1);
  assert.ok(end.x > start.x + 1, `the ball rolled right: from ${start.x} to ${end.x}`);
  await page.close();
});

test("without WebGL 2 a page says what is missing; without storage the game plays and says so once", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : real.call(this, kind, ...rest);
    };
  });
  await page.goto(`${origin}/index.html?no-sw&frames=5`, { waitUntil: "load" });
  const missing = await page.$eval("#missing", (e) => (e.hidden ? "" : e.textContent));
  assert.match(missing, /WebGL 2/);
  assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game is not loaded");
  await context.close();

  const { page: kept, other } = await play("scene=ilevel1&frames=30", {
    before: () => Object.defineProperty(window, "indexedDB", { value: undefined }),
  });
  const notice = await kept.$eval("#notice", (e) => e.textContent);
  assert.match(notice, /cannot keep your progress/);
  assert.equal(other.filter((l) => typeof l === "string" && l.includes("cannot keep your progress")).length, 1);
  assert.equal(await kept.evaluate(() => window.Module.twSaves), undefined, "nothing was stored");
  await kept.close();
});

test("the page is installable and, once visited, plays offline", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${origin}/index.html?frames=5`, { waitUntil: "load" });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "landscape");
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ["192x192", "512x512"]);
  // The service worker has cached the game once it is active.
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.ready;
    return reg.active && (await caches.keys()).length > 0;
  }, { timeout: 60000 });
  await page.setOfflineMode(true);
  await page.goto(`${origin}/index.html?frames=20`, { waitUntil: "load" });
  await page.waitForFunction("window.twEnded !== undefined || window.twFailed !== undefined", { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.twFailed), undefined);
  assert.equal(await page.evaluate(() => window.twEnded), 20);
  await context.close();
});
