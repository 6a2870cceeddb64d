#!/usr/bin/env python3
"""The installer's journey on to the device, in the real application.

Runs in the device rig beside devsim's simulated devices, from their
defaults. Starts where the journey's design is done: a fresh home answers
the first start's questions and ends; the log is turned on as the README
says (LOG_TO_FILE in "Settings.xml"), and at the second start the start-up
menu's "Open Design Project" opens, through the file chooser, the project JourneyOnScreen saves (a Pelmor
Brask1 with its cards, a renamed parametric equalizer, a matrix mixer and a
meter wired between them). Then, with the mouse and the keyboard only: a
Pelmor Gliven80 touch panel dropped beside the processor, its page editor
opened by a double-click, and the matrix mixer's input gain fader dragged
with Ctrl held from the mixer's control panel onto the page, where the
property sheet shows it bound to the mixer; the touch panel's block mapped
to the simulated touch panel and the processor's through its menu's "Map
Physical Device ..." to the simulated processor; both devices' tiles in the
network view logged into with the simulator's password, typed; "Load Design
to Device(s)" with its save question and dialog, after which devsim holds,
byte for byte, the netlist, schematic and presets the application keeps of
what it pushed (its per-device cache files in its data folder), the project
backup it sent, and the touch panel's configuration with its fader bound to
the mixer, and the log holds no ERROR line. Then online: the equalizer's band gain dragged on its control
panel reaches devsim's parameter within a second, and the parameter changed
at devsim, as the device itself would, shows on the panel within a second;
the same both ways for the touch panel page's fader and the mixer's gain.
Then back with "Go Back to Design Mode" and Save: the design holds what the
device ran (the page's fader shows it), and the file, which that Save
writes, holds both gains as devsim runs them. Then the processor's control
window opened from its tile and closed: back in the project, unclicked, the
library lists the modules and finds "Level", and the property sheet shows
the mixer clicked before, whose move, undone, shows its X and Y back. Then the processor renamed through its setup dialog,
which devsim then holds, and an outage of the processor (devsim silent, no
heartbeat) until its tile shows it off and, back, on: after each its tile
still shows it logged in; the new name is in the device list ("Devices.xml")
within two seconds. Then the design pushed again: devsim's processor takes
its block's name, which its tile, the device list and the load list opened
again show. Last, online again, the band gain changed at
devsim and the project closed from the File menu while online, answered
Save: it closes without another question, its file holding devsim's value. Each block's menu, taken with the right button,
comes with the property sheet showing that block.
Each step keeps a picture in the output folder and checks only what a person
or a device sees.

The project is data/Journey.pjxml beside this walk, as the application
saved it; the walk opens a copy in its output folder, which the load saves
over. To make it again after a change of the project file's format, run
KavrelDesigner.JourneyOnScreen and copy what it saved:

    cd build/test && ctest -R KavrelDesigner.JourneyOnScreen
    cp tests/app/journey/Journey.pjxml ../../tests/app/journey/data/Journey.pjxml

Usage: JourneyOnlineOnScreen.py <KavrelDesigner> <output folder>
CTest runs it as KavrelDesigner.JourneyOnlineOnScreen, inside
RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) with one Pelmor processor and a
touch panel, on a 1600x1000 display, with Debian's python3 (python3-pil,
tesseract-ocr, xdotool).
"""

import glob
import os
import re
import shutil
import sys
import tempfile
import time

from PIL import Image, ImageOps

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import (SLACK, App, Devsim, StepFailed, fresh_folder, run_steps, burst, centre, cuts_in_turn, find_at_cuts, likeness, normal,  # noqa: E402
                         online_title_button, read_at_cuts, read_labels, scroll_sideways, tesseract, tile_line,
                         narrow_window, view_menu, wait_at_cuts, wait_project_online, walk_main, xdo)
from JourneyOnScreen import (CANVAS, FIRST_DIALOGS, MAXIMISE, PALETTE, PROJECT_NAME, PROPERTIES,  # noqa: E402
                             choose_file, menu)

DEVICE = 0                      # devsim's Pelmor processor the block is mapped to
PANEL = 1                       # devsim's touch panel (pelmor family) the touch panel's block is mapped to
PASSWORD = "devsim"             # what the simulator reports, as a person types it
TITLE = (700, 25, 300, 30)      # the project bar's button and mode
MIDDLE = (300, 200, 1000, 600)  # where the application's dialogs come
TILES = (0, 50, 1600, 400)      # the network view's device tiles
SHEET_TOP = (1340, 40, 260, 140)  # the property sheet's Component group: its ID, Name and Type
NEW_NAME = "Lobby"              # the processor's name after the rename
# The project JourneyOnScreen saved, as the application wrote it.
JOURNEY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "Journey.pjxml")
PROJECT = "JourneyOnline.pjxml"
PROCESSOR = "Pelmor Brask1 Processor"
TOUCH_PANEL = "Pelmor Gliven80 Touch Panel"
EQ = "Voice EQ"
# Where the touch panel goes: left of the processor's block, clear of it
# and of the sheet's title block; its block's top left corner lands there.
TOUCH_AT = (300, 330)
# The blocks' feet, in small red or light grey type ("Mac : Not Mapped", the
# mapped device's address), read uncut over the whole sheet, else at cuts
# that part their colours from the block's grey.
FOOT_CUTS = (None, 150, 170)
# The band of the sheet where the title bars of the windows opened from the
# blocks stand.
WINDOW_BARS = (CANVAS[0], 280, CANVAS[2], 120)
MAXIMISED_BARS = (CANVAS[0], CANVAS[1], CANVAS[2], 120)
# The touch panel's page editor, opened over its block.
TOUCH_WINDOW = (CANVAS[0], TOUCH_AT[1] - 30, 500, 200)
# A device's parameter on the wire: its module's name and number, module
# type, channel, aux and parameter, as the saved project gives them.
PARAMETER = "/DSP/%s/%s/%s/%s/%s/%s"
# The equalizer's first band gain, in tenths of a dB, by its module number.
BAND_GAIN = "/DSP/PEQ____0/%d/0/0/0/0"


def saved_project(app):
    with open(os.path.join(app.folder, PROJECT), encoding="utf-8") as saved:
        return saved.read()


def band_gain_target(app):
    """The equalizer's first band gain: the parameter devsim keeps, in tenths
    of a dB, by the equalizer's module number, which the saved project gives
    (the property sheet shows it too)."""
    found = re.search(r'<COMPONENT DEF_ID="5" COMP_ID="(\d+)"', saved_project(app))
    if not found:
        raise StepFailed("the saved project holds no parametric equalizer")
    return BAND_GAIN % int(found.group(1))


BOUND = 1.0                     # seconds a value takes to reach the other side


def devsim():
    return Devsim()


def answer(step, text):
    """The value of devsim's "ok ..." answer; anything else fails the step."""
    if not text.startswith("ok"):
        raise StepFailed("%s: devsim answered %r" % (step, text))
    return text[3:]


def context_item(app, step, point, item, region=None):
    """Opens the menu of what lies at the point with the right button and
    gives the box of its item; a click a busy program missed is made again."""
    for attempt in range(3):
        app.click(*point, button=3)
        try:
            return app.wait_text(step, item, 5, region)
        except StepFailed:
            if attempt == 2:
                raise
            app.key("Escape")


def card_warning(app, step):
    """The design's cards are not the device's: the warning lists both side
    by side, and Ok keeps the mapping. Both headings are read off one look:
    on a loaded machine the menu just taken may still show, and its "Map
    Physical Device ..." reads as the first heading."""
    def side_by_side():
        for words in cuts_in_turn(app.settled(), MIDDLE):
            design = words.find("Design Device")
            for physical in words.find("Physical Device"):
                if any(abs(box[1] - physical[1]) < 10 and 0 < box[0] - physical[0] < 400 for box in design):
                    return physical
        return None
    physical = app.wait_for(step, '"Physical Device" and "Design Device" side by side', side_by_side, 30)
    app.shot("card-warning")
    app.click_text(step, "Ok", 10, (physical[0] - 200, physical[1] + 350, 600, 100), whole=True)
    app.wait_gone(step, "Design Device", 30)


