#!/usr/bin/env python3
"""The installer's journey in the real application, as a person walks it.

Runs in the device rig beside devsim's simulated devices, from their
defaults. Starts the application's binary with a fresh home and walks, with
the mouse and the keyboard only: the first start (region, language, the
start-up menu's New Design Project); a Pelmor processor dropped from the
component library with an analog input and an analog output card; its
schematic opened by a double-click, with its card blocks, its audio input and
output modules and the DSP modules in the library, and its MIPS figure read
off the property sheet; a parametric equalizer dropped on it, its control
panel opened by a double-click and a band's gain dragged up, and the
equalizer renamed in the property sheet; a matrix mixer and an RMS meter
dropped, each panel opened; the input card's first channel wired by dragging
from point to point through the audio input module, the equalizer and the
mixer to the audio output module and, the view scrolled, to the output card,
the meter on a branch after the equalizer; the MIPS figure grown; the project
saved through the File menu and its file chooser, saved again to the same
bytes, closed, reopened, and its schematic showing the renamed equalizer, the
wired meter and card, and the equalizer's panel the gain as it was left.
Each step keeps a picture in the output folder and checks only what a person
or a device sees.

Usage: JourneyOnScreen.py <KavrelDesigner> <output folder>
CTest runs it as KavrelDesigner.JourneyOnScreen. Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) on a 1600x1000 display,
beside the stand-in for the local Dante services, with Debian's python3 (it
needs python3-pil and tesseract-ocr), for example from the checkout:

    tests/support/RunOnOwnDisplay.sh --screen 1600x1000x24 \
        tools/devsim/rig/RunInDeviceRig.sh --devices pelmor:2,ostrevin:1,dante:2 \
        --devsim build/test/tools/devsim/devsim --seconds 900 -- \
        sh -c '"$1" --devices >/dev/null & s=$!; shift; "$@"; r=$?; kill $s; exit $r' sh \
        build/test/tools/dantelocal/dantelocal /usr/bin/python3 \
        tests/app/journey/JourneyOnScreen.py "$PWD/build/test/src/app/KavrelDesigner" /tmp/journey
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import (PROJECT_BAR, STARTUP, App, Devsim, StepFailed, centre, labels_in, normal, read_figure,  # noqa: E402
                         read_labels, run_steps, scroll_sideways, walk_main)

# Where the project view keeps its parts on a 1600x1000 screen.
PALETTE = (0, 60, 250, 940)
CANVAS = (250, 60, 1100, 940)
DIALOG = (300, 60, 1050, 940)
# The maximising button of a window, left of its closing cross.
MAXIMISE = 14
# The middle of the screen, where the first start's questions and the
# start-up menu come; the project's mode over the sheet.
FIRST_DIALOGS = (450, 280, 700, 460)
MODE = (250, 25, 250, 30)
# A window that takes the view's room: its title bar just under the
# project's, and the name at its start, read with some of the sheet under it.
TITLE_BAR = (250, 18, 1100, 42)
TITLE_TEXT = (250, 20, 400, 60)


def first_start(app):
    step = "first start"
    app.wait_text(step, "select the region", 120, FIRST_DIALOGS)
    app.shot("region")
    app.key("Return")
    app.wait_text(step, "select the language", 30, FIRST_DIALOGS)
    app.shot("language")
    app.key("Return")
    # The start-up menu marks the choice that Return takes, its first, with
    # a blue bar along the button's foot; Return takes it.
    choice = app.wait_text(step, "New Design Project", 60, FIRST_DIALOGS)
    app.wait_for(step, "the focus mark under \"New Design Project\"",
                 lambda: focus_mark(app, choice), 10)
    app.shot("start-up-menu")
    app.key("Return")
    app.wait_text(step, "Design Mode", 60, MODE)
    sort = app.wait_text(step, "Organize by Manufacturer", 30, PALETTE)
    app.shot("new-project")
    # The button's tool tip comes once the pointer rests on it, under and
    # right of the pointer, and goes when the pointer moves on to the sheet.
    x, y = centre(sort)
    app.move(x, y)
    below = (x - 20, y, 500, 60)
    app.wait_text(step, "equipment manufacturer", 15, below)
    app.shot("tooltip")
    app.move(700, 500)
    app.wait_gone(step, "equipment manufacturer", 15, below)


def focus_mark(app, text):
    """Whether the bar that marks the button holding the keyboard runs under
    the text: a row of the focus blue a few pixels below it."""
    picture = app.screen().convert("RGB")
    for y in range(text[1] + text[3], text[1] + text[3] + 12):
        row = [picture.getpixel((x, y)) for x in range(text[0], text[0] + text[2])]
        if sum(1 for r, g, b in row if b > 150 and r < 80 and g < 120) > len(row) // 2:
            return True
    return False


def dialogs_answer_return(app):
    """About and the preferences each end on Return, their Ok and Done."""
    step = "About and the preferences answer Return"
    for title, inside in (("About", "Designer"), ("Settings", "Done")):
        # Each is its menu's first item, just under the menu's name; a
        # one-item menu's frame keeps the item from being read.
        menu_name = app.click_text(step, title, 10, (0, 0, 700, 24))
        app.click(centre(menu_name)[0] + 10, menu_name[1] + menu_name[3] + 22)
        app.wait_text(step, inside, 30, DIALOG)
        app.shot(title.lower() + "-dialog")
        app.key("Return")
        app.wait_gone(step, inside, 30, DIALOG)


def place_processor(app):
    step = "place a Pelmor processor"
    group = app.wait_text(step, "Pelmor Processors", 30, PALETTE)
    # The group opens at its triangle, left of its name.
    app.click(group[0] - 10, centre(group)[1])
    model = app.wait_text(step, "Pelmor Brask1 Processor", 30, PALETTE, whole=True)
    app.drag(centre(model), (700, 350))
    app.wait_text(step, "card configurable", 30, DIALOG)
    app.shot("card-dialog")
    # The slots stand 25 pixels apart under the first, their lists 350 to
    # the right of the names.
    first = app.wait_text(step, "Card Slot 1", 10, DIALOG)
    for slot, card in ((1, "4 Ch Mic/Line Input"), (2, "4 Ch Line Output")):
        row = centre(first)[1] + (slot - 1) * 25
        shown = (first[0] + 100, row - 11, 500, 22)
        for _ in range(3):
            app.click(first[0] + 350, row)
            # A list still moving into place on a busy machine is read again
            # until two readings agree, then its item is taken.
            box = app.wait_text(step, card, 10, DIALOG, whole=True)
            while True:
                again = app.wait_text(step, card, 10, DIALOG, whole=True)
                if abs(again[0] - box[0]) <= 2 and abs(again[1] - box[1]) <= 2:
                    break
                box = again
            app.click(*centre(box))
            if app.find(card, shown, whole=True):
                break
            # A wrong item taken is chosen again, as a person would.
        else:
            raise StepFailed("%s: card slot %d did not take \"%s\"" % (step, slot, card))
    app.shot("cards-chosen")
    # Return takes the cards, as Ok does, though a card's list holds the keyboard.
    app.key("Return")
    app.wait_gone(step, "card configurable", 30)
    app.wait_text(step, "Not Mapped", 30, CANVAS)
    return app.shot("processor-placed")


def open_schematic(app):
    step = "open the processor's schematic"
    # The block's foot reads "Mac : Not Mapped"; its middle lies above.
    foot = app.wait_text(step, "Not Mapped", 10, CANVAS)
    app.double_click(centre(foot)[0], foot[1] - 150)
    # The palette turns to the DSP modules, and the schematic's window shows
    # the processor's card blocks.
    app.wait_text(step, "DSP Modules", 60, PALETTE)
    app.wait_text(step, "Network Logic", 30, CANVAS)
    app.shot("schematic")
    # Its blocks are wider than the view: the window opens at the room the
    # view has, its title bar just under the project's and its frame at the
    # view's foot, not as a strip as tall as the blocks.
    maximise_schematic(app, step)
    app.wait_for(step, "the schematic's window reaching the view's foot",
                 lambda: window_foot(app) >= CANVAS[1] + CANVAS[3] - 60, 10)
    app.shot("schematic-maximised")


def maximise_schematic(app, step):
    """Maximises the schematic's window, whose title bar runs just under the
    project's, as a person does before building in it: its maximising button
    stands left of the red closing cross at the bar's right end."""
    title = app.wait_text(step, "Pelmor Brask1 Processor", 30, TITLE_TEXT)
    y = centre(title)[1]

    def cross():
        picture = app.screen().convert("RGB")
        for x in range(title[0] + title[2], TITLE_BAR[0] + TITLE_BAR[2]):
            r, g, b = picture.getpixel((x, y))
            if r > 160 and g < 90 and b < 90:
                return (x + 1 - MAXIMISE, y)
        return None

    app.click(*app.wait_for(step, 'the closing cross on the title bar of "Pelmor Brask1 Processor"', cross, 10))
    app.wait_for(step, "the schematic's window filling the view",
                 lambda: app.find("Pelmor Brask1 Processor", TITLE_TEXT), 30)


