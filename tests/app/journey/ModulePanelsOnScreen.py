#!/usr/bin/env python3
"""The control panels of a processor's DSP modules open in the real application.

Starts the application's binary with a fresh home, in a network namespace of
its own that holds only the loopback (so it starts offline), on a display of
its own, and walks with the mouse and the keyboard only: the first start
(region, language, offline editing, a new design project); a Pelmor processor
dropped from the component library with its cards; its schematic opened by a
double-click; then a parametric equalizer, a matrix mixer and an RMS meter
dropped on the schematic one after the other, each double-clicked, and its
control panel checked by the words on it. Each step keeps a picture in the
output folder.

Usage: ModulePanelsOnScreen.py <KavrelDesigner> <output folder>
Needs a 1600x1000 display (RunOnOwnDisplay.sh --screen 1600x1000x24) and
Debian's python3 with python3-pil, xdotool and tesseract-ocr.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import PROJECT_BAR, STARTUP, App, centre, cuts_in_turn, fresh_folder, run_steps  # noqa: E402
from JourneyOnScreen import CANVAS, PALETTE, open_schematic, place_processor  # noqa: E402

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
    # The panel's window closes at the red cross at the right end of its
    # title bar, right of the block's own red handles; the schematic shows again.
    title_bar = (drop[0] + 200, drop[1] - 60, 700, 120)
    app.wait_for(step, "the panel closed",
                 lambda: not app.shows_labels((first,), panel) or close_window(app, title_bar), 30)


def main():
    binary, folder = sys.argv[1], sys.argv[2]
    fresh_folder(folder)
    app = App("unshare", folder, arguments=("--net", "sh", "-c", 'ip link set lo up && exec "$@"', "sh", binary))
    panels = []
    for index, (module, first, second) in enumerate(MODULES):
        def panel(app, index=index, module=module, first=first, second=second):
            module_panel(app, index, module, first, second)
        panel.__doc__ = "panel of " + module
        panels.append(panel)
    return run_steps(app, [start_offline, place_processor, open_schematic, *panels], "every panel opened")

if __name__ == "__main__":
    sys.exit(main())
