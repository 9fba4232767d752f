#!/usr/bin/python3
"""Times earcut (Debian's python3-mapbox-earcut) on the terrain triangulation benchmark's rings
and runs tw_bench_terrain's triangulation benchmarks in the same run; prints each time and the
ratio of ours to earcut's. Times are processor time (the best of several runs), which a busy
machine disturbs less than wall-clock time.

usage: scripts/bench-earcut.py [BUILD_DIR]   (default build/default)
"""
import json
import os
import subprocess
import sys
import tempfile
import time
import timeit

import mapbox_earcut
import numpy as np

build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
bench = os.path.join(build, "bench", "terrain", "tw_bench_terrain")
shapes = ["star", "spiral", "circle"]
sizes = [100, 1000, 5000]

with tempfile.TemporaryDirectory() as rings:
    subprocess.run([bench, "--dump-rings", rings], check=True)
    earcut = {}
    for shape in shapes:
        for n in sizes:
            verts = np.loadtxt(os.path.join(rings, f"{shape}_{n}.txt"), dtype=np.float32).reshape(-1, 2)
            ends = np.array([len(verts)], dtype=np.uint32)
            run = lambda: mapbox_earcut.triangulate_float32(verts, ends)
            timer = timeit.Timer(run, timer=time.process_time)
            number = max(1, int(0.2 / max(timer.timeit(number=1), 1e-6)))
            earcut[(shape, n)] = min(timer.repeat(number=number, repeat=7)) / number * 1e6

out = subprocess.run([bench, "--benchmark_filter=BM_Triangulate(Previous)?/", "--benchmark_format=json",
                      "--benchmark_min_time=0.2", "--benchmark_repetitions=5"], check=True, capture_output=True,
                     text=True).stdout
ours = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    name, shape, n = b["run_name"].split("/")
    key = (name, shapes[int(shape)], int(n))
    ours[key] = min(ours.get(key, float("inf")), b["cpu_time"])  # microseconds

print(f"{'ring':<14}{'earcut us':>11}{'now us':>10}{'before us':>11}{'now/earcut':>12}{'before/earcut':>15}{'before/now':>12}")
for shape in shapes:
    for n in sizes:
        e = earcut[(shape, n)]
        now = ours[("BM_Triangulate", shape, n)]
        before = ours[("BM_TriangulatePrevious", shape, n)]
        print(f"{shape + ' ' + str(n):<14}{e:>11.1f}{now:>10.1f}{before:>11.1f}{now / e:>12.2f}{before / e:>15.2f}{before / now:>12.2f}")