def window_foot(app):
    """The first row below the schematic's title bar, in the view's middle
    column (clear of the first blocks), where a window's dark frame runs:
    the foot of the window."""
    picture = app.screen().convert("RGB")
    x = CANVAS[0] + CANVAS[2] // 2
    for y in range(TITLE_BAR[1] + TITLE_BAR[3] + 20, CANVAS[1] + CANVAS[3] + 40):
        if max(picture.getpixel((x, y))) < 110:
            return y
    return 0


# The property sheet, right of the view.
PROPERTIES = (1340, 40, 260, 940)
# Where the modules go, from the schematic's first block ("Network Logic"),
# between the audio input module's column and the audio output module.
EQ_AT, MIXER_AT, METER_AT = (320, 40), (510, 40), (510, 250)


def resource_figure(app, step):
    """The MIPS percentage of the first core in the schematic's property sheet,
    as a number: a click on the empty sheet selects the schematic."""
    window = app.wait_text(step, "Network Logic", 10, CANVAS)
    app.click(window[0] + 400, window[1] + 560)
    app.wait_text(step, "DSP Options", 30, PROPERTIES)
    label = app.wait_text(step, "MIPs %", 10, PROPERTIES)
    # The figure's box, right of the little gauge beside the label.
    region = (label[0] + label[2] + 24, label[1] - 4, 120, label[3] + 8)
    return app.wait_for(step, "the MIPS figure in the property sheet", lambda: read_figure(app, region), 30)


