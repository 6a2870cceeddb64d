#!/usr/bin/env python3
"""Control-panel windows in a real window, used as a person would use them.

Starts the controls harness (kavrel_controls --control) and drives it with the
panels test's driver (xdotool through the X server, the state read back as
JSON after each gesture): page buttons switch the pages of the paged window,
the binding and the live-value subscription follow the panel going online and
being hidden, a zoom scales the paged window's content, the title-bar close
button hides a window and lowers the panel's count of open windows. Pictures
go as PNG into the output folder.

Usage: ControlsOnScreen.py <kavrel_controls> <output folder>
Without a display it runs itself on an X server of its own.
"""

import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
# The panels walk's harness, which also loads the shared driver.
_spec = importlib.util.spec_from_file_location("PanelsOnScreen", os.path.join(HERE, "..", "panels", "PanelsOnScreen.py"))
panels = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(panels)
onscreen = panels.onscreen

expect = onscreen.expect
centre = onscreen.centre
DEVICE = "f000000c0a8010a"


class ControlsHarness(panels.Harness):
    TITLE = "^Controls$"


def page_walk(h):
    state = h.dump()
    expect("the paged window opens at its first page", state["paged"]["page"], 0)
    expect("each page shows its button", len(state["paged"]["pageButtons"]), 1)
    h.shot("controls-design-mode.png")

    # The picture page's button names "mixer": the page named "Mixer" shows.
    h.click(*centre(state["paged"]["pageButtons"][0]))
    state = h.settled()
    expect("a page button shows the page named in other letters", state["paged"]["page"], 1)
    h.shot("controls-second-page.png")

    h.click(*centre(state["paged"]["pageButtons"][0]))
    state = h.settled()
    expect("the second page's button leads back", state["paged"]["page"], 0)


def online_walk(h):
    h.ask("online 1")
    state = h.settled()
    for name in ("control", "paged"):
        expect(name + " window bound to the device", (state[name]["mode"], state[name]["device"]), (1, DEVICE))
    expect("the visible single window subscribes", state["control"]["subscribed"], True)
    h.shot("controls-operate-mode.png")

    h.ask("hide")
    state = h.settled()
    expect("a hidden panel's window unsubscribes", state["control"]["subscribed"], False)
    h.ask("show")
    state = h.settled()
    expect("shown again it subscribes again", state["control"]["subscribed"], True)

    h.ask("online 0")
    state = h.settled()
    expect("design mode unsubscribes", (state["control"]["mode"], state["control"]["subscribed"]), (0, False))


def window_walk(h):
    h.ask("zoom 0.5")
    state = h.settled()
    expect("zoom 0.5 halves the paged content", state["paged"]["content"][2:], [160, 120])
    h.shot("controls-zoomed.png")
    h.ask("zoom 1.0")

    state = h.settled()
    h.click(*centre(state["control"]["close"]))
    state = h.settled()
    expect("the close button hides the window", state["control"]["hidden"], True)
    expect("one window fewer is open", state["openWindows"], 1)
    h.shot("controls-closed.png")


def main():
    program, folder = onscreen.arguments(__doc__)

    h = ControlsHarness(program, folder)
    try:
        for walk in (page_walk, online_walk, window_walk):
            walk(h)
    finally:
        h.close()

    onscreen.finish("controls on screen")


if __name__ == "__main__":
    main()
