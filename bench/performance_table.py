#!/usr/bin/env python3
"""Runs every benchmark program of a build and prints docs/performance.md (with --write, writes it).

Every figure is a ratio of two measurements taken in the same run of the same program, so a busy
machine moves both sides. Usage:
    python3 bench/performance_table.py [--build build] [--write] [--only core,gameplay]
With --only, the rows of the programs not run are kept as the page has them.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# program folder -> extra arguments
PROGRAMS = {
    "core": ["--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
    "prefs": [],
    "data": [],
    "physics_world": [],
    "physics": [],
    "hierarchy": ["--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
    "ui": [],
    "gameplay": [],
    "gfx": [],
    "render_gl": [],
    "window": [],
}


def run(build, name, args):
    exe = os.path.join(build, "bench", name, "bench_" + name)
    if not os.path.exists(exe):
        return None, f"{exe} is not built"
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        path = out.name
    try:
        p = subprocess.run([exe, f"--benchmark_out={path}", "--benchmark_out_format=json"] + args,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        with open(path) as f:
            data = json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        return None, f"bench_{name} failed: {e}"
    finally:
        os.unlink(path)
    if p.returncode != 0:
        return None, f"bench_{name} exited with {p.returncode}: {p.stderr.strip()[-300:]}"
    return data["benchmarks"], None


class Results:
    """Runs by name: a median aggregate where there is one, else the median of the repetitions."""

    def __init__(self, benchmarks):
        self.runs = {}
        self.medians = {}
        self.errors = {}
        for b in benchmarks or []:
            name = b.get("run_name", b["name"])
            if b.get("error_occurred"):
                self.errors[name] = b.get("error_message", "error")
            elif b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    self.medians[name] = b
            else:
                self.runs.setdefault(name, []).append(b)

    def get(self, name, key="cpu_time"):
        if name in self.errors:
            raise LookupError(f"{name}: {self.errors[name]}")
        if name in self.medians:
            return self.medians[name][key]
        runs = self.runs.get(name)
        if not runs:
            raise LookupError(f"{name} did not run")
        return statistics.median(r[key] for r in runs)

    def all(self, name, key):
        return [r[key] for r in self.runs.get(name, [])]


def x(v):
    return f"{v:.2f}×"


def n(v):
    return f"{v:,.0f}"


# Each row: figure, target, program, and how the measured text is made from that program's results.
def core_rows():
    def msg(names, comps):
        return lambda r: x(r.get(f"BM_MessageNamesInTurn/{names}/{comps}") / r.get("BM_DirectVirtualCall"))

    rows = []
    for names in (1, 2, 8):
        rows.append((f"A message by name, {names} name{'s' if names > 1 else ''} sent in turn, to an object of "
                     "3 / 10 / 50 components (one receives it) vs a direct virtual call doing the same work",
                     "≤ 3× (3 and 10 components)", "core",
                     lambda r, names=names: " / ".join(msg(names, c)(r) for c in (3, 10, 50))))
    rows.append(("A message by text (the name looked up on each send) vs a direct virtual call", "small", "core",
                 lambda r: x(r.get("BM_MessageByText") / r.get("BM_DirectVirtualCall"))))
    rows.append(("A frame over 10,000 behaviours with Update, each with a pending scheduled call (none due), vs "
                 "the same frame with none", "≤ 2×", "core",
                 lambda r: x(r.get("BM_FrameWithPendingCalls/1") / r.get("BM_FrameWithPendingCalls/0"))))
    return rows


def gameplay_rows():
    tasks = (0, 4, 7, 10, 17)
    return [
        ("The real GamePlay scene driven by the in-process autopilot, game seconds per wall second "
         f"(median of 3), tasks {' / '.join(map(str, tasks))}", "≥ 3,000×", "gameplay",
         lambda r: " / ".join(n(r.get(f"AutopilotPlaysTask/{t}/iterations:1/repeats:3", "speedup")) for t in tasks)),
        ("The same with the tasks' AI vehicles: the rival (task 9), the police car (task 12), two traffic "
         "trucks (task 16), ten AI trucks (task 16 with eight more)", "≥ 1,000× with ten", "gameplay",
         lambda r: " / ".join(n(r.get(f"AutopilotWithAiVehicles/{a}/iterations:1/repeats:3", "speedup"))
                              for a in ("9/0", "12/0", "16/0", "16/8"))),
        ("A headless GamePlay frame (task 7, cargo vehicle) vs the same scene with every behaviour switched off",
         "small", "gameplay",
         lambda r: x(r.get("GamePlayFrameVsNoBehaviours/iterations:5/repeats:3", "ratio"))),
    ]


def other_rows():
    return [
        ("A store read vs a plain `std::unordered_map<std::string,int>` lookup", "≤ 2×", "prefs",
         lambda r: x(statistics.median(r.all("ReadVsMap/repeats:5", "ratio")))),
        ("A store write vs a bare SQLite UPDATE in its own transaction, same pragmas", "≤ 1.2×", "prefs",
         lambda r: x(statistics.median(r.all("WriteVsUpdate/min_time:0.300/repeats:5", "ratio")))),
        ("Loading a 5,000-object scene from JSON vs parsing the same file with nlohmann::json alone", "≤ 3×", "data",
         lambda r: x(r.get("LoadVsParse/iterations:20/repeats:5", "ratio"))),
        ("A scene of 60,000 objects vs one of 1,000 (copies of one five-object prefab), per object: the load, "
         "and its first 30 frames (process CPU time)", "≈ 1× (linear)", "data",
         lambda r: x(r.get("LoadAndFirstFrames/60000/iterations:1", "load_us_per_object")
                     / r.get("LoadAndFirstFrames/1000/iterations:1", "load_us_per_object")) + " / "
         + x(r.get("LoadAndFirstFrames/60000/iterations:1", "frame_us_per_object")
             / r.get("LoadAndFirstFrames/1000/iterations:1", "frame_us_per_object"))),
        ("One physics step with a vehicle on a height field, 50 static boxes and 20 triggers vs a bare Bullet world "
         "step with the same bodies and an equally filtering wheel ray caster", "≤ 3×", "physics_world",
         lambda r: x(r.get("StepVsBareBullet/filtered_rays:1", "ratio"))),
        ("One physics step of a one-vehicle scene through the engine's components (contacts delivered) vs bare "
         "Bullet with the same bodies and an equally filtering ray caster", "≤ 3×", "physics",
         lambda r: x(r.get("StepVsBareBullet/filtered_rays:1", "ratio"))),
        ("A frame of 1,000 spinning trigger volumes under a chain of 64 ancestors vs the same leaves under one "
         "ancestor (one physics step per frame)", "≤ 1.5×", "hierarchy",
         lambda r: x(r.get("BM_SpinningTriggersUnderAncestors/64") / r.get("BM_SpinningTriggersUnderAncestors/1"))),
        ("Hit-testing a pointer over a canvas of 500 elements vs a linear scan of their rectangles", "≤ 2×", "ui",
         lambda r: x(r.get("BM_HitTest500Elements/manual_time", "ratio_to_linear_scan"))),
        ("A frame with an unchanged UI of 500 elements (no pointer) vs a frame of 500 plain objects", "≤ 1.5×", "ui",
         lambda r: x(r.get("BM_FrameUnchangedUi/0/iterations:20/manual_time", "ratio_to_plain_objects"))),
        ("GamePlay at 1280×720 in a window on Mesa llvmpipe under Xvfb while driving, median (slowest) of "
         "5 samples of 120 frames, and vs an offscreen frame", "≥ 60 fps", "window",
         lambda r: (f"{r.get('GamePlayFramesWindowVsHeadless/iterations:1/manual_time', 'window_fps'):.0f} "
                    f"({r.get('GamePlayFramesWindowVsHeadless/iterations:1/manual_time', 'window_worst_fps'):.0f}) fps; "
                    + x(r.get('GamePlayFramesWindowVsHeadless/iterations:1/manual_time', 'window_vs_offscreen')))),
        ("Peak memory of the windowed game vs the headless process", "< 150 MB", "window",
         lambda r: (f"{r.get('GamePlayFramesWindowVsHeadless/iterations:1/manual_time', 'window_rss_mb'):.0f} MB ("
                    + x(r.get('GamePlayFramesWindowVsHeadless/iterations:1/manual_time', 'rss_window_vs_headless'))
                    + ")")),
        ("The same drive in a window at quality 0 / 2 / 4, picked on the settings panel, median (slowest) of 5 "
         "samples of 120 frames each, and peak memory", "≥ 60 fps at 2 and 4; < 150 MB", "window",
         lambda r: " / ".join(
             f"{r.get('GamePlayFramesWindowByQuality/iterations:1/manual_time', f'window_fps_q{q}'):.0f} "
             f"({r.get('GamePlayFramesWindowByQuality/iterations:1/manual_time', f'window_worst_fps_q{q}'):.0f}) fps, "
             f"{r.get('GamePlayFramesWindowByQuality/iterations:1/manual_time', f'window_rss_mb_q{q}'):.0f} MB"
             for q in (0, 2, 4))),
        ("Process start to the first frame on screen", "< 1 s", "window",
         lambda r: f"{r.get('StartToFirstFrameWindowVsHeadless/iterations:3', 'window_first_frame_ms'):.0f} ms"),
        ("Process start to the first main-menu frame whose PLAY answers a click, in a window, the 1.2 s splash "
         "taken out (median of 5), and vs the same road headless; the splash's own frames", "< 0.5 s", "window",
         lambda r: (f"{r.get('LaunchToInteractiveMenuWindowVsHeadless/iterations:1', 'window_interactive_ms'):.0f} ms ("
                    + x(r.get('LaunchToInteractiveMenuWindowVsHeadless/iterations:1', 'window_vs_headless'))
                    + f"); splash {r.get('LaunchToInteractiveMenuWindowVsHeadless/iterations:1', 'window_splash_ms'):.0f} ms")),
        ("The same drive in a window in the rain of a storm and in snowfall, quality 2, vs clear weather", "≥ 60 fps", "window",
         lambda r: (f"rain {r.get('GamePlayFramesInWeather/iterations:1/manual_time', 'window_fps_rain'):.0f} fps ("
                    + x(r.get('GamePlayFramesInWeather/iterations:1/manual_time', 'rain_vs_clear'))
                    + f"), snow {r.get('GamePlayFramesInWeather/iterations:1/manual_time', 'window_fps_snow'):.0f} fps ("
                    + x(r.get('GamePlayFramesInWeather/iterations:1/manual_time', 'snow_vs_clear')) + ")")),
        ("The GL backend's scene walk and UI list vs the bare renderer drawing the same prepared list", "small", "gfx",
         lambda r: x(1 + r.get("BM_Parts/min_time:1.000/manual_time", "walk_x_bare")) + " / "
         + x(1 + r.get("BM_Parts/min_time:1.000/manual_time", "ui_x_bare"))),
        ("The representative render frame vs an empty frame, quality 0 / 2 / 4, offscreen", "≥ 60 fps", "render_gl",
         lambda r: " / ".join(f"{r.get(f'BM_SceneFrame/{q}/min_time:2.000/manual_time', 'fps'):.0f} fps "
                              f"({x(r.get(f'BM_SceneFrame/{q}/min_time:2.000/manual_time', 'x_empty'))})" for q in (0, 2, 4))),
    ]


HEADER = """# Performance

