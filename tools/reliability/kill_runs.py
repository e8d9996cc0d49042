#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments and checks that no acknowledged write is lost.

Each run starts `truckgame --headless --automation` on one data directory shared by all runs,
first checks that the store holds every write an earlier run had acknowledged (prefs.set that
answered ok), then does one kind of work and is killed at a random moment during it:

  writes  pipelined prefs.set requests (many in flight, answers read as they come)
  load    scene loads (GamePlay, MainMenu) with writes between them
  play    GamePlay loaded and frames stepped (the game writes its own keys), with writes
  task    a task played to its end (--kinds task, or among the others): the vehicle is taken
          through the task's targets in order, the game's triggers and its own result code do the
          rest; the kill comes at a random frame of the 6.7 s after the vehicle reaches the last
          target (the coins and the star half a second after the task is done, the next task
          opened a second later)

A write whose answer was read before the kill must be in the store with its value; one still in
flight may hold its new value or the one before. After a task run the next start finds the
task's result as play leaves it: nothing yet; its coins and its star (together, one transaction);
or those and the next task opened ("lockFrom"). Every run must also open the store without an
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


VEHICLE = "/Vehicles/PlainTruck"  # no cargo: every finished task earns three stars and 500 coins
TARGETS = (("CheckPointController", "NextCheckPoint"), ("ObjectController", "NextObject"),
           ("PhotoController", "NextPhoto"))
TASKS = (0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17, 18, 19)  # the tasks with targets (not the races)
RESULT_STEPS = 80  # requests of 5 frames each after the last target: 400 frames, 6.7 s


def task_chain(game, task):
    """The task's targets in the order they hand over: the one shown at start, then each one's
    successor, as the level itself links them."""
    root = "/Tasks/Task%d/" % task
    kind_of, shown = {}, []
    for kind, _ in TARGETS:
        for o in game.ask({"op": "find", "component": kind})["objects"]:
            if o["path"].startswith(root):
                kind_of[o["path"]] = kind
                if o["active_in_hierarchy"]:
                    shown.append(o["path"])
    if len(shown) != 1:
        return None
    chain = shown
    while len(chain) <= len(kind_of):
        kind = kind_of[chain[-1]]
        field = dict(TARGETS)[kind]
        nxt = game.ask({"op": "get", "path": chain[-1], "component": kind, "field": field})["value"]
        if not nxt or nxt.get("ref") not in kind_of:
            break
        chain.append(nxt["ref"])
    return chain


def result_keys(ints, task):
    return (ints.get("TotalCoins", 0), ints.get("Star%d" % task, 0), ints.get("lockFrom", 0))


def check_task_result(pending, stored, stats):
    """The result keys of the task killed last run: a state that play leaves them in."""
    task, (coins, star, lock) = pending["task"], pending["before"]
    opened = lock + 1 if task <= 18 and lock <= task else lock
    states = {(coins, star, lock): "none", (coins + 500, 3, lock): "coins_star",
              (coins + 500, 3, opened): "complete"}
    got = result_keys(stored, task)
    if got not in states:
        return "task %d: coins, star, lockFrom %r after the kill; before it %r" % (task, got, (coins, star, lock))
    stats["result_" + states[got]] += 1
    return None


