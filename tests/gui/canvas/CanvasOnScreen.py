#!/usr/bin/env python3
"""The design canvas in a real window, used as a person would use it.

Starts the canvas harness (kavrel_canvas --control), moves the X server's
pointer and presses its keys with xdotool, one step at least 50 ms after the
last, and after each gesture compares the harness's state dump with what the
gesture must have done. Pictures of the canvas go as PNG into the output
folder: a selected block, a band, a move in outline mode, the title block.

Usage: CanvasOnScreen.py <kavrel_canvas> <output folder>
Without a display it runs itself under xvfb-run.
"""

import json
import os
import shutil
import subprocess
import sys
import time

STEP = 0.06            # seconds between two input events
SETTLE = 0.4           # seconds for the harness to act on a gesture and repaint

# The seeded blocks of the harness, in the sheet's order (x, y, w, h).
SEED = [(100, 100, 120, 60), (300, 100, 120, 60), (500, 100, 120, 60),
        (100, 300, 120, 60), (300, 300, 120, 60), (800, 400, 200, 100)]
A, B, C, D, E, F = range(6)


class Harness:
    def __init__(self, program, folder, *options):
        self.folder = folder
        environment = dict(os.environ)
        # The harness's own leaks are not what this test is about; the test
        # programs check those.
        environment["ASAN_OPTIONS"] = "detect_leaks=0"
        # The pointer starts away from where the window comes, so that the
        # window's first pointer event is the test's own.
        subprocess.run(["xdotool", "mousemove", "1279", "1000"], check=True)
        self.process = subprocess.Popen([program, "--control", *options], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, cwd=folder, text=True, env=environment)
        self.origin = (0, 0)
        deadline = time.time() + 30
        while True:
            state = self.dump()
            # Input that waits behind the first paint (fonts loading, a slow
            # sanitizer build) can lose a click: start once it is drawn.
            if state["paints"] > 0 and self.window_shown():
                break
            if time.time() > deadline:
                raise AssertionError("the canvas window did not show")
            time.sleep(0.2)
        self.origin = (state["canvas"][0], state["canvas"][1])
        time.sleep(SETTLE)

        # In its first moments a freshly started window (a sanitizer build,
        # fonts still loading) may let a press go by: a click on the empty
        # canvas, which changes nothing, until one is heard.
        for attempt in range(20):
            self.click(640, 40)
            time.sleep(SETTLE)
            if self.dump()["presses"] > 0:
                break
        else:
            raise AssertionError("the canvas hears no click")
        print("clicks heard after", attempt + 1, "tries")

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise AssertionError("the harness ended while asked: " + command)
        return answer.strip()

    def dump(self):
        return json.loads(self.ask("dump"))

    def shot(self, name):
        time.sleep(SETTLE)
        answer = self.ask("shot " + name)
        if answer != "ok " + name:
            raise AssertionError("no picture: " + answer)
        print("picture:", os.path.join(self.folder, name))

    def window_shown(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Canvas$"],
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

    # Input through the X server, in canvas coordinates.
    def xdo(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True)
        time.sleep(STEP)

    def move(self, x, y):
        self.xdo("mousemove", str(self.origin[0] + x), str(self.origin[1] + y))

    def click(self, x, y, button=1, modifier=None):
        self.move(x, y)
        if modifier:
            self.xdo("keydown", modifier)
        self.xdo("click", str(button))
        if modifier:
            self.xdo("keyup", modifier)

    def press_and_move(self, start, offset, steps=6):
        """Presses the left button at start and moves by offset in steps;
        the button stays down."""
        self.move(*start)
        self.xdo("mousedown", "1")
        for k in range(1, steps + 1):
            self.move(start[0] + round(offset[0] * k / steps), start[1] + round(offset[1] * k / steps))
        time.sleep(SETTLE)

    def release(self):
        self.xdo("mouseup", "1")

    def key(self, name):
        self.xdo("key", name)


failures = []


def expect(what, actual, expected):
    if actual != expected:
        failures.append("%s: got %s, expected %s" % (what, actual, expected))
        print("FAILED", what, "\n   got:     ", actual, "\n   expected:", expected)
    else:
        print("ok", what)


def blocks(state):
    return [(b["x"], b["y"], b["w"], b["h"]) for b in state["blocks"]]


def selected(state):
    return [i for i, b in enumerate(state["blocks"]) if b["selected"]]


def settled(harness):
    """The state once the harness has caught up with the input: two dumps in
    a row alike (a loaded machine may take longer than SETTLE)."""
    time.sleep(SETTLE)
    state = harness.dump()
    deadline = time.time() + 10
    while time.time() < deadline:
        time.sleep(0.2)
        again = harness.dump()
        if {**again, "paints": 0} == {**state, "paints": 0}:
            return again
        state = again
    return state


def centre(index):
    x, y, w, h = SEED[index]
    return (x + w // 2, y + h // 2)


def moved(indices, dx, dy):
    return [(x + dx, y + dy, w, h) if i in indices else (x, y, w, h) for i, (x, y, w, h) in enumerate(SEED)]


def canvas_walk(program, folder):
    h = Harness(program, folder, "--simplify-count", "2")
    try:
        state = h.dump()
        expect("seeded sheet", (blocks(state), selected(state), state["undoSteps"]), (SEED, [], 0))

        h.click(*centre(A))
        expect("click selects one block", selected(settled(h)), [A])
        h.shot("canvas-selected-block.png")

        h.click(*centre(B), modifier="ctrl")
        expect("ctrl-click adds a block", selected(settled(h)), [A, B])
        h.click(*centre(A), modifier="ctrl")
        expect("ctrl-click takes a block away", selected(settled(h)), [B])

        # Drawn downwards, the band takes the blocks it encloses: D and E, not
        # A and B, which it only touches.
        h.press_and_move((80, 140), (360, 240))
        expect("band shows while drawn", settled(h)["band"], True)
        h.shot("canvas-band.png")
        h.release()
        state = settled(h)
        expect("band drawn down takes enclosed blocks", (selected(state), state["band"]), ([D, E], False))
        expect("clicks and a band record no undo", state["undoSteps"], 0)

        # A drag of about (57, 33) lands on the grid at (50, 30), as one undo group.
        h.press_and_move(centre(D), (57, 33))
        h.release()
        state = settled(h)
        expect("drag moves the selection by (50, 30)", blocks(state), moved({D, E}, 50, 30))
        expect("one drag is one undo group", state["undoSteps"], 1)

        h.key("ctrl+z")
        state = settled(h)
        expect("ctrl+z puts the blocks back", (blocks(state), state["undoSteps"]), (SEED, 0))

        h.key("Escape")
        expect("escape unselects", selected(settled(h)), [])

        # D and E are a row: the paste goes below it by their height + 10.
        h.click(*centre(D))
        h.click(*centre(E), modifier="ctrl")
        h.key("ctrl+c")
        h.key("ctrl+v")
        state = settled(h)
        expect("ctrl+c, ctrl+v pastes the row below itself",
               blocks(state), SEED + [(100, 370, 120, 60), (300, 370, 120, 60)])
        expect("the paste is selected", selected(state), [6, 7])
        expect("the paste is one undo group", (state["undoSteps"], state["copied"]), (1, 2))

        # The canvas menu offers Paste and Undo; Undo from it takes the paste back.
        h.click(700, 700, button=3)
        state = settled(h)
        expect("canvas menu", state["menu"], ["44 Paste", "45 Undo"])
        h.key("Down")
        h.key("Down")
        h.key("Return")
        state = settled(h)
        expect("undo from the canvas menu removes the paste", (blocks(state), state["undoSteps"]), (SEED, 0))

        # The bottom-right thumb of a selected block resizes it on the grid.
        h.click(*centre(F))
        x, y, w, hh = SEED[F]
        h.press_and_move((x + w - 4, y + hh - 4), (43, 27))
        h.release()
        state = settled(h)
        expect("a thumb drag of (43, 27) grows the block by (40, 20)",
               (blocks(state)[F], state["undoSteps"]), ((x, y, w + 40, hh + 20), 1))
        h.key("ctrl+z")
        expect("the resize is undone", blocks(settled(h)), SEED)

        # More blocks than the simplify count move as outlines until released.
        h.click(*centre(A))
        h.click(*centre(B), modifier="ctrl")
        h.click(*centre(C), modifier="ctrl")
        h.press_and_move(centre(B), (100, 200))
        state = settled(h)
        expect("a move of three shows three outlines", state["outlines"], 3)
        h.shot("canvas-outline-mode.png")
        h.release()
        state = settled(h)
        expect("the outline move lands", (blocks(state), state["outlines"]), (moved({A, B, C}, 100, 200), 0))
        h.key("ctrl+z")
        expect("the outline move is undone", blocks(settled(h)), SEED)
    finally:
        h.close()


def title_block(program, folder):
    h = Harness(program, folder, "--title-block")
    try:
        h.click(*centre(F))
        expect("a block on the document sheet is selected", selected(settled(h)), [F])
        h.shot("canvas-title-block.png")

        # A double-click on the title block opens the document data dialog;
        # its Cancel closes it again.
        h.move(1280 - 150, 800 - 100)
        h.xdo("click", "--repeat", "2", "--delay", "80", "1")
        windows = settled(h)["windows"]
        expect("a double-click on the title block opens one dialog", len(windows), 2)
        if len(windows) == 2:
            name, x, y, w, hh = windows[1]
            h.shot("canvas-document-dialog.png")
            h.xdo("mousemove", str(x + w - 8 - 45), str(y + hh - 8 - 13))
            h.xdo("click", "1")
            expect("its Cancel closes it", len(settled(h)["windows"]), 1)
    finally:
        h.close()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)

    program, folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])

    if shutil.which("xdotool") is None:
        sys.exit("xdotool is missing (scripts/deps installs it)")

    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1400x900x24", sys.executable, *sys.argv])

    canvas_walk(program, folder)
    title_block(program, folder)

    if failures:
        sys.exit("canvas on screen: %d steps not as expected" % len(failures))
    print("canvas on screen: all steps as expected")


if __name__ == "__main__":
    main()
