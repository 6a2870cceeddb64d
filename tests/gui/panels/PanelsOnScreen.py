#!/usr/bin/env python3
"""The main window's work area in a real window, used as a person would use it.

Starts the panels harness (kavrel_panels --control), moves the X server's
pointer and presses its keys with xdotool, and after each gesture compares
the harness's state dump with what the gesture must have done: editing a
property of two blocks at once (Return and Tab), undoing it with one Ctrl+Z
(both come back selected), dragging, resizing, maximising and restoring a
child window, folding and unfolding both side panels; then, on a DSP
schematic, searching the palette and dragging a module from it onto the
editor. Pictures go as PNG into the output folder.

Usage: PanelsOnScreen.py <kavrel_panels> <output folder>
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
from OnScreenHarness import SETTLE, centre, expect  # noqa: E402


class Harness(onscreen.Harness):
    TITLE = "^Panels$"

    def came_up(self, state):
        return state["shown"] and state["canvas"] is not None

    def idle_point(self, state):
        return (state["canvas"][0] + 700, state["canvas"][1] + 550)


def names(state):
    return [b["name"] for b in state["blocks"]]


def property_walk(h):
    state = h.dump()
    blocks = state["blocks"]
    expect("seeded blocks", names(state), ["Mixer", "Limiter", "Router"])

    h.click(*centre(blocks[0]["screen"]))
    h.click(*centre(blocks[1]["screen"]), modifier="ctrl")
    state = h.settled_to("ctrl-click selects two blocks", lambda s: [b["selected"] for b in s["blocks"]],
                         [True, True, False])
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
    state = h.settled_to("return renames both", names, ["Bus", "Bus", "Router"])
    expect("one undo step", state["undoSteps"], 1)

    # Ctrl+Z on the canvas takes both names back.
    h.click(*centre(state["blocks"][2]["screen"]))
    h.settled_to("a click selects the last block alone and the canvas takes the keys",
                 lambda s: ([b["selected"] for b in s["blocks"]], s["canvasFocused"]), ([False, False, True], True))
    h.key("ctrl+z")
    state = h.settled_to("one ctrl+z reverts both", names, ["Mixer", "Limiter", "Router"])
    # What the undo put back comes back selected, the sheet showing it.
    state = h.settled_to("the two it renamed selected again",
                         lambda s: ([b["selected"] for b in s["blocks"]], s["sheet"]["selected"], s["sheet"]["name"]),
                         ([True, True, False], 2, "<-->"))

    # Tab also commits: the middle block leaves the selection, the last joins it.
    h.click(*centre(state["blocks"][1]["screen"]), modifier="ctrl")
    h.click(*centre(state["blocks"][2]["screen"]), modifier="ctrl")
    state = h.settled_to("ctrl-click selects the first and the last block",
                         lambda s: [b["selected"] for b in s["blocks"]], [True, False, True])
    h.click(*centre(state["sheet"]["nameBox"]))
    h.key("ctrl+a")
    h.type("Zone")
    h.key("Tab")
    h.settled_to("tab renames both", names, ["Zone", "Limiter", "Zone"])


def window_walk(h):
    state = h.dump()
    first = state["windows"][0]
    x, y, w, hh = first["bounds"]

    # The title-bar drag moves in steps of 10: 25 pixels are 20.
    title = first["title"]
    h.drag((title[0] + 40, title[1] + title[3] // 2), (25, 25))
    state = h.settled_to("a 25-pixel drag moves 20", lambda s: s["windows"][0]["bounds"], [x + 20, y + 20, w, hh])
    expect("the move is stored", state["stored"][:2], [x + 20, y + 20])
    x, y = x + 20, y + 20

    # The bottom-right corner of the 3-pixel border.
    screen = state["windows"][0]["screen"]
    # The room ends 16 pixels right of the window: grow by 10 across, 30 down.
    h.drag((screen[0] + screen[2] - 2, screen[1] + screen[3] - 2), (10, 30))
    h.wait_for("the border drag", lambda s: s["windows"][0]["bounds"][3] > hh + 20)
    state = h.settled()
    nx, ny, nw, nh = state["windows"][0]["bounds"]
    expect("a border drag resizes", ((nx, ny), nw > w + 5, nh > hh + 20), ((x, y), True, True))
    expect("the size is stored", state["stored"][2:], [nw, nh])
    h.shot("child-window-resized.png", "window")

    h.click(*centre(state["windows"][0]["maximise"]))
    state = h.settled_to("maximise", lambda s: s["windows"][0]["maximised"], True)
    state = h.settled()
    h.shot("child-window-maximised.png", "window")
    h.click(*centre(state["windows"][0]["restore"]))
    h.settled_to("restore returns exactly", lambda s: (s["windows"][0]["maximised"], s["windows"][0]["bounds"]),
                 (False, [nx, ny, nw, nh]))


def side_walk(h):
    state = h.dump()
    for side in ("library", "properties"):
        h.click_until("the %s panel folds to 20 pixels" % side, centre(state[side]["fold"]),
                      lambda s: (s[side]["folded"], s[side]["bounds"][2]), (True, 20))
    state = h.settled()
    h.shot("side-panels-folded.png", "window")

    h.click_until("a click on the strip unfolds", centre(state["properties"]["strip"]),
                  lambda s: (s["properties"]["folded"], s["properties"]["bounds"][2]), (False, 280))

    h.ask("online 1")
    h.settled_to("online", lambda s: s["properties"]["online"], True)
    h.shot("sheet-online-cover.png", "sheet")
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
    h.settled_to("the search runs", lambda s: s["palette"]["searching"], True)
    # The rows' places come from the tree's layout, which follows a search a
    # moment later: they are read once they stand still.
    state = h.settled()
    rows = {row[0]: row[1:] for row in state["palette"]["rows"]}
    expect("the search finds the Level module", "Level" in rows, True)
    h.shot("palette-search-level.png", "library")
    if "Level" not in rows:
        return

    # Dragged as a hand would: pressed on the leaf, moved across the panel's
    # edge in steps, let go over the canvas.
    canvas = state["canvas"]
    target = (canvas[0] + 153, canvas[1] + 317)
    # A loaded machine can run the steps together before the drag begins and
    # lose the gesture, or show the row's place before the tree's layout has
    # followed the search: a drag that dropped nothing is made again, at most
    # three times, from the row's place read anew, each step seen by the
    # harness (a state asked for is answered after the events before it)
    # before the next.
    for attempt in range(4):
        if attempt:
            rows = {row[0]: row[1:] for row in h.settled()["palette"]["rows"]}
        start = centre(rows["Level"])
        h.move(*start)
        h.xdo("mousedown", "1")
        for k in range(1, 13):
            h.move(start[0] + round((target[0] - start[0]) * k / 12), start[1] + round((target[1] - start[1]) * k / 12))
            if attempt:
                h.dump()
                time.sleep(SETTLE / 4)
        time.sleep(SETTLE)
        if not h.dump()["palette"]["dragging"]:
            print("the drag did not begin, attempt", attempt + 1)
        h.xdo("mouseup", "1")
        deadline = time.time() + 5
        while not h.dump()["modules"] and time.time() < deadline:
            time.sleep(0.1)
        state = h.settled()
        if state["modules"]:
            break
    expect("the drop places one Level module on the 10-pixel grid", state["modules"], [[28, 150, 310, "Level"]])
    h.shot("palette-drop-on-schematic.png", "window")

    # Escape ends the search and the tree comes back.
    h.click(*centre(state["palette"]["search"]))
    h.key("Escape")
    h.settled_to("Escape ends the search", lambda s: s["palette"]["searching"], False)


def main():
    program, folder = onscreen.arguments(__doc__)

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

    onscreen.finish("panels on screen")


if __name__ == "__main__":
    main()
