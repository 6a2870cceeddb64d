#!/usr/bin/env python3
"""The installer's journey on to the device, in the real application.

Runs in the device rig beside devsim's simulated devices, from their
defaults. Walks, with the mouse and the keyboard only, the start of the
journey (JourneyOnScreen's steps: first start, a Pelmor Brask1 with its
cards, its schematic, a parametric equalizer) and on: the processor's block
mapped through its menu's "Map Physical Device ..." to the simulated
processor found on the network; the device's tile in the network view
logged into with the simulator's password, typed; "Load Design to
Device(s)" with its save question, file chooser and dialog, after which
devsim holds, byte for byte, the netlist, schematic and presets the
application keeps of what it pushed (its per-device cache files in its data
folder) and the project backup it sent. Then online: the equalizer's band
gain dragged on its control panel reaches devsim's parameter within a
second, and the parameter changed at devsim, as the device itself would,
shows on the panel within a second. Each step keeps a picture in the output
folder and checks only what a person or a device sees.

Usage: JourneyOnlineOnScreen.py <KavrelDesigner> <output folder>
CTest runs it as KavrelDesigner.JourneyOnlineOnScreen, inside
RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) with one Pelmor processor and a
touch panel, on a 1600x1000 display, with Debian's python3 (python3-pil,
tesseract-ocr, xdotool).
"""

import glob
import os
import re
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import (Devsim, StepFailed, burst, centre, normal, online_title_button,  # noqa: E402
                         read_labels, view_menu, wait_at_cuts, walk_main)
from JourneyOnScreen import (CANVAS, MAXIMISE, choose_file, first_start, open_module_panel,  # noqa: E402
                             open_schematic, place_processor)

DEVICE = 0                      # devsim's Pelmor processor the block is mapped to
PASSWORD = "devsim"             # what the simulator reports, as a person types it
TITLE = (700, 25, 300, 30)      # the project bar's button and mode
MIDDLE = (300, 200, 1000, 600)  # where the application's dialogs come
TILES = (0, 50, 1600, 400)      # the network view's device tiles
# The equalizer's first band gain: the parameter devsim keeps, in tenths of a dB.
# The band gain's parameter on the device, by the equalizer's module number,
# which the saved project gives (the property sheet shows it too).
BAND_GAIN = "/DSP/PEQ____0/%d/0/255/0/0"


