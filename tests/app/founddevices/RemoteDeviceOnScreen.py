#!/usr/bin/env python3
"""A device on another network found by its address in the real console.

Runs in the device rig beside devsim's Pelmor devices. The network view's
"Search for Remote Device" opens the remote-device dialog; addresses that are
no addresses are refused with messages 394 and 235 and emptied; a devsim
device's address, searched, is asked for its information on its control port
and its MAC address, name and model show with message 454; an address of the
rig's network where nothing answers shows message 455 and an all-zero MAC
address; Connect ends the dialog with 0. Checked through the harness's state
dumps, devsim's control channel and the X server; pictures go as PNG into the
output folder.

Usage: RemoteDeviceOnScreen.py <kavrel_founddevices> <output folder>
Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL); without a display it
runs itself on an X server of its own.
"""

import json
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import FoundDevicesOnScreen as found  # noqa: E402
from FoundDevicesOnScreen import expect  # noqa: E402

NOT_ADDRESSES = ["10.0.0.256", "10.0.0", "remote"]


def message(h, number):
    return json.loads(h.ask("message %d" % number))


def search(h, address):
    """The address typed into the dialog's entry and Search pressed."""
    remote = h.dump()["remote"]
    h.click(*found.centre(remote["address"]))
    h.key("ctrl+a")
    h.key("BackSpace")
    h.type(address)
    h.click(*found.centre(remote["search"]))


def picture(h, name):
    """The whole screen (the dialog is a window of its own), once painted."""
    time.sleep(found.onscreen.SETTLE)
    expect("picture " + name, h.ask("screen " + name), "ok " + name)


def hex_digits(mac):
    return "".join(c for c in mac.lower() if c in "0123456789abcdef")


def remote_device_walk(h):
    count = int(found.devsim("pelmor count").split()[-1])
    # A tile is online at the first heartbeat; its name comes with the device's
    # information a little later, and the walk compares against it.
    state = h.wait_for("%d tiles online and named" % count,
                       lambda s: len([r for r in found.online_rows(s) if r["name"]]) == count, 60)
    device_ip = found.devsim("pelmor ip 0").split()[-1]
    device_mac = found.devsim("pelmor mac 0").split()[-1]
    row = [r for r in state["rows"] if r["ip"] == device_ip][0]

    h.click(*found.centre(state["searchRemote"]))
    state = h.wait_for("the remote-device dialog", lambda s: s["remote"] is not None, 20)
    if state["remote"] is None:
        return
    expect("Connect is off before a search", state["remote"]["connectEnabled"], False)
    picture(h, "remote-device-dialog.png")

    # Not addresses: refused with one warning each, the entry emptied.
    refusal = message(h, 394) + message(h, 235)
    for typed in NOT_ADDRESSES:
        before = len(h.dump()["boxes"])
        search(h, typed)
        state = h.wait_for("the refusal of %r" % typed, lambda s: len(s["boxes"]) > before, 10)
        expect("%r refused with messages 394 and 235" % typed, state["boxes"][before:], [refusal])
        expect("%r emptied from the entry" % typed, state["remote"]["addressText"], "")
        expect("Search on again after %r" % typed, state["remote"]["searchEnabled"], True)
        expect("Connect still off after %r" % typed, state["remote"]["connectEnabled"], False)

    # The device's address: asked on its control port, its identity shown.
    asked = int(found.devsim("pelmor requests 0 DevInfo").split()[-1])
    found_text = message(h, 454)
    search(h, device_ip)
    state = h.wait_for("the device found", lambda s: s["remote"]["prompt"] == found_text, 30)
    expect("message 454", state["remote"]["prompt"], found_text)
    expect("the device's MAC address", hex_digits(state["remote"]["mac"]), hex_digits(device_mac))
    expect("the device's name", state["remote"]["name"], row["name"])
    expect("the device's model", state["remote"]["model"], row["model"])
    expect("Connect on", state["remote"]["connectEnabled"], True)
    expect("devsim was asked for the device's information",
           int(found.devsim("pelmor requests 0 DevInfo").split()[-1]) > asked, True)
    picture(h, "remote-device-found.png")

    # An address of the rig's network where nothing answers.
    first = os.environ.get("KAVREL_DEVSIM_FIRST_ADDRESS", "198.18.0.10")
    silent = "%s.%d" % (first.rsplit(".", 1)[0], 250)
    missing_text = message(h, 455)
    start = time.time()
    search(h, silent)
    state = h.wait_for("nothing found at %s" % silent, lambda s: s["remote"]["prompt"] == missing_text, 90)
    print("nothing at %s reported after %.1f s" % (silent, time.time() - start))
    expect("message 455", state["remote"]["prompt"], missing_text)
    expect("an all-zero MAC address", hex_digits(state["remote"]["mac"]), "0" * 12)
    expect("Connect off", state["remote"]["connectEnabled"], False)
    picture(h, "remote-device-missing.png")

    # The device again, then Connect.
    search(h, device_ip)
    state = h.wait_for("the device found again",
                       lambda s: s["remote"]["prompt"] == found_text and s["remote"]["connectEnabled"], 30)
    ended = len(state["ended"])
    h.click(*found.centre(state["remote"]["connect"]))
    state = h.wait_for("the dialog ended by Connect", lambda s: s["remote"] is None and len(s["ended"]) > ended, 20)
    expect("Connect ends the dialog with 0", [e.rsplit(" ", 1)[-1] for e in state["ended"][ended:]], ["0"])
    expect("no other message box", state["boxes"][-1:] if state["boxes"] else [], [refusal])
    h.shot("remote-device-connected.png")


if __name__ == "__main__":
    found.run_walk(__doc__, "RunInRemoteDeviceRig.sh", "remotedevice-", "remote device on screen",
                   lambda h, home: remote_device_walk(h))
