#!/usr/bin/env python3
"""A processor block mapped to a device with other cards, as a person does it.

Runs in the device rig beside devsim's two Pelmor processors, the second set
to report another card in slot 1 before the console first hears of it. Starts
the console harness (kavrel_founddevices --control), makes a project of the
first device with the mouse (its block takes that device's cards), opens the
block's menu with a right click, and picks the second device under "Map
Physical Device ...", whose entry carries the card warning. Checks: the block
mapped to the second device all the same; the card-conflict warning on
screen, slot 1 marked with both cards named; Ok closing it with 0; the
mapping kept. Pictures go as PNG into the output folder.

Usage: CardConflictOnScreen.py <kavrel_founddevices> <output folder>
Runs inside RunInCardConflictRig.sh (KAVREL_DEVSIM_CONTROL); without a display
it runs itself on an X server of its own.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import FoundDevicesOnScreen as found  # noqa: E402
from FoundDevicesOnScreen import expect  # noqa: E402

DEVICES = 2
OTHER_CARD_TYPE = "3"       # the second device's slot 1; the first keeps its model's (1)
MAP_ITEM = "Map Physical Device ..."
WARNING_TITLE = "Device I/O Config Conflict Warning"


def prepare():
    for number in range(DEVICES):
        expect("device %d without a password" % number, found.devsim("pelmor setvalue %d /Dev/Password" % number), "ok")
    expect("devsim's second device reports another card",
           found.devsim("pelmor setvalue 1 /Dev/CardID/1 %s" % OTHER_CARD_TYPE), "ok")


def row_of(state, ip):
    rows = [r for r in state["rows"] if r["ip"] == ip]
    return rows[0] if rows else None


def mac_of(number):
    """devsim's Pelmor device number's MAC as the console writes it (02-4B-...)."""
    digits = found.devsim("pelmor mac %d" % number).split()[-1].upper().replace("-", "").replace(":", "")
    return "-".join(digits[i:i + 2] for i in range(0, 12, 2))


def without_trailing_separator(items):
    items = list(items)
    if items and items[-1] == "-":
        items.pop()
    return items


def card_conflict_walk(h):
    state = h.wait_for("%d online rows" % DEVICES, lambda s: len(found.online_rows(s)) == DEVICES, 90)
    first_ip = found.devsim("pelmor ip 0").split()[-1]
    second_ip = found.devsim("pelmor ip 1").split()[-1]
    first, second = row_of(state, first_ip), row_of(state, second_ip)
    if first is None or second is None:
        expect("both devices listed", [first is not None, second is not None], [True, True])
        return
    expect("the two devices report different cards in slot 1",
           first["cards"][0] != second["cards"][0] and first["cards"][0] > 0 and second["cards"][0] > 0, True)

    # A project of the first device, made with the mouse.
    h.click(*found.centre(first["screen"]))
    state = h.wait_for("the first row selected", lambda s: sum(r["selected"] for r in s["rows"]) == 1, 10)
    h.click(*found.centre(state["create"]))
    state = h.wait_for("the new project with its block",
                       lambda s: s["project"] is not None and len(s["project"].get("processorBlocks", [])) == 1
                       and s["project"]["processorBlocks"][0]["screen"] is not None, 30)
    block = state["project"]["processorBlocks"][0]
    expect("the block is mapped to the first device", block["mapped"], first["id"])
    h.shot("card-conflict-project.png")

    items = without_trailing_separator(block["menu"])
    candidates = block["map"]
    expect("the block offers mapping", MAP_ITEM in items, True)
    first_mac, second_mac = mac_of(0), mac_of(1)
    other = [i for i, text in enumerate(candidates) if "<%s>" % second_mac in text]
    expect("the second device is a candidate", len(other), 1)
    if MAP_ITEM not in items or len(other) != 1:
        print("   menu:", items, "\n   candidates:", candidates, "\n   second:", second_mac)
        return
    expect("its entry carries the card warning", "WARNING" in candidates[other[0]], True)
    expect("the first device's entry does not", any("WARNING" in t for t in candidates if "<%s>" % first_mac in t), False)

    # The block's menu, as a user opens it, then the submenu, then the second device.
    x, y = found.centre(block["screen"])
    h.move(x, y)
    h.xdo("click", "3")
    state = h.wait_for("the block's menu open", lambda s: len(s["popup"]) == len(items), 10)
    h.move(*found.centre(state["popup"][items.index(MAP_ITEM)]))
    state = h.wait_for("the mapping submenu open", lambda s: len(s["popup"]) == len(candidates), 10)
    time.sleep(0.5)
    h.ask("screen card-conflict-menu.png")
    h.click(*found.centre(state["popup"][other[0]]))

    # Mapped all the same, and the warning on screen.
    state = h.wait_for("the card warning", lambda s: s["cardWarning"] is not None, 20)
    warning = state["cardWarning"]
    if warning is None:
        print("   dialogs:", state["dialogs"], "\n   boxes:", state["boxes"])
        h.shot("no-card-warning.png")
        return
    expect("the warning was shown under its title", WARNING_TITLE in state["dialogs"], True)
    expect("the block is now mapped to the second device", state["project"]["processorBlocks"][0]["mapped"], second["id"])
    expect("slot 1 is marked", warning["matches"][:1], [False])
    expect("the other slots match", all(warning["matches"][1:]), True)
    expect("slot 1 names both cards", warning["physical"][0] != warning["design"][0] and "Empty Slot" not in warning["physical"][0], True)
    time.sleep(1.0)
    h.ask("screen card-conflict-warning.png")

    h.click(*found.centre(warning["ok"]))
    state = h.wait_for("the warning closed by Ok", lambda s: s["cardWarning"] is None, 10)
    expect("it ended with 0", WARNING_TITLE + " 0" in state["ended"], True)
    expect("the mapping stays", state["project"]["processorBlocks"][0]["mapped"], second["id"])
    h.shot("card-conflict-mapped.png")


if __name__ == "__main__":
    found.run_walk(__doc__, "RunInCardConflictRig.sh", "cardconflict-", "card conflict on screen",
                   lambda h, home: card_conflict_walk(h), prepare)
