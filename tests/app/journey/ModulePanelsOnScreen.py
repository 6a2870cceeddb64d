#!/usr/bin/env python3
"""The control panels of a processor's DSP modules open in the real application.

Starts the application's binary with a fresh home, in a network namespace of
its own that holds only the loopback (so it starts offline), on a display of
its own, and walks with the mouse and the keyboard only: the first start
(region, language, offline editing, a new design project); a Pelmor processor
dropped from the component library with its cards; its schematic opened by a
double-click; then a parametric equalizer, a matrix mixer and an RMS meter
dropped on the schematic one after the other, each double-clicked, and its
control panel checked by the words on it (the matrix mixer's input gain raised
by dragging the number in its value box); last a graphic equalizer given four
inputs on the property sheet, whose channel 2 band fader dragged up raises
channel 2's response graph and leaves channel 1's as it was; a 3-way
crossover whose three bands are drawn in their colours on one plot, whose
Low/Mid knob dragged 20 px up moves its frequency by about a decade's third
(not across the range) and, dragged far on, stops at the Mid/High crossing.
Then, still offline, the main board's USB
recovery from the menu with the firmware file devsim writes, against
devsim's boot loader on a pseudo-terminal: its progress reads in words
("Sending firmware data to device ..."), the texts being there though no
network service started, and the success is named. Each step keeps a
picture in the output folder.

Usage: ModulePanelsOnScreen.py <KavrelDesigner> <devsim> <output folder>
Needs a 1600x1000 display (RunOnOwnDisplay.sh --screen 1600x1000x24) and
Debian's python3 with python3-pil, xdotool and tesseract-ocr.
"""

import os
import re
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import (PROJECT_BAR, STARTUP, App, StepFailed, centre, cuts_in_turn, fresh_folder,  # noqa: E402
                         likeness, normal, read_labels, run_steps, tesseract, xdo)
from PIL import Image, ImageOps  # noqa: E402
from JourneyOnScreen import CANVAS, PALETTE, PROPERTIES, menu, open_schematic, place_processor  # noqa: E402
from DeviceRoadsOnScreen import MIDDLE, recovery_file, start_loader, usb_recovery  # noqa: E402

# Each module: its name in the component library, and two texts of its panel
# that no other panel of the walk shows.
# The panel's window opens small, over its block: the texts are of its top
# left corner.
MODULES = [
    ("Parametric Equalizer", "Band 1", "Frequency (Hz)"),
    ("Matrix Mixer", "Input Gain (dB)", "Input Mute"),
    ("RMS Meter", "Integration Time (ms)", "Level (dBFS)"),
]

# Where each module goes, from the schematic's first block ("Network Logic"):
# right of the card blocks and the audio input module, apart from each other,
# and far enough left for each panel's title bar to be looked over on screen.
DROPS = [(300, 80), (300, 300), (420, 190)]


def start_offline(app):
    step = "first start, offline"
    # A first installation asks for the region and the language; with only
    # the loopback the application offers to edit offline. Return answers
    # each with what it offers. A key that reaches a question before it holds
    # the keyboard is lost: Return is pressed again while a question stays.
    questions = ("select the region", "select the language", "offline")

    def started():
        if app.find("Design Mode", PROJECT_BAR):
            return "project"
        # Each reading of the middle, cut after cut, serves every phrase.
        for words in cuts_in_turn(app.settled(), STARTUP):
            if words.find("New Design Project"):
                return "choices"
            if any(words.find(question) for question in questions):
                app.key("Return")
                return None
        return None

    if app.wait_for(step, "the start-up choices", started, 90) == "choices":
        app.shot("start-up-choices")
        app.click_text(step, "New Design Project", 60, STARTUP)
    app.wait_text(step, "Design Mode", 60, PROJECT_BAR)
    app.wait_text(step, "Organize by Manufacturer", 30, PALETTE)
    app.shot("new-project")


