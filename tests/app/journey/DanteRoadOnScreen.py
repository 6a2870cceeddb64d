#!/usr/bin/env python3
"""The Dante road in the real application, as a person walks it.

Runs in the device rig beside devsim's Dante devices (from their defaults)
and the stand-in for the local Dante services. Starts the application's
binary with a fresh home and walks, with the mouse and the keyboard only: the
first start into the Dante view; the host's Dante interface shown in the
selector and each device's clock state on its overview tile; dante-01
renamed to "Stage-Left" through its setup dialog, which devsim then holds and
the Dante view shows online under the new name; the dialog, kept open through
the rename, showing the device's channels on its "Dante Channel Setup" tab.
Before the rename two routes are made by clicks on the routing grid, first
from dante-02's first transmit channel to dante-01's first receive channel,
then from dante-01's first transmit channel to dante-02's first receive
channel, each green within seconds of devsim holding it; the devices keep
the order they were found in (the order the network told them in, read off
the overview at the first start) on the grid and the overview, the one found
again under a new name coming last; after the rename, dante-02 still names "01@dante-01" at devsim, and the
view shows that route unresolved (its receive marker back to the unrouted
orange, a red arrow in it, no route mark); the name given back at devsim,
the route shows green again. Last, dante-03 renamed "Stage-Right" from its
tile in the network view: the tile shows it on throughout and then under the
new name, which devsim holds and the device list keeps.
Each step keeps a picture in the output folder and checks only what a person
or a device sees.

Usage: DanteRoadOnScreen.py <KavrelDesigner> <output folder>
Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) on a 1600x1000 display,
beside the stand-in for the local Dante services, with Debian's python3 (it
needs python3-pil and tesseract-ocr).
"""

import glob
import os
import sys
import time
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import (SLACK, STARTUP, App, Devsim, StepFailed, centre, first_questions, fresh_folder,  # noqa: E402
                         print_ocr_spent, view_menu, wait_read)

# Where the Dante view keeps its parts on a 1600x1000 screen.
OVERVIEW = (0, 60, 320, 940)
SELECTOR = (1200, 20, 1600, 50)
DIALOG = (480, 230, 1120, 760)
# The routing grid: the transmitting devices' names over it; a channel's
# marker unrouted and routed, a route's mark at a crossing, and the arrow of a
# subscription that names no device of the view.
GRID_NAMES = (480, 50, 1120, 40)
UNROUTED = (252, 216, 150)
ROUTED = (74, 180, 54)
ROUTE_MARK = (0, 255, 0)
UNRESOLVED = (255, 0, 0)


def into_dante_view(app):
    step = "first start"
    first_questions(app, step)
    # Its button stands left of the line that tells what it does.
    line = app.wait_text(step, "Manage real time Dante connections", 60, STARTUP)
    app.click(line[0] - 100, centre(line)[1])
    for n in range(1, 5):
        app.wait_text(step, "dante-%02d" % n, 60, OVERVIEW)
    app.shot("dante-view")


def interface_and_clocks(app):
    step = "interface and clocks"
    app.wait_text(step, "kvapp", 30, SELECTOR)
    # devsim's first device is the clock master, the others follow it.
    app.wait_text(step, "MASTER", 30, OVERVIEW)
    app.wait_text(step, "SLAVE", 30, OVERVIEW)
    app.shot("interface-and-clocks")


def found_order(app, step, names):
    """The order the view lists the devices named in on the overview: the
    order they were found in, which is the order the network told them in,
    not the order of their names."""
    tiles = {name: wait_read(app, step, name, OVERVIEW, timeout=30) for name in names}
    return sorted(tiles, key=lambda name: tiles[name][1])


