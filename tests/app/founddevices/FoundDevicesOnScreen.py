#!/usr/bin/env python3
"""Found devices in the real console, used as a person would use it.

Runs in the device rig beside devsim's 20 Pelmor devices. Starts the console
harness (kavrel_founddevices --control) with a home of its own, and checks
through its state dumps and the X server: the 20 devices listed online in the
network view; one device's heartbeat stopped at devsim turning it offline;
three online rows selected with the mouse (click, Ctrl+click), which enables
Create; Create making a project of the three; the title bar's save
button writing a project file that holds the three as PELMOR_DSP_DEVICE
elements with their MAPPED_DEVICE_ID; "Devices.xml" listing all 20; the
title bar's online button opening the go-online dialog with the three, whose
Ok pushes the design: the three rows ready, the project online, and each
device's requests at devsim ending in the design's start. Pictures go as PNG
into the output folder.

Usage: FoundDevicesOnScreen.py <kavrel_founddevices> <output folder>
Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL); without a display it
runs itself on an X server of its own.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

# The walks' shared driver, read from the source tree (which gets no
# compiled copies).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import OnScreenHarness as onscreen  # noqa: E402
from OnScreenHarness import centre, expect, failures  # noqa: E402,F401 - failures: the rig walks count through this module
from OnScreenBase import devsim  # noqa: E402,F401 - the rig walks ask devsim through this module

DEVICES = 20
STOPPED = 5


class Harness(onscreen.Harness):
    """The console with the network view, started in a home of its own."""

    SHOW_TIMEOUT = 90

    def __init__(self, program, folder, home):
        super().__init__(program, folder, home=home)
        self.home = home

    def came_up(self, state):
        return state["shown"] and state["started"] and state["create"] is not None

    def quit(self, timeout=120):
        """Tells the console to quit; the seconds it took to end (killed, and
        an AssertionError, after timeout)."""
        start = time.time()
        self.process.stdin.write("quit\n")
        self.process.stdin.flush()
        try:
            self.process.wait(timeout=min(timeout, STACKS_AFTER))
        except subprocess.TimeoutExpired:
            # A slow shut-down says where it waits.
            print_stacks(self.process.pid)
            try:
                self.process.wait(timeout=max(1, timeout - (time.time() - start)))
            except subprocess.TimeoutExpired:
                self.process.kill()
                raise AssertionError("the harness did not end within %d s of quit" % timeout)
        taken = time.time() - start
        print("the console ended %.1f s after quit" % taken)
        return taken

    def close(self):
        if self.process.poll() is None:
            self.quit()
        if self.process.returncode != 0:
            raise AssertionError("the harness ended with %d" % self.process.returncode)


STACKS_AFTER = 20   # seconds after quit


def print_stacks(pid):
    """Every thread's stack of a process, when gdb is there to read them."""
    if shutil.which("gdb") is None:
        print("still running %d s after quit (no gdb for its stacks)" % STACKS_AFTER)
        return
    found = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt 30"],
                           capture_output=True, text=True, timeout=120)
    print("still running %d s after quit; its threads:" % STACKS_AFTER)
    print("\n".join(line for line in found.stdout.splitlines() if line.startswith(("Thread", "#"))))


def online_rows(state):
    return [r for r in state["rows"] if r["online"]]


