// The headless autoplay under node plays the same 20 levels as the native program: every level's
// line agrees but for the wall-clock and memory fields, and the piece counts may stray by a few
// (the single-precision sine, cosine and arc tangent of glibc and musl differ in the last bit for
// about 1 % of angles, and the physics spreads that). Prints the strays, both run times and their
// ratio.
// Run: node --test web/tests/autoplay.test.mjs (after scripts/web.sh and the native build).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

const ROOT = new URL('../..', import.meta.url).pathname;
const NODE_PROGRAM = process.env.WEB_NODE_PROGRAM ?? join(ROOT, 'build-web', 'node', 'rubbledrop.js');
const NATIVE = process.env.NATIVE_BINARY ?? join(ROOT, 'build', 'rubbledrop');
const LEVELS = 20;
// Measured by the machine, not by the game.
const MACHINE_FIELDS = ['wall_ms', 'step_ms_p99', 'step_cpu_ms_p99', 'rss_kb'];
const PIECE_FIELDS = ['pieces_freed', 'pieces_floating'];
const PIECE_TOLERANCE = 0.01; // of the native count, at least one piece
// Where the pieces came to rest: measured in floats that the two libraries' sine and cosine
// round apart in the last bit, so they agree closely rather than exactly.
const MEASURE_FIELDS = ['debris_travel', 'debris_spread', 'set_width', 'ui_cover'];
const MEASURE_TOLERANCE = 0.05; // of the native figure, at least 0.01
const DISPLACED_POINTS = 3; // pieces_displaced is a percentage of the level's pieces

function play(command, args) {
  const dataDir = mkdtempSync(join(tmpdir(), 'rubbledrop-autoplay-'));
  try {
    const start = process.hrtime.bigint();
    const out = execFileSync(command, [...args, '--headless', '--autoplay', '--levels', String(LEVELS),
      '--data-dir', dataDir], { maxBuffer: 1 << 24 }).toString();
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const lines = out.split('\n').filter((line) => line.startsWith('{')).map((line) => {
      const record = JSON.parse(line);
      for (const field of MACHINE_FIELDS) delete record[field];
      return record;
    });
    return { lines, seconds };
  } finally {
    rmSync(dataDir, { recursive: true, force: true });
  }
}

test(`node's autoplay plays the native program's ${LEVELS} levels`, () => {
  const native = play(NATIVE, []);
  const web = play(process.execPath, ['--no-experimental-fetch', NODE_PROGRAM]);
  console.log(`autoplay of ${LEVELS} levels: native ${native.seconds.toFixed(2)} s, node ` +
    `${web.seconds.toFixed(2)} s, ratio ${(web.seconds / native.seconds).toFixed(2)}`);
  assert.equal(native.lines.length, LEVELS);
  assert.equal(web.lines.length, LEVELS);
  for (let i = 0; i < LEVELS; i++) {
    const ours = { ...web.lines[i] };
    const theirs = { ...native.lines[i] };
    for (const field of PIECE_FIELDS) {
      if (!(field in theirs)) continue;
      const allowed = Math.max(1, Math.round(PIECE_TOLERANCE * theirs[field]));
      if (ours[field] !== theirs[field]) {
        console.log(`level ${i + 1}: ${field} ${ours[field]} under node, ${theirs[field]} native`);
      }
      assert.ok(Math.abs(ours[field] - theirs[field]) <= allowed,
        `level ${i + 1}: ${field} ${ours[field]} under node, ${theirs[field]} native`);
      delete ours[field];
      delete theirs[field];
    }
    if ('pieces_displaced' in theirs) {
      assert.ok(Math.abs(ours.pieces_displaced - theirs.pieces_displaced) <= DISPLACED_POINTS,
        `level ${i + 1}: pieces_displaced ${ours.pieces_displaced} under node, ${theirs.pieces_displaced} native`);
      delete ours.pieces_displaced;
      delete theirs.pieces_displaced;
    }
    for (const field of MEASURE_FIELDS) {
      if (!(field in theirs)) continue;
      const allowed = Math.max(0.01, MEASURE_TOLERANCE * Math.abs(theirs[field]));
      assert.ok(Math.abs(ours[field] - theirs[field]) <= allowed,
        `level ${i + 1}: ${field} ${ours[field]} under node, ${theirs[field]} native`);
      delete ours[field];
      delete theirs[field];
    }
    assert.deepEqual(ours, theirs, `level line ${i + 1} differs`);
  }
});
