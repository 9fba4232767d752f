"""Writes an input timeline for a level from a short route, by playing the level as it goes.

A route is a list of steps: hold or release directions, jump, wait a number of frames, or wait until
the ball has passed a position. Every "until" step plays the level headless with the timeline so far
and reads the ball's poses from the event trace, so the timeline follows the level as it really
plays. Used to draft timelines while designing levels.

    python3 pilot.py EXE SCENE ROUTE.json OUT.input.json
"""

import json
import os
import subprocess
import sys
import tempfile

RIGHT, LEFT, SPACE = "<Keyboard>/rightArrow", "<Keyboard>/leftArrow", "<Keyboard>/space"


def play(exe, scene, events, frames, workdir):
    inp = os.path.join(workdir, "in.json")
    trace = os.path.join(workdir, "trace.jsonl")
    save = os.path.join(workdir, "save.db")
    if os.path.exists(save):
        os.remove(save)  # every run starts from a fresh save, with no checkpoint reached
    with open(inp, "w") as f:
        json.dump({"events": events}, f)
    subprocess.run([exe, "--scene", scene, "--headless", "--frames", str(frames), "--input", inp,
                    "--trace", trace, "--watch", "p", "--save-db", os.path.join(workdir, "save.db"),
                    "--set-save", "totallives=5"], check=True, stdout=subprocess.DEVNULL)
    out = []
    with open(trace) as f:
        for line in f:
            out.append(json.loads(line))
    return out


def build(exe, scene, route, log=print):
    events = []
    frame = 10
    held = {}
    landed = False
    with tempfile.TemporaryDirectory() as work:

        def press(control, value):
            events.append({"frame": frame, "control": control, "value": value})

        steps = []
        for step in route:
            # A jump is pressed once the ball is on the ground, as a player would.
            steps += [("until", "ground", None, 600), ("settle",), step] if step[0] == "jump" else [step]
        for step in steps:
            op, *args = step
            if op in ("right", "left"):
                other = LEFT if op == "right" else RIGHT
                if held.get(other):
                    press(other, 0)
                    held[other] = False
                ctl = RIGHT if op == "right" else LEFT
                if not held.get(ctl):
                    press(ctl, 1)
                    held[ctl] = True
            elif op == "stop":
                for ctl in (RIGHT, LEFT):
                    if held.get(ctl):
                        press(ctl, 0)
                        held[ctl] = False
            elif op == "jump":
                press(SPACE, 1)
                frame += args[0] if args else 6
                press(SPACE, 0)
            elif op == "settle":
                # Just landed: give the ball a few frames on the ground, so that a press a little early
                # still finds it there.
                if landed:
                    frame += 4
            elif op == "wait":
                frame += args[0]
            elif op == "until":
                # ("until", "x>", 25) — the first pose after `frame` meeting the test.
                key = args[0]
                value = args[1] if len(args) > 1 else None
                limit = args[2] if len(args) > 2 else 1500
                start = frame
                evs = play(exe, scene, events, frame + limit, work)
                hit = None
                poses = [e for e in evs if e["ev"] == "pose" and e["frame"] > frame - 3]
                if key == "ground":
                    # On the ground the vertical speed holds still; in the air gravity changes it every step.
                    for a, b, c in zip(poses, poses[1:], poses[2:]):
                        if c["frame"] > frame and abs(b["vy"] - a["vy"]) < 0.08 and abs(c["vy"] - b["vy"]) < 0.08:
                            hit = c["frame"]
                            break
                    poses = []
                for e in poses:
                    if e["ev"] != "pose" or e["frame"] <= frame:
                        continue
                    v = e[key[0]] if key[0] in "xy" else e[key[:2]]
                    test = key[-1]
                    if (test == ">" and v >= value) or (test == "<" and v <= value):
                        hit = e["frame"]
                        break
                if hit is None:
                    write(os.path.join(tempfile.gettempdir(), f"{scene}.partial.input.json"), events)
                    last = [e for e in evs if e["ev"] == "pose"][-1]
                    raise SystemExit(f"{scene}: {step} never met; ball at {last['x']:.2f},{last['y']:.2f} "
                                     f"frame {last['frame']}")
                landed = key == "ground" and hit > start + 1
                frame = hit
                if key != "ground":
                    log(f"  {step} at frame {frame}")
            else:
                raise SystemExit(f"unknown step {step}")
    for ctl in (RIGHT, LEFT):
        if held.get(ctl):
            events.append({"frame": frame, "control": ctl, "value": 0})
    return events


def write(path, events):
    with open(path, "w") as f:
        f.write('{"events": [\n')
        f.write(",\n".join("  " + json.dumps(e) for e in events))
        f.write("\n]}\n")


if __name__ == "__main__":
    exe, scene, route_file, out = sys.argv[1:5]
    with open(route_file) as f:
        route = json.load(f)
    write(out, build(exe, scene, route))
