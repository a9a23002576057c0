#!/usr/bin/env python3
"""Runner frame cost and peak memory on generated crowd scenes.

Generates scenes of N game objects, each with one host whose machine has 5 variables,
2 events, a global transition and 3 states of 7 library actions (the crowd of
bench/scene_load_speed.cpp), runs `ludomat run SCENE --frames F` and `--frames 0` and
prints, per size: the processor time per frame ((frames F - frames 0) / F), the same over
the first --steady frames only, the load time, the peak resident memory of the run, and
the growth of the frame cost from the smallest size to each larger one beside the growth
of the scene.

The crowd's timer only grows, so from about frame 181 (3 s at 60 frames per second) its
comparison sends ALERT on every entry of Chase: each machine re-enters Chase until the
loop guard disables its host, all in one frame. The full figure includes that frame and
the idle frames after it; the steady figure is the frames before it (state changes every
half second).

  bench/runner_frame.py [--ludomat build/release/app/ludomat] [--sizes 1000,10000]
                        [--frames 300] [--steady 150] [--repeat 3]

Each figure is the best of --repeat runs (the machine is shared; the best run is the one
least disturbed).
"""

import argparse
import os
import subprocess
import sys
import tempfile


def state(name, nxt, variant):
    return (
        '{"Name": "%s", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "%s"}, '
        '{"FsmEvent": "ALERT", "ToState": "Chase"}], "Actions": [\n'
        '  {"$type": "Ludomat.Actions.SetFloatValue", "floatVariable": {"$var": "speed"}, "floatValue": %d.5},\n'
        '  {"$type": "Ludomat.Actions.FloatAdd", "$name": "Count up", "floatVariable": {"$var": "timer"}, '
        '"amount": 1, "everyFrame": true, "perSecond": true},\n'
        '  {"$type": "Ludomat.Actions.IntAdd", "intVariable": {"$var": "hits"}, "amount": %d},\n'
        '  {"$type": "Ludomat.Actions.FloatCompare", "firstFloat": {"$var": "timer"}, "secondFloat": 3, '
        '"tolerance": 0.01, "greaterThanEvent": "ALERT", "everyFrame": true},\n'
        '  {"$type": "Ludomat.Actions.BoolFlip", "boolVariable": {"$var": "alert"}},\n'
        '  {"$type": "Ludomat.Actions.SetStringValue", "stringVariable": {"$var": "label"}, "stringValue": "%s"},\n'
        '  {"$type": "Ludomat.Actions.Wait", "time": 0.5, "finishEvent": "FINISHED"}]}'
    ) % (name, nxt, variant + 1, variant + 1, name)


def scene(objects):
    states = ",\n".join([state("Idle", "Patrol", 0), state("Patrol", "Idle", 1), state("Chase", "Patrol", 2)])
    parts = []
    for i in range(objects):
        parts.append(
            '{"$id": %d, "name": "Enemy %d", "tag": "Untagged", "layer": 0, "active": true, "parent": null,\n'
            ' "position": [%d, 0, %d], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1],\n'
            ' "components": [{"$type": "Ludomat.LudomatFSM", "$id": %d,\n'
            '  "fsm": {"Name": "Brain", "StartState": "Idle", "Events": ["ALERT", "CALM"],\n'
            '   "Variables": {"FloatVariables": [{"Name": "speed", "Value": 2.5}, {"Name": "timer", "Value": 0}],\n'
            '    "IntVariables": [{"Name": "hits", "Value": 0}], "BoolVariables": [{"Name": "alert", "Value": false}],\n'
            '    "StringVariables": [{"Name": "label", "Value": "enemy"}]},\n'
            '   "GlobalTransitions": [{"FsmEvent": "CALM", "ToState": "Idle"}],\n'
            '   "States": [%s]}}]}' % (2 * i + 1, i, i % 100, i // 100, 2 * i + 2, states)
        )
    return '{"$type": "Scene", "name": "Crowd", "objects": [' + ",\n".join(parts) + "]}\n"


def run(ludomat, path, frames):
    """Processor seconds (user + system) and peak resident kilobytes of one run."""
    with subprocess.Popen([ludomat, "run", path, "--frames", str(frames)], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL) as proc:
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("ludomat run %s --frames %d failed (%d)" % (path, frames, proc.returncode))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ludomat", default="build/release/app/ludomat")
    parser.add_argument("--sizes", default="1000,10000")
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--steady", type=int, default=150)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    rows = []
    with tempfile.TemporaryDirectory(prefix="ludomat_runner_bench_") as folder:
        for n in sizes:
            path = os.path.join(folder, "crowd_%d.scene.json" % n)
            with open(path, "w", encoding="utf-8") as out:
                out.write(scene(n))
            loads = [run(args.ludomat, path, 0) for _ in range(args.repeat)]
            fulls = [run(args.ludomat, path, args.frames) for _ in range(args.repeat)]
            steadies = [run(args.ludomat, path, args.steady) for _ in range(args.repeat)] if args.steady > 0 else []
            load = min(t for t, _ in loads)
            full = min(t for t, _ in fulls)
            peak = max(m for _, m in fulls)
            frame_ms = max(full - load, 0.0) / args.frames * 1e3
            steady_ms = max(min(t for t, _ in steadies) - load, 0.0) / args.steady * 1e3 if steadies else 0.0
            rows.append((n, frame_ms, steady_ms, load * 1e3, peak / 1024.0))
    print("%8s %12s %12s %12s %12s %14s %14s" % ("objects", "frame_ms", "steady_ms", "load_ms", "peak_MB",
                                                 "frame_growth", "steady_growth"))
    for n, frame_ms, steady_ms, load_ms, peak_mb in rows:
        growth = frame_ms / rows[0][1] if rows[0][1] > 0 else 0.0
        steady_growth = steady_ms / rows[0][2] if rows[0][2] > 0 else 0.0
        print("%8d %12.3f %12.3f %12.1f %12.1f %9.1fx %9.1fx for %dx" % (n, frame_ms, steady_ms, load_ms, peak_mb,
                                                                          growth, steady_growth, n // sizes[0]))


if __name__ == "__main__":
    main()
