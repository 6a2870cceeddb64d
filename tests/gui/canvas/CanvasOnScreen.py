#!/usr/bin/env python3
"""The design canvas in a real window, used as a person would use it.

Starts the canvas harness (kavrel_canvas --control), moves the X server's
pointer and presses its keys with xdotool, one step at least 50 ms after the
last, and after each gesture compares the harness's state dump with what the
gesture must have done. Pictures of the canvas go as PNG into the output
folder: a selected block, a band, a move in outline mode, the title block,
a DSP schematic (every point shape, a card, selected and tagged wires, the
loop warning) and a control-logic schematic.

Usage: CanvasOnScreen.py <kavrel_canvas> <output folder>
Without a display it runs itself on an X server of its own.
"""

import os
import sys
import time

# The walks' shared driver, read from the source tree (which gets no
# compiled copies).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import OnScreenHarness as onscreen  # noqa: E402
from OnScreenHarness import SETTLE, expect, failures  # noqa: E402

# The seeded blocks of the harness, in the sheet's order (x, y, w, h).
SEED = [(100, 100, 120, 60), (300, 100, 120, 60), (500, 100, 120, 60),
        (100, 300, 120, 60), (300, 300, 120, 60), (800, 400, 200, 100)]
A, B, C, D, E, F = range(6)


class Harness(onscreen.Harness):
    """Input in canvas coordinates; remembers what it sent, so that settled()
    can tell when the harness has caught up."""

    TITLE = "^Canvas$"
    POINTER = (1279, 1000)
    SHOW_TIMEOUT = 30

    def __init__(self, program, folder, *options):
        self.origin = (0, 0)
        self.pointer = None
        self.held = False
        super().__init__(program, folder, *options)

    def came_up(self, state):
        # Input that waits behind the first paint (fonts loading, a slow
        # sanitizer build) can lose a click: start once it is drawn.
        return state["paints"] > 0

    def shown(self, state):
        self.origin = (state["canvas"][0], state["canvas"][1])

    def idle_point(self, state):
        return (640, 40)    # the empty canvas

    def xdo(self, *arguments):
        # What the harness should have seen once it has caught up.
        if arguments[0] == "mousemove":
            self.pointer = [int(arguments[1]), int(arguments[2])]
        elif arguments[0] == "mousedown":
            self.held = True
        elif arguments[0] in ("mouseup", "click"):
            self.held = False
        super().xdo(*arguments)

    def caught_up(self, state):
        return (state["pointer"] == self.pointer and state["buttonDown"] == self.held
                and not state["gesturePending"])

    def move(self, x, y):
        super().move(self.origin[0] + x, self.origin[1] + y)


def blocks(state):
    return [(b["x"], b["y"], b["w"], b["h"]) for b in state["blocks"]]


def selected(state):
    return [i for i, b in enumerate(state["blocks"]) if b["selected"]]


