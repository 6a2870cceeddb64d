#!/usr/bin/env python3
"""Taking a project online and back in a real window, as a person would.

Starts the go-online harness (kavrel_goonline --control), moves the X server's
pointer and presses its keys with xdotool, and after each gesture compares
the harness's state dump with what the gesture must have done: the online
toggle, the save question, the go-online dialog with a row of each kind, an
untick with its question, Ok, the progress, live; the way back with Save,
Discard and Cancel; the dialog's window closed, which loads nothing, and
Escape, which does not close it; the child windows tiled and untiled.
Pictures go as PNG into the output folder.

Usage: GoOnlineOnScreen.py <kavrel_goonline> <output folder>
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
from OnScreenHarness import SETTLE, centre, expect, failures  # noqa: E402


class Harness(onscreen.Harness):
    def came_up(self, state):
        return state["shown"] and state["onlineButton"] is not None

    def idle_point(self, state):
        return (600, 500)

    def press_alert_button(self, text):
        state = self.wait_for("a message box with " + text, lambda s: "alert" in s)
        for button in state.get("alert", {}).get("buttons", []):
            if button["text"] == text and button["screen"] is not None:
                self.click(*centre(button["screen"]))
                # The box answered goes before the next is looked for: on a
                # loaded machine the click can still be on its way.
                self.wait_for("the message box answered with " + text, lambda s: s.get("alert") != state["alert"], 20)
                return state["alert"]
        failures.append("no button " + text)
        print("FAILED no button", text, state.get("alert"))
        return None


def to_dialog(h):
    """Answers the save question (Yes) and the sampling-rate warning (Ok)
    until the go-online dialog shows."""
    deadline = time.time() + 20
    while time.time() < deadline:
        state = h.dump()
        if state["dialog"]["shown"] and "alert" not in state:
            return state
        if "alert" in state:
            texts = [b["text"] for b in state["alert"]["buttons"]]
            h.press_alert_button("Yes" if "Yes" in texts else "Ok")
        time.sleep(0.1)
    failures.append("the dialog did not show")
    return h.dump()


def go_online_walk(h):
    state = h.dump()
    h.shot("offline-panel.png", "panel")
    expect("design mode to start", (state["online"], state["modeText"]), (False, "Design Mode"))

    # The toggle: online and preparing, then the save question.
    h.click(*centre(state["onlineButton"]))
    state = h.dump()
    expect("the toggle marks the panel online", state["online"], True)
    h.shot("preparing-overlay.png", "panel")
    alert = h.press_alert_button("Yes")
    expect("the save question comes first", alert is not None and alert["title"] == "Please Select", True)

    # The dialog, with one row of each kind; a rate warning comes before it.
    h.press_alert_button("Ok")
    state = h.wait_for("the go-online dialog", lambda s: s["dialog"]["shown"])
    expect("the project was saved", state["saves"], 1)
    rows = state["dialog"]["rows"]
    expect("five rows", len(rows), 5)
    expect("ticks by kind", [r["ticked"] for r in rows], [True, False, True, True, False])
    expect("kind 4 has no tick box", rows[4]["tick"], None)
    h.shot("go-online-dialog.png", "dialog")

    # Escape does not close it.
    h.key("Escape")
    time.sleep(SETTLE)
    expect("Escape leaves the dialog open", h.dump()["dialog"]["shown"], True)

    # Untick the Main DSP (initial load set): asked; "No" keeps the tick.
    h.click(*centre(rows[2]["tick"]))
    h.press_alert_button("No")
    # The box goes before its answer is acted on: the tick comes back after.
    h.settled_to("No keeps the tick", lambda s: ("alert" in s, s["dialog"]["rows"][2]["ticked"]), (False, True))
    h.click(*centre(rows[2]["tick"]))
    h.press_alert_button("Yes")
    state = h.wait_for("the untick", lambda s: "alert" not in s)
    expect("Yes unticks", state["dialog"]["rows"][2]["ticked"], False)

    # Ok: the ticked rows load; the boxes are loading.
    h.click(*centre(state["dialog"]["ok"]))
    state = h.wait_for("loading", lambda s: s["monitoring"])
    loads = {d["name"]: d["loads"] for d in state["devices"]}
    expect("the ticked rows load", loads, {"Lobby Panel": 1, "Hall DSP": 1, "Main DSP": 0, "Bar Amp": 1, "Stage DSP": 0})
    expect("operate mode", state["mode"], 1)
    expect("progress shown while loading", (state["label"], round(state["progress"], 2)), (True, 0.0))
    h.shot("loading-progress.png", "panel")

    h.ask("ready")
    state = h.wait_for("live", lambda s: s["ready"])
    expect("live", (state["online"], state["monitoring"], state["label"]), (True, False, False))
    h.shot("live-panel.png", "panel")

    # Back with Cancel: stays live.
    h.click(*centre(state["onlineButton"]))
    h.press_alert_button("Cancel")
    state = h.wait_for("the answer", lambda s: "alert" not in s)
    expect("Cancel stays live", (state["online"], state["ready"]), (True, True))

    # Back with Save: read back, offline.
    h.click(*centre(state["onlineButton"]))
    h.press_alert_button("Save")
    state = h.wait_for("offline", lambda s: not s["online"])
    expect("Save reads back every online device", sum(d["readBacks"] for d in state["devices"]), 4)
    expect("Save saves the project with what was read back", state["saves"], 2)
    expect("design mode again", (state["mode"], state["modeText"]), (0, "Design Mode"))

    # Online again (saved, no question) and back with Discard.
    h.click(*centre(state["onlineButton"]))
    state = to_dialog(h)
    h.click(*centre(state["dialog"]["ok"]))
    # The devices are told to be ready only once they load: told before the
    # click reached the dialog (a loaded machine), the load starts afresh.
    h.wait_for("loading again", lambda s: s["monitoring"])
    h.ask("ready")
    state = h.wait_for("live again", lambda s: s["ready"])
    h.click(*centre(state["onlineButton"]))
    h.press_alert_button("Discard")
    state = h.wait_for("offline", lambda s: not s["online"])
    expect("Discard reads nothing back", sum(d["readBacks"] for d in state["devices"]), 4)

    # The dialog's window closed: nothing loads, back offline.
    before = {d["name"]: d["loads"] for d in state["devices"]}
    h.click(*centre(state["onlineButton"]))
    to_dialog(h)
    expect("close request sent", h.ask("close"), "ok")
    state = h.wait_for("offline after close", lambda s: not s["online"] and not s["dialog"]["shown"])
    expect("a closed dialog loads nothing", {d["name"]: d["loads"] for d in state["devices"]}, before)


def tile_walk(h):
    state = h.dump()
    before = state["windows"]
    # Opened by the project editor's requests, 30 px right of and below each
    # zone, tall enough for the zone's 160 px and the 17 px title bar.
    expect("child windows open where their zones are seen", before,
           [[560, 60, 260, 177], [40, 60, 260, 177], [40, 300, 260, 177]])
    expect("tile button shown for 3 windows", state["tile"] is not None, True)
    h.click(*centre(state["tile"]))
    state = h.wait_for("tiled", lambda s: s["tiled"])
    tiled = state["windows"]
    # Window 2 (40, 60) takes place 1, window 1 (560, 60) place 2, window 3 (40, 300) place 3.
    expect("tile order by top then left", tiled[1][0] < tiled[0][0] and tiled[1][1] <= tiled[2][1], True)
    expect("untile button instead", (state["tile"], state["untile"] is not None), (None, True))
    h.shot("tiled-windows.png", "panel")
    h.click(*centre(state["untile"]))
    state = h.wait_for("untiled", lambda s: not s["tiled"])
    expect("untile is exact", state["windows"], before)


def main():
    program, folder = onscreen.arguments(__doc__)

    h = Harness(program, folder)
    try:
        go_online_walk(h)
        tile_walk(h)
    finally:
        h.close()

    onscreen.finish("go online on screen")


if __name__ == "__main__":
    main()
