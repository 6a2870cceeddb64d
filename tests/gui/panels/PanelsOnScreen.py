#!/usr/bin/env python3
"""The main window's work area in a real window, used as a person would use it.

Starts the panels harness (kavrel_panels --control), moves the X server's
pointer and presses its keys with xdotool, and after each gesture compares
the harness's state dump with what the gesture must have done: editing a
property of two blocks at once (Return and Tab), undoing it with one Ctrl+Z,
dragging, resizing, maximising and restoring a child window, folding and
unfolding both side panels; then, on a DSP schematic, searching the palette
and dragging a module from it onto the editor. Pictures go as PNG into the
output folder.

Usage: PanelsOnScreen.py <kavrel_panels> <output folder>
Without a display it runs itself under xvfb-run.
"""

import json
import os
import shutil
import subprocess
import sys
import time

STEP = 0.06
SETTLE = 0.4

failures = []


def expect(what, actual, expected):
    if actual != expected:
        failures.append("%s: got %s, expected %s" % (what, actual, expected))
        print("FAILED", what, "\n   got:     ", actual, "\n   expected:", expected)
    else:
        print("ok", what)


class Harness:
    def __init__(self, program, folder, *options):
        self.folder = folder
        environment = dict(os.environ)
        environment["ASAN_OPTIONS"] = "detect_leaks=0"
        subprocess.run(["xdotool", "mousemove", "1390", "890"], check=True)
        self.process = subprocess.Popen([program, "--control", *options], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, cwd=folder, text=True, env=environment)
        deadline = time.time() + 60
        while True:
            state = self.dump()
            if state["shown"] and state["canvas"] is not None and self.window_shown():
                break
            if time.time() > deadline:
                raise AssertionError("the panels window did not show")
            time.sleep(0.2)
        time.sleep(SETTLE)

        # A freshly started window may let its first press go by.
        canvas = self.dump()["canvas"]
        for attempt in range(20):
            self.click(canvas[0] + 700, canvas[1] + 550)
            time.sleep(SETTLE)
            if self.dump()["presses"] > 0:
                break
        else:
            raise AssertionError("the window hears no click")

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise AssertionError("the harness ended while asked: " + command)
        return answer.strip()

    def dump(self):
        return json.loads(self.ask("dump"))

    def settled(self):
        time.sleep(SETTLE)
        state = self.dump()
        deadline = time.time() + 10
        while time.time() < deadline:
            time.sleep(0.2)
            again = self.dump()
            if {**again, "presses": 0} == {**state, "presses": 0}:
                return again
            state = again
        return state

    def wait_for(self, what, test, timeout=10):
        """The first state dump for which test holds; after timeout seconds
        the last one, the step counted as failed."""
        deadline = time.time() + timeout
        while True:
            state = self.dump()
            if test(state):
                return state
            if time.time() > deadline:
                failures.append("timed out waiting for " + what)
                print("FAILED waiting for", what, "\n   state:", json.dumps(state)[:600])
                return state
            time.sleep(0.1)

    def shot(self, name, part=""):
        time.sleep(SETTLE)
        answer = self.ask(("shot %s %s" % (name, part)).strip())
        if answer != "ok " + name:
            raise AssertionError("no picture: " + answer)
        print("picture:", os.path.join(self.folder, name))

    def window_shown(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Panels$"],
                               capture_output=True, text=True)
        return found.returncode == 0 and found.stdout.strip() != ""

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                raise AssertionError("the harness did not end when asked")
        if self.process.returncode != 0:
            raise AssertionError("the harness ended with %d" % self.process.returncode)

    def xdo(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True)
        time.sleep(STEP)

    def move(self, x, y):
        self.xdo("mousemove", str(x), str(y))

    def click(self, x, y, modifier=None):
        self.move(x, y)
        if modifier:
            self.xdo("keydown", modifier)
        self.xdo("click", "1")
        if modifier:
            self.xdo("keyup", modifier)

    def drag(self, start, offset, steps=6):
        self.move(*start)
        self.xdo("mousedown", "1")
        for k in range(1, steps + 1):
            self.move(start[0] + round(offset[0] * k / steps), start[1] + round(offset[1] * k / steps))
        time.sleep(SETTLE)
        self.xdo("mouseup", "1")

    def key(self, name):
        self.xdo("key", name)

    def type(self, text):
        self.xdo("type", "--delay", "40", text)