def audio_io_modules(app):
    step = "the schematic's audio input and output modules, its resource figure"
    app.wait_text(step, "Audio Input", 30, CANVAS)
    app.wait_text(step, "Audio Output", 30, CANVAS)
    app.figure = resource_figure(app, step)
    app.shot("audio-io-modules")


def drop_module(app, step, module, at, title=None):
    """Drops a module of the library at a place from the schematic's first
    block; gives the box of its block's title."""
    window = app.wait_text(step, "Network Logic", 10, CANVAS)
    found = app.wait_text(step, module, 30, PALETTE, whole=True)
    drop = (window[0] + at[0], window[1] + at[1])
    app.drag(centre(found), drop)
    # The dropped block is as wide as its title.
    return app.wait_text(step, title or module.split()[0], 30, (drop[0] - 30, drop[1] - 40, 200, 120))


def band_gain(app, band):
    """The gain the panel shows in the box under its first band's slider ("0.0dB")."""
    for text in labels_in(app, (band[0] - 40, band[1] + 120, band[2] + 80, 80)):
        found = re.search(r"[-+]?\d+\.\d\s*dB", text)
        if found:
            return found.group(0).replace(" ", "")
    return None


def band_label(app, step):
    """The box of the panel's "Band 1" label, read box by box: on the row of
    the channel's label and the graph's top, a reading of the whole row runs
    the words together. Small type reads "Band 1" as "Band L" now and then."""
    return app.wait_for(step, 'the panel\'s "Band 1" label', lambda: next(
        (box for text, box in read_labels(app.settled(), CANVAS) if re.fullmatch(r"ban[a-z]?[1il]", normal(text))), None), 30)


def open_module_panel(app):
    step = "a parametric EQ in the schematic, its panel opened and a gain changed"
    block = drop_module(app, step, "Parametric Equalizer", EQ_AT)
    app.shot("module-placed")
    app.double_click(centre(block)[0], centre(block)[1] + 20)
    # The panel: the band's strip beside the equalizer's response graph.
    band = band_label(app, step)
    app.wait_text(step, "Bypass", 10, CANVAS)
    app.wait_for(step, "the band's gain of 0.0dB", lambda: band_gain(app, band) == "0.0dB", 30)
    app.shot("module-panel")
    # The band's gain slider stands under its name: its knob is dragged up.
    # Its knob, at 0 dB, stands 86 px under the top of the label's box.
    app.drag((centre(band)[0], band[1] + 86), (centre(band)[0], band[1] + 46))
    app.gain = app.wait_for(step, "a band gain other than 0.0dB",
                            lambda: (lambda g: g if g and g != "0.0dB" else None)(band_gain(app, band)), 30)
    app.shot("gain-changed")
    app.click(*app.title_button(step, "Parametric Equalizer", 0, CANVAS))
    app.wait_gone(step, "Band 1", 30, CANVAS)