Every figure is a ratio against a baseline measured in the same run of the same program, so it
holds on a noisy machine; lower is better unless stated. This page is written by
`python3 bench/performance_table.py --write`, which builds nothing: build the normal build first
(`./test` or `cmake --build build`). It runs every program under `build/bench/` once.

"""

NOTES = """
Notes:
- The message figures use a pre-interned name (`eng::Name`), as per-frame callers do. Each
  component type keeps a table from interned name to its method; objects whose components are of
  the same types in the same order share one table from name to receivers, built once from those,
  and an object holds only a pointer to it (taken again when its components change). So a mix of
  names costs the same as one name, and objects carry no cache of recent sends. A send by text
  keeps the last text's id by its address, checked against the name's bytes.
- Scheduled calls live in one heap; a frame looks only at its top, which is why pending calls cost
  nothing while none is due.
- Physics keys each body once and takes the keys again only after a field of a collider, rigid
  body or wheel was written (the registry's setters report it; C++ writers call `FieldsChanged()`)
  or a body's colliders moved relative to it, so an unchanged scene pays nothing for its fields.
  Poses are pushed from the list of transforms changed since the last step (with what lies under
  them): a collider that did not move is not looked at; rigid bodies are looked at every step.
- The autopilot figures drive the real scene through its own on-screen controls until the task's
  last target is reached and the truck stops, 60 game seconds at most; tasks 9 and 12 have no
  targets, so the autopilot drives a loop ahead of the start there. Each figure is game time over
  wall time; the programs also print it over this process's CPU time (`cpu_speedup`), which a
  shared machine moves less.
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--only", default="")
    a = ap.parse_args()
    only = set(filter(None, a.only.split(",")))
    rows = core_rows() + gameplay_rows() + other_rows()
    wanted = [p for p in PROGRAMS if not only or p in only]
    results, failures = {}, {}
    load_before = os.getloadavg()
    for p in wanted:
        print(f"running bench_{p} ...", file=sys.stderr)
        benchmarks, error = run(a.build, p, PROGRAMS[p])
        results[p] = Results(benchmarks)
        if error:
            failures[p] = error
    # With --only, the rows of programs not run keep what the page says now, so no row is lost.
    page = os.path.join(ROOT, "docs", "performance.md")
    kept = {}
    if only and os.path.exists(page):
        with open(page) as f:
            for line in f:
                cells = line.split(" | ")
                if line.startswith("| ") and len(cells) == 4:
                    kept[cells[0][2:]] = line.rstrip("\n")
    lines = ["| Figure | Target | Measured | Program |", "| --- | --- | --- | --- |"]
    for figure, target, program, measure in rows:
        if program not in results:
            if figure in kept:
                lines.append(kept[figure])
            continue
        if program in failures:
            measured = "not measured: " + failures[program].replace("|", "/").replace("\n", " ")
        else:
            try:
                measured = measure(results[program])
            except (LookupError, ZeroDivisionError, statistics.StatisticsError) as e:
                measured = "not measured: " + str(e).replace("|", "/").replace("\n", " ")
        lines.append(f"| {figure} | {target} | {measured} | `build/bench/{program}/bench_{program}` |")
    load = f"{load_before[0]:.1f} at the start, {os.getloadavg()[0]:.1f} at the end"
    ran = f" of {', '.join('bench_' + p for p in wanted)}" if only else ""
    text = (HEADER + f"Load average (1 minute) during the last run{ran}: {load}.\n\n" + "\n".join(lines) + "\n"
            + NOTES)
    print(text, end="")
    if a.write:
        with open(os.path.join(ROOT, "docs", "performance.md"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
