#!/usr/bin/env python3
"""Plays every task in a loop, headless, and reports the process's memory once a minute.

One `truckgame --headless --automation` process: for each task in turn (and each vehicle in
turn) it saves the selection, loads GamePlay, drives with the pedal held and the steering
swinging for `--task-seconds` of game time, pauses and resumes through the HUD, then goes to the
next task. Every minute it prints the resident anonymous memory (RssAnon) and its ratio to the value at the
end of the first minute (when every task has been loaded once); at the end it says whether the
last minute is within `--tolerance` of it.

    tools/reliability/soak.py --exe build/truckgame --minutes 60
"""
import argparse
import json
import math
import subprocess
import sys
import tempfile
import time


def rss_kib(pid):
    """Resident anonymous memory (heap and stacks): shared libraries paged out and back in by the
    system do not move it."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("RssAnon:"):
                return int(line.split()[1])
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True)
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--tasks", type=int, default=20)
    ap.add_argument("--vehicles", type=int, default=3)
    ap.add_argument("--task-seconds", type=float, default=30)
    ap.add_argument("--tolerance", type=float, default=0.05)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="truckgame-soak-") as data:
        game = subprocess.Popen([args.exe, "--headless", "--automation", "--data-dir", data, "--seed", "1"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True, bufsize=1)

        def ask(req):
            game.stdin.write(json.dumps(req) + "\n")
            game.stdin.flush()
            answer = json.loads(game.stdout.readline())
            return answer

        start = time.monotonic()
        samples = []  # (minute, KiB)
        plays = 0
        errors = 0
        log_next = 0
        while time.monotonic() - start < args.minutes * 60:
            task = plays % args.tasks
            vehicle = (plays // args.tasks) % args.vehicles
            for key, value in (("SelectedTask", task), ("SelectedVehicle", vehicle), ("FreeMode", 0)):
                ask({"op": "prefs.set", "key": key, "int": value})
            if not ask({"op": "load", "scene": "GamePlay"}).get("ok"):
                errors += 1
            ask({"op": "axis", "name": "Vertical", "value": 1})
            steps = int(args.task_seconds * 60 / 30)
            for s in range(steps):
                ask({"op": "axis", "name": "Horizontal", "value": math.sin(s / 7.0)})
                ask({"op": "step", "frames": 30})
                if s == steps // 2:
                    ask({"op": "click", "path": "/Canvas/HUD/PauseButton"})
                    ask({"op": "step", "frames": 5})
                    ask({"op": "click", "path": "/Canvas/PausePanel/Window/Buttons/ResumeButton"})
            ask({"op": "axis", "name": "Vertical", "value": None})
            ask({"op": "axis", "name": "Horizontal", "value": None})
            plays += 1
            minute = int((time.monotonic() - start) // 60)
            if not samples or minute > samples[-1][0]:
                kib = rss_kib(game.pid)
                samples.append((minute, kib))
                first = samples[1][1] if len(samples) > 1 else kib
                # The minute's lines: most have left memory and come back from the log file.
                log_next = ask({"op": "log", "since": log_next})["next"]
                lines = log_next
                print("minute %3d: %7.1f MiB (%.3f of the first minute), %d plays, %d log lines" %
                      (minute, kib / 1024, kib / first, plays, lines), flush=True)
        ask({"op": "quit"})
        game.wait()
    first, last = samples[min(1, len(samples) - 1)][1], samples[-1][1]
    ratio = last / first
    ok = abs(ratio - 1) <= args.tolerance and errors == 0
    print("%d plays over %.0f minutes; memory %.3f of the first minute (%s); %d failed loads" %
          (plays, args.minutes, ratio, "within" if ok else "NOT within", errors))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