def band_gain_target(app):
    with open(os.path.join(app.folder, "JourneyOnline.pjxml"), encoding="utf-8") as saved:
        found = re.search(r'<COMPONENT DEF_ID="5" COMP_ID="(\d+)"[^>]*NAME="Parametric Equalizer"', saved.read())
    if not found:
        raise StepFailed("the saved project holds no Parametric Equalizer")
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
    by side, and Ok keeps the mapping."""
    physical = app.wait_text(step, "Physical Device", 30)
    app.wait_text(step, "Design Device", 10, (physical[0], physical[1] - 10, 400, 30))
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


def map_device(app):
    step = "map the processor's block to devsim's processor"
    # devsim names its devices so until the application names them.
    name = "Simulated %d" % DEVICE
    mac = answer(step, devsim().ask("pelmor mac %d" % DEVICE)).upper()
    # The schematic closes (the journey closed the panel after changing its
    # gain); the project's sheet shows the block.
    app.click(*app.title_button(step, "Pelmor Brask1 Processor", 0, CANVAS))
    foot = app.wait_text(step, "Not Mapped", 30, CANVAS)
    item = context_item(app, step, (centre(foot)[0], foot[1] - 150), "Map Physical Device")
    app.move(*centre(item))
    # The submenu opens right of the item, the found processors in it.
    right = item[0] + item[2] + 60
    entry = app.wait_text(step, name, 10, (right, item[1] - 20, 1600 - right, 200))
    app.shot("map-menu")
    app.move(entry[0] + 5, centre(entry)[1])
    app.click(*centre(entry))
    card_warning(app, step)
    app.wait_text(step, mac, 30, CANVAS)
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


def login(app):
    step = "log in to the processor from its tile"
    view_menu(app, step, "Network View")
    model = app.wait_text(step, "Pelmor Brask1 Processor", 30, TILES)
    if green_lock(app, model):
        raise StepFailed("%s: the tile shows its lock open before the login" % step)
    # The menu is opened on the tile's bare ground, right of its picture and
    # above its lines.
    app.click(*centre(context_item(app, step, (model[0] + 170, model[1] - 55), "Login to Device",
                                   (model[0] - 150, model[1] - 80, 450, 450))))
    app.wait_text(step, "Please enter the device password", 30)
    app.shot("login")
    # Typed at once, as a person does, without a click into the box first.
    app.type(PASSWORD)
    app.key("Return")
    app.wait_gone(step, "Please enter the device password", 30)
    app.wait_for(step, "the tile's lock open (green) after the login", lambda: green_lock(app, model), 30)
    if app.find("Invalid Password"):
        app.shot("refused")
        raise StepFailed("%s: the password \"%s\" was refused" % (step, PASSWORD))
    app.shot("logged-in")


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
    app.click(*centre(wait_at_cuts(app, step, "Load Design to Device(s)", TITLE)))
    question = app.wait_text(step, "Do you wish to save new changes", 30)
    app.click_text(step, "Yes", 10, (question[0] - 100, question[1], 500, 120))
    path = os.path.join(app.folder, "JourneyOnline.pjxml")
    if os.path.exists(path):
        os.remove(path)
    choose_file(app, step, path)
    # The dialog lists the block, mapped to the device, to be loaded.
    app.wait_text(step, "Load design and parameters to device", 60)
    row = app.wait_text(step, "Pelmor Brask1 Processor", 10, (300, 400, 300, 200))
    app.shot("load-dialog")
    app.click_text(step, "Ok", 10, (500, row[1] + 150, 600, 300))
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
    if not os.path.exists(path):
        raise StepFailed("%s: the project was not saved before the load" % step)
    compare_pushed(app, step)


def compare_pushed(app, step):
    """What the application keeps of its push (the per-device cache files in
    its data folder, and the project backup) against what devsim holds."""
    folder = data_folder(app)
    cached = glob.glob(os.path.join(folder, "[0-9]*_Netlist.dat"))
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


def designed_gain_on_device(app):
    step = "the band gain designed offline runs on the device after the load"
    with open(os.path.join(app.folder, "JourneyOnline.pjxml"), encoding="utf-8") as saved:
        found = re.search(r'NAME="Parametric Equalizer".*?<PRESET DEF_ID="230000" ID="1000">.*?'
                          r'<DSP_V MT="0" C="255" A="0" P="0" V="(-?\d+)"', saved.read(), re.S)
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
    picture = app.screen().convert("RGB")
    left, right = band[0] - 30, band[0] + band[2] + 30
    for y in range(band[1] + band[3] + 4, band[1] + 140):
        whites = [x for x in range(left, right) if min(picture.getpixel((x, y))) > 230]
        if len(whites) >= 8 and whites[-1] - whites[0] < 20:
            return (sum(whites) // len(whites), y)
    return None


def online_panel(app):
    step = "the equalizer's panel online"
    block = app.wait_text(step, "Pelmor Brask1 Processor", 30, CANVAS)
    app.double_click(centre(block)[0], block[1] + 120)
    app.wait_text(step, "Network Logic", 60, CANVAS)
    app.click(*online_title_button(app, step, "Pelmor Brask1 Processor", MAXIMISE, CANVAS))
    module = app.wait_text(step, "Parametric", 30, (CANVAS[0] + 300, CANVAS[1] + 40, 800, 400))
    app.double_click(centre(module)[0], centre(module)[1] + 20)
    app.click(*online_title_button(app, step, "Parametric Equalizer", MAXIMISE, CANVAS))
    return band_label(app, step)


def band_label(app, step):
    """The box of the panel's "Band 1" label, over the band's fader."""
    # The panel fills the view from its top left corner; the band's label
    # stands over its fader, below the response graph. Small type reads
    # "Band 1" as "Band L" now and then.
    def found():
        for text, box in read_labels(app.settled(), (CANVAS[0], CANVAS[1] + 250, 500, 150)):
            if re.fullmatch(r"ban[a-z]?[1il]", normal(text)):
                return box
        return None
    band = app.wait_for(step, 'the panel\'s "Band 1" label', found, 30)
    app.shot("online-panel")
    return band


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
    released = time.time()
    readings = []
    while time.time() - released < 2 * BOUND:
        readings.append((time.time() - released, current_value(step, control, app.band_gain)))
    gain = app.wait_for(step, "the dragged band gain on the panel",
                        lambda: (lambda g: g if g not in (None, shown) else None)(shown_gain(app, band)), 10)
    app.shot("gain-dragged")
    wanted = str(round(gain * 10))
    reached = [t for t, value in readings if value == wanted]
    print("   devsim ran %s %.2f s after the release" % (wanted, reached[0]) if reached else "   devsim never ran " + wanted,
          flush=True)
    if not reached or reached[0] > BOUND or readings[-1][1] != wanted:
        raise StepFailed("%s: the panel shows %.1f dB; devsim's %s read %s in the %.0f s after the release"
                         % (step, gain, app.band_gain, sorted({v for _, v in readings}), 2 * BOUND))
    app.band = band


def band_gain_from_device(app):
    step = "the band gain changed at devsim shows on the panel"
    band = app.band
    # As the device itself changes it (its front panel, another console).
    wanted = -6.0
    control = devsim()
    sent = time.time()
    reached = answer(step, control.ask("pelmor update %d %s=%d" % (DEVICE, app.band_gain, round(wanted * 10))))
    answered = time.time() - sent
    pictures = burst(app, BOUND - answered)
    if reached.strip() == "0":
        raise StepFailed("%s: devsim's update reached no connection of the application" % step)
    # A machine so busy that not even one picture was taken inside the bound
    # is judged by its first picture, whenever that was taken.
    inside = [picture for taken, picture in pictures if taken <= BOUND - answered] or [pictures[0][1]]
    print("   devsim answered in %.2f s; %d pictures inside the bound, the first after %.2f s"
          % (answered, len(inside), answered + pictures[0][0]), flush=True)
    shown = read_gain(inside[-1], band)
    inside[-1].save(os.path.join(app.folder, "%02d-gain-followed.png" % (app.shots + 1)))
    app.shots += 1
    if shown != wanted:
        later = app.wait_for(step, "the panel to show devsim's value at all",
                             lambda: (lambda g: g if g == wanted else None)(shown_gain(app, band)), 10)
        raise StepFailed("%s: %.1f dB set at devsim; the panel showed %s a second later, %.1f dB only after"
                         % (step, wanted, shown, later))
    # The knob stands below where it stood at 0 dB.
    now = knob(app, band)
    if now is None or now[1] <= app.knob_at_start[1] + 5:
        app.shot("knob-not-moved")
        raise StepFailed("%s: the fader's knob does not stand below its middle at %.1f dB" % (step, wanted))


STEPS = [first_start, place_processor, open_schematic, open_module_panel,
         map_device, make_preset, login, load_design, designed_gain_on_device, band_gain_to_device, band_gain_from_device]


def main():
    return walk_main(STEPS, "the online journey passed")


if __name__ == "__main__":
    sys.exit(main())
