#!/usr/bin/env python3
"""The installer's journey in the real application, as a person walks it.

Runs in the device rig beside devsim's simulated devices, from their
defaults. Starts the application's binary with a fresh home and walks, with
the mouse and the keyboard only: the first start (region, language, the
start-up menu's New Design Project); a Pelmor processor dropped from the
component library with an analog input and an analog output card; its
schematic opened by a double-click, with its card blocks and the DSP modules
in the library; a parametric equalizer dropped on it and its control panel
opened by a double-click. Each step keeps a picture in the output
folder and checks only what a person or a device sees.

Usage: JourneyOnScreen.py <KavrelDesigner> <output folder>
Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) on a 1600x1000 display,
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
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import App, Devsim, centre, run_steps  # noqa: E402

# Where the project view keeps its parts on a 1600x1000 screen.
PALETTE = (0, 60, 250, 940)
CANVAS = (250, 60, 1100, 940)
DIALOG = (300, 60, 1050, 940)


def first_start(app):
    step = "first start"
    app.wait_text(step, "select the region", 120)
    app.shot("region")
    app.key("Return")
    app.wait_text(step, "select the language", 30)
    app.shot("language")
    app.key("Return")
    app.click_text(step, "New Design Project", 60)
    app.wait_text(step, "Design Mode", 60)
    app.wait_text(step, "Organize by Manufacturer", 30, PALETTE)
    app.shot("new-project")


def place_processor(app):
    step = "place a Pelmor processor"
    group = app.wait_text(step, "Pelmor Processors", 30, PALETTE)
    # The group opens at its triangle, left of its name.
    app.click(group[0] - 10, centre(group)[1])
    model = app.wait_text(step, "Pelmor Brask1 Processor", 30, PALETTE, whole=True)
    app.drag(centre(model), (700, 350))
    app.wait_text(step, "card configurable", 30)
    app.shot("card-dialog")
    # The slots stand 25 pixels apart under the first, their lists 350 to
    # the right of the names.
    first = app.wait_text(step, "Card Slot 1", 10, DIALOG)
    for slot, card in ((1, "4 Ch Mic/Line Input"), (2, "4 Ch Line Output")):
        app.click(first[0] + 350, centre(first)[1] + (slot - 1) * 25)
        app.click_text(step, card, 10, DIALOG, whole=True)
    app.shot("cards-chosen")
    app.click_text(step, "Ok", 10, (300, 800, 1050, 200))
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


def open_module_panel(app):
    step = "a parametric EQ in the schematic, its panel opened"
    # The schematic opens in a window of its own below the processor's name.
    window = app.wait_text(step, "Network Logic", 10, CANVAS)
    module = app.wait_text(step, "Parametric Equalizer", 10, PALETTE, whole=True)
    app.drag(centre(module), (window[0] + 250, window[1] + 60))
    # The dropped module's title is cut to its block ("Parametric E...").
    block = app.wait_text(step, "Parametric", 30, (window[0] + 100, window[1], 600, 400))
    app.shot("module-placed")
    app.double_click(centre(block)[0], centre(block)[1] + 20)
    # The panel: the band's strip under the equalizer's response graph.
    app.wait_text(step, "Band 1", 30, CANVAS)
    app.wait_text(step, "Bypass", 10, CANVAS)
    app.shot("module-panel")


STEPS = [first_start, place_processor, open_schematic, open_module_panel]


def main():
    binary, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    Devsim().ask("ping")
    app = App(binary, folder)
    return run_steps(app, STEPS, "the journey passed")


if __name__ == "__main__":
    sys.exit(main())
