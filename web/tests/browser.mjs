// Starting the page server and the system's Chromium for the browser tests and measurements.
// playwright-core comes from the web cache (scripts/web-setup.sh) and drives /usr/bin/chromium,
// drawing WebGL 2 in software (SwiftShader) so no GPU or display is needed.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { homedir } from 'node:os';
import { join } from 'node:path';

const cache = process.env.WEB_CACHE ?? join(homedir(), '.cache', 'rubbledrop-web');
const require = createRequire(join(cache, 'npm', 'package.json'));
const { chromium } = require('playwright-core');

export const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';

const ARGS = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  // A phone's rule for sound: none before the first touch.
  '--autoplay-policy=user-gesture-required',
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];

// Serves DIR on a free localhost port; resolves to { url, stop }.
export function startServer(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [new URL('../serve.mjs', import.meta.url).pathname, dir, '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.once('data', (line) => {
      resolve({ url: line.toString().trim(), stop: () => server.kill() });
    });
  });
}

// A browser on the profile folder `profile` (kept between launches, as a player's is), showing
// a phone-like page of `width` x `height` CSS pixels at `pixelRatio`.
export function launch(profile, { width = 540, height = 960, pixelRatio = 1 } = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ARGS,
    viewport: { width, height },
    deviceScaleFactor: pixelRatio,
    hasTouch: true,
    isMobile: true,
  });
}

// Opens the page and waits for the game's first frame; returns the page.
export async function openGame(context, url, args = '') {
  const page = context.pages()[0] ?? (await context.newPage());
  page.on('console', (message) => {
    if (process.env.WEB_TEST_VERBOSE || message.type() === 'error') console.log(`page: ${message.text()}`);
  });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(args ? `${url}?args=${encodeURIComponent(args)}` : url);
  await page.waitForFunction(() => window.rubbledrop && window.rubbledrop.firstFrameMs > 0, null,
    { timeout: 60000 });
  return page;
}