def grid(app, step, names):
    """Where the routing grid shows the devices named: per name, the x of its
    first transmit marker's middle and the box of its first receive marker.
    The devices stand in the order names gives, the same along the
    transmitters' row of names and down the receivers' column, and along the
    overview's tiles: the order they were found in (a device found again
    comes last, the others keep theirs)."""
    headers = {name: wait_read(app, step, name, GRID_NAMES, timeout=60) for name in names}
    order = sorted(headers, key=lambda name: headers[name][0])
    stacked = found_order(app, step, names)
    if order != names or stacked != names:
        raise StepFailed("%s: the devices in the order %s wanted, the grid shows %s and the overview %s"
                         % (step, names, order, stacked))
    top = min(box[1] for box in headers.values())
    left = min(box[0] for box in headers.values())
    transmitters = app.wait_for(step, "the transmit markers", lambda: app.blobs(
        (UNROUTED, ROUTED), (left - 80, top + 100, 1600 - left, 40), least=10), 30)
    receivers = app.wait_for(step, "the receive markers", lambda: app.blobs(
        (UNROUTED, ROUTED), (left - 100, top + 140, 80, 1000 - top - 140), least=10), 30)
    groups = [[receivers[0]]]
    for marker in receivers[1:]:
        if marker[1] - groups[-1][-1][1] > 20:
            groups.append([])
        groups[-1].append(marker)
    if len(groups) != len(names):
        raise StepFailed("%s: the receive markers of %d devices wanted, seen %s" % (step, len(names), groups))
    places = {}
    for name in names:
        under = [m for m in transmitters
                 if min(headers, key=lambda other: abs(centre(headers[other])[0] - centre(m)[0])) == name]
        if not under:
            raise StepFailed("%s: no transmit markers under %s" % (step, name))
        places[name] = (centre(min(under))[0], groups[order.index(name)][0])
    return places


def colour_in(app, colour, box, least=4):
    return bool(app.blobs((colour,), box, least=least))


# Clear of the grid: the pointer over a crossing marks its channels red.
AWAY = (1200, 900)


def route_shown(app, crossing, marker):
    """A route's green at the crossing, and on the receive marker."""
    app.move(*AWAY)
    return (colour_in(app, ROUTE_MARK, (crossing[0] - 8, crossing[1] - 8, 16, 16))
            and colour_in(app, ROUTED, marker))


# A route's state follows the device within this many seconds.
ROUTE_SHOWN = 5


def route(app, devsim):
    step = "a first Dante route, into the clock master"
    found = found_order(app, step, ["dante-%02d" % n for n in range(1, 5)])
    places = grid(app, step, found)
    # dante-02's first transmit channel to dante-01's first receive channel.
    marker = places["dante-01"][1]
    crossing = (places["dante-02"][0], centre(marker)[1])
    if devsim.ask("dante sub 1 1") != "ok -":
        raise StepFailed("%s: dante-01's first receive channel is subscribed before the click" % step)
    app.click(*crossing)
    app.wait_for(step, "devsim holding the route", lambda: devsim.ask("dante sub 1 1") == "ok 01@dante-02", 30)
    app.wait_for(step, "the route green at the crossing and on the receive marker",
                 lambda: route_shown(app, crossing, marker), ROUTE_SHOWN)
    app.shot("routed-first")

    step = "a Dante route by a click on the grid"
    marker = places["dante-02"][1]
    crossing = (places["dante-01"][0], centre(marker)[1])
    if devsim.ask("dante sub 2 1") != "ok -":
        raise StepFailed("%s: dante-02's first receive channel is subscribed before the click" % step)
    app.click(*crossing)
    app.wait_for(step, "devsim holding the route", lambda: devsim.ask("dante sub 2 1") == "ok 01@dante-01", 30)
    app.wait_for(step, "the route green at the crossing and on the receive marker",
                 lambda: route_shown(app, crossing, marker), ROUTE_SHOWN)
    app.shot("routed")
    return found


def rename_in_dialog(app, step, name):
    """The open Dante device setup dialog renames its device to name: Modify,
    the name typed, Apply, and Yes to its question."""
    app.wait_text(step, "Manufacturer", 30, DIALOG)
    # Modify becomes Apply: the same button, clicked where "Modify" was read
    # beside the still name field. Beside the field being typed in, with its
    # cursor blinking, the name and the cursor may not read at all.
    button = app.click_text(step, "Modify", 30, DIALOG)
    app.key("ctrl+a")
    app.type(name)
    # A click a busy program missed is made again.
    for attempt in range(3):
        app.wait_text(step, "Apply", 30, DIALOG)
        app.click(*centre(button))
        try:
            app.wait_text(step, "Are you sure you want to proceed rename device", 10, DIALOG)
            break
        except StepFailed:
            if attempt == 2:
                raise
    app.shot("rename-question-%s" % name)
    app.click_text(step, "Yes", 30, DIALOG)


