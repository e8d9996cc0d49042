#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments and checks that no acknowledged write is lost.

Each run starts `truckgame --headless --automation` on one data directory shared by all runs,
first checks that the store holds every write an earlier run had acknowledged (prefs.set that
answered ok), then does one kind of work and is killed at a random moment during it:

  writes  pipelined prefs.set requests (many in flight, answers read as they come)
  load    scene loads (GamePlay, MainMenu) with writes between them
  play    GamePlay loaded and frames stepped (the game writes its own keys), with writes

A write whose answer was read before the kill must be in the store with its value; one still in
flight may hold its new value or the one before. Every run must also open the store without an
error line. Exit status 0 when all runs pass; the figures go to standard output.

    tools/reliability/kill_runs.py --exe build/truckgame --runs 1000 --seed 1
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time


class Game:
    def __init__(self, exe, data_dir, seed):
        self.proc = subprocess.Popen(
            [exe, "--headless", "--automation", "--data-dir", data_dir, "--seed", str(seed)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.answers = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.answers.append(json.loads(line))

    def send(self, request):
        self.proc.stdin.write((json.dumps(request) + "\n").encode())

    def ask(self, request, timeout=120):
        """Sends one request and waits for its answer (nothing else may be in flight)."""
        with self.lock:
            n = len(self.answers)
        self.send(request)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                if len(self.answers) > n:
                    return self.answers[n]
            if self.proc.poll() is not None:
                break
            time.sleep(0.001)
        raise RuntimeError("no answer to %s" % json.dumps(request))

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        self.reader.join()
        with self.lock:
            return list(self.answers)


def run_once(exe, data_dir, rng, model, run, stats):
    game = Game(exe, data_dir, run)
    # 1. Everything acknowledged before survives, and the store opened cleanly.
    dump = game.ask({"op": "prefs.dump"})
    if not dump.get("ok"):
        return "prefs.dump failed: %s" % dump
    stored = dict(dump["ints"])
    for key, accepted in model.items():
        if stored.get(key) not in accepted:
            return "run %d: %s holds %r, expected one of %r" % (run, key, stored.get(key), sorted(accepted))
    log = game.ask({"op": "log"})
    errors = [l["text"] for l in log["lines"] if l["level"] == "error" and "PrefStore" in l["text"]]
    if errors:
        return "run %d: the store reported %s" % (run, errors[0])
    # What the store holds now is the one accepted value of each key.
    for key in model:
        model[key] = {stored[key]}
    stats["opened"] += 1

    # 2. Work, then a kill at a random moment.
    kind = rng.choice(["writes", "load", "play"])
    stats[kind] += 1
    base = len(game.answers)
    sent = []  # (answer index, key, value)
    if kind in ("load", "play"):
        scene = "GamePlay" if kind == "play" or rng.random() < 0.5 else "MainMenu"
        game.send({"op": "load", "scene": scene})
        sent.append((None, None, None))
    for i in range(rng.randint(20, 400)):
        key = "k%d" % rng.randint(0, 49)
        value = rng.randint(-2**31, 2**31 - 1)
        game.send({"op": "prefs.set", "key": key, "int": value})
        sent.append((i, key, value))
        model.setdefault(key, {None} if key not in stored else {stored[key]})
        if kind == "play" and i % 10 == 0:
            game.send({"op": "step", "frames": rng.randint(1, 30)})
            sent.append((None, None, None))
    time.sleep(rng.random() * 0.05)
    answers = game.kill()[base:]
    # 3. Acknowledged writes become the only accepted value; those in flight may land or not.
    in_flight = {}
    for position, (i, key, value) in enumerate(sent):
        if key is None:
            continue
        if position < len(answers):
            if not answers[position].get("ok"):
                return "run %d: prefs.set %s answered %s" % (run, key, answers[position])
            model[key] = {value}
            in_flight.pop(key, None)
            stats["acknowledged"] += 1
        else:
            in_flight.setdefault(key, set()).add(value)
    for key, values in in_flight.items():
        # Any of the values sent after the last acknowledged one may be the one on disk.
        model[key] = model[key] | values
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True)
    ap.add_argument("--runs", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--data-dir", help="kept afterwards; default a temporary folder")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    stats = {"opened": 0, "acknowledged": 0, "writes": 0, "load": 0, "play": 0}
    model = {}
    with tempfile.TemporaryDirectory(prefix="truckgame-kill-") as tmp:
        data_dir = args.data_dir or tmp
        for run in range(args.runs):
            failure = run_once(args.exe, data_dir, rng, model, run, stats)
            if failure:
                print("FAIL:", failure)
                return 1
        # A last start checks the writes of the last killed run.
        failure = run_once(args.exe, data_dir, rng, model, args.runs, dict(stats))
        if failure:
            print("FAIL:", failure)
            return 1
    print("%d runs killed (%d during writes, %d during scene loads, %d during play); "
          "%d acknowledged writes, 0 lost, 0 wrong; every store opened (%d opens)"
          % (args.runs, stats["writes"], stats["load"], stats["play"], stats["acknowledged"],
             stats["opened"] + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