def rename_in_property_sheet(app):
    step = "the EQ renamed in the property sheet"
    block = app.wait_text(step, "Parametric", 10, CANVAS)
    app.click(centre(block)[0], centre(block)[1] + 25)
    label = app.wait_text(step, "Name", 30, PROPERTIES)
    app.click(label[0] + label[2] + 80, centre(label)[1])
    app.key("ctrl+a")
    app.type("Voice EQ")
    app.key("Return")
    app.wait_text(step, "Voice EQ", 30, CANVAS)
    app.shot("renamed")


# Each further module: its name in the library, where it goes, and two texts
# of its panel that no other panel of the walk shows.
MODULES = [("Matrix Mixer", MIXER_AT, ("Input Gain (dB)", "Input Mute")),
           ("RMS Meter", METER_AT, ("Integration Time (ms)", "Level (dBFS)"))]


def module_panels(app):
    step = "a matrix mixer and an RMS meter, their panels opened"
    for module, at, texts in MODULES:
        block = drop_module(app, step, module, at)
        app.double_click(centre(block)[0], centre(block)[1] + 20)
        # The panel's window opens over its block, a little below and right of it.
        panel = (block[0] - 60, block[1] - 60, 760, 720)
        app.wait_labels(step, texts, panel, 30)
        app.shot("%s-panel" % module.lower().replace(" ", "-"))
        app.click(*app.title_button(step, module, 0, CANVAS))
        app.wait_for(step, "the %s panel closed" % module, lambda: not app.shows_labels(texts[:1], panel), 30)


# The colours of points, as they are drawn: a card's (physical: free, see-
# through over an input card's block, an output card's and an IO module's;
# wired) and a module's (local), each free or wired; one selected; one lit as
# a place to drop on.
CARD_POINT = ((57, 153, 57), (78, 126, 153), (51, 108, 51), (0, 144, 0))
MODULE_POINT = ((153, 127, 132), (255, 192, 203))
SELECTED_POINT = (198, 128, 47)
# A point lit to drop on is red; under the dragged point's picture, which
# the pointer carries over it, it shows the selected colour laid over red.
DROP_POINT = ((255, 0, 0), (221, 77, 28))
WIRED = {"card": (0, 144, 0), "module": (255, 192, 203)}