def found_devices_walk(h, home):
    # Every device listed and online.
    state = h.wait_for("%d online rows" % DEVICES, lambda s: len(online_rows(s)) == DEVICES, 90)
    expect("rows listed", len(state["rows"]), DEVICES)
    expect("rows online", len(online_rows(state)), DEVICES)
    expect("Create disabled without a selection", state["createEnabled"], False)
    h.shot("found-devices-online.png")

    # A device stopped at devsim goes offline; the others stay.
    stopped_ip = devsim("pelmor ip %d" % STOPPED).split()[-1]
    expect("devsim stops a device's heartbeat", devsim("pelmor knob %d heartbeat off" % STOPPED), "ok")
    state = h.wait_for("the stopped device offline",
                       lambda s: any(r["ip"] == stopped_ip and not r["online"] for r in s["rows"]), 60)
    expect("the stopped device is the one offline",
           [r["ip"] for r in state["rows"] if not r["online"]], [stopped_ip])
    expect("still listed", len(state["rows"]), DEVICES)
    h.shot("found-device-offline.png")

    # Three online rows chosen with the mouse.
    chosen = [r for r in online_rows(state) if r["screen"] is not None][:3]
    expect("three online rows on screen", len(chosen), 3)
    h.click(*centre(chosen[0]["screen"]))
    for row in chosen[1:]:
        h.click(*centre(row["screen"]), "ctrl")
    state = h.wait_for("three rows selected", lambda s: sum(r["selected"] for r in s["rows"]) == 3, 10)
    expect("the clicked rows are selected", sorted(r["id"] for r in state["rows"] if r["selected"]),
           sorted(r["id"] for r in chosen))
    expect("Create enabled", state["createEnabled"], True)
    h.shot("three-rows-selected.png")

    # Create: a project of the three, then saved through the title bar.
    h.click(*centre(state["create"]))
    state = h.wait_for("the new project", lambda s: s["project"] is not None and s["project"]["save"] is not None, 20)
    # The rig has no local Dante services: their warning is the only box.
    expect("no message box but the Dante warning",
           [b for b in state["boxes"] if not b.startswith("Detected Dante System Warning")], [])
    h.shot("new-project-of-three.png")
    saved = save_project(h, state)
    mapped = sorted((child.tag, child.get("MAPPED_DEVICE_ID")) for child in (saved if saved is not None else [])
                    if child.get("MAPPED_DEVICE_ID") is not None)
    expect("the saved project holds the three devices",
           mapped, sorted(("PELMOR_DSP_DEVICE", r["id"]) for r in chosen))

    going_online(h, chosen)

    # The device list was rewritten with all of them.
    lists = [os.path.join(root, "Devices.xml") for root, _, files in os.walk(home) if "Devices.xml" in files]
    expect("one device list", len(lists), 1)
    if lists:
        listed = ElementTree.parse(lists[0]).getroot().find("DEVICES")
        expect("the device list holds every device", len(listed) if listed is not None else 0, DEVICES)


def free_points(points, kind):
    """The indexes of the unwired points of kind that show on screen."""
    return [i for i, p in enumerate(points) if p["kind"] == kind and p["screen"] is not None and not p["connected"]]


def wire_two_outputs(h, kind):
    """Two outputs of kind on the project's last block that has two free
    ones (the top block where blocks overlap) selected with the mouse (click,
    Ctrl+click) and dragged onto a free input of the first other block that
    has a free one after it: two cables, to that input and the next. Returns
    (source block, target block, [(output, input), ...]) from the state
    after the drop, or None."""
    blocks = [b for b in h.dump()["project"]["blocks"] if b["screen"] is not None]
    source = next((b for b in reversed(blocks) if len(free_points(b["outputs"], kind)) >= 2), None)
    target = next((b for b in blocks if b is not source
                   and any(i + 1 in free_points(b["inputs"], kind) for i in free_points(b["inputs"], kind))), None)
    expect("a block with two free outputs and another with two free inputs on screen",
           source is not None and target is not None, True)
    if source is None or target is None:
        return None

    first, second = free_points(source["outputs"], kind)[:2]
    onto = next(i for i in free_points(target["inputs"], kind) if i + 1 in free_points(target["inputs"], kind))
    h.click(*centre(source["outputs"][first]["screen"]))
    h.click(*centre(source["outputs"][second]["screen"]), "ctrl")
    h.wait_for("two outputs selected", lambda s: sum(
        p["selected"] for b in s["project"]["blocks"] if b["id"] == source["id"] for p in b["outputs"]) == 2, 10)
    h.shot("two-outputs-selected.png")

    start = centre(source["outputs"][second]["screen"])
    end = centre(target["inputs"][onto]["screen"])
    h.drag(start, (end[0] - start[0], end[1] - start[1]), steps=12)

    def block_of(s, which):
        return next(b for b in s["project"]["blocks"] if b["id"] == which["id"])

    state = h.wait_for("two cables from the dragged outputs", lambda s: len(block_of(s, source)["cables"]) == 2, 10)
    wired = sorted(block_of(state, source)["cables"])
    expect("the two outputs wired to the input dropped on and the next",
           wired, [[first, target["id"], onto], [second, target["id"], onto + 1]])
    into = block_of(state, target)
    expect("both inputs shown wired", [into["inputs"][onto]["connected"], into["inputs"][onto + 1]["connected"]],
           [True, True])
    h.shot("two-outputs-wired.png")
    return source, target, [(first, onto), (second, onto + 1)]


