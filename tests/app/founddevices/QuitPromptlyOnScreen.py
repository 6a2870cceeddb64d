#!/usr/bin/env python3
"""Quitting the real console while it waits for devices that stopped answering.

Runs in the device rig beside devsim's three Pelmor devices. The three rows
are chosen with the mouse and made a project; the go-online dialog is opened;
then devsim's devices fall silent on TCP (they still take connections) and
the dialog's Ok starts a go-online that cannot succeed: the console's workers
wait for answers that never come, each for up to 55 s. The console is then
told to quit: it must end within QUIT_BOUND seconds, not after the replies'
time-outs. Pictures go as PNG into the output folder.

Usage: QuitPromptlyOnScreen.py <kavrel_founddevices> <output folder>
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

DEVICES = 3

# Generous against a reply's 55 s: it proves the waits are cut, and leaves
# room for the rest of the shut-down under the sanitizers.
QUIT_BOUND = 20.0


def quit_promptly_walk(h):
    state = h.wait_for("%d rows online" % DEVICES, lambda s: len(found.online_rows(s)) == DEVICES, 90)
    chosen = [r for r in found.online_rows(state) if r["screen"] is not None][:DEVICES]
    expect("every row on screen", len(chosen), DEVICES)
    h.click(*found.centre(chosen[0]["screen"]))
    for row in chosen[1:]:
        h.click(*found.centre(row["screen"]), "ctrl")
    state = h.wait_for("the rows selected", lambda s: sum(r["selected"] for r in s["rows"]) == DEVICES, 10)
    h.click(*found.centre(state["create"]))
    h.wait_for("the new project", lambda s: s["project"] is not None and s["project"]["onlineButton"] is not None, 20)

    state = found.open_go_online(h, DEVICES)
    if state is None:
        return

    expect("devices silenced", found.devsim("pelmor knob all silent on"), "ok")
    h.click(*found.centre(state["goOnline"]["ok"]))

    # Long enough for the go-online's requests to be out and waiting.
    time.sleep(8)
    h.shot("quit-while-going-online.png")

    taken = h.quit(180)
    expect("the console ends within %.0f s of quit" % QUIT_BOUND, taken < QUIT_BOUND, True)


def without_passwords():
    # A password-protected device is refused going online before anything is
    # asked of it; cleared before the console first reads the devices.
    for number in range(DEVICES):
        expect("device %d without a password" % number, found.devsim("pelmor setvalue %d /Dev/Password" % number), "ok")


if __name__ == "__main__":
    found.run_walk(__doc__, "RunInQuitPromptlyRig.sh", "quitpromptly-", "quit promptly on screen",
                   lambda h, home: quit_promptly_walk(h), without_passwords)
