#!/usr/bin/env python3
"""Plays many levels in one process and checks that resident memory plateaus.

Usage: memory_plateau.py BINARY [--levels 40] [--limit-mib 250] [--growth 0.10] [--window]

Headless by default (a few seconds per level). With --window the game runs in a real window on
an Xvfb display that the script starts itself (SDL_VIDEODRIVER=x11, sound mixed by SDL's dummy
audio driver), so every frame is drawn and presented as a player's is; a windowed level plays
in real time (30-45 s), 40 levels take about 25 minutes.

Resident memory (VmRSS) is read from /proc when the autoplay reports each level, which is the
moment the next level has appeared (same point of every level). One reading depends on which
picture is loaded at that moment (the six pictures of a mode differ by up to ~12 %; after the
sixth level the pictures are random replays), so the comparison uses medians of six level ends.
Checks, exit code 1 on failure:
  * the median of the last six level ends is within `growth` of the median of levels 2-7 (the
    memory after the last levels against the memory after the first ones);
  * no level after the first six ends more than `growth` above the highest of those six, or
    `picture-slack-mib` above it if that is more. A level end is read when the next picture
    has appeared, so the first six readings see pictures 2-7: the mode's first picture (the
    heaviest shipped one, ~25 MiB more than the lightest) comes next only in a random replay
    later, and reads that much higher without anything having grown;
  * the peak (VmHWM) stays under `limit-mib`.
The single readings after level 2 and after the last level are printed as well.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def status_kib(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def start_xvfb():
    """An Xvfb on a free display number; returns (process, display name)."""
    rfd, wfd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x2000x24",
                             "-nolisten", "tcp"], pass_fds=(wfd,), stderr=subprocess.DEVNULL)
    os.close(wfd)
    number = b""
    deadline = time.time() + 20
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(rfd, 16)
        if not chunk:
            break
        number += chunk
    os.close(rfd)
    if not number.strip().isdigit():
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--levels", type=int, default=40)
    ap.add_argument("--limit-mib", type=float, default=250)
    ap.add_argument("--growth", type=float, default=0.10)
    ap.add_argument("--first-pass", type=int, default=6)
    ap.add_argument("--picture-slack-mib", type=float, default=24)
    ap.add_argument("--window", action="store_true",
                    help="play in a window on an Xvfb display started for the run")
    ap.add_argument("extra", nargs="*", help="more arguments for the game (e.g. --fixed-dt)")
    a, unknown = ap.parse_known_args()
    a.extra += [x for x in unknown if x != "--"]
    with tempfile.TemporaryDirectory(prefix="colorgame-plateau-") as tmp:
        cmd = [a.binary, "--autoplay", str(a.levels), "--out", tmp + "/out",
               "--data-dir", tmp + "/data", "--seed", "1"] + a.extra
        env = dict(os.environ)
        xvfb = None
        if a.window:
            xvfb, env["DISPLAY"] = start_xvfb()
            env["SDL_VIDEODRIVER"] = "x11"
            env["SDL_AUDIODRIVER"] = "dummy"
        else:
            cmd.insert(1, "--headless")
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                env=env)
        rss = {}
        peak = None
        level_re = re.compile(r"^autoplay: level (\d+)/(\d+)")
        for line in proc.stdout:
            m = level_re.match(line)
            if not m:
                continue
            k = int(m.group(1))
            rss[k] = status_kib(proc.pid, "VmRSS")
            peak = status_kib(proc.pid, "VmHWM") or peak
            print(f"level {k:3d}: VmRSS {rss[k] / 1024:7.1f} MiB", flush=True)
        rc = proc.wait()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    if rc != 0 or len(rss) < a.levels or a.levels < 12 or None in rss.values():
        print(f"memory_plateau: the run did not play {a.levels} levels (exit code {rc}; at least "
              "12 are needed)")
        return 1
    failures = []
    after2, last = rss[2], rss[a.levels]
    early = statistics.median(rss[k] for k in range(2, 8))
    late = statistics.median(rss[k] for k in range(a.levels - 5, a.levels + 1))
    if late > early * (1 + a.growth):
        failures.append(f"the last six levels end at {late / 1024:.1f} MiB (median), more than "
                        f"{a.growth:.0%} above {early / 1024:.1f} MiB for levels 2-7")
    first = max(rss[k] for k in range(1, a.first_pass + 1))
    later = max(rss[k] for k in range(a.first_pass + 1, a.levels + 1))
    if later > max(first * (1 + a.growth), first + a.picture_slack_mib * 1024):
        failures.append(f"a later level ends at {later / 1024:.1f} MiB, more than {a.growth:.0%} "
                        f"and {a.picture_slack_mib:.0f} MiB above the first {a.first_pass} "
                        f"levels' {first / 1024:.1f} MiB")
    if peak is not None and peak > a.limit_mib * 1024:
        failures.append(f"peak {peak / 1024:.1f} MiB is over {a.limit_mib:.0f} MiB")
    print(f"memory_plateau: median of levels 2-7 {early / 1024:.1f} MiB, of the last six "
          f"{late / 1024:.1f} MiB ({(late / early - 1):+.1%}); after 2 levels "
          f"{after2 / 1024:.1f} MiB, after {a.levels} {last / 1024:.1f} MiB "
          f"({(last / after2 - 1):+.1%}); highest of levels 1-{a.first_pass} "
          f"{first / 1024:.1f} MiB, of later levels {later / 1024:.1f} MiB; peak "
          f"{(peak or 0) / 1024:.1f} MiB")
    for f in failures:
        print("memory_plateau: FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