def centre(rect):
    return (rect[0] + rect[2] // 2, rect[1] + rect[3] // 2)


def names(state):
    return [b["name"] for b in state["blocks"]]


def property_walk(h):
    state = h.dump()
    blocks = state["blocks"]
    expect("seeded blocks", names(state), ["Mixer", "Limiter", "Router"])

    h.click(*centre(blocks[0]["screen"]))
    h.click(*centre(blocks[1]["screen"]), modifier="ctrl")
    state = h.settled()
    expect("ctrl-click selects two blocks", [b["selected"] for b in state["blocks"]], [True, True, False])
    expect("the sheet shows the mixed name", (state["sheet"]["selected"], state["sheet"]["name"]), (2, "<-->"))
    h.shot("sheet-mixed-pair-280.png", "sheet")

    for width in (131, 200, 312):
        h.ask("width %d" % width)
        h.shot("sheet-mixed-pair-%d.png" % width, "sheet")
    h.ask("width 280")
    state = h.settled()

    # Return commits the typed name to both blocks as one undo step.
    h.click(*centre(state["sheet"]["nameBox"]))
    h.key("ctrl+a")
    h.type("Bus")
    h.key("Return")
    state = h.settled()
    expect("return renames both", names(state), ["Bus", "Bus", "Router"])
    expect("one undo step", state["undoSteps"], 1)

    # Ctrl+Z on the canvas takes both names back.
    h.click(*centre(state["blocks"][2]["screen"]))
    h.key("ctrl+z")
    state = h.settled()
    expect("one ctrl+z reverts both", names(state), ["Mixer", "Limiter", "Router"])

    # Tab also commits.
    h.click(*centre(state["blocks"][0]["screen"]))
    h.click(*centre(state["blocks"][2]["screen"]), modifier="ctrl")
    state = h.settled()
    h.click(*centre(state["sheet"]["nameBox"]))
    h.key("ctrl+a")
    h.type("Zone")
    h.key("Tab")
    state = h.settled()
    expect("tab renames both", names(state), ["Zone", "Limiter", "Zone"])


def window_walk(h):
    state = h.dump()
    first = state["windows"][0]
    x, y, w, hh = first["bounds"]

    # The title-bar drag moves in steps of 10: 25 pixels are 20.
    title = first["title"]
    h.drag((title[0] + 40, title[1] + title[3] // 2), (25, 25))
    state = h.settled()
    expect("a 25-pixel drag moves 20", state["windows"][0]["bounds"], [x + 20, y + 20, w, hh])
    expect("the move is stored", state["stored"][:2], [x + 20, y + 20])
    x, y = x + 20, y + 20

    # The bottom-right corner of the 3-pixel border.
    screen = state["windows"][0]["screen"]
    # The room ends 16 pixels right of the window: grow by 10 across, 30 down.
    h.drag((screen[0] + screen[2] - 2, screen[1] + screen[3] - 2), (10, 30))
    state = h.settled()
    nx, ny, nw, nh = state["windows"][0]["bounds"]
    expect("a border drag resizes", ((nx, ny), nw > w + 5, nh > hh + 20), ((x, y), True, True))
    expect("the size is stored", state["stored"][2:], [nw, nh])
    h.shot("child-window-resized.png", "window")

    h.click(*centre(state["windows"][0]["maximise"]))
    state = h.settled()
    expect("maximise", state["windows"][0]["maximised"], True)
    h.shot("child-window-maximised.png", "window")
    h.click(*centre(state["windows"][0]["restore"]))
    state = h.settled()
    expect("restore returns exactly", (state["windows"][0]["maximised"], state["windows"][0]["bounds"]),
           (False, [nx, ny, nw, nh]))


def side_walk(h):
    state = h.dump()
    for side in ("library", "properties"):
        h.click(*centre(state[side]["fold"]))
    state = h.settled()
    expect("both side panels fold to 20 pixels",
           [(state[s]["folded"], state[s]["bounds"][2]) for s in ("library", "properties")], [(True, 20), (True, 20)])
    h.shot("side-panels-folded.png", "window")

    h.click(*centre(state["properties"]["strip"]))
    state = h.settled()
    expect("a click on the strip unfolds", (state["properties"]["folded"], state["properties"]["bounds"][2]), (False, 280))

    h.ask("online 1")
    state = h.settled()
    h.shot("sheet-online-cover.png", "sheet")
    expect("online", state["properties"]["online"], True)
    h.ask("online 0")

    h.ask("demo")
    h.shot("sheet-resources-and-action-list.png", "sheet")


def palette_walk(h):
    state = h.dump()
    expect("the schematic's feed shows the DSP module tree", state["palette"]["tree"], 2)
    expect("the schematic starts empty", state["modules"], [])

    h.click(*centre(state["palette"]["search"]))
    h.type("Level")
    h.key("Return")
    state = h.settled()
    expect("the search runs", state["palette"]["searching"], True)
    rows = {row[0]: row[1:] for row in state["palette"]["rows"]}
    expect("the search finds the Level module", "Level" in rows, True)
    h.shot("palette-search-level.png", "library")
    if "Level" not in rows:
        return

    # Dragged as a hand would: pressed on the leaf, moved across the panel's
    # edge in steps, let go over the canvas.
    canvas = state["canvas"]
    start = centre(rows["Level"])
    target = (canvas[0] + 153, canvas[1] + 317)
    h.move(*start)
    h.xdo("mousedown", "1")
    for k in range(1, 13):
        h.move(start[0] + round((target[0] - start[0]) * k / 12), start[1] + round((target[1] - start[1]) * k / 12))
    time.sleep(SETTLE)
    h.xdo("mouseup", "1")
    state = h.settled()
    expect("the drop places one Level module on the 10-pixel grid", state["modules"], [[28, 150, 310, "Level"]])
    h.shot("palette-drop-on-schematic.png", "window")

    # Escape ends the search and the tree comes back.
    h.click(*centre(state["palette"]["search"]))
    h.key("Escape")
    state = h.settled()
    expect("Escape ends the search", state["palette"]["searching"], False)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)

    program, folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])

    if shutil.which("xdotool") is None:
        sys.exit("xdotool is missing (scripts/deps installs it)")

    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1400x900x24", sys.executable, *sys.argv])

    h = Harness(program, folder)
    try:
        property_walk(h)
        window_walk(h)
        side_walk(h)
    finally:
        h.close()

    h = Harness(program, folder, "--schematic")
    try:
        palette_walk(h)
    finally:
        h.close()

    if failures:
        sys.exit("panels on screen: %d steps not as expected" % len(failures))
    print("panels on screen: all steps as expected")


if __name__ == "__main__":
    main()