def current_value(step, control, target):
    """The value the device runs with for the target: devsim's current values
    ("/Dev/CurrentValue": "target:value" pairs joined by ";", the last ended
    by CR), which a Set, a recall or the device's own change moves."""
    text = answer(step, control.ask("pelmor currentvalues %d" % DEVICE)).split(" ", 1)[-1]
    pairs = bytes.fromhex(text.strip()).decode("latin-1").rstrip("\r").split(";")
    for pair in pairs:
        name, _, value = pair.partition(":")
        if name == target:
            return value.rstrip("\0")
    raise StepFailed("%s: devsim runs no value for %s" % (step, target))


def first_start(app):
    """The first start's questions answered; the start ended as a person ends
    it, the answers kept."""
    step = "first start, its questions answered"
    app.wait_text(step, "select the region", 120, FIRST_DIALOGS)
    app.shot("region")
    app.key("Return")
    app.wait_text(step, "select the language", 30, FIRST_DIALOGS)
    app.key("Return")
    app.wait_text(step, "Open Design Project", 60, FIRST_DIALOGS)
    app.quit()


def turn_log_on(home):
    """The log turned on as the README says: LOG_TO_FILE="TRUE" added to the
    SYSTEM_SETTINGS element of "Settings.xml", with the application ended."""
    found = glob.glob(os.path.join(home, ".config", "*", "Settings.xml"))
    if len(found) != 1:
        raise StepFailed("the first start kept no settings: found %s" % found)
    with open(found[0], encoding="utf-8") as f:
        text = f.read()
    if "<SYSTEM_SETTINGS" not in text:
        raise StepFailed("no SYSTEM_SETTINGS element in %s" % found[0])
    with open(found[0], "w", encoding="utf-8") as f:
        f.write(text.replace("<SYSTEM_SETTINGS", '<SYSTEM_SETTINGS LOG_TO_FILE="TRUE"', 1))


