// The browser build in Debian's Chromium, driven through puppeteer-core (scripts/web-test runs
// this with the page served on 127.0.0.1):
//   node web-test.js --url URL --out DIR --modules DIR [--chromium PATH] [--measure --desktop EXE]
// --modules is the folder whose node_modules holds puppeteer-core; --out gets the screenshots
// (and measures.json with --measure). Prints "ok - ..." or "not ok - ..." for each test and
// closes with "N passed, M failed"; exits 1 when a test failed.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");

function options() {
  const out = { url: "", out: "", modules: "", chromium: process.env.TINTRAIL_CHROMIUM || "", measure: false, desktop: "" };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    const name = args[i].replace(/^--/, "");
    if (name === "measure") out.measure = true;
    else if (name in out && args[i + 1] !== undefined) out[name] = args[++i];
    else throw new Error("unknown or incomplete option " + args[i]);
  }
  if (!out.url || !out.out || !out.modules) throw new Error("--url, --out and --modules are needed");
  return out;
}

// Debian's Chromium (or another) on PATH, unless a setting names one.
function findChromium(setting) {
  if (setting) return setting;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) { /* not here */ }
    }
  }
  throw new Error("no chromium on PATH (the Debian package chromium; or set TINTRAIL_CHROMIUM)");
}

const settings = options();
const puppeteer = require(require.resolve("puppeteer-core", { paths: [settings.modules] }));
fs.mkdirSync(settings.out, { recursive: true });

let passed = 0;
let failed = 0;
async function test(name, body) {
  try {
    await body();
    ++passed;
    console.log("ok - " + name);
  } catch (error) {
    ++failed;
    console.log("not ok - " + name + ": " + (error && error.message ? error.message : error));
  }
}
function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function launch() {
  // A fresh profile every time: no progress, no cache from an earlier run.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tintrail-chromium-"));
  const args = [
    "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--user-data-dir=" + profile,
  ];
  // Chromium's sandbox does not start as root; users are not root, so only then.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: findChromium(settings.chromium), headless: true, args });
  browser.profile = profile;
  return browser;
}

async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

// Opens `query` of the page in a tab of `browser` (its own storage when `context` is given).
async function open(browser, query, viewport, context) {
  const page = await (context || browser).newPage();
  await page.setViewport(viewport || { width: 540, height: 960 });
  page.lines = [];
  page.on("console", (message) => page.lines.push(message.text()));
  page.on("pageerror", (error) => page.lines.push("page error: " + error.message));
  await page.goto(settings.url + "tintrail.html" + query, { waitUntil: "load" });
  return page;
}

async function ended(page, seconds) {
  try {
    await page.waitForFunction(() => window.tintrail && window.tintrail.ended, { timeout: seconds * 1000, polling: 250 });
  } catch (e) {
    throw new Error("the run did not end within " + seconds + " s; last lines: " + page.lines.slice(-5).join(" | "));
  }
  return page.evaluate(() => window.tintrail);
}

async function storeKept(page) {
  await page.waitForFunction(() => window.tintrail.storeIdle() && window.tintrail.syncs > 0, { timeout: 30000 });
}

