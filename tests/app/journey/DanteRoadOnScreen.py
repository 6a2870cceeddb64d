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
Each step keeps a picture in the output folder and checks only what a person
or a device sees.

Usage: DanteRoadOnScreen.py <KavrelDesigner> <output folder>
Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) on a 1600x1000 display,
beside the stand-in for the local Dante services, with Debian's python3 (it
needs python3-pil and tesseract-ocr).
"""

import os
import sys
import time
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import STARTUP, App, Devsim, StepFailed, centre, first_questions, fresh_folder, print_ocr_spent  # noqa: E402

# Where the Dante view keeps its parts on a 1600x1000 screen.
OVERVIEW = (0, 60, 320, 940)
SELECTOR = (1200, 20, 1600, 50)
DIALOG = (480, 230, 1120, 760)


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


def rename(app, devsim):
    step = "rename dante-01"
    tile = app.click_text(step, "dante-01", 30, OVERVIEW, button=3)
    # The tile's menu opens at the click, to its right, upwards where the
    # screen ends. Read from the click rightwards only: the tile's name, cut
    # off by the menu's edge, would run into the item's words on one line.
    x, y = centre(tile)
    app.click_text(step, "Dante Device Setup", 30, (x, y - 400, 600, 800))
    app.wait_text(step, "Manufacturer", 30, DIALOG)
    app.click_text(step, "Modify", 30, DIALOG)
    app.key("ctrl+a")
    app.type("Stage-Left")
    app.click_text(step, "Apply", 30, DIALOG)
    app.wait_text(step, "Are you sure you want to proceed rename device", 30, DIALOG)
    app.shot("rename-question")
    app.click_text(step, "Yes", 30, DIALOG)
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
        rename(app, devsim)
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