def no_error_logged(app, step):
    """The log turned on (turn_log_on) holds no ERROR line: not even for the
    Dante monitoring service the rig lacks, which is a warning. The log holds
    errors only, and its file is begun with the first line: with the log
    still on in the settings, no file is no error."""
    folder = data_folder(app)
    with open(os.path.join(folder, "Settings.xml"), encoding="utf-8") as f:
        if 'LOG_TO_FILE="TRUE"' not in f.read():
            raise StepFailed("%s: the log is no longer turned on in the settings" % step)
    path = os.path.join(folder, "PelmorSystem.log")
    lines = []
    if os.path.isfile(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    errors = [line for line in lines if "*ERROR  *" in line]
    if errors:
        raise StepFailed("%s: %d ERROR lines in the log, first:\n%s" % (step, len(errors), "\n".join(errors[:10])))


def open_saved_project(app):
    step = "second start, the saved journey's project opened"
    # The copy the walk works on; the load saves the mapped design over it.
    path = os.path.join(app.folder, PROJECT)
    shutil.copyfile(JOURNEY, path)
    app.click_text(step, "Open Design Project", 120, FIRST_DIALOGS)
    choose_file(app, step, path)
    app.wait_text(step, "JourneyOnline", 60, PROJECT_NAME)
    wait_foot(app, step, "Not Mapped")
    app.shot("project-opened")


def wait_foot(app, step, text):
    """The box of a block's foot that reads as the text."""
    return app.wait_for(step, '"%s" under a block' % text,
                        lambda: (find_at_cuts(app, text, CANVAS, FOOT_CUTS) or [None])[0], 30)


def unmapped_feet(app, step, count):
    """The boxes of the blocks' "Mac : Not Mapped" feet, left to right, once
    count blocks show one (a foot read at several cuts counts once)."""
    def feet():
        found = []
        read = read_at_cuts(app.settled(), CANVAS, FOOT_CUTS)
        for box in [box for words in read for box in words.find("Not Mapped")]:
            if not any(abs(centre(box)[0] - centre(o)[0]) < 40 and abs(box[1] - o[1]) < 10 for o in found):
                found.append(box)
        return sorted(found) if len(found) >= count else None
    return app.wait_for(step, "%d blocks not mapped" % count, feet, 30)


def place_touch_panel(app):
    step = "a touch panel beside the processor"
    group = app.wait_text(step, "User Interfaces", 30, PALETTE)
    # The group opens at its triangle, left of its name.
    app.click(group[0] - 10, centre(group)[1])
    model = app.wait_text(step, TOUCH_PANEL, 30, PALETTE, whole=True)
    app.drag(centre(model), TOUCH_AT)
    # Its foot stands under the block, left of the processor's.
    app.wait_for(step, "the touch panel's block, not mapped, left of the processor",
                 lambda: any(box[0] < TOUCH_AT[0] + 200 for box in find_at_cuts(app, "Not Mapped", CANVAS, FOOT_CUTS)),
                 30)
    app.shot("touch-panel-placed")


def white_knob(picture, region):
    """The middle of a fader's knob in a region (x, y, w, h): the first short
    white bar between dark on both sides (the fader's body), top to bottom;
    a page's light ground runs on far wider. A selected fader is drawn under
    an orange tint, its white bar cream (255, 228, 179)."""
    picture = picture.convert("RGB")
    left, right = region[0], min(region[0] + region[2], picture.width)
    for y in range(region[1], min(region[1] + region[3], picture.height)):
        row = [picture.getpixel((x, y)) for x in range(left, right)]
        light = [r > 225 and g > 200 and b > 150 for r, g, b in row]
        dark = [max(pixel) < 150 for pixel in row]
        x = 0
        while x < len(row):
            if not light[x]:
                x += 1
                continue
            end = x
            while end < len(row) and light[end]:
                end += 1
            # The bar's edges are smoothed into the body over a pixel or two.
            if 8 <= end - x < 20 and any(dark[max(x - 3, 0):x]) and any(dark[end:end + 3]):
                return (left + (x + end - 1) // 2, y)
            x = end
    return None


def ctrl_drag(app, start, end):
    """Drags with Ctrl held, as a control is carried off a control panel."""
    app.move(*start)
    xdo("keydown", "ctrl")
    try:
        app.press(*start)
        for k in range(1, 13):
            app.move(start[0] + (end[0] - start[0]) * k // 12, start[1] + (end[1] - start[1]) * k // 12)
        # The drop target follows the pointer's moves: a last small one.
        time.sleep(0.3)
        app.move(end[0] + 1, end[1])
        time.sleep(0.3)
        app.release()
    finally:
        xdo("keyup", "ctrl")


def page_area(app, step):
    """The touch panel's page, right of the page list under "Resize Panel"
    in its editor's window."""
    resize = app.wait_text(step, "Resize Panel", 30, TOUCH_WINDOW)
    return (resize[0] + resize[2] + 40, resize[1] - 10, 240, 380)


def bind_mixer_control(app):
    step = "the mixer's input gain fader dragged onto the touch panel's page"
    feet = unmapped_feet(app, step, 2)
    # The page editor opens over the touch panel's block, its page empty.
    app.double_click(centre(feet[0])[0], feet[0][1] - 120)
    app.wait_text(step, "Page 1", 30, TOUCH_WINDOW)
    app.wait_text(step, "To add items to the control screen", 30, TOUCH_WINDOW)
    # Opened as large as its page, it covers the processor's block: narrowed
    # by its right edge, its page's left part stays in sight.
    narrow_window(app, step, "Touch Panel", TOUCH_WINDOW)
    page = page_area(app, step)
    app.shot("touch-page")
    # The processor's schematic opens beside it, over the processor's block;
    # scrolled sideways, it shows the mixer.
    app.double_click(centre(feet[1])[0] + 60, feet[1][1] - 60)
    window = app.wait_text(step, "Network Logic", 60, (TOUCH_AT[0] + 300, TOUCH_AT[1], 800, 200))
    inside = (window[0] + 10, window[1] + 60)
    for _ in range(6):
        mixer = app.find("Matrix Mixer", (window[0] - 20, window[1] - 20, 1350 - window[0], 400))
        if mixer:
            break
        scroll_sideways(app, inside, 2)
    else:
        raise StepFailed("%s: the mixer never showed in the processor's schematic" % step)
    panel = (mixer[0][0] - 300, mixer[0][1] - 100, 1350 - mixer[0][0] + 300, 500)
    # A busy program takes a slow double-click for two clicks: it is made again.
    for attempt in range(3):
        app.double_click(centre(mixer[0])[0], centre(mixer[0])[1] + 25)
        try:
            app.wait_labels(step, ("Input Gain (dB)", "Input Mute"), panel, 10)
            break
        except StepFailed:
            if attempt == 2:
                raise
    label = next(box for text, box in read_labels(app.settled(), panel)
                 if likeness(normal(text), normal("Input Gain (dB)")))
    fader = app.wait_for(step, "the mixer's input gain fader",
                         lambda: white_knob(app.settled(), (label[0] + label[2], label[1], 150, 130)), 10)
    app.shot("mixer-panel")
    ctrl_drag(app, fader, (page[0] + 60, page[1] + 100))
    # The dropped fader is the page's, selected: the property sheet shows it
    # bound to the mixer's input gain.
    app.wait_text(step, "Matrix Mixer", 30, (PROPERTIES[0], 500, PROPERTIES[2], 300))
    app.wait_text(step, "Input Gain", 10, (PROPERTIES[0], 500, PROPERTIES[2], 300))
    app.wait_for(step, "a fader on the touch panel's page", lambda: white_knob(app.settled(), page), 10)
    app.shot("fader-bound")
    # The touch panel's window, as large as its page, lies over the
    # processor's title: it is closed before it.
    for title in ("Matrix Mixer", TOUCH_PANEL, PROCESSOR):
        app.click(*app.title_button(step, title, 0, WINDOW_BARS))
    app.wait_gone(step, "Resize Panel", 30, TOUCH_WINDOW)
    # A click on the empty sheet selects the project.
    app.click(CANVAS[0] + 100, CANVAS[1] + 100)


def map_block(app, step, foot, name, warning, block):
    """Maps the block over the foot to devsim's device of the name through
    its menu's "Map Physical Device ..."; a touch panel's item opens a
    submenu of its own first. The menu comes with the property sheet showing
    the block (its model's name, block)."""
    for attempt in range(3):
        item = context_item(app, step, (centre(foot)[0], foot[1] - 150), "Map Physical Device")
        # The block's Type row; the menu of one block over the sheet of
        # another would edit the wrong one.
        app.wait_text(step, block.split()[1], 10, SHEET_TOP)
        app.move(*centre(item))
        if warning is None:
            # Its first entry stands right of the item, level with it.
            right = centre(item)[0] + 40
            item = app.wait_text(step, "Physical Devices", 10, (right, item[1] - 20, 1600 - right, 80))
            app.move(item[0] + 5, centre(item)[1])
            app.move(*centre(item))
        # The submenu opens right of the item, the found devices in it. A
        # menu made while the device's name was not known yet lists its
        # address alone: it is closed and opened again.
        right = item[0] + item[2] + 60
        try:
            entry = app.wait_text(step, name, 10, (right, item[1] - 20, 1600 - right, 200))
            break
        except StepFailed:
            if attempt == 2:
                raise
            app.key("Escape", "Escape", "Escape")
    app.shot("map-menu")
    app.move(entry[0] + 5, centre(entry)[1])
    app.click(*centre(entry))
    if warning:
        warning(app, step)


def map_touch_panel(app):
    step = "map the touch panel's block to devsim's touch panel"
    mac = answer(step, devsim().ask("pelmor mac %d" % PANEL)).upper()
    foot = unmapped_feet(app, step, 2)[0]
    map_block(app, step, foot, "Simulated %d" % PANEL, None, TOUCH_PANEL)
    app.touch_mac, app.touch_foot = mac, wait_foot(app, step, mac)
    app.shot("touch-panel-mapped")


def map_device(app):
    step = "map the processor's block to devsim's processor"
    # devsim names its devices so until the application names them.
    mac = answer(step, devsim().ask("pelmor mac %d" % DEVICE)).upper()
    map_block(app, step, wait_foot(app, step, "Not Mapped"), "Simulated %d" % DEVICE, card_warning, PROCESSOR)
    wait_foot(app, step, mac)
    app.shot("mapped")


def make_preset(app):
    step = "a preset of the design's values"
    block = app.wait_text(step, "Pelmor Brask1 Processor", 30, CANVAS)
    new_preset(app, step, (centre(block)[0], block[1] + 120))


def new_preset(app, step, point):
    """Preset 1 made of the design's values from the menu of the processor's
    block, which shows at the point, as the new-preset dialog offers it."""
    item = context_item(app, step, point, "Copy Device Values to Preset")
    app.move(*centre(item))
    right = item[0] + item[2] + 40
    entry = app.wait_text(step, "Create New Preset", 10, (right, item[1] - 20, 1600 - right, 60))
    app.move(entry[0] + 5, centre(entry)[1])
    app.click(*centre(entry))
    # The first free number and its name are offered; Ok takes them.
    # The dialog comes in the middle of the screen: only there is read.
    title = app.wait_text(step, "Create a New Preset for the Project", 30, MIDDLE)
    app.wait_text(step, "Preset 1", 10, (title[0], title[1], 400, 120))
    app.shot("new-preset")
    app.click_text(step, "Ok", 10, (title[0], title[1] + 150, 400, 80))
    app.wait_gone(step, "Create a New Preset for the Project", 30, MIDDLE)
    app.wait_text(step, "Select Preset", 30, (950, 25, 250, 30))


def green_lock(app, model):
    """Whether the tile whose model line is at the box shows its lock open
    (green): it stands right of the model line, below it."""
    picture = app.settled().convert("RGB")
    for x in range(model[0] + 150, min(model[0] + 260, picture.width)):
        for y in range(model[1] + 10, min(model[1] + 45, picture.height)):
            r, g, b = picture.getpixel((x, y))
            if g > 130 and r < 90 and b < 110:
                return True
    return False


def tile_login(app, step, model):
    """Logs in to the device whose tile's model line is at the box, through
    the tile's menu, with the simulator's password."""
    # The menu is opened on the tile's bare ground, right of its picture and
    # above its lines, else on its model line; it opens right of the pointer.
    for point in ((model[0] + 170, model[1] - 55), centre(model)):
        app.click(*point)
        try:
            item = context_item(app, step, point, "Login to Device", (point[0] - 20, point[1] - 20, 400, 300))
            break
        except StepFailed:
            if point == centre(model):
                raise
            app.key("Escape")
    app.click(*centre(item))
    app.wait_text(step, "Please enter the device password", 30)
    app.shot("login")
    # Typed at once, as a person does, without a click into the box first.
    app.type(PASSWORD)
    app.key("Return")
    app.wait_gone(step, "Please enter the device password", 30)


def refused(app, step):
    if app.find("Invalid Password"):
        app.shot("refused")
        raise StepFailed("%s: the password \"%s\" was refused" % (step, PASSWORD))


def login(app):
    step = "log in to the processor from its tile"
    view_menu(app, step, "Network View")
    model = tile_line(app, step, PROCESSOR, TILES)
    if green_lock(app, model):
        raise StepFailed("%s: the tile shows its lock open before the login" % step)
    tile_login(app, step, model)
    app.wait_for(step, "the tile's lock open (green) after the login", lambda: green_lock(app, model), 30)
    refused(app, step)
    app.shot("logged-in")


def login_touch_panel(app):
    step = "log in to the touch panel from its tile"
    # A touch panel's tile shows no lock; the load tells a panel not logged
    # into by name.
    view_menu(app, step, "Network View")
    tile_login(app, step, tile_line(app, step, TOUCH_PANEL, TILES))
    refused(app, step)
    app.shot("touch-panel-logged-in")


def data_folder(app):
    folders = glob.glob(os.path.join(app.home, ".config", "*", "Settings.xml"))
    if len(folders) != 1:
        raise StepFailed("the application's data folder: found %s" % folders)
    return os.path.dirname(folders[0])


def image_bytes(step, target):
    """The bytes devsim keeps of an image the application uploaded."""
    text = devsim().ask("pelmor imagehex %d %s" % (DEVICE, target))
    if text == "error none":
        return None
    return bytes.fromhex(answer(step, text).strip())


def fingerprint(data):
    """devsim's fingerprint of a stored file (FNV-1a, 64 bits)."""
    h = 14695981039346656037
    for byte in data:
        h = ((h ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%x" % h


def load_design(app):
    step = "load the design to the device"
    view_menu(app, step, "Project View")
    # The button goes back to design mode from the same place.
    app.online_button = centre(wait_at_cuts(app, step, "Load Design to Device(s)", TITLE))
    app.click(*app.online_button)
    opened = saved_project(app)
    question = app.wait_text(step, "Do you wish to save new changes", 30)
    # The project opened from a file is saved over it, without a chooser.
    app.click_text(step, "Yes", 10, (question[0] - 100, question[1], 500, 120))
    # The dialog lists the blocks, mapped to the devices, to be loaded.
    app.wait_text(step, "Load design and parameters to device", 60)
    app.wait_text(step, TOUCH_PANEL, 10, (300, 400, 300, 200))
    row = app.wait_text(step, PROCESSOR, 10, (300, 400, 300, 200))
    app.shot("load-dialog")
    # Return takes the list as it stands, as Ok does.
    app.key("Return")
    log = devsim()

    def loaded():
        entries = answer(step, log.ask("pelmor log %d" % DEVICE))
        return "Run /Dev/NetlistRun" in entries
    app.wait_for(step, "devsim running the loaded netlist", loaded, 60)
    # The progress strip under the project's bar ("0%" ... "100%") goes, and
    # the sheet is no longer dimmed under a dialog, once the device is ready.
    def ready():
        picture = app.settled().convert("L")
        percent = picture.crop((740, 53, 860, 68)).getextrema()[0] > 150
        return percent and picture.getpixel((300, 200)) > 200
    app.wait_for(step, "the progress strip under the project's bar gone", ready, 60)
    app.shot("online")
    saved = saved_project(app)
    if saved == opened or "<PELMOR_CONTROL_DEVICE" not in saved:
        raise StepFailed("%s: the project with its touch panel was not saved before the load" % step)
    compare_pushed(app, step)
    compare_panel(app, step)
    no_error_logged(app, step)


def compare_pushed(app, step):
    """What the application keeps of its push (the per-device cache files in
    its data folder's cache folder, and the project backup) against what
    devsim holds."""
    folder = data_folder(app)
    cached = glob.glob(os.path.join(folder, "DeviceCache", "[0-9]*_Netlist.dat"))
    if len(cached) != 1:
        raise StepFailed("%s: one netlist in the data folder's cache wanted, found %s" % (step, cached))
    prefix = cached[0][:-len("_Netlist.dat")]
    for suffix, target in (("_Netlist.dat", "/Dev/Netlist"), ("_Schematic.xml", "/Dev/Schematic")):
        with open(prefix + suffix, "rb") as f:
            kept = f.read()
        held = image_bytes(step, target)
        if held is None or not kept:
            raise StepFailed("%s: %s: the application keeps %d bytes, devsim holds %s"
                             % (step, target, len(kept), "nothing" if held is None else "%d bytes" % len(held)))
        if held != kept:
            at = next((i for i, (a, b) in enumerate(zip(held, kept)) if a != b), min(len(held), len(kept)))
            raise StepFailed("%s: %s differs from the application's %s at byte %d (%d against %d bytes)"
                             % (step, target, os.path.basename(prefix + suffix), at, len(held), len(kept)))
    # The presets: the cache holds each slot's record in slot order, devsim
    # one image a slot ("/Dev/Preset/N" for slot N - 1).
    with open(prefix + "_Preset.dat", "rb") as f:
        kept = f.read()
    entries = answer(step, devsim().ask("pelmor log %d" % DEVICE)).split(";")
    slots = sorted({int(e.split("/")[-1]) for e in entries if re.match(r"Upload /Dev/Preset/\d+$", e)})
    held = b"".join(image_bytes(step, "/Dev/Preset/%d" % slot) or b"" for slot in slots)
    if held != kept:
        raise StepFailed("%s: the presets devsim holds (slots %s, %d bytes) are not the application's %d bytes"
                         % (step, slots, len(held), len(kept)))
    # The project backup the device keeps is the archive the push sent.
    with open(os.path.join(folder, "TempProjectXML.zip"), "rb") as f:
        backup = f.read()
    stored = devsim().ask("pelmor file %d /root/data/ProjectFileBackup.xml" % DEVICE)
    if stored != "ok %d %s" % (len(backup), fingerprint(backup)):
        raise StepFailed("%s: the device's project backup (%s) is not the application's archive (%d bytes, %s)"
                         % (step, stored, len(backup), fingerprint(backup)))


def mixer_binding(step, config):
    """The target on the processor of the one control of a touch panel's
    configuration, which must be bound to the project's matrix mixer."""
    controls = re.findall(r'<DSP_CONTROL DSP_TYPE="1" MN="([^"]+)" MID="(\d+)" DEVICE_PHYSICAL_ID="\d+" '
                          r'DEVICE_PERM_ID="\d+" MT="(\d+)" C="(\d+)" A="(\d+)" P="(\d+)"', config)
    if len(controls) != 1 or not controls[0][0].startswith("MatrixM"):
        raise StepFailed("%s: the touch panel's page holds controls bound to %s, not one to the mixer"
                         % (step, [c[:2] for c in controls]))
    return controls[0]


def compare_panel(app, step):
    """The touch panel's configuration the application keeps of its push
    against the one devsim's touch panel holds; its fader is the mixer's."""
    cached = glob.glob(os.path.join(data_folder(app), "DeviceCache", "[0-9]*_Panel.xml"))
    if len(cached) != 1:
        raise StepFailed("%s: one panel configuration in the data folder's cache wanted, found %s" % (step, cached))
    with open(cached[0], "rb") as f:
        kept = f.read()
    held = devsim().ask("pelmor file %d /./ControlPanelConfig.xml" % PANEL)
    if held != "ok %d %s" % (len(kept), fingerprint(kept)):
        raise StepFailed("%s: the touch panel's configuration (%s) is not the application's (%d bytes, %s)"
                         % (step, held, len(kept), fingerprint(kept)))
    app.mixer_key = mixer_binding(step, kept.decode("utf-8", "replace"))
    app.mixer_gain = PARAMETER % app.mixer_key


def designed_gain_on_device(app):
    step = "the band gain designed offline runs on the device after the load"
    found = re.search(r'<COMPONENT DEF_ID="5" .*?<PRESET DEF_ID="230000" ID="1000">.*?'
                      r'<DSP_V MT="0" C="0" A="0" P="0" V="(-?\d+)"', saved_project(app), re.S)
    if not found:
        raise StepFailed("%s: the saved project holds no band gain of the equalizer" % step)
    # The gain dragged up offline, not the equalizer's default.
    if found.group(1) == "0":
        raise StepFailed("%s: the saved project holds the band gain at 0 dB" % step)
    target = band_gain_target(app)
    running = current_value(step, devsim(), target)
    if running != found.group(1):
        raise StepFailed("%s: the project holds %s, devsim's %s runs %s" % (step, found.group(1), target, running))


def shown_gain(app, band):
    """The band gain the panel shows (in dB) in the value box under its fader,
    or None while it does not read."""
    return read_gain(app.screen(), band)


def read_gain(picture, band):
    # The value box under the fader, above the frequency's.
    region = (band[0] - 40, band[1] + 150, band[2] + 80, 60)
    for text, _ in read_labels(picture, region):
        found = re.search(r"(-?\d+\.\d)", text.replace(" ", ""))
        if found:
            return float(found.group(1))
    return None


def knob(app, band):
    """The middle of the fader's knob under the band's label: the short white
    bar across the fader's slot."""
    top = band[1] + band[3] + 4
    return white_knob(app.screen(), (band[0] - 30, top, band[2] + 60, band[1] + 140 - top))


def online_panel(app):
    step = "the equalizer's panel online"
    block = app.wait_text(step, "Pelmor Brask1 Processor", 30, CANVAS)
    app.double_click(centre(block)[0], block[1] + 120)
    # The schematic opens as it was left, scrolled to the mixer. Maximised,
    # its title bar goes to the top of the sheet; the equalizer is looked for
    # only then, else it is read where the window stood before.
    app.click(*online_title_button(app, step, PROCESSOR, MAXIMISE, CANVAS))
    online_title_button(app, step, PROCESSOR, 0, MAXIMISED_BARS)
    # The journey renamed the equalizer.
    module = app.wait_text(step, EQ, 30, (CANVAS[0], CANVAS[1] + 40, CANVAS[2], 400))
    app.double_click(centre(module)[0], centre(module)[1] + 20)
    app.click(*online_title_button(app, step, EQ, MAXIMISE, CANVAS))
    return band_label(app, step)


def band_label(app, step):
    """The box of the panel's "Band 1" label, over the band's fader."""
    # The panel fills the view from its top left corner; the band's label
    # stands over its fader at the top of the channel's strip, left of the
    # response graph. Small type reads "Band 1" as "Band L" now and then.
    def found():
        for text, box in read_labels(app.settled(), (CANVAS[0], CANVAS[1], 500, 150)):
            if re.fullmatch(r"ban[a-z]?[1il]", normal(text)):
                return box
        return None
    band = app.wait_for(step, 'the panel\'s "Band 1" label', found, 30)
    app.shot("online-panel")
    return band


def readings_after_release(step, control, target):
    """devsim's value of the target, read over and over for twice the bound
    from now (a control let go), each with its time."""
    released = time.time()
    readings = []
    while time.time() - released < 2 * BOUND:
        readings.append((time.time() - released, current_value(step, control, target)))
    return readings


def check_reached(step, where, value, target, readings):
    """devsim ran the value (in dB) the control shows within the bound of its
    release, and still runs it."""
    wanted = str(round(value * 10))
    reached = [t for t, read in readings if read == wanted]
    print("   devsim ran %s %.2f s after the release" % (wanted, reached[0]) if reached else "   devsim never ran " + wanted,
          flush=True)
    if not reached or reached[0] > BOUND or readings[-1][1] != wanted:
        raise StepFailed("%s: %s shows %.1f dB; devsim's %s read %s in the %.0f s after the release"
                         % (step, where, value, target, sorted({v for _, v in readings}), 2 * BOUND))


def update_at_devsim(app, step, target, wanted, name):
    """Changes the target (to wanted dB) at devsim as the device itself would
    (its front panel, another console); gives the last picture of the screen
    taken within the bound, kept under the name."""
    control = devsim()
    sent = time.time()
    reached = answer(step, control.ask("pelmor update %d %s=%d" % (DEVICE, target, round(wanted * 10))))
    answered = time.time() - sent
    pictures = burst(app, BOUND - answered)
    if reached.strip() == "0":
        raise StepFailed("%s: devsim's update reached no connection of the application" % step)
    # A machine so busy that not even one picture was taken inside the bound
    # is judged by its first picture, whenever that was taken.
    inside = [picture for taken, picture in pictures if taken <= BOUND - answered] or [pictures[0][1]]
    print("   devsim answered in %.2f s; %d pictures inside the bound, the first after %.2f s"
          % (answered, len(inside), answered + pictures[0][0]), flush=True)
    inside[-1].save(os.path.join(app.folder, "%02d-%s.png" % (app.shots + 1, name)))
    app.shots += 1
    return inside[-1]


def band_gain_to_device(app):
    step = "the band gain dragged online reaches devsim"
    band = online_panel(app)
    control = devsim()
    app.band_gain = band_gain_target(app)
    before = current_value(step, control, app.band_gain)
    # 0.0 dB is a value read, not a miss: the reading is waited for in a tuple.
    shown = app.wait_for(step, "the band gain's value under its fader",
                         lambda: (lambda g: (g,) if g is not None else None)(shown_gain(app, band)), 10)[0]
    if int(before) != round(shown * 10):
        raise StepFailed("%s: the panel shows %.1f dB, devsim's %s is %s" % (step, shown, app.band_gain, before))
    start = app.wait_for(step, "the fader's knob", lambda: knob(app, band), 10)
    app.knob_at_start = start
    app.press(*start)
    for k in range(1, 9):
        app.move(start[0], start[1] - 5 * k)
    app.release()
    readings = readings_after_release(step, control, app.band_gain)
    gain = app.wait_for(step, "the dragged band gain on the panel",
                        lambda: (lambda g: g if g not in (None, shown) else None)(shown_gain(app, band)), 10)
    app.shot("gain-dragged")
    check_reached(step, "the panel", gain, app.band_gain, readings)
    app.band = band


def band_gain_from_device(app):
    step = "the band gain changed at devsim shows on the panel"
    band = app.band
    wanted = -6.0
    set_at = time.time()
    shown = read_gain(update_at_devsim(app, step, app.band_gain, wanted, "gain-followed"), band)
    if shown != wanted:
        later = app.wait_for(step, "the panel to show devsim's value at all",
                             lambda: (lambda g: g if g == wanted else None)(shown_gain(app, band)), 10)
        raise StepFailed("%s: %.1f dB set at devsim; the panel showed %s a second later, %.1f dB only after %.1f s"
                         % (step, wanted, shown, later, time.time() - set_at))
    # The knob stands below where it stood at 0 dB.
    now = knob(app, band)
    if now is None or now[1] <= app.knob_at_start[1] + 5:
        app.shot("knob-not-moved")
        raise StepFailed("%s: the fader's knob does not stand below its middle at %.1f dB" % (step, wanted))


def fader_value(picture, fader):
    """The value (in dB) a page's fader shows in the box at its foot, or None
    while it does not read. The fader is (x, top, bottom) of its dark body."""
    x, _, bottom = fader
    box = picture.convert("L").crop((x - 28, bottom - 22, x + 28, bottom - 2))
    box = ImageOps.invert(box)
    text = tesseract(box.resize((box.width * 3, box.height * 3), Image.LANCZOS), "7")
    found = re.search(r"(-?\d+\.\d)", text.replace(" ", ""))
    return float(found.group(1)) if found else None


def page_fader(app, step):
    """The touch panel's page in its editor's window (the red title bar of a
    project online): the middle of its fader's knob, and the fader's column
    (x, top, bottom) down its dark body."""
    cross = online_title_button(app, step, TOUCH_PANEL, 0, WINDOW_BARS)
    # The window keeps the width it was narrowed to, its least: the page
    # stands right of its list, up to 330 px left of the cross.
    page = (cross[0] - 330, cross[1] + 15, 325, 370)
    knob_at = app.wait_for(step, "the fader on the touch panel's page",
                           lambda: white_knob(app.settled(), page), 10)
    picture = app.screen().convert("L")
    # Down the body left of the slot, from the knob to the body's foot.
    bottom = knob_at[1]
    while bottom < page[1] + page[3] and picture.getpixel((knob_at[0] - 20, bottom + 1)) < 60:
        bottom += 1
    return knob_at, (knob_at[0], knob_at[1], bottom)


def read_fader(app, step, fader, what, test=lambda value: True):
    """Waits for the fader's value to read and pass the test; gives it."""
    return app.wait_for(step, what, lambda: (lambda v: (v,) if v is not None and test(v) else None)(
        fader_value(app.settled(), fader)), 10)[0]


def touch_control_to_device(app):
    step = "the touch panel's fader dragged online reaches devsim's mixer"
    # The equalizer's panel and the schematic close, the touch panel's block
    # shows again.
    app.click(*online_title_button(app, step, EQ, 0, MAXIMISED_BARS))
    app.click(*online_title_button(app, step, PROCESSOR, 0, MAXIMISED_BARS))
    wait_foot(app, step, app.touch_mac)
    app.double_click(centre(app.touch_foot)[0], app.touch_foot[1] - 120)
    start, fader = page_fader(app, step)
    app.shot("touch-page-online")
    control = devsim()
    before = current_value(step, control, app.mixer_gain)
    shown = read_fader(app, step, fader, "the fader's value at its foot")
    if int(before) != round(shown * 10):
        raise StepFailed("%s: the fader shows %.1f dB, devsim's %s is %s" % (step, shown, app.mixer_gain, before))
    app.press(*start)
    for k in range(1, 5):
        app.move(start[0], start[1] + 5 * k)
    app.release()
    # Off the fader, whose tooltip would cover its value.
    app.move(start[0] - 150, start[1])
    readings = readings_after_release(step, control, app.mixer_gain)
    gain = read_fader(app, step, fader, "the dragged fader's value", lambda v: v != shown)
    app.shot("fader-dragged")
    check_reached(step, "the fader", gain, app.mixer_gain, readings)
    app.fader, app.fader_knob = fader, page_fader(app, step)[0]


def touch_control_from_device(app):
    step = "the mixer's gain changed at devsim shows on the touch panel's fader"
    wanted = -6.0
    shown = fader_value(update_at_devsim(app, step, app.mixer_gain, wanted, "fader-followed"), app.fader)
    if shown != wanted:
        later = read_fader(app, step, app.fader, "the fader to show devsim's value at all", lambda v: v == wanted)
        raise StepFailed("%s: %.1f dB set at devsim; the fader showed %s a second later, %.1f dB only after"
                         % (step, wanted, shown, later))
    # The knob stands above where the drag left it, lower.
    now = page_fader(app, step)[0]
    if now[1] >= app.fader_knob[1] - 5:
        app.shot("fader-knob-not-moved")
        raise StepFailed("%s: the fader's knob does not stand above where the drag left it" % step)


def designed_value(step, text, module, key):
    """The current value the project file holds for a module's parameter:
    the module by its number, the parameter by (module type, channel, aux,
    parameter)."""
    start = re.search(r'<COMPONENT DEF_ID="\d+" COMP_ID="%d" DISPLAY_ORDER=' % module, text)
    if not start:
        raise StepFailed("%s: the saved project holds no module %d" % (step, module))
    element = text[start.start():text.find("</COMPONENT>", start.start())]
    found = re.search(r'<PRESET DEF_ID="230000" ID="1000">.*?<DSP_V MT="%s" C="%s" A="%s" P="%s" V="(-?\d+)"' % key,
                      element, re.S)
    if not found:
        raise StepFailed("%s: module %d's current values hold no parameter %s" % (step, module, key))
    return found.group(1)


def back_with_save(app):
    step = "back to design mode, the device's values saved into the design"
    before = saved_project(app)
    app.click(*app.online_button)
    question = app.wait_text(step, "run-time parameter settings", 30, MIDDLE)
    app.shot("save-question")
    # The buttons stand under the question, whose text says "save" too.
    app.click_text(step, "Save", 10, (question[0] - 200, question[1] + 50, 600, 100))
    wait_at_cuts(app, step, "Load Design to Device(s)", TITLE)
    # The page's fader shows the design's value now: what the device ran.
    # The page's window stays where it was online.
    shown = read_fader(app, step, app.fader, "the fader's value at its foot")
    app.shot("design-after-save")
    if shown != -6.0:
        raise StepFailed("%s: devsim ran -6.0 dB; back in design mode the page's fader shows %.1f dB" % (step, shown))
    # The question's Save wrote the file: no save of the user's own.
    app.wait_for(step, "the project saved by the question's Save", lambda: saved_project(app) != before, 30)
    saved = saved_project(app)
    mixer = designed_value(step, saved, int(app.mixer_key[1]), app.mixer_key[2:])
    band = designed_value(step, saved, int(band_gain_target(app).split("/")[3]), ("0", "0", "0", "0"))
    for what, target, held in (("the mixer's gain", app.mixer_gain, mixer), ("the band gain", app.band_gain, band)):
        running = current_value(step, devsim(), target)
        if held != running:
            raise StepFailed("%s: %s: devsim runs %s, the saved design holds %s" % (step, what, running, held))


# The component library's search field, under its title; the column of the
# property sheet's value boxes, an editable text box drawn in light grey.
LIBRARY_SEARCH = (127, 56)
SHEET_VALUES = (1458, 1578)
SHEET_TEXT_BOX = (237, 237, 237)


def sheet_position(app, step):
    """The X, Y, Width and Height the property sheet shows for the one block
    selected, as numbers, once all four read: the four editable text boxes
    under its Name's, each read on its own as one line (the sheet's small
    type, read with the rest of the sheet, loses the figures)."""
    def rows():
        picture = app.settled()
        rgb, gray = picture.convert("RGB"), picture.convert("L")
        probe = SHEET_VALUES[1] - 8
        boxes, top = [], None
        for y in range(PROPERTIES[1], PROPERTIES[1] + 400):
            inside = rgb.getpixel((probe, y)) == SHEET_TEXT_BOX
            if inside and top is None:
                top = y
            elif not inside and top is not None:
                if y - top >= 12:
                    boxes.append((top, y))
                top = None
        if len(boxes) < 5:
            return None
        read = []
        for top, bottom in boxes[1:5]:
            box = gray.crop((SHEET_VALUES[0], top, SHEET_VALUES[1], bottom))
            texts = [tesseract(box.resize((box.width * scale, box.height * scale), Image.LANCZOS), "7").strip()
                     for scale in (2, 3)]
            figures = [int(t) for t in texts if re.fullmatch(r"-?\d+", t)]
            if not figures:
                return None
            read.append(max(figures, key=figures.count))
        return tuple(read)
    return app.wait_for(step, "the property sheet's X, Y, Width and Height", rows, 10)


def red_cross(app, region):
    """The middle of the topmost closing cross in a region (x, y, w, h) now,
    or None: the red of its strokes, deeper on the bar of the window in use
    than on a pale one."""
    left, top = region[0], region[1]
    crop = app.settled().convert("RGB").crop((left, top, left + region[2], top + region[3]))
    width = crop.width
    reds = [(left + i % width, top + i // width) for i, (r, g, b) in enumerate(crop.getdata()) if r > 160 and g < 90 and b < 90]
    if not reds:
        return None
    first = [(x, y) for x, y in reds if y - reds[0][1] < 12 and abs(x - reds[0][0]) < 12]
    return (sum(x for x, _ in first) // len(first), sum(y for _, y in first) // len(first))


def side_panels_after_control_window(app):
    step = "the side panels shown again after a control window of the network view"
    # The touch panel's page, left open, goes; the processor's schematic
    # opens over its block, as the user left it, the mixer in sight, and the
    # mixer's block is clicked: the library lists the modules, the sheet the
    # mixer.
    app.click(*app.title_button(step, TOUCH_PANEL, 0, WINDOW_BARS))
    app.wait_gone(step, "Resize Panel", 30, TOUCH_WINDOW)
    block = app.wait_text(step, PROCESSOR, 30, CANVAS)
    app.double_click(centre(block)[0], block[1] + 120)
    mixer = app.wait_for(step, "the mixer's block in the processor's schematic",
                         lambda: app.find("Matrix Mixer", CANVAS) or None, 60)
    body = (centre(mixer[0])[0], centre(mixer[0])[1] + 25)
    app.click(*body)
    app.wait_text(step, "Matrix Mixer", 30, SHEET_TOP)
    app.wait_text(step, "DSP Modules", 30, PALETTE)
    placed = sheet_position(app, step)
    app.shot("mixer-selected")

    # A control window of the processor, opened from its tile in the
    # network view over the tiles, and closed again by its cross, the only
    # red there.
    model = processor_tile(app, step)
    app.click_text(step, "Open Device Configuration", 30, (model[0] - 150, model[1] + 10, 450, 60))
    cross = app.wait_for(step, "the control window's closing cross", lambda: red_cross(app, (0, TILES[1], 1600, 600)), 30)
    app.shot("control-window")
    app.click(*cross)
    app.wait_for(step, "the control window closed", lambda: red_cross(app, (0, TILES[1], 1600, 600)) is None, 30)

    # Back in the project: the library and the sheet show what they showed,
    # unclicked, and a search of the library finds the modules.
    view_menu(app, step, "Project View")
    app.wait_text(step, "DSP Modules", 30, PALETTE)
    app.wait_text(step, "Matrix Mixer", 30, SHEET_TOP)
    shown = sheet_position(app, step)
    if shown != placed:
        raise StepFailed("%s: the sheet shows the mixer at %s, it stands at %s" % (step, shown, placed))
    app.shot("side-panels-again")
    # The display has no window manager: the main window takes the keyboard
    # back from the View menu's own window at a click of its own, so the
    # search is typed again until the library shows what it found.
    for _ in range(3):
        app.click(*LIBRARY_SEARCH)
        app.key("ctrl+a", "BackSpace")
        app.type("Level")
        if app.find("Component Search Result", (0, 65, 250, 30)):
            break
    else:
        raise StepFailed("%s: the library's search field never took the search" % step)
    # The modules found stand under the result's heading, the library's
    # groups gone.
    app.wait_text(step, "Level", 30, (0, 80, 250, 40))
    app.wait_gone(step, "Signals", 30, (0, 65, 250, 60))
    app.shot("library-search")
    app.click(*LIBRARY_SEARCH)
    app.key("ctrl+a", "BackSpace", "Return")
    app.wait_text(step, "DSP Modules", 30, PALETTE)

    step = "the mixer's block moved and the move undone: the sheet shows where it stands"
    app.drag(body, (body[0] + 60, body[1] + 40))
    moved = app.wait_for(step, "the sheet showing the mixer moved",
                         lambda: (lambda now: now if now[:2] != placed[:2] else None)(sheet_position(app, step)), 30)
    app.shot("mixer-moved")
    app.key("ctrl+z")
    app.wait_for(step, "the sheet showing the mixer where it stood, %s, not %s" % (placed[:2], moved[:2]),
                 lambda: sheet_position(app, step) == placed, 30)
    app.wait_text(step, "Matrix Mixer", 30, (mixer[0][0] - 20, mixer[0][1] - 10, mixer[0][2] + 40, mixer[0][3] + 20))
    app.shot("move-undone")
    # The schematic's window closed again, as the load further on finds the
    # project.
    app.click(*app.title_button(step, PROCESSOR, 0, MAXIMISED_BARS))
    app.wait_gone(step, "Matrix Mixer", 30, CANVAS)
    # The design is as it was; saved, nothing is left unsaved for the load
    # that comes later.
    path = os.path.join(app.folder, PROJECT)
    before = os.path.getmtime(path)
    menu(app, step, "Save Project")
    app.wait_for(step, "the project saved", lambda: os.path.getmtime(path) != before, 30)


def processor_tile(app, step):
    """The box of the processor's model line in the network view, the tile's
    lock open (logged in)."""
    view_menu(app, step, "Network View")
    model = tile_line(app, step, PROCESSOR, TILES)
    app.wait_for(step, "the processor's tile showing it logged in", lambda: green_lock(app, model), 10)
    return model


def tile_header(model):
    """The tile's header, with the device's name."""
    return (model[0] - 120, model[1] - 100, 340, 36)


def tile_state(app, model):
    """What the badge at the left end of the tile's header says: "ON" on
    green, "OFF" on red (its small type reads badly), or None."""
    picture = app.settled().convert("RGB")
    red = green = 0
    for x in range(model[0] - 110, model[0] - 50):
        for y in range(model[1] - 95, model[1] - 65):
            r, g, b = picture.getpixel((x, y))
            red += r > 180 and g < 80 and b < 80
            green += g > 110 and r < 60 and b < 60
    return "OFF" if red > 100 and not green else "ON" if green > 100 and not red else None


def open_device_setup(app, step, model):
    """Opens Device Setup from the menu of the tile whose model line stands
    at model: gives where the name's caption stands."""
    # The menu is opened on the tile's bare ground, right of its picture and
    # above its lines; it opens right of the pointer.
    point = (model[0] + 170, model[1] - 55)
    app.click(*point)
    app.click(*centre(context_item(app, step, point, "Device Setup", (point[0] - 20, point[1] - 20, 400, 300))))
    return app.wait_text(step, "Device Name:", 30, MIDDLE)


def ask_rename(app, step, model, name):
    """Opens Device Setup from the tile's menu, types name into its name box
    and presses Return: gives where the name's caption and the question
    asking to rename stand."""
    label = open_device_setup(app, step, model)
    # The name's button stands right of its box, level with its caption.
    app.click_text(step, "Modify", 10, (label[0] + 200, label[1] - 15, 400, 50))
    # The name's box, left of its button, takes the keyboard.
    app.key("ctrl+a")
    app.type(name)
    app.key("Return")
    return label, app.wait_text(step, "Will rename device to", 30, MIDDLE)


def rename_processor(app):
    step = "the processor renamed through its setup dialog"
    model = processor_tile(app, step)
    label, question = ask_rename(app, step, model, NEW_NAME)
    app.shot("rename-question")
    asked = int(answer(step, devsim().ask("pelmor requests %d DevInfo" % DEVICE)))
    app.click_text(step, "Yes", 10, (question[0] - 100, question[1] + 30, 500, 120))
    told = app.wait_text(step, "Device name set successfully.", 30, MIDDLE)
    app.shot("renamed")
    app.key("Return")
    app.wait_gone(step, "Device name set successfully.", 30, (told[0] - 50, told[1] - 10, told[2] + 100, told[3] + 20))
    if answer(step, devsim().ask("pelmor value %d /Dev/Name" % DEVICE)) != NEW_NAME:
        raise StepFailed("%s: devsim does not hold the name %s" % (step, NEW_NAME))
    app.click_text(step, "Done", 30, (label[0] - 100, label[1] + 400, 500, 200))
    app.wait_gone(step, "Device Name:", 30, MIDDLE)
    model = tile_line(app, step, PROCESSOR, TILES)
    app.wait_text(step, NEW_NAME, 30, tile_header(model))
    # The device's information, read again after the rename, leaves the
    # login as it was.
    app.wait_for(step, "the device's information read again",
                 lambda: int(answer(step, devsim().ask("pelmor requests %d DevInfo" % DEVICE))) > asked, 30)
    if not green_lock(app, model):
        app.shot("logged-out")
        raise StepFailed("%s: after the rename the processor's tile shows it logged out" % step)
    app.shot("renamed-tile")


def outage(app):
    step = "an outage of the processor: its tile goes off and comes back logged in"
    model = processor_tile(app, step)
    control = devsim()
    for knob in ("silent on", "heartbeat off"):
        answer(step, control.ask("pelmor knob %d %s" % (DEVICE, knob)))
    app.wait_for(step, "the tile showing the processor OFF", lambda: tile_state(app, model) == "OFF", 30)
    app.shot("outage")
    asked = int(answer(step, control.ask("pelmor requests %d DevInfo" % DEVICE)))
    for knob in ("silent off", "heartbeat normal"):
        answer(step, control.ask("pelmor knob %d %s" % (DEVICE, knob)))
    app.wait_for(step, "the tile showing the processor ON", lambda: tile_state(app, model) == "ON", 30)
    # The tile is ON once a heartbeat was taken, after the information it
    # may have asked for with it; one that finds no connection to the
    # device asks again a refresh later. Either way the login stays.
    deadline = time.time() + 15 * SLACK
    while int(answer(step, control.ask("pelmor requests %d DevInfo" % DEVICE))) <= asked and time.time() < deadline:
        time.sleep(0.5)
    print("   the device's information was %sread again after the outage"
          % ("" if int(answer(step, control.ask("pelmor requests %d DevInfo" % DEVICE))) > asked else "not "), flush=True)
    if not green_lock(app, model):
        app.shot("logged-out")
        raise StepFailed("%s: back from the outage the processor's tile shows it logged out" % step)
    app.shot("back-from-outage")


def listed_name(app, step, model_name):
    """The name the device list ("Devices.xml" in the data folder) keeps for
    the device of model_name."""
    with open(os.path.join(data_folder(app), "Devices.xml"), encoding="utf-8") as f:
        for entry in re.findall(r"<DEVICE_\w+ [^>]*>", f.read()):
            if 'MODEL_NAME="%s"' % model_name in entry:
                return re.search(r' NAME="([^"]*)"', entry).group(1)
    raise StepFailed("%s: the device list keeps no %s" % (step, model_name))


def rename_listed(app):
    step = "the processor's new name in the device list"
    # The device manager writes the list once changes settle, two seconds
    # at the longest.
    app.wait_for(step, "the device list keeping the processor as %s" % NEW_NAME,
                 lambda: listed_name(app, step, "PELMOR_BRASK") == NEW_NAME, 2 * SLACK)


def load_list_names(app, step, name):
    """The load list opened from the project bar: the processor's row maps
    its block to the device named name (the row's second column, which
    shows the first 20 letters or so)."""
    app.click(*app.online_button)
    app.wait_text(step, "Use device current parameters", 60, MIDDLE)
    row = app.wait_text(step, PROCESSOR, 10, (300, 400, 300, 200))
    app.wait_text(step, name[:13], 10, (row[0] + 140, row[1] - 6, 230, row[3] + 12))


def push_names_processor(app):
    step = "a push names the processor after its block: its tile and the load list follow"
    view_menu(app, step, "Project View")
    control = devsim()
    load_list_names(app, step, NEW_NAME)
    app.shot("load-list-before-naming")
    app.key("Return")
    wait_project_online(app, step, (300, 200))
    app.wait_for(step, "devsim's processor named after its block",
                 lambda: answer(step, control.ask("pelmor value %d /Dev/Name" % DEVICE)) == PROCESSOR, 30)
    model = processor_tile(app, step)
    app.wait_text(step, PROCESSOR, 30, tile_header(model))
    app.shot("tile-named-by-push")
    app.wait_for(step, "the device list keeping the processor as %s" % PROCESSOR,
                 lambda: listed_name(app, step, "PELMOR_BRASK") == PROCESSOR, 2 * SLACK)
    # Back to design mode, the devices' values left out of the design; the
    # list opened again names the device as it is named now, and is left.
    view_menu(app, step, "Project View")
    app.click(*app.online_button)
    question = app.wait_text(step, "run-time parameter settings", 30, MIDDLE)
    app.click_text(step, "Discard", 10, (question[0] - 200, question[1] + 50, 600, 100))
    wait_at_cuts(app, step, "Load Design to Device(s)", TITLE)
    load_list_names(app, step, PROCESSOR)
    app.shot("load-list-after-naming")
    app.click_text(step, "Cancel", 10, MIDDLE)
    app.wait_gone(step, "Use device current parameters", 30, MIDDLE)


def close_online_with_save(app):
    step = "online again, a value changed at the device, the project closed with Save"
    view_menu(app, step, "Project View")
    control = devsim()
    app.click(*centre(wait_at_cuts(app, step, "Load Design to Device(s)", TITLE)))
    # The Save on the way back left nothing unsaved: no question, the dialog
    # at once. The processor runs the design already and is not loaded again.
    app.wait_text(step, "Use device current parameters", 60, MIDDLE)
    app.shot("load-dialog-again")
    app.key("Return")

    wait_project_online(app, step, (300, 200))
    # The device's own change, as its front panel would make it, after the
    # load: the file holds another value.
    answer(step, control.ask("pelmor update %d %s=40" % (DEVICE, app.band_gain)))
    app.wait_for(step, "devsim running +4.0 dB", lambda: current_value(step, control, app.band_gain) == "40", 10)
    before = saved_project(app)
    menu(app, step, "Close Project")
    question = app.wait_text(step, "run-time parameter settings", 30, MIDDLE)
    app.shot("close-question")
    app.click_text(step, "Save", 10, (question[0] - 200, question[1] + 50, 600, 100))
    # Closed without a question more: the file holds what the device runs.
    app.wait_gone(step, "JourneyOnline", 30, PROJECT_NAME)
    app.shot("closed-online")
    app.wait_for(step, "the project saved by the question's Save", lambda: saved_project(app) != before, 30)
    band = designed_value(step, saved_project(app), int(app.band_gain.split("/")[3]), ("0", "0", "0", "0"))
    if band != "40":
        raise StepFailed("%s: devsim runs the band gain at 40, the closed project's file holds %s" % (step, band))


STEPS = [open_saved_project, place_touch_panel, bind_mixer_control, map_touch_panel, map_device, make_preset, login,
         login_touch_panel, load_design, designed_gain_on_device, band_gain_to_device, band_gain_from_device, touch_control_to_device,
         touch_control_from_device, back_with_save, side_panels_after_control_window, rename_processor, rename_listed, outage,
         push_names_processor,
         close_online_with_save]


def main():
    # Two starts in one home: the first answers the first start's questions,
    # the log is then turned on, and the second walks the journey.
    binary, folder = sys.argv[1], sys.argv[2]
    home = tempfile.mkdtemp(prefix="kavrel-walk-home-")
    fresh_folder(folder)
    try:
        first = App(binary, folder, home=home)
        status = run_steps(first, [first_start, lambda app: turn_log_on(home)], "the first start answered")
        if status != 0:
            return status
        return walk_main(STEPS, "the online journey passed", home=home, fresh=False)
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