// Saves a screenshot and checks in the page that it is a picture, not one flat colour.
async function screenshot(page, name) {
  const file = path.join(settings.out, name);
  const png = await page.screenshot({ path: file });
  const colours = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length && seen.size < 1000; i += 4 * 97) seen.add(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    return seen.size;
  }, Buffer.from(png).toString("base64"));
  check(colours >= 16, name + " is nearly blank (" + colours + " colours)");
  return file;
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function run() {
  const browser = await launch();
  const context = await browser.createBrowserContext();
  let level = 0;

  await test("a seeded autoplay of two levels reports its summary on one console line", async () => {
    const page = await open(browser, "?headless&autoplay&seed=3&runs=2&summary", null, context);
    const state = await ended(page, 300);
    check(state.exitCode === 0, "exit code " + state.exitCode);
    const lines = page.lines.filter((line) => line.startsWith("{") && line.includes("\"stateHash\""));
    check(lines.length === 1, lines.length + " summary lines");
    const summary = JSON.parse(lines[0]);
    check(summary.runs === 2 && summary.wins + summary.losses === 2, "runs " + summary.runs + ", wins " + summary.wins);
    check(/^[0-9a-f]{16}$/.test(summary.stateHash), "stateHash " + summary.stateHash);
    check(summary.frames > 0 && summary.level >= 1, "frames " + summary.frames + ", level " + summary.level);
    level = summary.level;
    console.log("# summary: " + lines[0]);
    await storeKept(page);
    await page.close();
  });

  await test("a reload keeps the level reached", async () => {
    check(level > 1, "the autoplay reached no level to keep (level " + level + ")");
    const page = await open(browser, "?headless&frames=2&summary", null, context);
    const state = await ended(page, 60);
    check(state.summary && state.summary.level === level, "level " + (state.summary && state.summary.level) + " after the reload, " + level + " before");
    await page.close();
  });
  await context.close();

  await test("a bad option or scene is refused with its reason on the page", async () => {
    for (const [query, code, words] of [["?seeds=3", 2, "--seeds"], ["?scene=Nowhere", 2, "Nowhere"]]) {
      const page = await open(browser, query);
      const state = await ended(page, 60);
      check(state.exitCode === code, query + ": exit code " + state.exitCode);
      const shown = await page.evaluate(() => document.getElementById("problem").textContent);
      check(shown.includes(words), query + ": the page says " + JSON.stringify(shown.slice(0, 120)));
      await page.close();
    }
  });

  await test("the home screen is drawn, and a touch tap on Play starts a run", async () => {
    // A phone: portrait, touch, twice the pixels.
    const phone = { width: 390, height: 693, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const page = await open(browser, "", phone);
    await page.waitForFunction(() => window.tintrail.times["first-frame"] !== undefined, { timeout: 60000 });
    // Fill the screen at the device's pixel ratio.
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(canvas[0] === 780 && canvas[1] === 1386, "the canvas is " + canvas.join(" x ") + " pixels");
    await new Promise((resolve) => setTimeout(resolve, 500));
    await screenshot(page, "phone-home.png");
    const before = await page.evaluate(() => window.tintrail.readDataFile("analytics.jsonl") || "");
    check(!before.includes("\"level_start\""), "a level started before the tap");
    // Play sits at the bottom middle: 300 + 90 units up of the 1920 of a portrait screen.
    await page.touchscreen.tap(phone.width / 2, phone.height * (1 - 390 / 1920));
    await page.waitForFunction(() => (window.tintrail.readDataFile("analytics.jsonl") || "").includes("\"level_start\""),
                               { timeout: 20000 });
    // A finger held and moved on the track steers the hero.
    await page.touchscreen.touchStart(phone.width / 2, phone.height * 0.7);
    for (let i = 1; i <= 10; ++i) {
      await page.touchscreen.touchMove(phone.width / 2 + i * 6, phone.height * 0.7);
      await new Promise((resolve) => setTimeout(resolve, 80));
    }
    await screenshot(page, "phone-run.png");
    await page.touchscreen.touchEnd();
    await page.close();
  });

  if (settings.measure) await measure(browser);
  await close(browser);
}

async function measure(browser) {
  const measures = {};
  await test("measure: navigation to the first frame, 540 x 960", async () => {
    const launches = [];
    const firsts = [];
    const readies = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.createBrowserContext();
      const page = await open(browser, "", null, context);
      await page.waitForFunction(() => window.tintrail.times["first-frame"] !== undefined, { timeout: 60000 });
      const times = await page.evaluate(() => window.tintrail.times);
      firsts.push(times["first-frame"]);
      launches.push(times["launch-frame"]);
      readies.push(times.ready);
      await context.close();
    }
    measures.firstFrameMs = { median: median(firsts), all: firsts, launchMedian: median(launches), readyMedian: median(readies) };
  });

  await test("measure: frame times of an autoplayed run, 540 x 960", async () => {
    const context = await browser.createBrowserContext();
    const page = await open(browser, "?autoplay", null, context);
    await page.waitForFunction(() => window.tintrail.times["first-frame"] !== undefined, { timeout: 60000 });
    await new Promise((resolve) => setTimeout(resolve, 3000));  // into the run
    await page.evaluate(() => { window.tintrail.callbacks.length = 0; });
    await new Promise((resolve) => setTimeout(resolve, 15000));
    const callbacks = await page.evaluate(() => window.tintrail.callbacks);
    await context.close();
    const intervals = [];
    for (let i = 1; i < callbacks.length; ++i) intervals.push(callbacks[i][0] - callbacks[i - 1][0]);
    const work = callbacks.map((c) => c[1]);
    const stats = (values) => {
      const sorted = values.slice().sort((a, b) => a - b);
      const mean = values.reduce((a, b) => a + b, 0) / Math.max(values.length, 1);
      return { mean: Math.round(mean * 10) / 10, p99: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))], count: values.length };
    };
    measures.frameIntervalMs = stats(intervals);
    measures.frameWorkMs = stats(work);
  });

  if (settings.desktop) {
    await test("measure: the same seeds on the desktop and in the browser", async () => {
      const rows = [];
      for (let seed = 1; seed <= 10; ++seed) {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tintrail-desktop-"));
        const desktop = spawnSync(settings.desktop, ["--headless", "--autoplay", "--seed", String(seed), "--runs", "2", "--summary", "--data-dir", dir]);
        fs.rmSync(dir, { recursive: true, force: true });
        const d = JSON.parse(desktop.stdout.toString());
        const context = await browser.createBrowserContext();
        const page = await open(browser, "?headless&autoplay&seed=" + seed + "&runs=2&summary", null, context);
        const w = (await ended(page, 300)).summary;
        await context.close();
        delete d.wallSeconds;
        delete w.wallSeconds;
        const fields = Object.keys(d).filter((k) => JSON.stringify(d[k]) !== JSON.stringify(w[k]));
        rows.push({ seed, same: fields.length === 0, differs: fields, desktop: d, browser: w });
      }
      measures.determinism = { agree: rows.filter((r) => r.same).length, of: rows.length, rows };
    });
  }
  fs.writeFileSync(path.join(settings.out, "measures.json"), JSON.stringify(measures, null, 1) + "\n");
  console.log("# measures: " + JSON.stringify({
    firstFrameMs: measures.firstFrameMs, frameIntervalMs: measures.frameIntervalMs, frameWorkMs: measures.frameWorkMs,
    determinism: measures.determinism && measures.determinism.agree + " of " + measures.determinism.of,
  }));
}

run()
  .catch((error) => {
    ++failed;
    console.log("not ok - the browser could not be driven: " + (error && error.stack ? error.stack : error));
  })
  .finally(() => {
    console.log(passed + " passed, " + failed + " failed");
    process.exitCode = failed === 0 ? 0 : 1;
  });