def settled(harness):
    """The state once the harness has caught up with the input: the pointer
    where the test put it, the button as the test left it, no gesture step
    held back, then two dumps in a row alike (a loaded machine may take longer
    than SETTLE)."""
    time.sleep(SETTLE)
    state = harness.dump()
    deadline = time.time() + 10
    resent = False
    while not harness.caught_up(state) and time.time() < deadline:
        # A loaded X server has been seen to drop a release now and then: the
        # harness then holds the button for ever. Sent once more, it lands.
        if not resent and state["buttonDown"] and not harness.held and time.time() > deadline - 7:
            print("the harness still holds the button; the release is sent again")
            onscreen.xdotool("mouseup", "1")
            resent = True
        time.sleep(0.1)
        state = harness.dump()
    if not harness.caught_up(state):
        print("the harness has not caught up: pointer %s button %s gesture pending %s; sent pointer %s button %s"
              % (state["pointer"], state["buttonDown"], state["gesturePending"], harness.pointer, harness.held))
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
            # Cancel sits right of the centre line, 39 px above the bottom.
            h.xdo("mousemove", str(x + (w - 4) // 2 + 75), str(y + hh - 24))
            h.xdo("click", "1")
            expect("its Cancel closes it", len(settled(h)["windows"]), 1)
    finally:
        h.close()


# The DSP schematic of the harness (--dsp), in the sheet's order: three Level
# modules of four channels A, B, C, a gate G, a control module K, an analog
# input card S.
NAMES = "ABCGKS"


def named(state):
    """Block names by component id, from the seeded order (kept across a
    delete and its undo, which may change the order)."""
    global BLOCK_NAMES
    if not BLOCK_NAMES:
        BLOCK_NAMES = {b["id"]: NAMES[i] for i, b in enumerate(state["blocks"])}
    return BLOCK_NAMES


BLOCK_NAMES = {}


def wires(state):
    """The wires as (from block, output, to block, input), blocks by name."""
    names = named(state)
    return sorted((names.get(w["from"], "?"), w["out"], names.get(w["to"], "?"), w["in"]) for w in state["links"])


def wire(state, ends):
    names = named(state)
    for w in state["links"]:
        if (names.get(w["from"]), w["out"], names.get(w["to"]), w["in"]) == ends:
            return w
    raise AssertionError("no wire %s" % (ends,))


def block_named(state, name):
    names = named(state)
    for b in state["blocks"]:
        if names.get(b["id"]) == name:
            return b
    raise AssertionError("no block " + name)


def point(state, name, kind, k):
    x, y = block_named(state, name)[kind][k]
    return (x, y)


def choose(h, state, text):
    """Clicks the item of the open pop-up menu that reads text."""
    for item, x, y in state["popup"]:
        if item == text:
            h.click(x, y)
            return
    raise AssertionError("no menu item " + text)


def drag_wire(h, state, source, target, lit=1):
    """Presses on a point and drops on another: source and target are
    (block, "outs" or "ins", index); lit is how many target points the
    dragged points light up."""
    start = point(state, *source)
    end = point(state, *target)
    # The toolkit starts the drag after a few pixels of movement, and a
    # loaded machine may take its time: go on once the harness says so.
    h.press_and_move(start, (6, 0), steps=2)
    wait_for(h, lambda s: s["wireDrag"], "the wire drag starts")
    for k in range(1, 9):
        h.move(start[0] + 6 + (end[0] - start[0] - 6) * k // 8, start[1] + (end[1] - start[1]) * k // 8)
    wait_for(h, lambda s: s["dropHighlights"] == lit, "the target points light up")
    time.sleep(SETTLE)
    h.release()


def wait_for(h, condition, what):
    deadline = time.time() + 10
    while not condition(h.dump()):
        if time.time() > deadline:
            failures.append("timed out: " + what)
            print("FAILED timed out:", what)
            return
        time.sleep(0.1)


def dsp_walk(program, folder):
    h = Harness(program, folder, "--dsp")
    try:
        state = settled(h)
        named(state)
        expect("the schematic starts unwired", state["links"], [])
        expect("every block shows its points",
               [(len(b.get("ins", [])), len(b.get("outs", []))) for b in state["blocks"]],
               [(4, 4), (4, 4), (4, 4), (2, 1), (1, 1), (0, 1)])
        h.shot("dsp-point-shapes.png")

        # One wire: output 1 of A dropped on input 1 of B, laid straight.
        drag_wire(h, state, ("A", "outs", 0), ("B", "ins", 0))
        state = settled(h)
        expect("a drag from an output to an input draws one wire", wires(state), [("A", 0, "B", 0)])
        straight = wire(state, ("A", 0, "B", 0))
        expect("the level wire runs straight", (straight["type"], len(straight["path"])), (1, 2))
        expect("a wire is one undo step", state["undoSteps"], 1)

        # Three at once: outputs 2 to 4 of A Ctrl-clicked, dropped on input 1 of C.
        h.click(640, 40)
        for k in (1, 2, 3):
            h.click(*point(state, "A", "outs", k), modifier="ctrl")
        expect("ctrl-clicks select three outputs", settled(h)["selectedPoints"], 3)
        drag_wire(h, state, ("A", "outs", 1), ("C", "ins", 0), lit=3)
        state = settled(h)
        expect("three selected outputs dropped on one input wire three inputs",
               wires(state), [("A", 0, "B", 0), ("A", 1, "C", 0), ("A", 2, "C", 1), ("A", 3, "C", 2)])
        bent = wire(state, ("A", 1, "C", 0))
        expect("a wire down to another row takes two corners", (bent["type"], len(bent["path"])), (2, 4))

        # B to C, then C back to B: the loop is refused with a warning, its
        # wires drawn red and thick while the warning is open.
        h.click(640, 40)
        drag_wire(h, state, ("B", "outs", 0), ("C", "ins", 3))
        h.click(640, 40)
        state = settled(h)
        plain = wire(state, ("B", 0, "C", 3))
        drag_wire(h, state, ("C", "outs", 0), ("B", "ins", 1))
        # The drop's check and its warning may follow the release by a while
        # on a loaded machine: waited for, not taken from the next quiet state.
        h.settled_to("closing a loop opens one warning", lambda s: [w[0] for w in s["windows"]][1:],
                     ["Warning Detected."])
        h.settled_to("the loop's wire is red and 4 px while the warning is open",
                     lambda s: (wire(s, ("B", 0, "C", 3))["colour"].lower(), wire(s, ("B", 0, "C", 3))["width"]),
                     ("ff0000", 4))
        h.shot("dsp-loop-warning.png")
        h.key("Return")
        state = settled(h)
        expect("the warning closes", len(state["windows"]), 1)
        expect("the loop is not wired", ("C", 0, "B", 1) in wires(state), False)
        loop = wire(state, ("B", 0, "C", 3))
        expect("the loop's wire takes its own colour and width again",
               (loop["colour"], loop["width"]), (plain["colour"], plain["width"]))

        # A band drawn upwards across the straight wire takes it and nothing else.
        straight = wire(state, ("A", 0, "B", 0))
        (sx, sy), (ex, ey) = straight["path"][0], straight["path"][-1]
        h.press_and_move((ex - 20, sy + 4), (sx + 40 - ex, -12))
        h.release()
        state = settled(h)
        expect("a band takes the wire it touches",
               ([w["selected"] for w in state["links"]].count(True), wire(state, ("A", 0, "B", 0))["selected"], selected(state)),
               (1, True, []))
        h.shot("dsp-selected-wire.png")

        # A press on the straight wire's middle dragged down and right bends
        # it: four corners, a bump 40 wide and 40 deep (a bump of no width
        # would be merged away on release).
        h.click(640, 40)
        mid = ((sx + ex) // 20 * 10, sy)
        h.press_and_move(mid, (40, 40))
        h.release()
        state = settled(h)
        bent_now = wire(state, ("A", 0, "B", 0))
        expect("a bend makes four corners", (bent_now["type"], len(bent_now["path"])), (3, 6))
        expect("the bump", bent_now["path"][1:5], [[mid[0], sy], [mid[0], sy + 40], [mid[0] + 40, sy + 40], [mid[0] + 40, sy]])

        # The first corner of the bent A-to-C wire dragged 30 to the right
        # moves its upright segment.
        before = wire(state, ("A", 1, "C", 0))["path"]
        cx, cy = before[1]
        h.click(cx, (before[1][1] + before[2][1]) // 2)
        h.press_and_move((cx, cy), (33, 0))
        h.release()
        after = wire(settled(h), ("A", 1, "C", 0))["path"]
        expect("a corner drag moves the upright segment by 30",
               after, [before[0], [cx + 30, cy], [before[2][0] + 30, before[2][1]], before[3]])

        # The module menu of C: Delete takes C and its wires, Ctrl+Z brings both back.
        state = settled(h)
        h.click(*centre_of(block_named(state, "C")), button=3)
        state = settled(h)
        items = [i[0] for i in state["popup"]]
        print("module menu:", items)
        expect("the module menu", items, ["Copy Parameters to Similar Module", "Reset Parameters to Default",
                                          "Copy", "Delete", "Move to Top", "Move to Back"])
        choose(h, state, "Delete")
        state = settled(h)
        expect("delete from the module menu removes C and its wires",
               (len(state["blocks"]), wires(state)), (5, [("A", 0, "B", 0)]))
        # Without a window manager the closed menu's window leaves the keyboard
        # focus nowhere: a click on the canvas takes it back.
        h.click(640, 40)
        h.key("ctrl+z")
        state = settled(h)
        expect("undo brings C back with its four wires",
               wires(state), [("A", 0, "B", 0), ("A", 1, "C", 0), ("A", 2, "C", 1), ("A", 3, "C", 2), ("B", 0, "C", 3)])

        # The wire menu breaks a wire into a tag pair.
        h.click(640, 40)
        tag_me = wire(state, ("A", 3, "C", 2))
        (tx, ty), (tx2, _) = tag_me["path"][0], tag_me["path"][1]
        h.click((tx + tx2) // 2, ty, button=3)
        state = settled(h)
        expect("the wire menu", [i[0] for i in state["popup"]], ["Break wire into wire tag", "Delete"])
        choose(h, state, "Break wire into wire tag")
        wait_for(h, lambda s: len(s["windows"]) == 2, "the tag name is asked for")
        # A click in the name field gives it the keys.
        windows = h.dump()["windows"]
        if len(windows) == 2:
            name, x, y, w, hh = windows[1]
            h.xdo("mousemove", str(x + w // 2), str(y + 100))
            h.xdo("click", "1")
        h.shot("dsp-tag-name-asked.png")
        h.xdo("type", "--delay", "80", "BUS A")
        h.key("Return")
        state = settled(h)
        tagged = wire(state, ("A", 3, "C", 2))
        expect("the wire is shown as a tag pair named as typed",
               (tagged["tag"], tagged["tagName"], tagged["labels"], len(state["windows"])), (True, "BUS A", ["BUS A", "BUS A"], 1))
        h.click(640, 40)
        h.shot("dsp-tagged-wire.png")
    finally:
        h.close()


def centre_of(b):
    return (b["x"] + b["w"] // 2, b["y"] + b["h"] // 2)


def logic_schematic(program, folder):
    h = Harness(program, folder, "--logic")
    try:
        state = settled(h)
        expect("the logic schematic shows four blocks and two wires", (len(state["blocks"]), len(state["links"])), (4, 2))
        h.shot("logic-schematic.png")
    finally:
        h.close()


def main():
    program, folder = onscreen.arguments(__doc__)

    canvas_walk(program, folder)
    title_block(program, folder)
    dsp_walk(program, folder)
    logic_schematic(program, folder)

    onscreen.finish("canvas on screen")


if __name__ == "__main__":
    main()
