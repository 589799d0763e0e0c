// The game in Chromium, as a player on a phone meets it: the page loads, two taps on the block
// win the first level, the browser closes; opened again on the same profile it is at level 2
// with the coins earned, and its picture agrees with the native window's at the same moment.
// Run: node --test web/tests/browser.test.mjs (after scripts/web.sh and the native build).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { launch, openGame, startServer } from './browser.mjs';
import { comparePictures, readPng } from './png.mjs';

const ROOT = new URL('../..', import.meta.url).pathname;
const PAGE_DIR = process.env.WEB_BUILD ?? join(ROOT, 'build-web');
const NATIVE = process.env.NATIVE_BINARY ?? join(ROOT, 'build', 'rubbledrop');
// Where the first level's block stands in the 540 x 960 portrait view, and when to tap it: the
// intro's bar fills in two seconds.
const BLOCK = { x: 270, y: 560 };
const NO_THANKS = { x: 270, y: 862 }; // the end-of-level popup's way out without a video
const SCREENSHOT_SECONDS = 4;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The saves' rows, read with Python's sqlite3 from copies of the files the page holds.
async function copySaves(page, folder) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const name of Module.FS.readdir('/data')) {
      if (name.startsWith('settings.sqlite')) out[name] = Array.from(Module.FS.readFile(`/data/${name}`));
    }
    return out;
  });
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(folder, name), Buffer.from(bytes));
  assert.ok(files['settings.sqlite'], 'the page holds no settings.sqlite in /data');
}

function readSetting(folder, key, missing) {
  const script = 'import sqlite3,sys\n' +
    'db=sqlite3.connect(sys.argv[1])\n' +
    'row=db.execute("SELECT value FROM settings WHERE key=?", (sys.argv[2],)).fetchone()\n' +
    'print(row[0] if row else sys.argv[3])\n';
  return execFileSync('python3', ['-c', script, join(folder, 'settings.sqlite'), key, missing]).toString().trim();
}

function readPreferences(folder) {
  return JSON.parse(readSetting(folder, 'PreferencesData', '{}'));
}

async function waitForSaves(page) {
  await page.waitForFunction(() => !window.rubbledrop.syncing(), null, { timeout: 30000 });
}

test('two taps win level 1, and the reopened browser is at level 2 with its coins', async () => {
  const work = mkdtempSync(join(tmpdir(), 'rubbledrop-browser-'));
  const profile = join(work, 'profile');
  const before = join(work, 'before');
  const afterLevel = join(work, 'after-level');
  const reopened = join(work, 'reopened');
  for (const dir of [before, afterLevel, reopened]) mkdirSync(dir);
  const server = await startServer(PAGE_DIR);
  try {
    let context = await launch(profile);
    let page = await openGame(context, server.url);
    await sleep(3500);
    await waitForSaves(page);
    await copySaves(page, before);
    const fresh = readPreferences(before);
    assert.equal(fresh.LevelIndex, 1, `a new player is not at level 1: ${JSON.stringify(fresh)}`);
    // A first visit draws the soft sun shadows; only a slow visit drops the next one to low.
    assert.equal(readSetting(before, 'renderQuality', 'none'), 'medium', 'a first visit does not draw at medium quality');
    // Sound plays once the player has touched the page (a phone's browser holds it back until
    // then; headless Chromium does not, so only the after is checked).
    const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
      Module.SDL2.audioContext.state);
    for (let i = 0; i < 2; i++) {
      await page.touchscreen.tap(BLOCK.x, BLOCK.y);
      await sleep(1500);
    }
    assert.equal(await audio(), 'running', 'the first touch did not start the audio');
    // The level ends four seconds after the last ball, or at once on a full collapse, in the
    // end-of-level popup; "No, thanks" shows after three seconds and pays the plain coins. The
    // page copies every commit of the saves to IndexedDB.
    await sleep(12000);
    await page.touchscreen.tap(NO_THANKS.x, NO_THANKS.y);
    await sleep(4000);
    await waitForSaves(page);
    await copySaves(page, afterLevel);
    const won = readPreferences(afterLevel);
    assert.equal(won.LevelIndex, 2, `level 1 is not won after two taps: ${JSON.stringify(won)}`);
    assert.ok(won.Coins > fresh.Coins, `no coins for level 1: ${JSON.stringify(won)}`);
    await context.close();

    // A new browser on the same profile: the saves come back from IndexedDB.
    context = await launch(profile);
    page = await openGame(context, server.url, `--seconds ${SCREENSHOT_SECONDS} --screenshot /web.png`);
    await page.waitForFunction(() => window.rubbledrop.stopped, null, { timeout: 60000 });
    await copySaves(page, reopened);
    const back = readPreferences(reopened);
    assert.equal(back.LevelIndex, won.LevelIndex, 'the reopened browser lost the level');
    assert.equal(back.Coins, won.Coins, 'the reopened browser lost the coins');
    const shot = await page.evaluate(() => Array.from(Module.FS.readFile('/web.png')));
    writeFileSync(join(work, 'web.png'), Buffer.from(shot));
    await context.close();

    // The native window from the saves the level left, at the same moment of its run.
    execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', NATIVE, '--data-dir', afterLevel,
      '--seconds', String(SCREENSHOT_SECONDS), '--screenshot', join(work, 'native.png')], { stdio: 'inherit' });
    const difference = comparePictures(readPng(join(work, 'web.png')), readPng(join(work, 'native.png')));
    console.log(`browser against native window: mean channel difference ${(100 * difference.meanDifference)
      .toFixed(2)} %, pixels off by more than 48 of 255: ${(100 * difference.farShare).toFixed(2)} %` +
      ` (pictures in ${work})`);
    assert.ok(difference.meanDifference < 0.03, 'the browser and native pictures differ too much');
    assert.ok(difference.farShare < 0.05, 'the browser and native pictures differ too much');
  } finally {
    server.stop();
    if (!process.env.WEB_TEST_KEEP) rmSync(profile, { recursive: true, force: true });
  }
});
