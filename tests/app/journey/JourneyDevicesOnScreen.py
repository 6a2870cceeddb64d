#!/usr/bin/env python3
"""The installer's journey with found devices, in the real application.

Runs in the device rig beside devsim's Pelmor, Ostrevin and Dante devices
(from their defaults) and the stand-in for the local Dante services. Starts
the application's binary with a fresh home and walks, with the mouse and the
keyboard only, the road a Pelmor processor takes, for an Ostrevin processor:
the first start; an Ostrevin 0808 dropped from the component library; its
schematic opened by a double-click and a Mute module dropped on it; the block
mapped to the first simulated Ostrevin through its "Map Physical Device ..."
menu; the network view's tiles in the order of their devices' MAC addresses;
a login on the device's tile with the simulator's password, typed; the
design loaded through "Load Design to Device(s)" (the project saved on the
way), which devsim then holds; online, the Mute module's panel opened and its
button pressed, which devsim receives; the processor's Device Resource window
opened from the schematic's title bar and its Master Mute clicked twice,
which devsim holds muted and then unmuted, the switch drawn anew at each
click and, unmuted again, as at first. Then, the project closed, a new
project made from a Pelmor and an Ostrevin tile chosen in the network view,
whose blocks carry the devices' names and MAC addresses; its drawings,
neither block's schematic opened, exported through the Project menu as DXF
files into a folder (read back by ezdxf: the blocks' modules drawn at the
editor's size, the wires between them), and into a folder under a regular
file, which the warning box and the log (turned on in the preferences)
refuse; and a Dante route made by a click on the Dante view's routing grid,
which devsim then holds and the grid draws at the crossing. On the way the
Ostrevin's block is renamed and the design pushed again: the device takes
the block's name, and its tile, Device Setup, control window and the device
list follow within seconds (the load list showed the name the first push
gave), the list keeping the design the device holds; and the application
is started again. "Devices.xml" is read every 50 ms from before that push
to the end: it never lacks a device, the Ostrevin's login, the Dante
devices' DHCP or the pushed design, and after the restart every tile shows
the device's own name and the Dante tiles their DHCP. Last, the keys of a
careful user: the Pelmor tile's "Clear All User Data" taken from its menu by
the keys and its question answered with Return, the mark on Cancel and
devsim never asked to clear, and CAN Panel Configuration, opened from the
Pelmor block's CAN Bus Controller, closed by Escape from its name; then the
same in Chinese, chosen in the preferences, after another restart.
Each step keeps a picture in the output folder and checks only what a person
or a device sees.

Usage: JourneyDevicesOnScreen.py <KavrelDesigner> <output folder>
CTest runs it as KavrelDesigner.JourneyDevicesOnScreen, inside
RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) with pelmor:1,ostrevin:2,dante:2 on
a 1600x1000 display, beside the stand-in for the local Dante services, with
Debian's python3 (python3-pil, tesseract-ocr, python3-ezdxf).
"""

import glob
import math
import os
import re
import shutil
import sys
import threading
import time

from PIL import Image

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import (STARTUP, Devsim, StepFailed, centre, cuts_in_turn, find_at_cuts, log_on, mac_text, normal,  # noqa: E402
                         read_at_cuts, read_labels, read_words, tesseract, tile_line, wait_at_cuts, wait_network_view,
                         wait_read, walk_main, xdo)
from JourneyOnScreen import (CANVAS, DIALOG, FIRST_DIALOGS, MODE, PALETTE, PROPERTIES, choose_file, first_start,  # noqa: E402
                             focus_mark, menu)
from JourneyOnlineOnScreen import context_item, data_folder, red_cross  # noqa: E402

# The view buttons at the top right; over the sheet, the bar with the
# project's name.
VIEWS = (1300, 0, 300, 24)
# Most words here read uncut (wait_read); the mode on its dark bar and the
# load dialog's headings on their grey each at a cut of their own.
MODE_CUT = 200
HEADING_CUT = 120
PROJECT_BAR = (440, 25, 700, 30)
# A tree row chosen in the component library, and the rows' height.
CHOSEN_ROW = (111, 114, 224)
TREE_ROW = 16
# A tile's lock: closed, and open once logged in.
LOCK_OPEN = (46, 158, 74)
# Dante points as the routing grid draws them, and a route at a crossing of
# the grid; the transmitting devices' names over the grid.
DANTE_POINT = (252, 216, 150)
DANTE_ROUTE = (0, 255, 0)
DANTE_NAMES = (480, 50, 1120, 40)
# A bound block's foot: the grey cut that parts its type from the block,
# and the width of "Mac : " and an address in it.
FOOT_CUT = 170
FOOT_WIDTH = 110
# Where the block of a processor is dropped; the tiles of the network view;
# the middle of the screen, where the application's questions come.
DROP = (700, 350)
TILES = (0, 60, 1400, 420)
QUESTION = (500, 350, 600, 300)
# The step of the title bars' buttons, and how far the Device Resource
# window's Master Mute switch stands right of its caption.
TITLE_BUTTON = 14
MUTE_SWITCH = 120


def devsim():
    """devsim's control channel, opened once."""
    if not DEVSIM:
        DEVSIM.append(Devsim())
    return DEVSIM[0]


DEVSIM = []


def ask(command):
    return devsim().ask(command)


def view(app, step, name):
    # Their small type on grey buttons, lighter or darker as the window is
    # active or not, reads uncut only larger.
    app.click(*centre(app.wait_for(step, '"%s" on screen' % name,
                                   lambda: (find_at_cuts(app, name, VIEWS, (None,), (3,)) or [None])[0], 30)))
    if name == "Network View":
        wait_network_view(app, step)


def foot_mac(app, step, mac, timeout=30):
    """The box of the line "Mac : <mac>" at a bound block's foot. Its small
    grey type on the block's grey parts from it at one cut, where the line
    is found by its first word; its digits read right only as one line, at
    the smallest scale: larger, tesseract takes the 1 in "01" for a 2."""
    def seen():
        picture = app.settled()
        gray = picture.convert("L")
        for line in read_at_cuts(picture, CANVAS, (FOOT_CUT,), 3)[0].lines():
            if not normal(line[0]["text"]).startswith("mac"):
                continue
            left, top = line[0]["x"], min(w["y"] for w in line)
            bottom = max(w["y"] + w["h"] for w in line)
            # The whole address, though its digits were not all read here.
            right = max([w["x"] + w["w"] for w in line] + [left + FOOT_WIDTH])
            crop = gray.crop((left - 3, top - 4, right + 3, bottom + 4))
            for scale in (2, 3):
                text = tesseract(crop.resize((crop.width * scale, crop.height * scale), Image.LANCZOS), "7")
                if mac in re.sub(r"\s", "", text):
                    return (left, top, right - left, bottom - top)
        return None
    return app.wait_for(step, '"%s" at a block\'s foot' % mac, seen, timeout)