def close_window(app, region):
    """Clicks the red cross of the lowest title bar in the region (x, y, w, h):
    a panel's window opens over the schematic's, at its height or below;
    nothing when no cross is there."""
    picture = app.screen().convert("RGB")
    red = [(x, y) for y in range(region[1], region[1] + region[3]) for x in range(region[0], region[0] + region[2])
           if (lambda r, g, b: r > 150 and g < 120 and b < 120)(*picture.getpixel((x, y)))]
    if red:
        lowest = max(y for _, y in red)
        cross = [(x, y) for x, y in red if y > lowest - 8]
        app.click(sum(x for x, _ in cross) // len(cross), sum(y for _, y in cross) // len(cross))


# The graphic equalizer's place, from the schematic's first block, clear of the
# other three.
GEQ_DROP = (560, 80)


# From the middle of a channel's "In" label, as the panel lays a channel out:
# its graph's plot above it (x, y, w, h), the fader of its first band below.
PLOT_FROM_LABEL = (-27, -247, 302, 192)
FADER_FROM_LABEL = (198, 75)


def label_of(app, channel):
    """The middle of the panel's label of channel now, or None. The panel's
    labels are read box by box: the schematic's own "In" points are no
    labels of that size."""
    for text, box in read_labels(app.settled(), CANVAS):
        # The label's small "1" reads as a "t" at times.
        if normal(text) in (normal("In %d" % channel), "1nt" if channel == 1 else None):
            return centre(box)
    return None


def channel_label(app, step, channel):
    return app.wait_for(step, 'the label "In %d"' % channel, lambda: label_of(app, channel), 30)


def plot_picture(app, label):
    """The plot of the channel whose label's middle is at label, now."""
    app.move(label[0] + 450, label[1])
    x, y = label[0] + PLOT_FROM_LABEL[0], label[1] + PLOT_FROM_LABEL[1]
    return app.settled().convert("RGB").crop((x, y, x + PLOT_FROM_LABEL[2], y + PLOT_FROM_LABEL[3])).tobytes()


def scroll_until(app, step, channel, at, clicks, wanted):
    """Turns the wheel over at (button 5 down, 4 up) until the channel's
    label stands where wanted(y) says."""
    for _ in range(12):
        label = label_of(app, channel)
        if label and wanted(label[1]):
            return label
        app.move(*at)
        wheel(clicks)
    raise StepFailed("%s: the label of channel %d was not brought into view" % (step, channel))


def wheel(button):
    xdo("click", "--repeat", "3", "--delay", "60", str(button))
    time.sleep(0.3)


def geq_channel_two(app):
    step = "a four-channel graphic equalizer, a band of channel 2 moved by mouse"
    window = app.wait_text(step, "Network Logic", 30, CANVAS)
    found = app.wait_text(step, "Graphic Equalizer", 30, PALETTE, whole=True)
    drop = (window[0] + GEQ_DROP[0], window[1] + GEQ_DROP[1])
    app.drag(centre(found), drop)
    block = app.wait_text(step, "Graphic", 30, (drop[0] - 30, drop[1] - 40, 170, 120))
    app.click(centre(block)[0], centre(block)[1] + 20)
    # The property sheet's input count: a list box, opened and closed, then
    # stepped from 1 to 4 with the arrow key.
    count = app.wait_text(step, "of Input", 30, PROPERTIES)
    app.click(count[0] + 130, centre(count)[1])
    app.key("Escape")
    app.key("Down", "Down", "Down")
    app.shot("graphic-equalizer-four-inputs")
    app.double_click(centre(block)[0], centre(block)[1] + 20)
    first = channel_label(app, step, 1)
    app.shot("graphic-equalizer-panel")
    flat_first = plot_picture(app, first)
    # The panel scrolls its second channel up, whole.
    over = (first[0] + 450, first[1])
    second = scroll_until(app, step, 2, over, 5, lambda y: 330 < y < 620)
    flat_second = plot_picture(app, second)
    fader = (second[0] + FADER_FROM_LABEL[0], second[1] + FADER_FROM_LABEL[1])
    app.drag(fader, (fader[0], fader[1] - 45))
    app.wait_for(step, "channel 2's graph raised", lambda: plot_picture(app, second) != flat_second, 30)
    app.shot("graphic-equalizer-channel-2-raised")
    first = scroll_until(app, step, 1, over, 4, lambda y: 300 < y < 700)
    if plot_picture(app, first) != flat_first:
        app.shot("graphic-equalizer-channel-1-changed")
        raise StepFailed("%s: channel 1's graph changed with channel 2's band" % step)
    app.shot("graphic-equalizer-channel-1-flat")


# The crossover's place, from the schematic's first block: below the others.
CROSSOVER_DROP = (300, 470)

# The crossover's band colours, low to high, as its legend names them.
BAND_COLOURS = {"Low": (0, 191, 255), "Mid": (144, 238, 144), "High": (255, 165, 0)}


def knob_frequency(app, knob):
    """The frequency (Hz) the value line under a knob whose middle is at knob
    reads now, or None: light figures at the knob's foot."""
    x, y = knob
    # The value line is the knob's last 18 px: its middle 19 px below the knob's.
    box = app.settled().convert("L").crop((x - 30, y + 10, x + 30, y + 28))
    box = ImageOps.invert(box)
    box = ImageOps.expand(box.resize((box.width * 4, box.height * 4), Image.LANCZOS), 20, 255)
    found = re.search(r"(\d+)\s*Hz", tesseract(box, "7").replace(",", ""), re.IGNORECASE)
    return int(found.group(1)) if found else None


def crossover_panel(app):
    step = "a 3-way crossover: its bands on one plot, its knob set by hand, its crossings in order"
    # The graphic equalizer's window, still open over the schematic, closes
    # first: its graph, over its band faders, ends with its Magnitude toggle
    # near the schematic's right edge.
    graph = (CANVAS[0], 60, CANVAS[2], 300)

    def closed():
        # A reading of a screen still drawing can miss the word on a loaded
        # machine: the panel counts as closed when two readings agree.
        if app.find("Magnitude", graph) or app.find("Magnitude", graph):
            close_window(app, (540, 50, 810, 40))
            return False
        return True
    app.wait_for(step, "the graphic equalizer's panel closed", closed, 30)
    window = app.wait_text(step, "Network Logic", 30, CANVAS)
    found = app.wait_text(step, "3-Way Crossover", 30, PALETTE, whole=True)
    drop = (window[0] + CROSSOVER_DROP[0], window[1] + CROSSOVER_DROP[1])
    app.drag(centre(found), drop)
    block = app.wait_text(step, "3-Way", 30, (drop[0] - 30, drop[1] - 40, 170, 120))
    app.double_click(centre(block)[0], centre(block)[1] + 20)
    # The panel's window opens below its block, across the schematic's width.
    panel = (CANVAS[0], drop[1] - 60, CANVAS[2], CANVAS[1] + CANVAS[3] - drop[1] + 60)
    # The channel's label "In", 200 px wide over the crossings' columns, read
    # box by box (the crossings' captions touch their knobs' dark boxes).
    strip = app.wait_for(step, 'the channel label "In"', lambda: next(
        (box for text, box in read_labels(app.settled(), panel) if normal(text) == normal("In") and box[2] > 150), None), 30)
    app.shot("crossover-panel")

    # Each band's curve in its colour, all on one plot (a plot is 620 px wide).
    plot = (strip[0] + 520, strip[1] - 20, 700, 280)
    boxes = {}
    for band, colour in BAND_COLOURS.items():
        blobs = app.blobs([colour], plot, tolerance=30, least=20)
        if not blobs:
            raise StepFailed("%s: no curve in the %s band's colour on the plot" % (step, band))
        boxes[band] = blobs
    left = min(b[0] for blobs in boxes.values() for b in blobs)
    right = max(b[0] + b[2] for blobs in boxes.values() for b in blobs)
    if right - left > 640:
        raise StepFailed("%s: the bands' curves span %d px, more than one plot" % (step, right - left))

    # The Low/Mid knob, below its caption: 20 px up from 300 Hz is about
    # 600 Hz; a drag over its few pixels once crossed the whole range.
    # The Low/Mid column is 96 px wide under the label; its caption 18 px
    # high over the 56 px knob.
    knob = (strip[0] + 48, strip[1] + strip[3] + 2 + 18 + 28)
    start = app.wait_for(step, "the Low/Mid knob's frequency", lambda: knob_frequency(app, knob), 30)
    app.drag(knob, (knob[0], knob[1] - 20), steps=10)
    moved = app.wait_for(step, "the Low/Mid knob's new frequency",
                         lambda: (lambda f: f if f and f != start else None)(knob_frequency(app, knob)), 30)
    app.shot("crossover-knob-dragged")
    if not 1.5 * start <= moved <= 3 * start:
        raise StepFailed("%s: 20 px took the knob from %d Hz to %d Hz" % (step, start, moved))

    # Far on up it stops at the Mid/High crossing (3000 Hz).
    app.drag(knob, (knob[0], knob[1] - 300), steps=20)
    stopped = app.wait_for(step, "the Low/Mid knob stopped",
                           lambda: (lambda f: f if f and f != moved else None)(knob_frequency(app, knob)), 30)
    app.shot("crossover-crossings-in-order")
    if stopped != 3000:
        raise StepFailed("%s: the Low/Mid crossing went to %d Hz, past Mid/High's 3000 Hz" % (step, stopped))
    title_bar = (CANVAS[0], drop[1] - 60, CANVAS[2], 120)
    app.wait_for(step, "the panel closed",
                 lambda: not app.find("Magnitude", panel) or close_window(app, title_bar), 30)


def box_value(app, box):
    """The number (as written) that the value box (x, y, w, h) reads now, or
    None: its light figures on their dark ground, enlarged."""
    x, y, w, h = box
    picture = ImageOps.invert(app.settled().convert("L").crop((x, y, x + w, y + h)))
    picture = ImageOps.expand(picture.resize((w * 4, h * 4), Image.LANCZOS), 20, 255)
    found = re.search(r"(-?\d+\.\d)\s*dB", tesseract(picture, "7"), re.IGNORECASE)
    return found.group(1) if found else None


def number_dragged(app, step, panel):
    """Drags the number of the value box above the caption "Input Mute" (the
    input gain's, at 0.0 dB) well up, and reads the gain's top, 12.0 dB, in
    that box."""
    labels = read_labels(app.settled(), panel)
    mute = next((box for text, box in labels if likeness(normal(text), normal("Input Mute"))), None)
    boxes = [box for text, box in labels if mute and normal(text) == normal("0.0dB") and box[1] < mute[1]]
    if not boxes:
        raise StepFailed('%s: no value box reading 0.0dB above "Input Mute"' % step)
    dragged = max(boxes, key=lambda box: box[1])
    at = centre(dragged)
    app.drag(at, (at[0], at[1] - 40))

    def raised():
        # The box is read in the page's labels or, its light figures being
        # small in a matrix's narrow column, on its own, enlarged.
        return any(normal(text) == normal("12.0dB") and abs(centre(box)[1] - at[1]) < 10
                   for text, box in read_labels(app.settled(), panel)) or box_value(app, dragged) == "12.0"

    app.wait_for(step, "the dragged value box reading 12.0dB", raised, 30)
    app.shot("matrix-mixer-gain-dragged")


def module_panel(app, index, module, first, second):
    step = "a %s in the schematic, its panel opened" % module
    window = app.wait_text(step, "Network Logic", 30, CANVAS)
    found = app.wait_text(step, module, 30, PALETTE, whole=True)
    drop = (window[0] + DROPS[index][0], window[1] + DROPS[index][1])
    app.drag(centre(found), drop)
    # The dropped block is as wide as its title.
    block = app.wait_text(step, module.split()[0], 30, (drop[0] - 30, drop[1] - 40, 170, 120))
    app.shot("%s-placed" % module.lower().replace(" ", "-"))
    app.double_click(centre(block)[0], centre(block)[1] + 20)
    # The panel's window opens over its block, a little below and right of it.
    panel = (drop[0] - 60, drop[1] - 60, 760, 720)
    app.wait_labels(step, (first, second), panel, 30)
    app.shot("%s-panel" % module.lower().replace(" ", "-"))
    if module == "Matrix Mixer":
        number_dragged(app, step, panel)
    # The panel's window closes at the red cross at the right end of its
    # title bar, right of the block's own red handles; the schematic shows again.
    title_bar = (drop[0] + 200, drop[1] - 60, 700, 120)
    app.wait_for(step, "the panel closed",
                 lambda: not app.shows_labels((first,), panel) or close_window(app, title_bar), 30)


def offline_recovery(app, devsim_binary):
    step = "the project closed unsaved"
    # Device Management is not open while a project is edited.
    menu(app, step, "Close Project")
    question = "Do you wish to save this project?"

    def closed_or_asked():
        if app.find(question, MIDDLE):
            return "asked"
        return "closed" if not app.find("Design Mode", PROJECT_BAR) else None
    if app.wait_for(step, "the question on saving or the project closed", closed_or_asked, 30) == "asked":
        asked = app.wait_text(step, question, 30, MIDDLE)
        # "No" stands between "Yes" and "Cancel"; its two letters read
        # badly, the word beside it well.
        cancel = app.wait_text(step, "Cancel", 30, (asked[0] - 60, asked[1] + 20, 400, 90))
        app.click(centre(cancel)[0] - 74, centre(cancel)[1])
    app.wait_gone(step, "Design Mode", 30, PROJECT_BAR)
    app.shot("project-closed")

    step = "main board recovery, started offline"
    firmware = recovery_file(devsim_binary, os.path.join(app.folder, "mainboard.xfw"))
    loader = start_loader(devsim_binary, app.home, app.folder)
    try:
        usb_recovery(app, step, loader, firmware)
    finally:
        if loader.poll() is None:
            loader.terminate()
            loader.wait(30)


def main():
    binary, devsim_binary, folder = sys.argv[1], sys.argv[2], sys.argv[3]
    fresh_folder(folder)
    app = App("unshare", folder, arguments=("--net", "sh", "-c", 'ip link set lo up && exec "$@"', "sh", binary))
    panels = []
    for index, (module, first, second) in enumerate(MODULES):
        def panel(app, index=index, module=module, first=first, second=second):
            module_panel(app, index, module, first, second)
        panel.__doc__ = "panel of " + module
        panels.append(panel)
    def recovery(app):
        offline_recovery(app, devsim_binary)
    recovery.__doc__ = "the USB recovery, offline"
    return run_steps(app, [start_offline, place_processor, open_schematic, *panels, geq_channel_two, crossover_panel, recovery],
                     "every panel opened, the graphic equalizer's channels apart, the crossover's bands on one plot and "
                     "its knob set by hand, the offline recovery's progress read")

if __name__ == "__main__":
    sys.exit(main())
