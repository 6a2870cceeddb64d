#!/usr/bin/env python3
"""A processor's sampling rate changed on its option page in the real console.

Runs in the device rig beside one devsim Pelmor processor. Checks, through the
harness's state dumps, devsim's control channel and the X server: the tile
online; a double-click opening the setup dialog; its "Device Option
Configuration" tab chosen with the mouse; the sampling-rate box showing the
device's rate; 96 kHz chosen from the box's menu (the erase question is
answered Yes by the harness); devsim getting "/Dev/SamplingRate" 1 after the
user-data clearing that comes first. Pictures go as PNG into the output folder.

Usage: OptionPagesOnScreen.py <kavrel_founddevices> <output folder>
Runs inside RunInOptionPagesRig.sh (KAVREL_DEVSIM_CONTROL); without a display
it runs itself on an X server of its own.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import FoundDevicesOnScreen as found  # noqa: E402
from FoundDevicesOnScreen import expect  # noqa: E402

RATE_PATH = "/Dev/SamplingRate"


def prepare():
    expect("the processor without a password", found.devsim("pelmor setvalue 0 /Dev/Password"), "ok")
    expect("the processor at 48 kHz", found.devsim("pelmor setvalue 0 %s 0" % RATE_PATH), "ok")


def option_walk(h):
    state = h.wait_for("the processor online", lambda s: len(found.online_rows(s)) == 1, 60)
    row = found.online_rows(state)[0]
    x, y = found.centre(row["screen"])

    h.move(x, y)
    h.xdo("click", "--repeat", "2", "--delay", "80", "1")
    state = h.wait_for("the setup dialog", lambda s: s.get("setup") is not None, 20)
    expect("the option tab is the third", state["setup"]["tabs"][2], "Device Option Configuration")
    h.click(*found.centre(state["setup"]["tabButtons"][2]))

    state = h.wait_for("the option page's rate box", lambda s: s["setup"] is not None and s["setup"]["rateBox"] is not None, 10)
    expect("the box shows the device's 48 kHz", state["setup"]["rate"], 1)
    time.sleep(0.5)
    h.ask("screen option-page.png")

    h.click(*found.centre(state["setup"]["rateBox"]))
    state = h.wait_for("the rate menu open", lambda s: len(s["popup"]) == 3, 10)
    time.sleep(0.5)
    h.ask("screen option-rate-menu.png")
    h.click(*found.centre(state["popup"][1]))

    state = h.wait_for("the erase question", lambda s: any(b.startswith("Changing the sample rate") for b in s["boxes"]), 10)
    expect("the box keeps the choice", state["setup"]["rate"], 2)

    # The proxy clears the user data first and pauses before the rate goes.
    ok = False
    deadline = time.time() + 30
    while time.time() < deadline and not ok:
        ok = found.devsim("pelmor value 0 %s" % RATE_PATH) == "ok 1"
        time.sleep(0.3)
    expect("devsim runs at 96 kHz", ok, True)
    if not ok:
        print("devsim holds %s; requests: %s" % (found.devsim("pelmor value 0 %s" % RATE_PATH),
              ", ".join(w + " " + found.devsim("pelmor requests 0 " + w) for w in ("Run", "Set", "SetStr"))))
    h.ask("screen option-rate-sent.png")

    state = h.dump()
    h.click(*found.centre(state["setup"]["done"]))
    h.wait_for("the dialog closed by Done", lambda s: s.get("setup") is None, 10)


if __name__ == "__main__":
    found.run_walk(__doc__, "RunInOptionPagesRig.sh", "optionpages-", "option pages on screen",
                   lambda h, home: option_walk(h), prepare)