def rename(app, devsim, found):
    step = "rename dante-01"
    tile = app.click_text(step, "dante-01", 30, OVERVIEW, button=3)
    # The tile's menu opens at the click, to its right, upwards where the
    # screen ends. Read from the click rightwards only: the tile's name, cut
    # off by the menu's edge, would run into the item's words on one line.
    x, y = centre(tile)
    app.click_text(step, "Dante Device Setup", 30, (x, y - 400, 600, 800))
    rename_in_dialog(app, step, "Stage-Left")
    app.wait_for(step, "devsim holding the new name",
                 lambda: "Stage-Left" in devsim.ask("dante list").split(), 30)
    app.wait_text(step, "Stage-Left", 60, OVERVIEW)
    # Online again: its clock shows on its tile beside the three others'.
    app.wait_for(step, "four clock states", lambda: len(app.find("SYNC", OVERVIEW)) >= 4, 60)
    app.shot("renamed")

    step = "the open dialog after the rename"
    app.click_text(step, "Channel Setup", 30, DIALOG)
    app.wait_text(step, "Receive Channels", 30, DIALOG)
    app.wait_text(step, "Transmit Channels", 30, DIALOG)
    app.shot("channels-after-rename")
    app.click_text(step, "Done", 30, DIALOG)
    app.wait_gone(step, "Receive Channels", 30, DIALOG)

    step = "the route to the old name unresolved"
    # The device listed again comes last, the others keep their order.
    places = grid(app, step, [name for name in found if name != "dante-01"] + ["Stage-Left"])
    marker = places["dante-02"][1]
    row = (GRID_NAMES[0], marker[1], 1600 - GRID_NAMES[0], marker[3])
    app.move(*AWAY)
    if devsim.ask("dante sub 2 1") != "ok 01@dante-01":
        raise StepFailed("%s: dante-02 no longer names 01@dante-01 at devsim" % step)
    app.wait_for(step, "dante-02's receive marker unrouted with a red arrow, no route mark on its row",
                 lambda: colour_in(app, UNRESOLVED, marker) and not colour_in(app, ROUTED, marker, 1)
                 and not colour_in(app, ROUTE_MARK, row), 30)
    app.shot("unresolved")


def name_back(app, devsim, found):
    step = "the name given back at devsim"
    if devsim.ask("dante rename 1 dante-01") != "ok":
        raise StepFailed("%s: devsim refused the rename" % step)
    app.wait_text(step, "dante-01", 60, OVERVIEW)
    places = grid(app, step, [name for name in found if name != "dante-01"] + ["dante-01"])
    marker = places["dante-02"][1]
    crossing = (places["dante-01"][0], centre(marker)[1])
    app.wait_for(step, "the route green again at the crossing and on the receive marker",
                 lambda: route_shown(app, crossing, marker) and not colour_in(app, UNRESOLVED, marker), 30)
    app.shot("resolved-again")


# The network view's tiles, under its bar.
TILES = (0, 50, 1600, 400)


def tile_badge(app, header):
    """What the ON/OFF badge at the left end of the network view tile whose
    name stands at the box header shows: "ON" on green, "OFF" on red, or
    None. The tile is 320 wide, its name centred in its bar."""
    picture = app.screen().convert("RGB")
    x0, y = centre(header)[0] - 150, centre(header)[1]
    red = green = 0
    for x in range(x0, x0 + 40):
        for dy in range(-5, 6):
            r, g, b = picture.getpixel((x, y + dy))
            red += r > 180 and g < 80 and b < 80
            green += g > 110 and r < 60 and b < 60
    return "OFF" if red > 40 and not green else "ON" if green > 40 and not red else None


