// Measures the page in Chromium (software WebGL 2): the time to the first frame and the display
// frame times at phone sizes, while the game plays (one tap on the block).
//   node web/measure.mjs [build-web]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, openGame, startServer } from './tests/browser.mjs';

const dir = process.argv[2] ?? new URL('../build-web', import.meta.url).pathname;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const SIZES = [
  { width: 390, height: 844, pixelRatio: 1 },
  { width: 540, height: 960, pixelRatio: 1 },
  { width: 390, height: 844, pixelRatio: 3 },
];

const server = await startServer(dir);
try {
  for (const size of SIZES) {
    const profile = mkdtempSync(join(tmpdir(), 'rubbledrop-measure-'));
    const context = await launch(profile, size);
    const page = await openGame(context, server.url);
    const firstFrameMs = await page.evaluate(() => window.rubbledrop.firstFrameMs);
    await sleep(3500);
    await page.touchscreen.tap(size.width / 2, size.height * 0.58);
    const frames = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      let last = 0;
      const step = (now) => {
        if (last) times.push(now - last);
        last = now;
        if (times.length < 180) requestAnimationFrame(step); else resolve(times);
      };
      requestAnimationFrame(step);
    }));
    frames.sort((a, b) => a - b);
    const median = frames[frames.length >> 1];
    const p95 = frames[Math.floor(frames.length * 0.95)];
    const ratio = await page.evaluate(() => window.rubbledrop.pixelRatio());
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    console.log(`${size.width}x${size.height} at pixel ratio ${size.pixelRatio}: first frame ${firstFrameMs.toFixed(0)} ms, ` +
      `frame time median ${median.toFixed(1)} ms (${(1000 / median).toFixed(0)} fps), 95th percentile ` +
      `${p95.toFixed(1)} ms; canvas ${canvas[0]}x${canvas[1]} at ratio ${ratio}`);
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
} finally {
  server.stop();
}