def points(app, kind, box, width, height):
    """The middles of a block's points in the area under its title box, one
    a row (a card's point is split by its letter), top to bottom and, on a
    row, left to right."""
    colours = (CARD_POINT if kind == "card" else MODULE_POINT) + (SELECTED_POINT,)
    found = app.blobs(colours, (box[0] - 20, box[1], width, height), least=8)
    rows = {}
    for b in found:
        rows.setdefault(b[1] // 4, []).append(b)
    middles = []
    for _, row in sorted(rows.items()):
        row.sort()
        # Halves of one point lie a few pixels apart; two points far apart.
        joined = [list(row[0])]
        for x, y, w, h in row[1:]:
            last = joined[-1]
            if x - (last[0] + last[2]) <= 4:
                last[2] = x + w - last[0]
            else:
                joined.append([x, y, w, h])
        middles += [(x + w // 2, y + h // 2) for x, y, w, h in joined]
    return middles


def wire(app, step, source, target, kind):
    """Draws a wire as a person does: presses on the source point, moves a
    little for the drag to start, goes to the target, waits for it to light
    up as a place to drop on, and lets go; the target then shows wired."""
    app.press(*source)
    app.move(source[0] + 3, source[1])
    app.move(source[0] + 6, source[1])
    for k in range(1, 9):
        app.move(source[0] + 6 + (target[0] - source[0] - 6) * k // 8, source[1] + (target[1] - source[1]) * k // 8)
    around = (target[0] - 8, target[1] - 6, 16, 12)
    wiggle = [0]

    def lit():
        # The drag follows the pointer's moves: a small one keeps it going.
        wiggle[0] ^= 1
        app.move(target[0] + wiggle[0], target[1])
        return app.blobs(DROP_POINT, around, least=4)

    try:
        app.wait_for(step, "the target point to light up under the dragged wire", lit, 30)
    finally:
        app.release()
    app.wait_for(step, "the target point drawn wired", lambda: app.blobs((WIRED[kind],), around, least=4), 30)


def first_point(app, step, kind, box, width, height, side):
    """The first point of a kind on a side ("left" or "right") of the block
    under a title box."""
    found = points(app, kind, box, width, height)
    if not found:
        raise StepFailed("%s: no %s point under \"%s\" at %s" % (step, kind, box, box))
    row = [p for p in found if abs(p[1] - found[0][1]) <= 3]
    return row[0] if side == "left" else row[-1]


def wire_modules(app):
    step = "input card, audio input, EQ, mixer, audio output, output card wired, the meter on a branch"
    window = app.wait_text(step, "Network Logic", 10, CANVAS)
    empty = (window[0] + 400, window[1] + 560)
    card = app.wait_text(step, "Analog Audio", 10, (CANVAS[0], window[1], 200, 600))
    inputs = app.wait_text(step, "Audio Input", 10, CANVAS)
    # The renamed equalizer's block keeps its width: its shorter title stands
    # in the middle, well right of its input.
    eq = app.wait_text(step, "Voice EQ", 10, CANVAS)
    eq = (eq[0] - 45, eq[1], eq[2], eq[3])
    mixer = app.wait_text(step, "Matrix Mixer", 10, CANVAS)
    meter = app.wait_text(step, "RMS Meter", 10, CANVAS)
    outputs = app.wait_text(step, "Audio Output", 10, CANVAS)

    def join(source, target, kind):
        # A click on the empty sheet leaves nothing selected (a new wire is
        # drawn selected, in a point's colour), so that the point pressed is
        # the only one dragged and the points are told by their colours.
        app.click(*empty)
        wire(app, step, first_point(app, step, *source), first_point(app, step, *target), kind)

    join(("card", card, 130, 100, "right"), ("card", inputs, 140, 250, "left"), "card")
    join(("module", inputs, 140, 250, "right"), ("module", eq, 190, 70, "left"), "module")
    join(("module", eq, 190, 70, "right"), ("module", mixer, 140, 70, "left"), "module")
    join(("module", eq, 190, 70, "right"), ("module", meter, 140, 70, "left"), "module")
    join(("module", mixer, 140, 70, "right"), ("module", outputs, 140, 250, "left"), "module")
    app.shot("wired")
    # The output card stands at the schematic's right edge, past the view:
    # the view is scrolled until it shows.
    app.click(*empty)
    scroll_sideways(app, empty, 20)
    # The output column holds the network cards' blocks first.
    out_card = app.wait_text(step, "Analog Audio", 30, (window[0] + 500, window[1] - 10, 600, 600))
    outputs = app.wait_text(step, "Audio Output", 10, CANVAS)
    join(("card", outputs, 140, 250, "right"), ("card", out_card, 130, 100, "left"), "card")
    app.shot("wired-to-output-card")
    # Back at the left edge: the output column's network cards bear like names.
    scroll_sideways(app, empty, -20)
    app.wait_text(step, "Audio Input", 30, CANVAS)
    figure = resource_figure(app, step)
    if figure <= app.figure:
        raise StepFailed("%s: the MIPS figure stayed at %.2f%% with three modules more (%.2f%% before)"
                         % (step, figure, app.figure))
    app.shot("resources")


MENU = (0, 20, 220, 180)
# The project's name in the bar over the sheet.
PROJECT_NAME = (455, 28, 300, 26)


def menu(app, step, item):
    """Takes an item of the File menu with the mouse."""
    app.click_text(step, "File", 10, (0, 0, 120, 24))
    app.click_text(step, item, 30, MENU, whole=True)


def choose_file(app, step, path):
    """Types a path into the file chooser's name box and takes it: one Return
    takes the file the path names."""
    label = app.wait_text(step, "file:", 60, DIALOG, whole=True)
    app.click(label[0] + label[2] + 150, centre(label)[1])
    app.key("ctrl+a")
    app.type(path)
    app.key("Return")
    chooser_gone(app, step, label)


def chooser_gone(app, step, label):
    """Waits until the chooser whose name box's label stood at label (x, y,
    w, h) is gone: what opens next may well speak of a file elsewhere."""
    app.wait_gone(step, "file:", 30, (label[0] - 20, label[1] - 10, label[2] + 40, label[3] + 20))


def escape_chooser(app, step, item):
    """Opens the File menu's item's chooser and leaves it with Escape, the
    keyboard in its name box as it opens, as a user changing their mind."""
    menu(app, step, item)
    label = app.wait_text(step, "file:", 60, DIALOG, whole=True)
    app.key("Escape")
    chooser_gone(app, step, label)


def save_and_reopen(app):
    step = "save, close and reopen"
    path = os.path.join(app.folder, "Journey.pjxml")
    if os.path.exists(path):
        os.remove(path)
    escape_chooser(app, step, "Save Project")
    if os.path.exists(path) or app.find("Journey", PROJECT_NAME):
        raise StepFailed("%s: the save chooser left with Escape saved the project" % step)
    menu(app, step, "Save Project")
    choose_file(app, step, path)
    app.wait_for(step, "the saved project file", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)
    app.wait_text(step, "Journey", 30, PROJECT_NAME)
    app.shot("saved")
    # The save puts the project first in the recent list, which the settings
    # write a moment later, away from the window.
    settings = os.path.join(app.home, ".config", "Pelmor (China)", "Settings.xml")

    def listed_first():
        try:
            with open(settings, encoding="utf-8") as f:
                return ('RECENT_0="%s"' % path) in f.read()
        except OSError:
            return False

    app.wait_for(step, "the project first in the saved recent list", listed_first, 30)
    with open(path, "rb") as f:
        first = f.read()
    # Saved again untouched, the file is the same to the byte.
    os.remove(path)
    menu(app, step, "Save Project")
    app.wait_for(step, "the second save", lambda: os.path.exists(path) and os.path.getsize(path) >= len(first), 30)
    with open(path, "rb") as f:
        second = f.read()
    if second != first:
        raise StepFailed("%s: a second save wrote other bytes (%d against %d)" % (step, len(second), len(first)))
    menu(app, step, "Close Project")
    app.wait_gone(step, "Journey", 30, PROJECT_NAME)
    app.shot("closed")
    escape_chooser(app, step, "Open Project...")
    if app.find("Journey", PROJECT_NAME):
        raise StepFailed("%s: the open chooser left with Escape opened the project" % step)
    menu(app, step, "Open Project...")
    choose_file(app, step, path)
    app.wait_text(step, "Journey", 60, PROJECT_NAME)
    app.shot("reopened")
    # The design is there: the processor's schematic with the equalizer, and
    # the meter wired to it.
    foot = app.wait_text(step, "Not Mapped", 30, CANVAS)
    app.double_click(centre(foot)[0], foot[1] - 150)
    app.wait_text(step, "DSP Modules", 60, PALETTE)
    app.wait_text(step, "Network Logic", 30, CANVAS)
    maximise_schematic(app, step)
    eq = app.wait_text(step, "Voice EQ", 30, CANVAS)
    app.wait_text(step, "Matrix Mixer", 30, CANVAS)
    meter = app.wait_text(step, "RMS Meter", 30, CANVAS)
    card = app.wait_text(step, "Analog Audio", 30, CANVAS)
    app.shot("reopened-schematic")
    wired = points(app, "module", meter, 140, 70)
    if not wired or not app.blobs((WIRED["module"],), (wired[0][0] - 8, wired[0][1] - 6, 16, 12), least=4):
        raise StepFailed("%s: the meter's input is not shown wired after reopening" % step)
    out = first_point(app, step, "card", card, 130, 100, "right")
    if not app.blobs((WIRED["card"],), (out[0] - 8, out[1] - 6, 16, 12), least=4):
        raise StepFailed("%s: the input card's first channel is not shown wired after reopening" % step)
    # The gain changed in the panel is the gain the panel shows again.
    app.double_click(centre(eq)[0], centre(eq)[1] + 20)
    band = band_label(app, step)
    app.wait_for(step, "the band's gain of %s" % app.gain, lambda: band_gain(app, band) == app.gain, 30)
    app.shot("reopened-panel")


STEPS = [first_start, dialogs_answer_return, place_processor, open_schematic, audio_io_modules, open_module_panel, rename_in_property_sheet,
         module_panels, wire_modules, save_and_reopen]


def main():
    return walk_main(STEPS, "the journey passed")


if __name__ == "__main__":
    sys.exit(main())
