"""Par time, jumps and tolerance of a level's shipped timeline.

Tolerance: of N plays with every input event moved by a random -2..+2 frames (seeded), how many still
complete the level.

    python3 tools/levelgen/tolerance.py EXE SCENE [N]
"""

import json
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.normpath(os.path.join(HERE, "..", "..", "content", "replays"))


def completes(exe, scene, events, work):
    inp, save = os.path.join(work, "in.json"), os.path.join(work, "save.db")
    if os.path.exists(save):
        os.remove(save)
    with open(inp, "w") as f:
        json.dump({"events": events}, f)
    last = max(e["frame"] for e in events) + 600
    out = subprocess.run([exe, "--scene", scene, "--headless", "--frames", str(last), "--input", inp,
                          "--save-db", save, "--set-save", "totallives=5", "--trace", os.path.join(work, "t.jsonl")],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    done, died = None, False
    with open(os.path.join(work, "t.jsonl")) as f:
        for line in f:
            e = json.loads(line)
            if e["ev"] == "sound" and e["clip"] == "die" and done is None:
                died = True
            if e["ev"] == "save_write" and e["key"].startswith("level") and e["value"] == 1:
                done = e["frame"]
                break
    return done, died


if __name__ == "__main__":
    exe, scene = sys.argv[1], sys.argv[2]
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    with open(os.path.join(REPLAYS, f"{scene}.input.json")) as f:
        events = json.load(f)["events"]
    jumps = sum(1 for e in events if e["control"].endswith("space") and e["value"] == 1)
    rng = random.Random(13)
    with tempfile.TemporaryDirectory() as work:
        par, _ = completes(exe, scene, events, work)
        ok = 0
        for _ in range(n):
            moved = sorted(({**e, "frame": max(1, e["frame"] + rng.randint(-2, 2))} for e in events),
                           key=lambda e: e["frame"])
            done, died = completes(exe, scene, moved, work)
            ok += done is not None and not died
    print(json.dumps({"scene": scene, "par": round(par / 60, 1) if par else None, "jumps": jumps,
                      "tolerance": f"{ok}/{n}"}))