def save_project(h, state):
    """The title bar's save button pressed; the saved file's PROJECT element
    (None when the file holds none)."""
    # In the walk's own home: the walks beside it save theirs in the same
    # output folder otherwise, and one would read or remove another's file.
    target = os.path.join(h.home, "FoundDevices.pjxml")
    if os.path.exists(target):
        os.remove(target)
    h.click(*centre(state["project"]["save"]))
    h.wait_for("the project saved", lambda s: os.path.exists(target) and not s["project"]["modified"], 20)
    return ElementTree.parse(target).getroot().find("PROJECT") if os.path.exists(target) else None


def open_go_online(h, devices):
    """The title bar's online button pressed; the state with the go-online
    dialog on screen listing the devices, or None (with a picture) when the
    dialog did not come."""
    h.click(*centre(h.dump()["project"]["onlineButton"]))
    state = h.wait_for("the go-online dialog", lambda s: s["goOnline"] is not None, 60)
    if state["goOnline"] is None:
        print("   project:", state["project"], "\n   boxes:", state["boxes"], "\n   dialogs:", state["dialogs"])
        h.shot("no-go-online-dialog.png")
        return None
    expect("the dialog lists the %d devices" % devices, state["goOnline"]["rows"], devices)
    return state


def going_online(h, chosen):
    state = open_go_online(h, 3)
    if state is None:
        return
    expect("no message box on the way but the Dante warning",
           [b for b in state["boxes"] if not b.startswith("Detected Dante System Warning")], [])
    h.shot("go-online-dialog.png")

    ids = sorted(r["id"] for r in chosen)

    def pushed(s):
        rows = [r for r in s["rows"] if r["id"] in ids]
        return s["goOnline"] is None and s["project"]["onlineReady"] and len(rows) == 3 and all(r["ready"] == 1 for r in rows)

    h.click(*centre(state["goOnline"]["ok"]))
    state = h.wait_for("the three devices loaded and the project online", pushed, 180)
    expect("the project is online", state["project"]["online"], True)
    expect("no message box after Ok but the Dante warning",
           [b for b in state["boxes"] if not b.startswith("Detected Dante System Warning")], [])
    h.shot("project-online.png")

    # What each device got, as devsim logged its requests: a design loaded
    # from scratch and started, in this order among the others.
    wanted = ["Run /Dev/NetlistInit", "Upload /Dev/Netlist", "Upload /Dev/Schematic", "SetStr /Dev/Name", "Run /Dev/NetlistRun"]
    for row in chosen:
        number = int(row["ip"].rsplit(".", 1)[-1]) - 10
        answer = devsim("pelmor log %d" % number)
        requests = [entry for entry in answer[len("ok "):].split(";") if entry]
        remaining = iter(requests)
        expect("device %s got the design and started it" % row["ip"],
               [w for w in wanted if any(entry == w for entry in remaining)], wanted)


def run_walk(doc, rig, prefix, title, walk, prepare=None):
    """The common frame of the rig walks: checks the tools and the rig, runs
    on an X server of its own without a display, runs prepare() (devsim set
    up before the console first hears of its devices), starts the harness
    with a home of its own, runs walk(h, home), and ends with the count of
    unexpected steps."""
    program, folder = onscreen.arguments(doc, rig)

    if prepare is not None:
        prepare()

    home = tempfile.mkdtemp(prefix=prefix)
    h = Harness(program, folder, home)
    try:
        walk(h, home)
    finally:
        h.close()
        shutil.rmtree(home, ignore_errors=True)

    onscreen.finish(title)


def main():
    def prepare():
        # The devices report no password: the console offers no login yet, and a
        # password-protected device is refused going online until its user logs
        # in. Cleared before the console starts, which keeps what it first reads.
        for number in range(DEVICES):
            expect("device %d without a password" % number, devsim("pelmor setvalue %d /Dev/Password" % number), "ok")

    run_walk(__doc__, "RunInFoundDevicesRig.sh", "founddevices-", "found devices on screen", found_devices_walk, prepare)


if __name__ == "__main__":
    main()
