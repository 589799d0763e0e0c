#!/usr/bin/env python3
"""What a recording of the game's sound holds: every sound event with its time, its peak level and
its left and right levels, the music's level between events, and whether any sample reached full
scale.

Record a run with SDL's disk audio driver and the game's sound log, then read both:

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/rec/out.raw RUBBLEDROP_SOUND_LOG=/tmp/rec/sounds.log \
        xvfb-run -a build/rubbledrop --autoplay --levels 3 --data-dir /tmp/rec --seconds 60 --ads finish
    scripts/sound_report.py /tmp/rec/out.raw /tmp/rec/sounds.log

The recording is what the mixer hands the device: 32-bit float, little-endian, two channels
interleaved (left first), 44100 frames a second. The log has one line per sound played: the
output's time in seconds, the clip, the volume and the pan.
"""

import argparse
import math
import struct
import sys

RATE = 44100
LIMIT = 0.89  # the mixer's limiter ceiling
# How long each clip sounds (seconds); a window never reaches past the next event.
LENGTHS = {
    "ui_click": 0.045,
    "coin_tick": 0.07,
    "win_sting": 1.3,
    "fail_sting": 1.1,
    "multiplier_stop": 0.45,
    "impact_light": 0.18,
    "impact_medium": 0.28,
    "impact_heavy": 0.42,
    "impact_crash": 0.65,
}
RATTLE_LENGTH = 0.26
QUIET_AFTER = 1.5  # seconds after an event's start before the music counts as alone


def db(value):
    return 20.0 * math.log10(value) if value > 0.0 else float("-inf")


def read_raw(path):
    with open(path, "rb") as f:
        data = f.read()
    count = len(data) // 8
    values = struct.unpack("<%df" % (count * 2), data[: count * 8])
    return values[0::2], values[1::2]


def read_log(path):
    events = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 4:
                events.append((float(parts[0]), parts[1], float(parts[2]), float(parts[3])))
    return events


def peak(samples, start, end):
    return max((abs(s) for s in samples[start:end]), default=0.0)


def rms(samples, start, end):
    span = samples[start:end]
    return math.sqrt(sum(s * s for s in span) / len(span)) if span else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("raw")
    parser.add_argument("log")
    parser.add_argument("--music-window", type=float, default=0.5, help="seconds per music measurement")
    args = parser.parse_args()

    left, right = read_raw(args.raw)
    frames = len(left)
    events = read_log(args.log)
    print("recording: %.2f s, %d events" % (frames / RATE, len(events)))
    print()
    print("| time (s) | sound | volume | pan | peak (dBFS) | left peak | right peak |")
    print("|---:|---|---:|---:|---:|---:|---:|")
    for i, (time, clip, volume, pan) in enumerate(events):
        length = LENGTHS.get(clip, RATTLE_LENGTH if clip.startswith("debris_rattle") else 0.3)
        end_time = time + length
        if i + 1 < len(events) and events[i + 1][0] > time:
            end_time = min(end_time, events[i + 1][0])
        start = int(time * RATE)
        end = max(start + 1, min(frames, int(end_time * RATE)))
        pl, pr = peak(left, start, end), peak(right, start, end)
        print(
            "| %.3f | %s | %.2f | %+.2f | %.1f | %.1f | %.1f |"
            % (time, clip, volume, pan, db(max(pl, pr)), db(pl), db(pr))
        )

    # The music alone: windows that start at least QUIET_AFTER after the last event began.
    starts = sorted(e[0] for e in events)
    window = int(args.music_window * RATE)
    music_rms = []
    music_peak = 0.0
    position = 0
    next_event = 0
    while position + window <= frames:
        t0, t1 = position / RATE, (position + window) / RATE
        while next_event < len(starts) and starts[next_event] < t0 - QUIET_AFTER:
            next_event += 1
        busy = any(t0 - QUIET_AFTER <= s < t1 for s in starts[next_event:next_event + 64])
        if not busy:
            music_rms.append(max(rms(left, position, position + window), rms(right, position, position + window)))
            music_peak = max(music_peak, peak(left, position, position + window), peak(right, position, position + window))
        position += window
    print()
    if music_rms:
        mean = sum(music_rms) / len(music_rms)
        print(
            "music alone: %d windows of %.1f s, RMS %.1f dBFS (quietest %.1f, loudest %.1f), peak %.1f dBFS"
            % (len(music_rms), args.music_window, db(mean), db(min(music_rms)), db(max(music_rms)), db(music_peak))
        )
    else:
        print("music alone: no quiet stretch to measure")
    overall = max(peak(left, 0, frames), peak(right, 0, frames))
    full = sum(1 for s in left if abs(s) >= 1.0) + sum(1 for s in right if abs(s) >= 1.0)
    above = sum(1 for s in left if abs(s) > LIMIT + 1e-6) + sum(1 for s in right if abs(s) > LIMIT + 1e-6)
    print("whole recording: peak %.2f dBFS (%.4f); samples at full scale: %d; above the limiter's %.2f: %d"
          % (db(overall), overall, full, LIMIT, above))
    return 1 if full > 0 else 0


if __name__ == "__main__":
    sys.exit(main())
