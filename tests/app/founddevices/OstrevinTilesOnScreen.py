#!/usr/bin/env python3
"""Older-line and Pelmor tiles in the real console, used as a person would.

Runs in the device rig beside devsim's Ostrevin and Pelmor devices. Checks,
through the harness's state dumps, devsim's control channel and the X server:
every device on a tile and online within a few seconds; an Ostrevin tile's
menu opened with the right mouse button; a double-click on the tile opening
the setup dialog on its General page; a rename typed there reaching devsim,
and the tile's name bar following the device's report; a site manager whose
clock runs two hours off offering "Synchronize Device Clock" in its tile's
menu, the question that follows opening on screen with the focus mark on
Cancel, Tab taking the mark to Ok and Return answering Ok, and devsim getting
the clock set and exactly one reset after it. Every family of both lines shows
its own tile online: the older line's processor, mini panel, touch panel, PC
panel and site manager, the Pelmor processor, touch panel and control device
(control tiles, the control device's offering its login), wall controller,
Quilo wall plate and wall-plate I/O device, the processors
and the wall plate with their foot button. Pictures go as PNG into the output
folder.

Usage: OstrevinTilesOnScreen.py <kavrel_founddevices> <output folder>
Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL); without a display it
runs itself on an X server of its own.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import FoundDevicesOnScreen as found  # noqa: E402
from FoundDevicesOnScreen import expect  # noqa: E402

NEW_NAME = "Foyer-Rack"
CLOCK_DEVICE = 1            # devsim's Ostrevin device playing a site manager
CLOCK_SET, RESET = 69, 1    # the line's commands, as devsim counts them
SYNC_ITEM = "Synchronize Device Clock"

# The further devices of the rig and the model each plays, with the tile the
# console makes for it; Ostrevin 0 plays the console library's model and
# Ostrevin 1 the site manager (prepare), the Pelmor devices 0 and 1 keep theirs.
OSTREVIN_MODELS = {2: ("OSTREVIN-0808", 410002), 3: ("OSTREVIN-MINI-B4", 410003),
                   4: ("OSTREVIN-TOUCH7", 410004), 5: ("OSTREVIN-PC", 410005)}
PELMOR_MODELS = {2: ("PELMOR_GLIVEN50", 410009), 3: ("PELMOR_DRAVO", 410011), 4: ("ZNB-QUILO", 410011),
                 5: ("ZNB-IO-USB", 410012), 6: ("PELMOR_CONTROL", 410009)}
CONTROL_DEVICE = 6          # devsim's Pelmor device playing a control device
LOGIN_ITEM = "Login to Device"
FOCUS_MARK = (26, 79, 196)  # the blue bar along the foot of the button that holds the keyboard


def prepare():
    # The older line's devices report devsim's password, which the rename
    # and the clock setting would ask to be logged into: this walk is about
    # the tiles, so its devices carry none.
    expect("devsim's Ostrevin devices without a password", devsim_ok("ostrevin knob all password none"), True)
    # The renamed device plays the console library's model, whose tile is ready
    # without a design on it.
    expect("devsim's Ostrevin 0 plays QEV-OSTREVIN-0808", devsim_ok("ostrevin model 0 QEV-OSTREVIN-0808"), True)
    # A site manager's definition has its clock checked; its clock reads two
    # hours off from the start, so the console finds it different on line.
    expect("devsim plays a site manager", devsim_ok("ostrevin model %d OSTREVIN-SM" % CLOCK_DEVICE), True)
    expect("devsim's clock runs off", devsim_ok("ostrevin knob %d clock 7200" % CLOCK_DEVICE), True)

    for n, (model, _) in OSTREVIN_MODELS.items():
        expect("devsim's Ostrevin %d plays %s" % (n, model), devsim_ok("ostrevin model %d %s" % (n, model)), True)
    for n, (model, _) in PELMOR_MODELS.items():
        expect("devsim's Pelmor %d plays %s" % (n, model), devsim_ok("pelmor model %d %s" % (n, model)), True)


def devsim_ok(command):
    return found.devsim(command) == "ok"


def devsim_number(command):
    answer = found.devsim(command)
    return int(answer.split()[-1]) if answer.startswith("ok ") else None


def ostrevin_walk(h):
    count = int(found.devsim("ostrevin count").split()[-1]) + int(found.devsim("pelmor count").split()[-1])
    start = time.time()
    state = h.wait_for("%d tiles online" % count, lambda s: len(found.online_rows(s)) == count, 60)
    print("every tile online %.1f s after the network view showed" % (time.time() - start))
    h.shot("ostrevin-tiles-online.png")
    family_tiles(h, state)

    ostrevin_ip = found.devsim("ostrevin ip 0").split()[-1]
    state = h.wait_for("the Ostrevin tile named", lambda s: any(r["ip"] == ostrevin_ip and r["name"] for r in s["rows"]), 30)
    row = [r for r in state["rows"] if r["ip"] == ostrevin_ip][0]
    x, y = found.centre(row["screen"])

    # The device menu, opened as a user opens it.
    h.move(x, y)
    h.xdo("click", "3")
    time.sleep(1.0)
    h.ask("screen ostrevin-tile-menu.png")
    h.key("Escape")
    time.sleep(0.5)

    # A double-click opens the setup dialog on its General page.
    h.move(x, y)
    h.xdo("click", "--repeat", "2", "--delay", "80", "1")
    state = h.wait_for("the setup dialog", lambda s: s.get("setup") is not None, 20)
    setup = state["setup"]
    expect("the dialog's tabs", setup["tabs"][:3], ["General", "Network", "Device Option Configuration"])
    expect("the dialog is for the tile's device", setup["device"], row["name"])
    h.ask("screen setup-general.png")

    # Modify, the new name, Return; the question is answered Yes by the harness.
    h.click(*found.centre(setup["modify"]))
    h.wait_for("the rename started", lambda s: s["setup"]["modifyText"] == "Apply", 10)
    h.key("ctrl+a")
    h.type(NEW_NAME)
    h.key("Return")

    ok = False
    deadline = time.time() + 30
    while time.time() < deadline:
        if found.devsim("ostrevin stored 0 name") == "ok " + NEW_NAME:
            ok = True
            break
        time.sleep(0.3)
    expect("devsim holds the new name", ok, True)
    h.wait_for("the tile's name bar follows", lambda s: any(r["ip"] == ostrevin_ip and r["name"] == NEW_NAME for r in s["rows"]), 30)
    state = h.wait_for("the success box after the device's report",
                       lambda s: any("successful" in b for b in s["boxes"]), 30)
    h.ask("screen setup-general-renamed.png")
    h.click(*found.centre(state["setup"]["done"]))
    h.wait_for("the dialog closed by Done", lambda s: s.get("setup") is None, 10)
    h.shot("ostrevin-tile-renamed.png")

    clock_sync(h)


def family_tiles(h, state):
    """Each family's own tile, online, found at its device's address."""
    expected = {found.devsim("ostrevin ip 1").split()[-1]: 410006, found.devsim("pelmor ip 0").split()[-1]: 410008}
    for n, (_, tile) in OSTREVIN_MODELS.items():
        expected[found.devsim("ostrevin ip %d" % n).split()[-1]] = tile
    for n, (_, tile) in PELMOR_MODELS.items():
        expected[found.devsim("pelmor ip %d" % n).split()[-1]] = tile

    rows = {r["ip"]: r for r in state["rows"]}
    for ip, tile in sorted(expected.items()):
        row = rows.get(ip, {})
        expect("the tile at %s (%s)" % (ip, row.get("model")), (row.get("tile"), row.get("online")), (tile, True))
        if tile in (410002, 410008, 410012):
            expect("the foot button of %s" % row.get("model"), row.get("openText") in ("Open Device Configuration", "Reload Device Settings"), True)
    h.shot("family-tiles-online.png")
    control_tile(h)


def control_tile(h):
    """The control device's tile: its own kind, online, and, since devsim's
    device reports a password, offering the login that its state asks for."""
    ip = found.devsim("pelmor ip %d" % CONTROL_DEVICE).split()[-1]

    def shown(s):
        return any(r["ip"] == ip and r["online"] and r["tile"] == 410009 and LOGIN_ITEM in r["menu"] for r in s["rows"])

    state = h.wait_for("the control device's tile online with its login", shown, 30)
    row = [r for r in state["rows"] if r["ip"] == ip][0]
    expect("the control device's model", row["model"], "PELMOR_CONTROL")
    expect("the control tile offers no mute", any("Mute" in item for item in row["menu"]), False)
    h.shot("control-tile-online.png")


def clock_sync(h):
    """The tile menu's clock synchronisation: set first, then one reset."""
    ip = found.devsim("ostrevin ip %d" % CLOCK_DEVICE).split()[-1]

    def offered(s):
        return any(r["ip"] == ip and r["online"] and r["localStatus"] & 2 and SYNC_ITEM in r["menu"] for r in s["rows"])

    state = h.wait_for("the site manager's clock found different", offered, 30)
    row = [r for r in state["rows"] if r["ip"] == ip][0]
    expect("no clock set before the question", devsim_number("ostrevin requests %d %d" % (CLOCK_DEVICE, CLOCK_SET)), 0)

    # The menu as a user opens it; its rows are the menu's items less a
    # separator at the end, which a menu does not show.
    items = list(row["menu"])
    if items and items[-1] == "-":
        items.pop()
    x, y = found.centre(row["screen"])
    expect("the question goes on screen", h.ask("boxes screen"), "ok boxes screen")
    h.move(x, y)
    h.xdo("click", "3")
    state = h.wait_for("the tile's menu open", lambda s: len(s["popup"]) == len(items), 10)
    time.sleep(0.5)
    h.ask("screen clock-sync-menu.png")
    h.click(*found.centre(state["popup"][items.index(SYNC_ITEM)]))

    state = h.wait_for("the clock question", lambda s: any(b.startswith("Detected Device Clock") for b in s["boxes"])
                       and s["alert"] is not None, 10)
    # The reboot cannot be undone: the question opens with the mark on
    # Cancel, which Return would press. A user takes the mark to Ok with Tab
    # first and answers Ok with Return.
    buttons = state["alert"]["buttons"]
    expect("the question's buttons", [b["text"] for b in buttons], ["Ok", "Cancel"])
    expect("the mark on Cancel as the question opens", marked_after(h, buttons, ["Cancel"], "clock-sync-question.png"), ["Cancel"])
    expect("nothing set while the question is open", devsim_number("ostrevin requests %d %d" % (CLOCK_DEVICE, CLOCK_SET)), 0)
    h.key("Tab")
    expect("Tab takes the mark to Ok", marked_after(h, buttons, ["Ok"], "clock-sync-question-ok.png"), ["Ok"])
    expect("nothing set before the answer", devsim_number("ostrevin requests %d %d" % (CLOCK_DEVICE, CLOCK_SET)), 0)
    h.key("Return")
    h.wait_for("the question answered", lambda s: s["alert"] is None, 10)
    expect("boxes answered again", h.ask("boxes answer"), "ok boxes answer")

    ok = False
    deadline = time.time() + 30
    while time.time() < deadline and not ok:
        ok = devsim_number("ostrevin after %d %d %d" % (CLOCK_DEVICE, CLOCK_SET, RESET)) == 1
        time.sleep(0.3)
    expect("a reset came after the clock set", ok, True)

    # Nothing more follows: one set, one reset behind it.
    time.sleep(3.0)
    expect("one clock set", devsim_number("ostrevin requests %d %d" % (CLOCK_DEVICE, CLOCK_SET)), 1)
    expect("exactly one reset after it", devsim_number("ostrevin after %d %d %d" % (CLOCK_DEVICE, CLOCK_SET, RESET)), 1)
    offset = devsim_number("ostrevin stored %d clock" % CLOCK_DEVICE)
    expect("the clock set to the computer's", offset is not None and abs(offset) <= 5, True)
    h.shot("clock-synchronised.png")


def marked(picture, buttons):
    """The texts of the buttons that carry the focus mark in the picture (a
    screen picture): a few hundredths of the button in the mark's blue."""
    from PIL import Image  # Debian's python3-pil (scripts/deps)
    shot = Image.open(picture).convert("RGB")
    found = []
    for button in buttons:
        x, y, width, height = button["screen"]
        pixels = shot.crop((x, y, x + width, y + height)).getdata()
        blue = sum(1 for p in pixels if max(abs(a - b) for a, b in zip(p, FOCUS_MARK)) <= 24)
        if blue > 0.03 * len(pixels):
            found.append(button["text"])
    return found


def marked_after(h, buttons, expected, name):
    """The buttons marked on screen once they are the expected ones, or
    after 10 s; the last picture goes into the output folder as name."""
    deadline = time.time() + 10
    while True:
        h.ask("screen " + name)
        found = marked(os.path.join(h.folder, name), buttons)
        if found == expected or time.time() > deadline:
            return found
        time.sleep(0.3)


if __name__ == "__main__":
    found.run_walk(__doc__, "RunInOstrevinTilesRig.sh", "ostrevintiles-", "Ostrevin tiles on screen",
                   lambda h, home: ostrevin_walk(h), prepare)