def play_task(game, rng, run):
    """Starts a task with saved coins, no star and its own task opened, takes the vehicle through
    all but its last target and sends the requests that reach the last one and play on through
    the result. Returns (pending check, answer index of the first step after the last target)."""
    task = rng.choice(TASKS)
    coins = rng.randint(0, 100000)
    for key, value in (("SelectedTask", task), ("SelectedVehicle", 0), ("FreeMode", 0), ("TotalCoins", coins),
                       ("Star%d" % task, 0), ("lockFrom", task)):
        if not game.ask({"op": "prefs.set", "key": key, "int": value}).get("ok"):
            raise RuntimeError("run %d: prefs.set %s failed" % (run, key))
    game.ask({"op": "load", "scene": "GamePlay"})
    game.ask({"op": "step", "frames": 2})
    if task == 3:
        game.ask({"op": "step", "game_seconds": 10.5})  # its opening scene holds the targets back
    chain = task_chain(game, task)
    if not chain:
        raise RuntimeError("run %d: task %d shows no single first target" % (run, task))
    for path in chain[:-1]:
        at = game.ask({"op": "object", "path": path})["position"]
        game.ask({"op": "move", "path": VEHICLE, "position": at})
        # A checkpoint is taken at once; a photo point once the vehicle has stood in it a while.
        for _ in range(60):
            game.ask({"op": "step", "frames": 10})
            if not game.ask({"op": "object", "path": path}).get("active_in_hierarchy"):
                break
    at = game.ask({"op": "object", "path": chain[-1]})["position"]
    pending = {"task": task, "before": (coins, 0, task)}
    with game.lock:
        first = len(game.answers)
    game.send({"op": "move", "path": VEHICLE, "position": at})
    for _ in range(RESULT_STEPS):
        game.send({"op": "step", "frames": 5})
    return pending, first + 1


def run_once(exe, data_dir, rng, model, run, stats, pending_task, kinds):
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
        model[key] = {stored.get(key)}  # None: a write that never landed
    if pending_task:
        failure = check_task_result(pending_task.pop(), stored, stats)
        if failure:
            return "run %d: %s" % (run, failure)
    stats["opened"] += 1

    # 2. Work, then a kill at a random moment.
    kind = rng.choice(kinds)
    stats[kind] += 1
    if kind == "task":
        pending, first_step = play_task(game, rng, run)
        pending_task.append(pending)
        # Kill at a random one of the result's frames.
        wait_for = first_step + rng.randint(0, RESULT_STEPS)
        while True:
            with game.lock:
                if len(game.answers) >= wait_for:
                    break
            if game.proc.poll() is not None:
                return "run %d: the game ended during task %d" % (run, pending["task"])
            time.sleep(0.0005)
        time.sleep(rng.random() * 0.002)
        game.kill()
        return None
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
    ap.add_argument("--kinds", default="writes,load,play,task", help="the kinds of work to kill, comma-separated")
    args = ap.parse_args()
    kinds = args.kinds.split(",")
    rng = random.Random(args.seed)
    stats = {"opened": 0, "acknowledged": 0, "writes": 0, "load": 0, "play": 0, "task": 0,
             "result_none": 0, "result_coins_star": 0, "result_complete": 0}
    model = {}
    pending_task = []
    with tempfile.TemporaryDirectory(prefix="truckgame-kill-") as tmp:
        data_dir = args.data_dir or tmp
        for run in range(args.runs):
            failure = run_once(args.exe, data_dir, rng, model, run, stats, pending_task, kinds)
            if failure:
                print("FAIL:", failure)
                return 1
        # A last start checks the writes of the last killed run.
        final = dict(stats)
        failure = run_once(args.exe, data_dir, rng, model, args.runs, final, pending_task, ["writes"])
        if failure:
            print("FAIL:", failure)
            return 1
        for key in ("opened", "result_none", "result_coins_star", "result_complete"):
            stats[key] = final[key]
    if stats["task"] >= 5 and stats["result_coins_star"] + stats["result_complete"] == 0:
        # Most kills come after the result: none at all means the tasks are no longer finished.
        print("FAIL: none of %d task runs reached its result before the kill" % stats["task"])
        return 1
    print("%d runs killed (%d during writes, %d during scene loads, %d during play, %d during task "
          "results); %d acknowledged writes, 0 lost, 0 wrong; every store opened (%d opens); task results "
          "after the kill: %d none, %d coins and star, %d complete"
          % (args.runs, stats["writes"], stats["load"], stats["play"], stats["task"], stats["acknowledged"],
             stats["opened"], stats["result_none"], stats["result_coins_star"], stats["result_complete"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
