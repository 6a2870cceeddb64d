#!/usr/bin/env python3
"""The Network page of the setup dialog in the real console, used as a person would.

Runs in the device rig beside two of devsim's Pelmor processors. Checks,
through the harness's state dumps, devsim's control channel and the X server:
a double-click on a tile opening the setup dialog and a click on its
"Network" tab showing the page; a new address typed there and applied (the
question before the send answered Ok) reaching devsim, which moves the device
to it and announces it from there; the tile's address following, and the
success box coming only after that report; a second device whose clock runs
31 seconds off shown in red with "(Clock not synchronized)". Pictures go as
PNG into the output folder.

Usage: NetworkSetupOnScreen.py <kavrel_founddevices> <output folder>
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

MOVED, CLOCKED = 0, 1       # devsim's Pelmor devices: the one moved, the one whose clock runs off
NEW_ADDRESS = "198.18.0.77"
SUCCESS = "Device IP setup successful."


def prepare():
    expect("devsim moves a device to an uploaded address", found.devsim("pelmor knob %d move on" % MOVED), "ok")
    expect("devsim runs a clock 31 s off", found.devsim("pelmor knob %d clock -31" % CLOCKED), "ok")


def open_network_page(h, ip):
    # Named too: the dialog's device name is compared with the tile's, and the
    # name comes with the device's information after the first heartbeat.
    state = h.wait_for("the tile of %s" % ip,
                       lambda s: any(r["ip"] == ip and r["screen"] is not None and r["name"] for r in s["rows"]), 30)
    row = [r for r in state["rows"] if r["ip"] == ip][0]
    h.move(*found.centre(row["screen"]))
    h.xdo("click", "--repeat", "2", "--delay", "80", "1")
    state = h.wait_for("the setup dialog", lambda s: s.get("setup") is not None, 20)
    expect("the dialog is for the tile's device", state["setup"]["device"], row["name"])
    h.click(*found.centre(state["setup"]["tabButtons"][1]))
    return h.wait_for("the Network page", lambda s: s["setup"] is not None and s["setup"]["network"] is not None
                      and s["setup"]["network"]["change"] is not None, 10)


def close_dialog(h, state):
    h.click(*found.centre(state["setup"]["done"]))
    h.wait_for("the dialog closed by Done", lambda s: s.get("setup") is None, 10)


def network_walk(h):
    count = int(found.devsim("pelmor count").split()[-1])
    h.wait_for("%d tiles online" % count, lambda s: len(found.online_rows(s)) == count, 60)
    old_ip = found.devsim("pelmor ip %d" % MOVED).split()[-1]

    state = open_network_page(h, old_ip)
    page = state["setup"]["network"]
    expect("the page shows the device's address", page["ipText"], old_ip)
    h.ask("screen setup-network-before.png")

    h.click(*found.centre(page["change"]))
    state = h.wait_for("the change started", lambda s: s["setup"]["network"]["editing"], 10)
    h.click(*found.centre(state["setup"]["network"]["ip"]))
    h.key("ctrl+a")
    h.type(NEW_ADDRESS)
    h.ask("screen setup-network-typed.png")
    h.click(*found.centre(state["setup"]["network"]["apply"]))

    # Queued is not done: no success box until the device reports the address.
    state = h.wait_for("the change sent", lambda s: s["setup"]["network"]["pending"] or any(SUCCESS in b for b in s["boxes"]), 10)
    expect("no success box before the device's report", any(SUCCESS in b for b in state["boxes"]) and
           not any(r["ip"] == NEW_ADDRESS for r in state["rows"]), False)

    ok = False
    deadline = time.time() + 30
    while time.time() < deadline and not ok:
        ok = found.devsim("pelmor network %d" % MOVED).startswith("ok %s 198.18.0.1 255.255.255.0 0" % NEW_ADDRESS)
        time.sleep(0.3)
    expect("devsim holds the new settings", ok, True)

    # devsim moves the device at its next heartbeat.
    moved = False
    deadline = time.time() + 10
    while time.time() < deadline and not moved:
        moved = found.devsim("pelmor ip %d" % MOVED) == "ok " + NEW_ADDRESS
        time.sleep(0.3)
    expect("devsim answers from the new address", moved, True)

    h.wait_for("the tile's address follows", lambda s: any(r["ip"] == NEW_ADDRESS for r in s["rows"]), 40)
    state = h.wait_for("the success box after the device's report", lambda s: any(SUCCESS in b for b in s["boxes"]), 40)
    expect("the page shows the new address", state["setup"]["network"]["ipText"], NEW_ADDRESS)
    h.ask("screen setup-network-moved.png")
    close_dialog(h, state)
    h.shot("network-tile-moved.png")

    # The other device's clock, 31 s behind the computer's.
    clocked_ip = found.devsim("pelmor ip %d" % CLOCKED).split()[-1]
    open_network_page(h, clocked_ip)
    state = h.wait_for("the clock read and drawn red", lambda s: s["setup"]["network"]["clockRed"]
                       and s["setup"]["network"]["clock"].endswith(" (Clock not synchronized)"), 20)
    time.sleep(1.0)
    h.ask("screen setup-network-clock-red.png")
    close_dialog(h, state)


if __name__ == "__main__":
    found.run_walk(__doc__, "RunInNetworkSetupRig.sh", "networksetup-", "Network setup on screen",
                   lambda h, home: network_walk(h), prepare)