def rename_from_network_view(app, devsim):
    """dante-03 renamed "Stage-Right" from its network view tile's Device
    Setup: from the Yes on, its tile shows it on, never off under its old
    name, and reads the new name; devsim holds it and the device list
    ("Devices.xml") keeps it within the device manager's settle time."""
    step = "dante-03 renamed from its network view tile"
    view_menu(app, step, "Network View")
    header = app.wait_text(step, "dante-03", 60, TILES)
    if tile_badge(app, header) != "ON":
        raise StepFailed("%s: dante-03's tile does not show it on before the rename" % step)
    # The menu is opened on the tile's bare ground under its lines, where
    # its item is read clear of them.
    menu_at = (centre(header)[0] - 100, header[1] + 110)
    app.click(*menu_at, button=3)
    app.click_text(step, "Device Setup", 30, (menu_at[0] - 150, menu_at[1] - 40, 450, 80))
    # The dialog opens on the tab it showed last: its first tab, "Dante",
    # holds the name.
    # The first tab's one short word reads badly; it stands left of the
    # second's.
    second = app.wait_text(step, "Dante Network Setup", 30, DIALOG)
    app.click(second[0] - 45, centre(second)[1])
    rename_in_dialog(app, step, "Stage-Right")
    asked = time.time()
    # Looked at ten times a second while the device is found again under
    # its new name: the badge at the tile's place never turns red.
    seen = []
    while time.time() - asked < 5 * SLACK:
        seen.append(tile_badge(app, header))
        if seen[-1] == "OFF":
            app.shot("renamed-tile-off")
            raise StepFailed("%s: the tile showed the device off %.1f s after the Yes" % (step, time.time() - asked))
        if len(seen) > 50 and "Stage-Right" in devsim.ask("dante list").split():
            break
        time.sleep(0.1)
    app.wait_for(step, "devsim holding the new name", lambda: "Stage-Right" in devsim.ask("dante list").split(), 30)
    app.wait_text(step, "Stage-Right", 30, (header[0] - 100, header[1] - 10, header[2] + 200, header[3] + 20))
    if tile_badge(app, header) != "ON":
        raise StepFailed("%s: the renamed tile does not show the device on" % step)
    app.shot("renamed-in-network-view")
    found = glob.glob(os.path.join(app.home, ".config", "*", "Devices.xml"))

    def listed():
        with open(found[0], encoding="utf-8") as f:
            return 'NAME="Stage-Right"' in f.read()
    if len(found) != 1:
        raise StepFailed("%s: the device list: found %s" % (step, found))
    app.wait_for(step, "the device list keeping the new name", listed, 2 * SLACK)
    print("dante-03 renamed: %d looks at its tile, none off; listed within %.1f s of the Yes"
          % (len(seen), time.time() - asked), flush=True)
    app.click_text(step, "Done", 30, DIALOG)
    app.wait_gone(step, "Manufacturer", 30, DIALOG)


def exit_from_menu(app):
    """File > Exit, the File menu's last item; a question, if one comes, is
    answered Yes. Gives the program's exit status."""
    step = "exit"
    for attempt in range(3):
        app.click_text(step, "File", 30, (0, 0, 60, 24))
        time.sleep(0.5)
        app.key("Up", "Return")
        deadline = time.time() + 10
        while time.time() < deadline and app.alive():
            time.sleep(0.3)
        if not app.alive():
            return app.process.returncode
        yes = app.find("Yes", STARTUP) or app.find("Ok", STARTUP, whole=True)
        if yes:
            app.shot("exit-question")
            app.click(*centre(yes[0]))
            break
        app.key("Escape")
    try:
        return app.process.wait(60)
    except Exception:
        app.shot("still-running")
        raise StepFailed("exit: the program did not end within 60 s of File > Exit")


def main():
    binary, folder = sys.argv[1], sys.argv[2]
    fresh_folder(folder)
    devsim = Devsim()
    app = App(binary, folder)
    status = 1
    try:
        into_dante_view(app)
        interface_and_clocks(app)
        found = route(app, devsim)
        rename(app, devsim, found)
        name_back(app, devsim, found)
        rename_from_network_view(app, devsim)
        code = exit_from_menu(app)
        if code != 0:
            raise StepFailed("exit: the application ended with status %s" % code)
        status = 0
    except StepFailed as failure:
        print("FAILED:", failure, flush=True)
    except Exception:
        traceback.print_exc()
        app.shot("error")
    finally:
        app.quit()
        print_ocr_spent()
    return status


if __name__ == "__main__":
    sys.exit(main())