def tile(app, step, mac):
    """The MAC address's line on the device's tile in the network view."""
    return wait_read(app, step, mac, TILES, timeout=60)


def place_ostrevin(app):
    step = "place an Ostrevin processor"
    group = wait_read(app, step, "Ostrevin Processors", PALETTE)
    # The group opens by a double-click on its name; its first model, the
    # 0808, is then the next row, chosen by a click there: the library's small
    # grey type reads "0808" as "OBO8". On a loaded machine the two clicks
    # may come too far apart to count as one double-click, which leaves the
    # group shut: it is then asked again.
    below = (0, centre(group)[1] + TREE_ROW // 2, 250, TREE_ROW)

    def row_below():
        return app.settled().crop((below[0], below[1], below[0] + below[2], below[1] + below[3])).tobytes()

    closed = row_below()
    for attempt in range(3):
        app.double_click(*centre(group))
        try:
            app.wait_for(step, "the group open", lambda: row_below() != closed, 10)
            break
        except StepFailed:
            if attempt == 2:
                raise
    app.click(group[0] + 40, centre(group)[1] + TREE_ROW)
    row = app.wait_for(step, "a chosen row under the group",
                       lambda: app.blobs((CHOSEN_ROW,), below, least=200), 30)[0]
    app.drag((row[0] + 40, row[1] + row[3] // 2), DROP)
    wait_read(app, step, "Not Mapped", CANVAS, timeout=60)
    app.shot("ostrevin-placed")


def schematic(app, step, foot):
    """Opens the schematic of the block whose foot is given by a double-click
    on the block; gives the box of the inputs' block at the top left of the
    window. Its chain of modules is wider than the view: the window opens
    at the view's whole room, under the project's title bar."""
    app.double_click(centre(foot)[0], foot[1] - 120)
    return wait_read(app, step, "Analog Inputs", (CANVAS[0], CANVAS[1], CANVAS[2], 200), timeout=60)


def mute_place(inputs):
    """Where the Mute module goes: in the window's empty lower part, under
    the processor's chain of modules."""
    return (inputs[0] + 140, inputs[1] + 205)


def open_schematic(app):
    step = "the Ostrevin's schematic, a Mute module dropped"
    foot = wait_read(app, step, "Not Mapped", CANVAS, timeout=10)
    inputs = schematic(app, step, foot)
    module = wait_read(app, step, "Mute", PALETTE, whole=True)
    drop = mute_place(inputs)
    app.drag(centre(module), drop)
    wait_read(app, step, "Mute", (drop[0] - 150, drop[1] - 60, 300, 120), whole=True)
    app.shot("mute-dropped")
    app.click(*app.title_button(step, "Ostrevin 0808", 0, (CANVAS[0], inputs[1] - 100, CANVAS[2], 100)))
    wait_read(app, step, "Not Mapped", CANVAS)


def map_device(app):
    step = "map the block to the found Ostrevin"
    mac = mac_text(ask("ostrevin mac 0").split()[1])
    foot = wait_read(app, step, "Not Mapped", CANVAS, timeout=10)
    app.click(centre(foot)[0], foot[1] - 120, button=3)
    item = wait_read(app, step, "Map Physical Device", (foot[0] - 400, foot[1] - 420, 800, 800))
    app.move(*centre(item))
    app.move(centre(item)[0] + 20, centre(item)[1])
    # The found devices of the block's model, each by name and MAC address;
    # the issue saw only "No Device Available." here.
    offered = wait_read(app, step, mac, (item[0], item[1] - 40, 900, 120))
    app.shot("map-menu")
    app.click(*centre(offered))
    # The block's foot names the device instead of "Not Mapped".
    foot_mac(app, step, mac)
    app.shot("mapped")


def tiles_in_device_order(app, step):
    """The network view's tiles stand in the order of their devices' ids, the
    MAC addresses read as numbers, row by row, whichever device answered the
    first start first."""
    macs = [mac_text(ask("pelmor mac 0").split()[1])] + [mac_text(ask("ostrevin mac %d" % i).split()[1]) for i in (0, 1)]
    places = {mac: tile(app, step, mac) for mac in macs}
    # Tiles are 160 high: one row's MAC lines lie within a few pixels.
    shown = sorted(macs, key=lambda mac: (places[mac][1] // 80, places[mac][0]))
    wanted = sorted(macs, key=lambda mac: int(mac.replace("-", ""), 16))
    if shown != wanted:
        raise StepFailed("%s: the tiles in the order %s wanted, shown %s" % (step, wanted, shown))


def login(app):
    step = "log in to the Ostrevin"
    mac = mac_text(ask("ostrevin mac 0").split()[1])
    view(app, step, "Network View")
    tiles_in_device_order(app, step)
    line = tile(app, step, mac)
    app.click(line[0], line[1] - 40, button=3)
    # The tile's menu opens at the click, leftwards where the screen ends.
    app.click_text(step, "Login to Device", 30, (line[0] - 400, line[1] - 100, 800, 200))
    wait_read(app, step, "Please enter the device password", QUESTION)
    # Typed straight away, as a person types it.
    app.type("devsim")
    app.shot("password-typed")
    app.key("Return")
    # The lock on the device's tile opens.
    line = tile(app, step, mac)
    app.wait_for(step, "the tile's lock open", lambda: app.blobs((LOCK_OPEN,), (line[0] + 200, line[1], 120, 70), least=10), 30)
    app.shot("logged-in")


def save_new_project(app, step, question, name):
    """A new project saved as name in the output folder, once the question
    asking to save it first is answered Yes; gives its path."""
    app.wait_text(step, question, 30, QUESTION)
    app.click_text(step, "Yes", 30, QUESTION)
    path = os.path.join(app.folder, name)
    if os.path.exists(path):
        os.remove(path)
    choose_file(app, step, path)
    return path


def load(app):
    step = "load the design to the Ostrevin"
    view(app, step, "Project View")
    wait_read(app, step, "Design Mode", MODE, MODE_CUT)

    def button():
        boxes = find_at_cuts(app, "Load Design to Device(s)", PROJECT_BAR, (100, 80))
        return boxes[0] if boxes else None

    app.click(*centre(app.wait_for(step, '"Load Design to Device(s)" on screen', button, 30)))
    # A new project is saved first.
    path = save_new_project(app, step, "save new changes before", "JourneyDevices.pjxml")
    header = wait_read(app, step, "Project Devices", (300, 380, 1000, 150), HEADING_CUT, 60)
    app.shot("load-dialog")
    # Return takes the list as it stands, as Ok does.
    app.key("Return")

    def held():
        netlist = ask("ostrevin stored 0 netlist.info").split()
        schematic = ask("ostrevin received 0 schematic").split()
        return len(netlist) == 3 and int(netlist[1]) > 0 and len(schematic) == 3 and int(schematic[1]) > 0

    app.wait_for(step, "devsim holding the design's netlist and schematic", held, 60)
    wait_read(app, step, "Control", MODE, MODE_CUT, 60)
    if not os.path.exists(path):
        raise StepFailed("%s: the project was not saved on the way" % step)
    app.shot("online")


def written_since(before, module, value):
    """Whether devsim's Ostrevin 0 got, since its last parameter frame was
    before, a write of value to a parameter of module: the frame's 14-byte
    address (the module id's top bit set in a write) and the value behind it."""
    def written():
        answer = ask("ostrevin lastdsp 0")
        payload = bytes.fromhex(answer.split()[1]) if len(answer.split()) == 2 else b""
        return (answer != before and len(payload) == 18 and payload.startswith(module)
                and payload[9] & 0x80 and payload[14:] == value.to_bytes(4, "big"))
    return written


def operate(app):
    step = "press the Mute module's button online"
    foot = foot_mac(app, step, mac_text(ask("ostrevin mac 0").split()[1]))
    place = mute_place(schematic(app, step, foot))
    block = app.wait_text(step, "Mute", 30, (place[0] - 150, place[1] - 60, 300, 120), whole=True)
    app.double_click(centre(block)[0], centre(block)[1] + 20)
    # The panel's switch stands under its channel's label "In"; its own light
    # type on a shaded face reads at no grey cut.
    panel = (block[0] - 100, block[1], 500, 300)

    def channel():
        boxes = [box for text, box in read_labels(app.settled(), panel) if text.strip() == "In"]
        return boxes[0] if boxes else None

    label = app.wait_for(step, 'the panel\'s channel label "In"', channel, 30)
    switch = (centre(label)[0], label[1] + label[3] + 14)
    app.shot("mute-panel")
    unmuted = app.screen().crop((switch[0] - 30, switch[1] - 8, switch[0] + 30, switch[1] + 8)).tobytes()
    before = ask("ostrevin lastdsp 0")
    app.click(*switch)
    app.wait_for(step, "devsim receiving the module muted", written_since(before, b"Mute", 1), 30)
    # The switch turns from "Unmuted" to "Muted".
    app.wait_for(step, "the switch drawn anew", lambda: app.settled().crop(
        (switch[0] - 30, switch[1] - 8, switch[0] + 30, switch[1] + 8)).tobytes() != unmuted, 30)
    app.shot("muted")


def master_mute(app):
    step = "the Ostrevin's Master Mute clicked twice online"
    # The schematic's Device Resource button stands two buttons left of the
    # window's closing cross; its window shows the processor's Master Mute,
    # captioned at the left, its switch beside it.
    app.click(*app.title_button(step, "Ostrevin 0808", 2 * TITLE_BUTTON, (CANVAS[0], 0, CANVAS[2], 120)))

    def caption():
        boxes = sorted(box for text, box in read_labels(app.settled(), CANVAS) if text.strip() == "Master Mute")
        return boxes[0] if boxes else None

    label = app.wait_for(step, 'the caption "Master Mute"', caption, 30)
    switch = (centre(label)[0] + MUTE_SWITCH, centre(label)[1])
    face = (switch[0] - 45, switch[1] - 12, switch[0] + 45, switch[1] + 12)

    def look():
        # Away from the switch: the pointer over it would mark it.
        app.move(5, 990)
        return app.settled().crop(face)

    looks = [look()]
    app.shot("master-mute-unmuted")
    for value, state in ((1, "muted"), (0, "unmuted")):
        before = ask("ostrevin lastdsp 0")
        app.click(*switch)
        app.wait_for(step, "devsim holding the processor %s" % state, written_since(before, b"SYS____0", value), 30)
        looks.append(app.wait_for(step, "the switch drawn %s" % state,
                                  lambda: (lambda seen: seen if seen.tobytes() != looks[-1].tobytes() else None)(look()), 30))
        app.shot("master-mute-" + state)
    changed = [sum(1 for a, b in zip(first.getdata(), second.getdata()) if a != b) for first, second in zip(looks, looks[1:])]
    print("%s: %s of %d pixels changed at each click" % (step, changed, len(looks[0].getdata())), flush=True)
    if looks[2].tobytes() != looks[0].tobytes():
        raise StepFailed("%s: unmuted again, the switch looks otherwise than unmuted at first" % step)


def new_project_from_devices(app):
    step = "a new project from a Pelmor and an Ostrevin tile"
    menu(app, step, "Close Project")
    # Online, the device's values may be kept in the project: not here.
    app.click_text(step, "Discard", 30, QUESTION)
    app.wait_for(step, "the project closed", lambda: not app.find("Project View", VIEWS), 30)
    pelmor = mac_text(ask("pelmor mac 0").split()[1])
    ostrevin = mac_text(ask("ostrevin mac 1").split()[1])
    # The closed project leaves the network view showing.
    wait_network_view(app, step)
    first = tile(app, step, pelmor)
    app.click(first[0], first[1] - 30)
    second = tile(app, step, ostrevin)
    xdo("keydown", "ctrl")
    try:
        app.click(second[0], second[1] - 30)
    finally:
        xdo("keyup", "ctrl")
    app.shot("tiles-chosen")
    app.click(*centre(wait_read(app, step, "Create New Project from", (1100, 25, 300, 40))))
    wait_read(app, step, "Design Mode", MODE, MODE_CUT, 60)
    # Both blocks, each with its device's name over it and its MAC address at
    # its foot where an unbound block reads "Not Mapped". devsim numbers its
    # devices along its list: the second Ostrevin device is the third.
    for name in ("Simulated 0", "Simulated 2"):
        wait_read(app, step, name, CANVAS)
    for mac in (pelmor, ostrevin):
        foot_mac(app, step, mac)
    app.shot("project-from-devices")


def choose_folder(app, step, path):
    """Types a folder's path into the folder chooser's name box: Return goes
    there, and Open takes the folder the chooser stands in."""
    label = app.wait_text(step, "file:", 60, DIALOG, whole=True)
    app.click(label[0] + label[2] + 150, centre(label)[1])
    app.key("ctrl+a")
    app.type(path)
    app.key("Return")
    app.click_text(step, "Open", 30, DIALOG)


def export_dxf(app, step):
    """The export's DXF files, one a drawing, into the folder the user
    chooses next; the dialog stays open."""
    app.click_text(step, "Export to DXF Drawing File", 30, DIALOG)


def drawn_schematic(path):
    """What a DXF reader sees of a schematic's drawing: the sizes of its
    closed outlines and the lengths of its open lines, the wires."""
    import ezdxf  # Debian's python3-ezdxf (scripts/deps)
    outlines, wires = [], []
    for line in ezdxf.readfile(path).modelspace().query("LWPOLYLINE"):
        points = [tuple(point[:2]) for point in line.get_points("xy")]
        if line.closed:
            xs, ys = [x for x, _ in points], [y for _, y in points]
            outlines.append((round(max(xs) - min(xs)), round(max(ys) - min(ys))))
        else:
            wires.append(sum(math.dist(a, b) for a, b in zip(points, points[1:])))
    return outlines, wires


def export_drawings(app):
    step = "the new project's drawings exported as DXF files"
    # Neither block's schematic has been shown in this project: its drawing
    # must still be the one its editor would show.
    log_on(app, step)
    app.click_text(step, "Project", 30, (0, 0, 700, 24))
    app.click_text(step, "Export Project Design Drawings", 30, (0, 18, 600, 300))
    save_new_project(app, step, "Project not saved yet", "JourneyDrawings.pjxml")
    app.click_text(step, "JPEG Image Format", 30, DIALOG)
    app.click_text(step, "DXF Drawing Format", 30, DIALOG)
    app.wait_text(step, "Save drawings into separate files", 30, DIALOG)
    app.shot("drawings-dialog")
    folder = os.path.join(app.folder, "drawings")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    export_dxf(app, step)
    choose_folder(app, step, folder)
    app.wait_text(step, "Successfully saved DXF files", 60, QUESTION)
    app.shot("drawings-saved")
    app.key("Return")
    app.wait_gone(step, "Successfully saved", 30, QUESTION)
    # The overview and each block's schematic, by the names the dialog lists.
    written = sorted(os.path.basename(name) for name in glob.glob(os.path.join(folder, "*.dxf")))
    if written != ["JourneyDrawings.dxf", "Simulated 0.dxf", "Simulated 2.dxf"]:
        raise StepFailed("%s: the drawings written: %s" % (step, written))
    for name in ("Simulated 0.dxf", "Simulated 2.dxf"):
        outlines, wires = drawn_schematic(os.path.join(folder, name))
        # Blocks sized as the editor sizes them, not the 10 x 10 their file
        # keeps; the Ostrevin's modules 100 x 130 and its wires laid out
        # between their points, none a point.
        small = [size for size in outlines if min(size) < 20]
        if small or (100, 130) not in outlines:
            raise StepFailed("%s: %s draws outlines of %s" % (step, name, sorted(set(outlines))))
        if name == "Simulated 2.dxf" and (not wires or min(wires) <= 0):
            raise StepFailed("%s: %s draws %d wires, %s long" % (step, name, len(wires), sorted(set(wires))))

    # A folder under a regular file cannot be made: the export says so.
    blocked = os.path.join(app.folder, "drawings.txt")
    with open(blocked, "w") as f:
        f.write("not a folder\n")
    export_dxf(app, step)
    choose_file(app, step, blocked)
    app.wait_text(step, "Warning Detected", 60, QUESTION)
    app.wait_text(step, "Error Saving Project to File", 10, QUESTION)
    app.shot("drawings-refused")
    app.key("Return")
    app.wait_gone(step, "Warning Detected", 30, QUESTION)
    with open(blocked) as f:
        if f.read() != "not a folder\n":
            raise StepFailed("%s: the refused export changed %s" % (step, blocked))
    log = os.path.join(data_folder(app), "PelmorSystem.log")

    def logged():
        if not os.path.isfile(log):
            return []
        with open(log, encoding="utf-8", errors="replace") as f:
            return [line for line in f.read().splitlines() if "cannot write " + blocked in line]

    # One line for the refused export, with the path and the system's reason.
    lines = app.wait_for(step, "the log naming the path that cannot be written", logged, 10)
    if len(lines) != 1 or not all(line.endswith(blocked + ": Not a directory") for line in lines):
        raise StepFailed("%s: the log says of the refused export:\n%s" % (step, "\n".join(lines)))
    app.click_text(step, "Ok", 30, DIALOG, whole=True)
    app.wait_gone(step, "Export to DXF Drawing File", 30, DIALOG)


def dante_route(app):
    step = "a Dante route by a click on the grid"
    view(app, step, "Dante View")
    # The devices stand in the order they were found, which the network
    # gives: the same order along the transmitters' row of names and down
    # the receivers' column.
    headers = {name: wait_read(app, step, name, DANTE_NAMES, timeout=60) for name in ("dante-01", "dante-02")}
    order = sorted(headers, key=lambda name: headers[name][0])
    app.shot("dante-view")
    # The transmitters' points stand in a row under their devices' names,
    # each device's under its own; the receivers' in a column left of the
    # grid, a group for each device.
    top = min(box[1] for box in headers.values())
    left = min(box[0] for box in headers.values())
    transmitters = app.wait_for(step, "the transmit points", lambda: app.blobs(
        (DANTE_POINT,), (left - 80, top + 100, 1600 - left, 40), least=10), 30)
    under = [point for point in transmitters
             if min(headers, key=lambda name: abs(centre(headers[name])[0] - centre(point)[0])) == "dante-01"]
    receivers = app.wait_for(step, "the receive points", lambda: app.blobs(
        (DANTE_POINT,), (left - 100, top + 140, 80, 400), least=10), 30)
    groups = [[receivers[0]]]
    for point in receivers[1:]:
        if point[1] - groups[-1][-1][1] > 20:
            groups.append([])
        groups[-1].append(point)
    if len(groups) != 2 or not under:
        raise StepFailed("%s: two devices' receive points and dante-01's transmit points wanted, seen %s and %s"
                         % (step, groups, under))
    # dante-01's first transmit channel to dante-02's first receive channel.
    crossing = (centre(min(under))[0], centre(groups[order.index("dante-02")][0])[1])
    if ask("dante sub 2 1") != "ok -":
        raise StepFailed("%s: dante-02's first receive channel is subscribed before the click" % step)
    app.click(*crossing)
    app.wait_for(step, "devsim holding the route", lambda: ask("dante sub 2 1") == "ok 01@dante-01", 30)
    # The crossing turns to a route's green once the device confirms it.
    app.wait_for(step, "the route drawn at the crossing", lambda: app.blobs(
        (DANTE_ROUTE,), (crossing[0] - 8, crossing[1] - 8, 16, 16), least=4), 30)
    app.shot("dante-routed")


# --- the list of the devices through a push and a restart ----------------

# The Ostrevin's block after its rename, and the name the first push gave
# its device (the block's then).
BLOCK = "OstHall"
FIRST_NAME = "Ostrevin 0808"
DANTE = ("dante-01", "dante-02")


class ListWatch(threading.Thread):
    """Reads "Devices.xml" every 50 ms, as a person's crash could come at any
    moment, and keeps each look: the time and its entries by what names the
    device (its ID, a Dante device's NAME), each entry's attributes."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path = path
        self.looks = []
        self.done = threading.Event()

    def run(self):
        while not self.done.is_set():
            entries = None
            try:
                with open(self.path, encoding="utf-8") as f:
                    entries = {}
                    for tag, body in re.findall(r"<(DEVICE_\w+) ([^>]*)>", f.read()):
                        attributes = dict(re.findall(r'(\w+)="([^"]*)"', body))
                        key = attributes.get("NAME") if tag == "DEVICE_DANTE" else attributes.get("ID")
                        entries[key] = attributes
            except OSError:
                pass
            self.looks.append((time.time(), entries))
            self.done.wait(0.05)

    def first(self, test):
        """The time of the first look for which test(entries) holds, or None."""
        return next((at for at, entries in self.looks if entries is not None and test(entries)), None)

    def stop(self):
        self.done.set()
        self.join(5)


def device_id(family, n):
    """A device's 64-bit id as the list writes it: its MAC address read as
    one number."""
    return str(int(re.sub(r"[^0-9a-fA-F]", "", ask("%s mac %d" % (family, n)).split()[1]), 16))


def held_design():
    """What devsim's first Ostrevin holds: its netlist's and its schematic's
    size and hash."""
    return tuple(ask("ostrevin stored 0 %s.info" % kind).split()[1:3] for kind in ("netlist", "schematic"))


def watch_list(app):
    """Starts the reading of the device list, once; gives the watch."""
    if not WATCH:
        WATCH.append(ListWatch(os.path.join(data_folder(app), "Devices.xml")))
        WATCH[0].start()
    return WATCH[0]


WATCH = []


def listing_faults(watch):
    """What a look of the list lacked, from the first look: each device of
    the rig, the Ostrevin's login, the Dante devices' DHCP and the design
    the Ostrevin holds; the first of each fault with its time."""
    ostrevin, other, pelmor = device_id("ostrevin", 0), device_id("ostrevin", 1), device_id("pelmor", 0)

    def design(entries):
        entry = entries.get(ostrevin, {})
        return tuple((entry.get(size), entry.get(hash_)) for size, hash_ in (("NETLIST_SIZE", "NETLIST_HASH"),
                                                                             ("SCHEMATIC_SIZE", "SCHEMATIC_HASH")))

    # The design pushed before the watch began, or the one pushed since;
    # never none.
    wanted = {
        "a device": lambda e: all(key in e for key in (ostrevin, other, pelmor) + DANTE),
        "the Ostrevin's login": lambda e: e.get(ostrevin, {}).get("LOCAL_PASS", "") != "",
        "the Dante devices' DHCP": lambda e: all(e.get(name, {}).get("DANTE_DHCP_0") == "TRUE" for name in DANTE),
        "the design the Ostrevin holds": lambda e: all(size not in (None, "0") and hash_ for size, hash_ in design(e)),
    }
    began = watch.looks[0][0]
    faults = []
    for what, test in wanted.items():
        for at, entries in watch.looks:
            if entries is None or not test(entries):
                faults.append("%s missing at %.2f s" % (what, at - began) if entries is not None
                              else "no list at %.2f s" % (at - began))
                break
    last = watch.looks[-1][1] or {}
    if design(last) != tuple(tuple(held) for held in held_design()):
        faults.append("the list keeps the design %s where the device holds %s" % (design(last), held_design()))
    return faults


def tile_header(mac):
    """The header of the tile whose MAC address line is given: its name,
    white on the black bar, which reads only without the tile's icon and
    "ON" badge beside it."""
    return (mac[0] - 60, mac[1] - 60, 260, 22)


def first_looks(app, step, what, find):
    """Waits for what (find gives its box or None at each look); gives the
    box and how many looks it took."""
    looks = []

    def counted():
        looks.append(None)
        return find()

    return app.wait_for(step, what, counted, 30), len(looks)


def rename_block(app):
    step = "the Ostrevin's block renamed in design mode"
    watch_list(app)
    # The Mute module's panel and the processor's schematic, left open, go.
    app.click(*app.title_button(step, "Mute", 0, (CANVAS[0], 300, 700, 60)))
    app.click(*app.title_button(step, FIRST_NAME, 0, (CANVAS[0], CANVAS[1], CANVAS[2], 40)))
    # Online, the project bar's button goes back to design mode, leaving
    # the device's values out of the design.
    app.click(*centre(wait_at_cuts(app, step, "Go Back", PROJECT_BAR)))
    app.click_text(step, "Discard", 30, QUESTION)
    wait_read(app, step, "Design Mode", MODE, MODE_CUT, 60)
    block = app.wait_text(step, FIRST_NAME, 30, CANVAS)
    app.click(centre(block)[0], centre(block)[1] + 60)
    label = app.wait_text(step, "Name", 30, PROPERTIES)
    app.click(label[0] + label[2] + 80, centre(label)[1])
    app.key("ctrl+a")
    app.type(BLOCK)
    app.key("Return")
    app.wait_text(step, BLOCK, 30, CANVAS)
    app.shot("block-renamed")


def push_renames_the_box(app):
    step = "the design pushed again: the device takes the block's name, and every place shows it"
    watch = watch_list(app)

    def button():
        boxes = find_at_cuts(app, "Load Design to Device(s)", PROJECT_BAR, (100, 80))
        return boxes[0] if boxes else None

    app.click(*centre(app.wait_for(step, '"Load Design to Device(s)" on screen', button, 30)))
    # The renamed project is saved on the way, where it was.
    app.wait_text(step, "save new changes before", 30, QUESTION)
    app.click_text(step, "Yes", 30, QUESTION)
    wait_read(app, step, "Project Devices", (300, 380, 1000, 150), HEADING_CUT, 60)
    # The list maps the block to the device under the name the first push
    # gave it.
    row = app.wait_text(step, BLOCK, 30, (300, 380, 1000, 400))
    app.wait_text(step, FIRST_NAME, 10, (row[0] + row[2], row[1] - 8, 600, row[3] + 16))
    app.shot("load-list-named")
    app.key("Return")
    named = online = None
    deadline = time.time() + 90
    while (named is None or online is None) and time.time() < deadline:
        if named is None and ask("ostrevin stored 0 name") == "ok " + BLOCK:
            named = time.time()
        if online is None and read_words(app.settled(), MODE, MODE_CUT).find("Control"):
            online = time.time()
    if named is None or online is None:
        raise StepFailed("%s: devsim named the device %s, the project online %s"
                         % (step, named is not None, online is not None))
    listed = watch.first(lambda e: e.get(device_id("ostrevin", 0), {}).get("NAME") == BLOCK)
    shown = {"the device list": (listed, None) if listed is not None else None}
    mac = mac_text(ask("ostrevin mac 0").split()[1])
    view(app, step, "Network View")
    looked = time.time()
    line = tile(app, step, mac)
    _, looks = first_looks(app, step, "%s on the tile" % BLOCK, lambda: (app.find(BLOCK, tile_header(line)) or [None])[0])
    shown["its tile"] = (time.time(), looks)
    print("   the network view showed %.2f s after devsim held the name" % (looked - named), flush=True)
    app.shot("tile-named-by-push")

    # Device Setup, from the tile's menu, names the device so.
    item = context_item(app, step, (line[0], line[1] - 40), "Device Setup", (line[0] - 400, line[1] - 100, 800, 300))
    app.click(*centre(item))
    # The caption of the name's box, below its group's heading of the same words.
    app.wait_text(step, "Device Name:", 30, DIALOG)
    label = max(app.find("Device Name:", DIALOG), key=lambda box: box[1])
    _, looks = first_looks(app, step, "%s in Device Setup" % BLOCK, lambda: (app.find(
        BLOCK, (label[0] + label[2], label[1] - 8, 400, label[3] + 16)) or [None])[0])
    shown["Device Setup"] = (time.time(), looks)
    app.shot("setup-named-by-push")
    app.click_text(step, "Done", 30, (label[0] - 100, label[1] + 300, 600, 400))
    app.wait_gone(step, "Device Name:", 30, DIALOG)

    # The device's control window, from the tile's foot, in its title.
    # Its small type on the light button reads in no fixed order of words:
    # the button is found by its last word.
    line = tile(app, step, mac)
    app.click(*centre(app.wait_for(step, '"Open Device Configuration" on the tile', lambda: (find_at_cuts(
        app, "Configuration", (line[0] - 60, line[1] + 68, 260, 26), (120, 150, 170)) or [None])[0], 30)))

    header = tile_header(line)

    def titled():
        # Any but the tile's own header, which the window covers.
        boxes = [box for box in app.find(BLOCK, (0, 50, 1600, 950))
                 if not (header[0] <= box[0] <= header[0] + header[2] and header[1] <= box[1] <= header[1] + header[3])]
        return boxes[0] if boxes else None

    title, looks = first_looks(app, step, "a window titled %s" % BLOCK, titled)
    shown["its control window's title"] = (time.time(), looks)
    app.shot("window-named-by-push")
    cross = app.wait_for(step, "the control window's closing cross",
                         lambda: red_cross(app, (title[0] - 100, title[1] - 15, 1600 - title[0] + 100, 40)), 30)
    app.click(*cross)
    app.wait_for(step, "the control window closed", lambda: titled() is None, 30)

    # The screen's places are looked at one after the other, each as soon
    # as the walk reaches it: their times are the walk's as much as the
    # application's, the number of looks says whether the first showed it.
    for place, seen in shown.items():
        if seen is None:
            raise StepFailed("%s: %s never showed %s" % (step, place, BLOCK))
        at, looks = seen
        print("   %s showed %s %.2f s after devsim held it (%.2f s after the push ended)%s"
              % (place, BLOCK, at - named, at - online, "" if looks is None else ", at look %d of it" % looks), flush=True)
    faults = listing_faults(watch)
    if faults:
        raise StepFailed("%s: the device list, read every 50 ms: %s" % (step, "; ".join(faults)))
    view(app, step, "Project View")
    wait_read(app, step, "Control", MODE, MODE_CUT, 30)


def restart_keeps_the_list(app):
    step = "the application started again: the list and every tile keep what the devices hold"
    watch = watch_list(app)
    app.restart()
    began = time.time()
    app.click_text(step, 'Start "Network View"', 120, FIRST_DIALOGS)
    wait_network_view(app, step)
    mac = mac_text(ask("ostrevin mac 0").split()[1])
    names = {mac: BLOCK, mac_text(ask("ostrevin mac 1").split()[1]): "Simulated 2",
             mac_text(ask("pelmor mac 0").split()[1]): "Simulated 0"}
    for line_mac, name in names.items():
        line = tile(app, step, line_mac)
        app.wait_text(step, name, 30, tile_header(line))
    print("   every tile shows its device's name %.2f s after the start" % (time.time() - began), flush=True)
    # The Dante devices' address lines read DHCP, never FIXED IP, as their
    # list entries keep it from the first look.
    for name in DANTE:
        header = app.wait_text(step, name, 30, TILES)
        lines = (header[0] - 150, header[1] + 40, 400, 60)
        address = app.wait_for(step, "%s's address line" % name,
                               lambda: " ".join(word["text"].lower() for words in cuts_in_turn(app.settled(), lines)
                                                for word in words.words) or None, 30)
        if "fixed" in address or "dhcp" not in address:
            app.shot("dante-fixed")
            raise StepFailed("%s: %s's tile does not read DHCP" % (step, name))
    line = tile(app, step, mac)
    app.wait_for(step, "the Ostrevin's tile logged in", lambda: app.blobs((LOCK_OPEN,), (line[0] + 200, line[1], 120, 70), least=10), 30)
    app.shot("restarted")
    # A second's looks more once the writes after the start have settled.
    time.sleep(2)
    watch.stop()
    faults = listing_faults(watch)
    print("   the device list read %d times over %.0f s" % (len(watch.looks), watch.looks[-1][0] - watch.looks[0][0]), flush=True)
    if faults:
        raise StepFailed("%s: the device list, read every 50 ms: %s" % (step, "; ".join(faults)))


# --- careful keys, in English and in Chinese ------------------------------

# The bar along the foot of the button that holds the keyboard.
FOCUS_BAR = (26, 79, 196)
# Where the pointer waits while keys choose in a menu: off every window.
AWAY = (5, 990)
# The preferences, about the middle of the screen; the file chooser's name
# box.
PREFERENCES = (330, 190, 940, 620)
CHOOSER_NAME = (555, 674, 540, 28)
# What the English walk learns of where things stand, for the Chinese walk,
# which reads none of their words: the layout is the same in both.
PLACES = {}


def pixels_of(app, region):
    """The region's pixels now, to be told from a later look."""
    return app.settled().crop((region[0], region[1], region[0] + region[2], region[1] + region[3])).tobytes()


def focus_bars(app, region):
    """The focus bars in the region, a box each."""
    return [box for box in app.blobs((FOCUS_BAR,), region, tolerance=30, least=40) if box[2] > 3 * box[3]]


def chosen_band(app, region):
    """The rows (top, bottom) of the item a menu's keys have chosen, drawn on
    a blue band; None before any."""
    picture = app.settled().convert("RGB").crop((region[0], region[1], region[0] + region[2], region[1] + region[3]))
    pixels = picture.load()

    def blue(x, y):
        r, g, b = pixels[x, y]
        return b > 150 and b - r > 60 and b - g > 60

    rows = [y for y in range(picture.size[1]) if sum(1 for x in range(picture.size[0]) if blue(x, y)) > 80]
    return (region[1] + rows[0], region[1] + rows[-1]) if rows else None


def type_over(app, step, text, seen, what):
    """Types text over what the line holding the keyboard holds, until seen()
    finds it there: keys that come before the line has the keyboard are lost,
    and the whole line is typed again."""
    for attempt in range(3):
        app.key("ctrl+a")
        app.type(text)
        deadline = time.time() + 10
        while time.time() < deadline:
            if seen():
                return
            time.sleep(0.3)
    app.shot("not-typed")
    raise StepFailed("%s: %s never read after typing it three times" % (step, what))


def tile_settled(app, step, line):
    """Waits until the tile whose line is given shows its device online, its
    lamp green, and looks the same a second later: its menu then offers what
    the device's state gives."""
    lamp = (line[0] - 110, line[1] - 60, 60, 20)

    def settled():
        first = app.settled().convert("RGB").crop((lamp[0], lamp[1], lamp[0] + lamp[2], lamp[1] + lamp[3]))
        green = sum(1 for r, g, b in first.getdata() if g > 100 and r < 80 and b < 80)
        ground = (line[0] - 300, line[1] - 70, 560, 150)
        return green > 30 and pixels_of(app, ground) == (time.sleep(1) or pixels_of(app, ground))

    app.wait_for(step, "the tile online and settled", settled, 60)


def clear_kept_on_return(app, step, english):
    """The Pelmor tile's "Clear All User Data" taken from its menu with Down
    keys and Return (in Chinese as many Down keys as in English), its
    question answered with Return: the focus bar under Cancel alone, the box
    gone, and devsim never asked to clear."""
    # Read on a tile's ground: a look as the view changes may show the
    # project's block, whose foot names the same address.
    line = tile_line(app, step, mac_text(ask("pelmor mac 0").split()[1]), TILES, 60)
    tile_settled(app, step, line)
    menu_region = (line[0] - 400, line[1] - 100, 800, 700)
    before = pixels_of(app, menu_region)
    app.click(line[0], line[1] - 40, button=3)
    app.wait_for(step, "the tile's menu open", lambda: pixels_of(app, menu_region) != before, 30)
    if english:
        item = wait_read(app, step, "Clear All User Data", menu_region)
    app.move(*AWAY)
    if english:
        for presses in range(1, 25):
            app.key("Down")
            band = chosen_band(app, menu_region)
            if band and band[0] <= centre(item)[1] <= band[1]:
                PLACES["presses"] = presses
                break
        else:
            raise StepFailed('%s: the Down keys never reached "Clear All User Data"' % step)
    else:
        app.key(*["Down"] * PLACES["presses"])
    app.key("Return")
    if english:
        question = wait_read(app, step, "Will clear all user data", QUESTION)
        buttons = (question[0] - 200, question[1], 700, 200)
        cancel = app.wait_text(step, "Cancel", 30, buttons)
        ok = app.wait_text(step, "Ok", 30, buttons)
        if not focus_mark(app, cancel) or focus_mark(app, ok):
            raise StepFailed("%s: the focus mark is not under Cancel alone" % step)
        PLACES["cancel"] = centre(cancel)[0]
    bars = app.wait_for(step, "the question's focus bar", lambda: focus_bars(app, QUESTION), 30)
    if len(bars) != 1 or abs(centre(bars[0])[0] - PLACES["cancel"]) > 40:
        raise StepFailed("%s: the question's focus bars %s, its Cancel at x = %d" % (step, bars, PLACES["cancel"]))
    app.shot("clear-asked")
    app.key("Return")
    app.wait_for(step, "the question gone", lambda: not focus_bars(app, QUESTION), 30)
    # A clear sent would reach devsim at once.
    deadline = time.time() + 3
    while time.time() < deadline:
        if "/Dev/ClearData" in ask("pelmor targets 0 Run"):
            raise StepFailed("%s: Return on the question cleared devsim's Pelmor" % step)
        time.sleep(0.2)


def can_escape(app, step, english):
    """The Pelmor block's CAN Bus Controller opened and its New Panel
    pressed: CAN Panel Configuration opens with the keyboard in its name,
    which takes "Lobby Hall" typed, and Escape there closes it, adding no
    page."""
    block = wait_read(app, step, "Simulated 0", CANVAS, timeout=60)
    if english:
        # The block's buttons, small type on grey, read enlarged at a cut.
        under = (centre(block)[0] - 130, centre(block)[1] + 100, 260, 200)
        can = app.wait_for(step, '"CAN Bus Controller" on the block', lambda: (
            find_at_cuts(app, "CAN Bus Controller", under, (120, 170), (3,)) or [None])[0], 30)
        PLACES["can"] = (centre(can)[0] - centre(block)[0], centre(can)[1] - centre(block)[1])
    else:
        spot = (PLACES["add"][0] - 15, PLACES["add"][1] - 6, 30, 12)
        before = pixels_of(app, spot)
    app.click(centre(block)[0] + PLACES["can"][0], centre(block)[1] + PLACES["can"][1])
    if english:
        PLACES["add"] = centre(app.wait_text(step, "New Panel", 30, (CANVAS[0], CANVAS[1], CANVAS[2], 300)))
    else:
        app.wait_for(step, "the CAN controller's window", lambda: pixels_of(app, spot) != before, 30)
    pages = (PLACES["add"][0] - 40, PLACES["add"][1] + 10, 300, 300)
    app.shot("can-controller")
    if not english:
        under = pixels_of(app, PLACES["dialog"])
    app.click(*PLACES["add"])
    if english:
        heading = app.wait_text(step, "CAN Panel Configuration", 30, DIALOG)
        PLACES["dialog"] = (heading[0] - 150, heading[1] - 30, heading[2] + 300, 300)
    else:
        app.wait_for(step, "CAN Panel Configuration", lambda: pixels_of(app, PLACES["dialog"]) != under, 30)
    # Read in either language's type: a name of more than a few letters
    # reads alike when one of them is read wrong.
    type_over(app, step, "Lobby Hall", lambda: app.find("Lobby Hall", PLACES["dialog"]), '"Lobby Hall" in the name')
    app.shot("can-dialog")
    app.key("Escape")
    app.wait_gone(step, "Lobby Hall", 30, PLACES["dialog"])
    if english:
        app.wait_gone(step, "CAN Panel Configuration", 10, DIALOG)
    else:
        app.wait_for(step, "CAN Panel Configuration closed", lambda: pixels_of(app, PLACES["dialog"]) == under, 30)
    if app.find("Lobby Hall", pages):
        raise StepFailed("%s: Escape added the page" % step)


def into_chinese(app, step):
    """Chinese (Simplified) chosen in the preferences, which then ask for a
    restart, and the application started again in the same home."""
    app.click_text(step, "Settings", 30, (0, 0, 700, 24))
    app.click_text(step, "Preferences", 30, (0, 18, 400, 60))
    # They open at the tab last shown; the language's box reads English.
    app.click(*centre(app.wait_text(step, "General", 30, (PREFERENCES[0], PREFERENCES[1], 400, 45))))
    english = app.wait_text(step, "English", 30, PREFERENCES)
    row = (english[0] - 10, english[1] - 5, 400, english[3] + 10)
    app.click(*centre(english))
    # The list opens at the language in use; the next is Chinese.
    app.wait_for(step, "the list of languages", lambda: len(app.find("English", (row[0], row[1] - 100, 400, 250))) > 1, 30)
    app.key("Down", "Return")
    app.wait_gone(step, "English", 10, row)
    done = app.wait_text(step, "Done", 30, PREFERENCES)
    app.click(*centre(done))
    app.wait_gone(step, "Done", 30, (done[0] - 20, done[1] - 10, done[2] + 40, done[3] + 20))
    with open(os.path.join(data_folder(app), "Settings.xml"), encoding="utf-8") as f:
        if 'LANGUAGE="1"' not in f.read():
            raise StepFailed("%s: the settings do not keep Chinese (Simplified)" % step)
    app.restart()


def careful_keys_english(app):
    step = "Return keeps a Pelmor's user data and Escape closes CAN Panel Configuration from its name, in English"
    # The restart left the network view showing, and no project open; its
    # button, lit, reads at a cut of its own.
    PLACES["network view"] = centre(app.wait_for(step, '"Network View" on screen', lambda: (
        find_at_cuts(app, "Network View", VIEWS, (120,), (2, 3)) or [None])[0], 30))
    clear_kept_on_return(app, step, True)
    menu(app, step, "Open Project...")
    choose_file(app, step, os.path.join(app.folder, "JourneyDrawings.pjxml"))
    can_escape(app, step, True)
    into_chinese(app, step)


def careful_keys_chinese(app):
    step = "the same in Chinese, the project opened from the start-up menu"
    # The start-up menu marks its first button; Tab takes the mark to the
    # next, Open Design Project, which Return presses. A Tab before the menu
    # has the keyboard is lost, and pressed again.
    first = app.wait_for(step, "the start-up menu's focus bar", lambda: focus_bars(app, STARTUP), 120)[0]
    for attempt in range(3):
        app.key("Tab")
        deadline = time.time() + 10
        while time.time() < deadline and focus_bars(app, STARTUP)[:1] == [first]:
            time.sleep(0.3)
        if focus_bars(app, STARTUP)[:1] != [first]:
            break
    bars = focus_bars(app, STARTUP)
    if len(bars) != 1 or not 40 < bars[0][1] - first[1] < 120:
        raise StepFailed("%s: Tab took the start-up menu's mark from %s to %s" % (step, first, bars))
    menu_look = pixels_of(app, STARTUP)
    app.key("Return")
    # The chooser opens with the keyboard in its name box, which takes the
    # path of the project saved in English.
    app.wait_for(step, "the file chooser", lambda: pixels_of(app, STARTUP) != menu_look, 30)

    def typed():
        # The box's small type reads as one word, the path's end in sight
        # however long it is, its letters now and then read wrong.
        picture = app.settled()
        return any(normal("JourneyDraw") in normal(w["text"])
                   for scale in (2, 3) for words in read_at_cuts(picture, CHOOSER_NAME, (None, 170, 200), scale)
                   for w in words.words)

    type_over(app, step, os.path.join(app.folder, "JourneyDrawings.pjxml"), typed, "the project's path")
    app.key("Return")
    can_escape(app, step, False)
    app.click(*PLACES["network view"])
    clear_kept_on_return(app, step, False)


STEPS = [first_start, place_ostrevin, open_schematic, map_device, login, load, operate, master_mute, rename_block,
         push_renames_the_box, new_project_from_devices, export_drawings, dante_route, restart_keeps_the_list,
         careful_keys_english, careful_keys_chinese]


def main():
    return walk_main(STEPS, "the devices' journey passed")


if __name__ == "__main__":
    sys.exit(main())
