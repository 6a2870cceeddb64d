#!/usr/bin/env python3
"""A site manager's window in a real window, used as a person would use it.

Starts the site-manager harness (kavrel_sitemanager --control), moves the X
server's pointer and presses its keys with xdotool, and after each gesture
compares the harness's state dump with what the gesture must have done:
switching the three tabs (editor and palette tree), adding, renaming and
switching web pages on the page strip, dragging a preset from the
library onto the schedule, renaming in a cell, stepping an option box,
deleting a row through its question, sorting and renaming on the third-party
list. Pictures go as PNG into the output folder.

Usage: SiteManagerOnScreen.py <kavrel_sitemanager> <output folder>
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
    TITLE = "^Site Manager$"

    def idle_point(self, state):
        return (state["window"][0] + 700, state["window"][1] + 8)

    def answer_alert(self, button):
        state = self.wait_for("a question", lambda s: s["alert"] != "")
        buttons = {b[0]: b[1] for b in state["alertButtons"]}
        if button not in buttons:
            failures.append("no button %s in %s" % (button, list(buttons)))
            return
        self.click(*centre(buttons[button]))
        self.wait_for("the question to close", lambda s: s["alert"] == "")


def names(table):
    return [row["name"] for row in table["rows"]]


def rename(h, table_key, name, new_name):
    state = h.dump()
    row = [r for r in state[table_key]["rows"] if r["name"] == name][0]
    # Without a window manager a closed question leaves the keyboard focus
    # nowhere: a click on the table's description takes it back.
    screen = state[table_key]["screen"]
    h.click(screen[0] + 600, screen[1] + 20)
    h.click(*centre(row["nameCell"]))
    h.key("ctrl+a")
    h.type(new_name)
    h.key("Return")


def schedule_walk(h):
    state = h.dump()
    h.click(*centre(state["tabs"][1]))
    state = h.settled()
    expect("tab 1 hosts the schedule", (state["tab"], state["hosted"]), (1, "schedule"))
    expect("the library shows the presets", state["paletteTree"], 5)
    expect("the schedule's rows, by name", names(state["schedule"]), ["Closing", "Opening"])
    expect("one-time rows show N/A in the end boxes",
           [b[:2] for b in state["schedule"]["rows"][1]["boxes"]],
           [[2025, True], [6, True], [2, True], [9, True], [31, True], [1, True],
            [9999, False], [9999, False], [9999, False], [9999, False], [9999, False]])
    h.shot("schedule-tab.png", "window")

    # A preset dragged from the library becomes an entry.
    leaves = {leaf[0]: leaf[1:] for leaf in state["leaves"]}
    expect("the library lists the presets", sorted(leaves), ["Morning", "Night"])
    if "Night" in leaves:
        start = centre(leaves["Night"])
        screen = state["schedule"]["screen"]
        target = (screen[0] + 400, screen[1] + screen[3] - 10)
        h.move(*start)
        h.xdo("mousedown", "1")
        for k in range(1, 13):
            h.move(start[0] + round((target[0] - start[0]) * k / 12), start[1] + round((target[1] - start[1]) * k / 12))
        time.sleep(SETTLE)
        h.xdo("mouseup", "1")
        state = h.settled()
        expect("the drop adds Schedule_1", names(state["schedule"]), ["Closing", "Opening", "Schedule_1"])
        expect("the project is modified", state["modified"], True)

    # Typed over and committed with Return.
    rename(h, "schedule", "Schedule_1", "Lunch")
    state = h.settled()
    expect("Return renames", names(state["schedule"]), ["Closing", "Lunch", "Opening"])

    # The recurrence box: Down steps from "One Time" to "Daily" and opens the end boxes.
    opening = state["schedule"]["rows"][2]
    h.click(*centre(opening["boxes"][5][2]))
    h.key("Escape")
    h.key("Down")
    state = h.settled()
    boxes = state["schedule"]["rows"][2]["boxes"]
    expect("Daily opens the end boxes one day on", [b[:2] for b in boxes[5:]],
           [[2, True], [2025, True], [6, True], [3, True], [9, True], [31, True]])
    h.shot("schedule-daily.png", "window")

    # Delete asks; "No" keeps the row, "Yes" removes it.
    lunch = state["schedule"]["rows"][1]
    h.click(*centre(lunch["delete"]))
    h.wait_for("the delete question", lambda s: s["alert"] != "")
    h.shot("schedule-delete-question.png", "alert")
    h.answer_alert("No")
    expect("No keeps the row", names(h.settled()["schedule"]), ["Closing", "Lunch", "Opening"])
    h.click(*centre(lunch["delete"]))
    h.answer_alert("Yes")
    expect("Yes deletes the row", names(h.settled()["schedule"]), ["Closing", "Opening"])


def page_names(state):
    return [item[0] for item in state["pages"]["items"]]


def name_page(h, button, new_name):
    state = h.dump()
    h.click(*centre(state["pages"][button]))
    state = h.wait_for("the page-name dialog", lambda s: s["pages"]["dialog"])
    h.click(*centre(state["pages"]["dialogEditor"]))
    h.key("ctrl+a")
    h.type(new_name)
    h.key("Return")
    return h.wait_for("the dialog to close", lambda s: not s["pages"]["dialog"])


def pages_walk(h):
    state = h.dump()
    first = page_names(state)
    expect("one web page, shown", (len(first), state["pages"]["current"], state["pages"]["hostsCurrent"],
                                   state["pages"]["stripShown"]), (1, 0, True, True))
    expect("the first page is named as a page, not \"Name\"", first, ["Page 1"])

    # "Add" proposes a free name; the typed one is taken and shown.
    h.click(*centre(state["pages"]["add"]))
    state = h.wait_for("the page-name dialog", lambda s: s["pages"]["dialog"] and s["pages"]["dialogText"] != "")
    expect("the proposal is the free name \"Page 2\"", state["pages"]["dialogText"], "Page 2")
    h.shot("page-add-dialog.png")
    h.key("Escape")
    state = h.wait_for("the dialog to close", lambda s: not s["pages"]["dialog"])
    expect("Escape adds no page", page_names(h.settled()), first)

    name_page(h, "add", "Lobby")
    state = h.settled()
    expect("the new page is added and shown", (page_names(state), state["pages"]["current"], state["pages"]["hostsCurrent"]),
           (first + ["Lobby"], 1, True))

    # A click on the first page switches the editor.
    h.click(*centre(state["pages"]["items"][0][1:]))
    state = h.settled()
    expect("the first page is shown again", (state["pages"]["current"], state["pages"]["hostsCurrent"]), (0, True))

    name_page(h, "rename", "Entrance")
    state = h.settled()
    expect("the first page is renamed", (page_names(state), state["pages"]["current"]), (["Entrance", "Lobby"], 0))
    expect("the project is modified", state["modified"], True)
    h.shot("page-strip.png", "window")

    h.click(*centre(state["pages"]["items"][1][1:]))
    state = h.settled()
    expect("the second page is shown", (state["pages"]["current"], state["pages"]["hostsCurrent"]), (1, True))


def third_party_walk(h):
    state = h.dump()
    h.click(*centre(state["tabs"][2]))
    state = h.settled()
    expect("tab 2 hosts the third-party list", (state["tab"], state["hosted"]), (2, "thirdParty"))
    expect("no palette tree", state["paletteTree"], 0)
    expect("rows by name", names(state["thirdParty"]), ["Delay_P2_256", "Gain_P7_1", "Mixer_P1_3"])
    h.shot("third-party-tab.png", "window")

    h.click(*centre(state["thirdParty"]["sortByDevice"]))
    state = h.settled()
    expect("rows by device", names(state["thirdParty"]), ["Gain_P7_1", "Mixer_P1_3", "Delay_P2_256"])

    # A blank is refused with a warning and the cell shows the old name again.
    rename(h, "thirdParty", "Gain_P7_1", "Hall Gain")
    h.wait_for("the warning", lambda s: s["alert"] != "")
    h.shot("third-party-refused-name.png", "alert")
    h.answer_alert("Ok")
    state = h.settled()
    expect("the refused name is not taken", names(state["thirdParty"]), ["Gain_P7_1", "Mixer_P1_3", "Delay_P2_256"])

    rename(h, "thirdParty", "Gain_P7_1", "HallGain")
    state = h.settled()
    expect("a good name is taken, the device order kept", names(state["thirdParty"]), ["HallGain", "Mixer_P1_3", "Delay_P2_256"])
    h.shot("third-party-renamed.png", "window")


def main():
    program, folder = onscreen.arguments(__doc__)
    h = Harness(program, folder)
    try:
        state = h.dump()
        expect("the window opens on the web pages", (state["tab"], state["hosted"], state["paletteTree"]), (0, "page", 4))
        h.shot("web-page-tab.png", "window")
        pages_walk(h)
        schedule_walk(h)
        third_party_walk(h)
        state = h.dump()
        h.click(*centre(state["tabs"][0]))
        state = h.settled()
        expect("back on the web pages", (state["tab"], state["hosted"], state["paletteTree"]), (0, "page", 4))
        expect("with the strip and the page left", (state["pages"]["stripShown"], state["pages"]["current"],
                                                    state["pages"]["hostsCurrent"]), (True, 1, True))
    finally:
        h.close()

    onscreen.finish("site manager on screen")


if __name__ == "__main__":
    main()
