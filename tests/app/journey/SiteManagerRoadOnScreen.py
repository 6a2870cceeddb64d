#!/usr/bin/env python3
"""The site manager's road in the real application, as a person walks it.

Runs in the device rig beside devsim's Pelmor processor and site manager,
from their defaults. Starts the application's binary with a fresh home and
walks, with the mouse and the keyboard only: both devices logged into from
their tiles; the site manager renamed "Site-M" from its Device Setup, which
devsim holds and the device list ("Devices.xml") keeps within two seconds;
the application ended and started again, after which both tiles still show
the devices logged in, the device list still keeps both logins, and the site
manager's tile and Device Setup read "Site-M" (its name then given back); a project made of them ("Create New Project from Selected
Device(s)"); a Level module dropped on the processor's schematic and its
panel opened; a preset made of the design's values from the processor
block's menu; the site manager's window opened on its first web page, which
gets a password, and the Level's fader Ctrl+clicked and dragged onto it,
where it shows the Level's design value as that is moved on the panel;
the project saved and pushed, the application going online, and devsim's
site manager holding the page's files and the schedule. Then the page
served by the simulated box is opened in headless Chromium (SiteManagerPage.mjs),
logged into with the page's password, and its fader dragged: devsim's
processor holds the value within a second; the value changed on the
processor, as the device itself would, shows on the page within a second.
Last, the preset chosen in the project bar online: devsim's processor runs
the preset's value again, the Level's panel shows it, and the page, open in
the browser all the while, shows it within a second of the processor.
Each step keeps a picture in the output folder and checks only what a
person or a device sees.

Usage: SiteManagerRoadOnScreen.py <KavrelDesigner> <output folder>
CTest runs it as KavrelDesigner.SiteManagerRoadOnScreen inside
RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) with pelmor:1,sitemanager:1 on a
1600x1000 display, with Debian's python3 (python3-pil, tesseract-ocr,
xdotool), node, chromium and php-cli.
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import (SLACK, fresh_folder, App, Devsim, StepFailed, centre, into_network_view, normal, read_labels,  # noqa: E402
                         narrow_window, run_steps, wait_at_cuts, wait_project_online, xdo)
from JourneyOnScreen import choose_file  # noqa: E402
from JourneyOnlineOnScreen import ask_rename, context_item, open_device_setup, green_lock, new_preset  # noqa: E402

PROCESSOR, BOX = 0, 0           # devsim's devices: the first of each family
NEW_BOX_NAME = "Site-M"         # the site manager's name across the restart
PASSWORD = "devsim"             # what the simulator's devices report, as typed
PAGE_PASSWORD = "lobby"         # the web page's own, asked by the browser
BOUND = 1.0                     # seconds a value takes to reach the other side
TILES = (0, 50, 1600, 200)
CANVAS = (250, 60, 1100, 940)
PALETTE = (0, 60, 250, 940)
PROPERTIES = (1340, 40, 260, 400)
TITLE = (700, 25, 300, 30)
PRESETS = (950, 25, 250, 30)    # the project bar's preset box
MIDDLE = (300, 200, 1000, 600)
HERE = os.path.dirname(os.path.abspath(__file__))


def thumb(picture, x, top, height):
    """The middle row of a fader's thumb in the column x from top down: the
    rows whose colour stands apart from the slot's, the colour most rows of
    the column have."""
    column = [picture.convert("RGB").getpixel((x, y)) for y in range(top, top + height)]
    slot = max(set(column), key=column.count)
    rows = [y for y, pixel in enumerate(column) if sum(abs(a - b) for a, b in zip(pixel, slot)) > 40]
    if not rows:
        raise StepFailed("no fader thumb in the column at x %d from y %d" % (x, top))
    return top + sum(rows) / len(rows)



def window_foot(app, x, below):
    """The row of a window's dark frame in column x, the first from below
    downward to the view's foot; 0 without one."""
    picture = app.screen().convert("RGB")
    for y in range(below, CANVAS[1] + CANVAS[3]):
        if max(picture.getpixel((x, y))) < 110:
            return y
    return 0

class Road:
    def __init__(self, folder):
        self.folder = folder
        self.devsim = Devsim()
        self.state = tempfile.mkdtemp(prefix="kavrel-sitebox-")
        self.page = None

    def ok(self, step, command):
        answer = self.devsim.ask(command)
        if not answer.startswith("ok"):
            raise StepFailed("%s: devsim answered %r to %r" % (step, answer, command))
        return answer[3:]

    # --- the network view -------------------------------------------------

    def first_start(self, app):
        step = "first start into the network view"
        into_network_view(app, step)
        # The tiles stand in their devices' order: one found later can take
        # the place of one already shown, so both are read once both are there.
        app.wait_text(step, "Ostrevin Site Manager", 60, TILES)
        app.wait_text(step, "Pelmor Brask1 Processor", 60, TILES)
        self.box = app.wait_text(step, "Ostrevin Site Manager", 60, TILES)
        self.processor = app.wait_text(step, "Pelmor Brask1 Processor", 60, TILES)
        app.shot("network-view")

    def login(self, app, model, name):
        step = "log in to the %s from its tile" % name
        app.click(*centre(context_item(app, step, (model[0] + 170, model[1] - 55), "Login to Device",
                                       (model[0] - 150, model[1] - 80, 450, 450))))
        app.wait_text(step, "Please enter the device password", 30, MIDDLE)
        app.type(PASSWORD)
        app.key("Return")
        app.wait_gone(step, "Please enter the device password", 30, MIDDLE)
        # The lock opens (green) as the login is answered.
        app.wait_for(step, "the tile's lock open (green) after the login", lambda: green_lock(app, model), 30)

    def logins(self, app):
        self.login(app, self.box, "site manager")
        self.login(app, self.processor, "processor")
        app.shot("logged-in")

    def saved_logins(self, app, step):
        """The models whose entries in the device list ("Devices.xml" in the
        data folder) keep the password typed at the login, in capitals as
        the devices keep theirs."""
        found = glob.glob(os.path.join(app.home, ".config", "*", "Devices.xml"))
        if len(found) != 1:
            raise StepFailed("%s: the device list: found %s" % (step, found))
        with open(found[0], encoding="utf-8") as f:
            entries = re.findall(r"<DEVICE_\w+ [^>]*>", f.read())
        return sorted(re.search(r'MODEL_NAME="([^"]*)"', entry).group(1) for entry in entries
                      if ('LOCAL_PASS="%s"' % PASSWORD.upper()) in entry)

    # --- the site manager renamed, across the restart ----------------------

    def box_listed_as(self, app, step):
        """The name the device list ("Devices.xml") keeps for the site manager."""
        found = glob.glob(os.path.join(app.home, ".config", "*", "Devices.xml"))
        if len(found) != 1:
            raise StepFailed("%s: the device list: found %s" % (step, found))
        with open(found[0], encoding="utf-8") as f:
            for entry in re.findall(r"<DEVICE_\w+ [^>]*>", f.read()):
                if 'MODEL_NAME="OSTREVIN-SM"' in entry:
                    return re.search(r' NAME="([^"]*)"', entry).group(1)
        return None

    def rename_box(self, app, step, name):
        """The site manager renamed to name through its Device Setup, opened
        from its tile's menu: devsim holds the name, and the device list has
        it within the device manager's settle time (its longest wait, 2 s)."""
        label, question = ask_rename(app, step, self.box, name)
        app.click_text(step, "Yes", 10, (question[0] - 100, question[1] + 30, 500, 120))
        asked = time.time()
        told = app.wait_text(step, "Device name set successfully.", 30, MIDDLE)
        app.wait_for(step, "the device list keeping the site manager as %s" % name,
                     lambda: self.box_listed_as(app, step) == name, 2 * SLACK)
        print("the device list kept the site manager's name %s within %.2f s of the Yes" % (name, time.time() - asked), flush=True)
        app.shot("box-renamed-%s" % name.replace(" ", "-"))
        app.key("Return")
        app.wait_gone(step, "Device name set successfully.", 30, (told[0] - 50, told[1] - 10, told[2] + 100, told[3] + 20))
        if self.ok(step, "ostrevin stored %d name" % BOX) != name:
            raise StepFailed("%s: devsim's site manager does not hold the name %s" % (step, name))
        app.click_text(step, "Done", 30, (label[0] - 100, label[1] + 400, 500, 200))
        app.wait_gone(step, "Device Name:", 30, MIDDLE)

    def box_renamed(self, app):
        self.rename_box(app, "the site manager renamed from Device Setup", NEW_BOX_NAME)

    def box_name_after_restart(self, app):
        step = "after the restart the site manager's tile and Device Setup show the name it holds"
        app.wait_text(step, NEW_BOX_NAME, 30, (self.box[0] - 120, self.box[1] - 100, 340, 36))
        label = open_device_setup(app, step, self.box)
        # The name's box stands left of its Modify button.
        modify = app.wait_text(step, "Modify", 10, (label[0] + 200, label[1] - 15, 400, 50))
        app.wait_text(step, NEW_BOX_NAME, 10, (modify[0] - 220, modify[1] - 8, 215, modify[3] + 16))
        app.shot("box-setup-after-restart")
        app.click_text(step, "Done", 30, (label[0] - 100, label[1] + 400, 500, 200))
        app.wait_gone(step, "Device Name:", 30, MIDDLE)
        # Its name given back: the project below is made of the devices as
        # devsim names them.
        self.rename_box(app, "the site manager's name given back", "Simulated 1")

    def restart(self, app):
        step = "the application ended and started again: both devices still logged in"
        wanted = ["OSTREVIN-SM", "PELMOR_BRASK"]
        if self.saved_logins(app, step) != wanted:
            raise StepFailed("%s: before the end the device list keeps the logins of %s"
                             % (step, self.saved_logins(app, step)))
        app.restart()
        app.click_text(step, 'Start "Network View"', 60, MIDDLE)
        app.wait_text(step, "Ostrevin Site Manager", 60, TILES)
        app.wait_text(step, "Pelmor Brask1 Processor", 60, TILES)
        self.box = app.wait_text(step, "Ostrevin Site Manager", 60, TILES)
        self.processor = app.wait_text(step, "Pelmor Brask1 Processor", 60, TILES)
        for model, name in ((self.box, "site manager"), (self.processor, "processor")):
            app.wait_for(step, "the %s's tile showing its lock open (green)" % name, lambda: green_lock(app, model), 30)
        app.shot("restarted")
        # The list, written again as the devices came back, keeps both.
        if self.saved_logins(app, step) != wanted:
            raise StepFailed("%s: after the start the device list keeps the logins of %s"
                             % (step, self.saved_logins(app, step)))

    def new_project(self, app):
        step = "a project of both devices"
        app.click(self.box[0] + 60, self.box[1] - 50)
        xdo("keydown", "ctrl")
        try:
            app.click(self.processor[0] + 60, self.processor[1] - 50)
        finally:
            xdo("keyup", "ctrl")
        app.click_text(step, "Create New Project from", 30, (1000, 18, 600, 70))
        app.wait_text(step, "Design Mode", 60, (200, 18, 1000, 70))
        # Each block bears its own device's name: devsim numbers its devices
        # along its list, the processor first.
        self.box_block = app.wait_text(step, "Simulated 1", 30, CANVAS)
        self.processor_block = app.wait_text(step, "Simulated 0", 30, CANVAS)
        app.shot("project")

    # --- the processor's Level module -------------------------------------

    def level_panel(self, app):
        step = "a Level module on the processor's schematic, its panel open"
        block = self.processor_block
        app.double_click(centre(block)[0], block[1] + 150)
        app.wait_text(step, "DSP Modules", 60, PALETTE)
        self.beside(app, step, "Simulated 0", block)
        first = app.wait_text(step, "Audio Input", 30, CANVAS)
        module = app.wait_text(step, "Level", 30, (0, 60, 250, 150), whole=True)
        # Right of the audio input module, in the window's free ground.
        app.drag(centre(module), (first[0] + 150, first[1] + 110))
        self.level = app.wait_text(step, "Level", 30, (first[0] + 100, first[1] + 60, 250, 150))
        app.double_click(centre(self.level)[0], self.level[1] + 30)
        self.mute = app.wait_text(step, "Mute", 30, CANVAS)
        app.shot("level-panel")

    def beside(self, app, step, name, block):
        """A design window whose blocks are wider than the view opens at the
        view's room, under the project's title bar: the user narrows it by its
        right edge to 400 and drags it by its title bar to 30 right of the
        block it came from, which stays in reach."""
        title = narrow_window(app, step, name, (CANVAS[0], 20, 300, 240))
        y = centre(title)[1]
        # A window as tall as the view is shortened by its foot to 500, so
        # that it can go down to the block's height.
        x = title[0] + 150
        foot = window_foot(app, x, y + 420)
        if foot > y + 500:
            app.drag((x, foot), (x, y + 500))
        app.drag((centre(title)[0], y), (centre(title)[0] + block[0] + 30 - (title[0] - 8), y + 50))
        return app.wait_text(step, name, 30, (block[0], 20, 400, 300))

    def preset(self, app):
        # The schematic covers the processor's block but for a strip at its
        # left edge, which offers the block's menu below the points' names.
        block = self.processor_block
        new_preset(app, "a preset of the design's values, the Level's among them", (centre(block)[0] - 100, block[1] + 232))

    # --- the site manager's web page --------------------------------------

    def web_page(self, app):
        step = "the site manager's first web page, with a password"
        block = self.box_block
        app.double_click(centre(block)[0], block[1] + 60)
        app.wait_text(step, "Web Server Page Editor", 30, CANVAS)
        moved = self.beside(app, step, "Simulated 1", block)
        editor = app.wait_text(step, "Web Server Page Editor", 30, (moved[0] - 10, moved[1], 400, 60))
        # Every site manager's first page is named as a page, in the list
        # under the window's title.
        pages = (moved[0] - 10, moved[1], 200, 120)
        app.wait_text(step, "Page 1", 30, pages)
        app.shot("site-manager")
        # The page's password, in its property sheet.
        label = app.wait_text(step, "Control Interface Password", 30, PROPERTIES)
        # Typed once, as a person types it: a click the application read
        # while it waited for an answer from the X server is handled at once,
        # so nothing typed after it is lost. A page with a password offers
        # its logout rows; its box shows the password as dots.
        app.click(label[0] + label[2] + 70, centre(label)[1])
        app.key("ctrl+a")
        app.type(PAGE_PASSWORD)
        app.key("Return")
        app.wait_text(step, "Auto Logout", 30, PROPERTIES)
        if app.find(PAGE_PASSWORD, (label[0] + label[2], label[1] - 6, 200, label[3] + 12)):
            raise StepFailed("%s: the page's password shows in its box in the clear" % step)
        app.shot("page-password")
        # The page keeps its name.
        app.wait_text(step, "Page 1", 30, pages)

        step = "the Level's fader dragged onto the web page"
        # The fader stands above the Mute button, under its value's box.
        fader = (centre(self.mute)[0], self.mute[1] - 150)
        app.move(*fader)
        xdo("keydown", "ctrl")
        try:
            xdo("click", "1")
        finally:
            xdo("keyup", "ctrl")
        drop = (editor[0] + 150, editor[1] + 120)
        app.drag(fader, drop)
        app.wait_gone(step, "To add items to the control screen", 30, (editor[0], editor[1], 400, 200))
        app.shot("fader-on-page")

        step = "the page's fader offline: the Level's design value"
        # A value typed into the Level's fader, in the box at the foot of its
        # slot: its value box over the Mute button shows it, and the fader
        # on the page moves with the panel's, to the module's design value.
        panel = (self.mute[0] - 40, self.mute[1] - 60, self.mute[2] + 80, 50)
        on_page = (drop[0] + 22, drop[1] + 10, 140)
        on_panel = (centre(self.mute)[0] + 6, self.mute[1] - 215, 140)
        before = [thumb(app.settled(), *on_page), thumb(app.settled(), *on_panel)]
        app.double_click(centre(self.mute)[0], self.mute[1] - 63)
        app.key("ctrl+a", "minus")
        app.type("50")
        app.key("Return")
        value = normal("-50.0dB")
        app.wait_for(step, "the Level's panel showing -50.0dB",
                     lambda: value in [normal(read) for read, _ in read_labels(app.settled(), panel)], 10)

        def moved():
            picture = app.settled()
            page, own = (thumb(picture, *on_page) - before[0], thumb(picture, *on_panel) - before[1])
            return own > 10 and abs(page - own) <= own / 4
        app.wait_for(step, "the page's fader moved down with the panel's (thumbs at %s before)" % before, moved, 10)
        app.shot("design-value")

    # --- the push -----------------------------------------------------------

    def box_folder(self, step):
        mac = self.ok(step, "ostrevin mac %d" % BOX).lower().replace("-", "")
        return os.path.join(self.state, "ostrevin-" + mac)

    def stored(self, step, name):
        """What the box holds of a pushed file ("SIZE FINGERPRINT"), or None."""
        answer = self.devsim.ask("ostrevin stored %d file-%s" % (BOX, name))
        return answer[3:] if answer.startswith("ok") else None

    def push(self, app):
        step = "the project saved and pushed"
        # The box keeps what it is sent in a folder, from which it serves.
        self.ok(step, "ostrevin state " + self.state)
        app.click(*centre(wait_at_cuts(app, step, "Load Design to Device(s)", TITLE)))
        question = app.wait_text(step, "Do you wish to save new changes", 30, MIDDLE)
        app.click_text(step, "Yes", 10, (question[0] - 100, question[1], 500, 120))
        path = os.path.join(self.folder, "SiteManagerRoad.pjxml")
        if os.path.exists(path):
            os.remove(path)
        choose_file(app, step, path)
        self.load_dialog(app, step)

    def load_dialog(self, app, step):
        # Both devices are listed to be loaded, each mapped to its own.
        processor = app.wait_text(step, "Load design and parameters to device", 60, MIDDLE)
        app.wait_text(step, "Load design to device", 30, (processor[0] - 20, processor[1] - 40, 400, 40))
        app.shot("push-dialog")
        # Return takes the list as it stands, as Ok does.
        app.key("Return")
        app.wait_for(step, "devsim's processor running the pushed design",
                     lambda: "Run /Dev/NetlistRun;" in self.devsim.ask("pelmor log %d" % PROCESSOR), 60)
        app.wait_for(step, "devsim's site manager holding the page, its passwords and the schedule",
                     lambda: all(self.stored(step, name) for name in
                                 ("Page_1.html", ".._conf_password.conf", ".._conf_webserver.conf", ".._conf_scheduler.conf")), 60)
        wait_project_online(app, step, (300, 600))
        app.shot("pushed")
        with open(os.path.join(self.box_folder(step), "file-.._conf_webserver.conf.bin"), encoding="utf-8") as f:
            line = re.search(r'<DSP DEV="[^"]*" NAME="([^"]+)" MT="(\d+)" MOD="(\d+)" CH="(\d+)" AUX="(\d+)" PARAM="(\d+)"', f.read())
        if not line:
            raise StepFailed("%s: the pushed webserver.conf names no parameter" % step)
        name, mt, mod, ch, aux, param = line.groups()
        self.target = "/DSP/%s/%s/%s/%s/%s/%s" % (name, mod, mt, ch, aux, param)

    # --- the page in a browser --------------------------------------------

    def value_in(self, step, pairs, holder):
        """The page's parameter's value among the device's "target:value"
        pairs (joined by ";", the last ended by CR)."""
        for pair in pairs.decode("latin-1").rstrip("\r\0").split(";"):
            name, _, value = pair.partition(":")
            if name == self.target:
                return value.rstrip("\0 ")
        raise StepFailed("%s: %s no value for %s" % (step, holder, self.target))

    def current_value(self, step):
        """The value the processor runs with for the page's parameter."""
        text = self.ok(step, "pelmor currentvalues %d" % PROCESSOR).split(" ", 1)[-1]
        return self.value_in(step, bytes.fromhex(text.strip()), "devsim's processor runs")

    def browser(self, app):
        step = "the page opened in a browser, logged into"
        base = self.ok(step, "ostrevin serve %d" % BOX)
        pictures = os.path.join(self.folder, "browser")
        shutil.rmtree(pictures, ignore_errors=True)
        os.makedirs(pictures)
        before = self.current_value(step)
        # The page stays open past the recall below, as a person's would.
        self.page = subprocess.Popen(["node", os.path.join(HERE, "SiteManagerPage.mjs"), base, "Page 1", PAGE_PASSWORD, pictures],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
                                     start_new_session=True)
        try:
            told = self.told
            page = self.page
            told(step, "online")
            step = "the page's fader dragged: the processor follows"
            moved = int(told(step, "moved")) / 1000.0
            # Asked without a pause: the answer's time is the bound's measure.
            deadline = time.time() + 10 * SLACK
            while self.current_value(step) == before:
                if time.time() > deadline:
                    raise StepFailed("%s: devsim's processor still holds %s after the drag" % (step, before))
                time.sleep(0.02)
            took = time.time() - moved
            changed = self.current_value(step)
            shown = told(step, "value")
            app.wait_for(step, "devsim's processor holding the %s the page shows" % shown,
                         lambda: self.current_value(step) == shown, 10)
            print("the processor took %s %.2f s after the fader first moved, the page shows %s" % (changed, took, shown), flush=True)
            # The simulated box runs a server worker and a program of its
            # own for each write (a real box's are resident): on a loaded
            # machine those starts alone take past the second, so this bound
            # gets the walks' slack; the page's side below does not.
            if took > BOUND * SLACK:
                raise StepFailed("%s: the processor took the fader's value %.2f s after it first moved" % (step, took))

            step = "the value changed on the processor: the page follows"
            value = str(int(shown) - 123)
            asked = time.time()
            self.ok(step, "pelmor update %d %s=%s" % (PROCESSOR, self.target, value))
            page.stdin.write("follow %s\n" % value)
            followed = told(step, "followed %s" % value)
            took = int(followed) / 1000.0 - asked
            print("the page followed the processor to %s in %.2f s" % (value, took), flush=True)
            if took > BOUND:
                raise StepFailed("%s: the page showed the processor's %s %.2f s after the change" % (step, value, took))
        except BaseException:
            self.close_page()
            raise

    def told(self, step, prefix):
        """The open page's next line, after prefix."""
        line = self.page.stdout.readline().strip()
        if not line.startswith(prefix):
            raise StepFailed("%s: the browser said %r, not %s ..." % (step, line, prefix))
        return line[len(prefix):].strip()

    def close_page(self):
        if self.page is None:
            return
        # The browser node started goes with it: they share its group.
        if self.page.poll() is None:
            os.killpg(self.page.pid, signal.SIGKILL)
        self.page.wait()
        self.page = None
        for profile in glob.glob(os.path.join(self.folder, "browser", "profile-*")):
            shutil.rmtree(profile, ignore_errors=True)

    # --- an outage of the processor ----------------------------------------

    def outage(self, app):
        # The processor out of reach of the box (no heartbeat, no answer)
        # long enough for the open page to grey its fader; its Level changed
        # there meanwhile, as at the device itself, with nobody told; then
        # back. As its overlay goes, the page's fader shows the value devsim's
        # processor holds, not the one from before the outage.
        step = "the processor out of reach: the page greys its fader"
        held = self.current_value(step)
        value = str(int(held) - 50 if int(held) - 50 != int(self.preset_value(step)) else int(held) - 60)
        self.ok(step, "pelmor knob %d heartbeat off" % PROCESSOR)
        self.ok(step, "pelmor knob %d silent on" % PROCESSOR)
        try:
            self.page.stdin.write("outage\n")
            self.told(step, "offline")
            step = "the Level changed at the processor while it was out of reach"
            self.ok(step, "pelmor setvalue %d %s %s" % (PROCESSOR, self.target, value))
            if self.current_value(step) != value:
                raise StepFailed("%s: devsim's processor does not hold %s" % (step, value))
        finally:
            self.ok(step, "pelmor knob %d silent off" % PROCESSOR)
            self.ok(step, "pelmor knob %d heartbeat normal" % PROCESSOR)
        step = "the processor back: the page shows its value as the fader comes online"
        shown = self.told(step, "live")
        wanted = "%.1fdB" % (int(value) / 10.0)
        print("the page came back online showing %s; devsim's processor holds %s" % (shown, value), flush=True)
        if shown != wanted or self.current_value(step) != value:
            raise StepFailed("%s: the page showed %s as it came online, devsim's processor holds %s (%s)"
                             % (step, shown, self.current_value(step), wanted))
        app.shot("after-outage")

    # --- a preset recalled online -----------------------------------------

    def preset_value(self, step):
        """The value preset 1 gives the page's parameter: the pairs of its
        image at devsim's processor ("/Dev/Preset/1": an 80-byte head whose
        bytes 2 to 5 give the pairs' length, big-endian)."""
        image = bytes.fromhex(self.ok(step, "pelmor imagehex %d /Dev/Preset/1" % PROCESSOR).strip())
        length = int.from_bytes(image[2:6], "big")
        return self.value_in(step, image[80:80 + length], "preset 1 at devsim's processor sets")

    def recall(self, app):
        step = "preset 1 recalled online: the processor and the Level's panel follow"
        held = self.preset_value(step)
        if self.current_value(step) == held:
            raise StepFailed("%s: the processor already runs the preset's %s" % (step, held))
        # The panel's value box stands over its Mute button, in tenths of a dB.
        shown = "%.1fdB" % (int(held) / 10.0)
        panel = (self.mute[0] - 40, self.mute[1] - 60, self.mute[2] + 80, 50)

        def panel_shows(text):
            return any(normal(read) == normal(text) for read, _ in read_labels(app.settled(), panel))

        if panel_shows(shown):
            raise StepFailed("%s: the panel shows the preset's %s before the recall" % (step, shown))
        box = app.click_text(step, "Select Preset", 10, PRESETS)
        app.click_text(step, "(1) - Preset 1", 10, (box[0] - 20, box[1] + 10, 300, 60))
        app.wait_text(step, "Successfully applied Preset to Online Device", 30, MIDDLE)
        app.key("Return")
        # The open page follows the recall as it follows a single change.
        self.page.stdin.write("follow %s\n" % held)
        app.wait_for(step, "devsim's processor running the preset's %s" % held,
                     lambda: self.current_value(step) == held, 10)
        ran = time.time()
        app.wait_for(step, 'the panel showing "%s"' % shown, lambda: panel_shows(shown), 10)
        app.shot("recalled")

        step = "the recall seen on the open page"
        took = int(self.told(step, "followed %s" % held)) / 1000.0 - ran
        print("the page followed the recall to %s %.2f s after the processor ran it" % (held, took), flush=True)
        if took > BOUND:
            raise StepFailed("%s: the page showed the recalled %s %.2f s after the processor ran it" % (step, held, took))
        self.page.stdin.close()
        self.told(step, "done")
        self.close_page()


def main():
    binary, folder = sys.argv[1], sys.argv[2]
    fresh_folder(folder)
    road = Road(folder)
    app = App(binary, folder)
    steps = [road.first_start, road.logins, road.box_renamed, road.restart, road.box_name_after_restart, road.new_project, road.level_panel, road.preset, road.web_page,
             road.push, road.browser, road.outage, road.recall]
    try:
        return run_steps(app, steps, "the site manager's road walked")
    finally:
        road.close_page()
        # The box leaves its folder first, ending the server that writes there.
        try:
            road.devsim.ask("ostrevin state -")
        except OSError:
            pass
        shutil.rmtree(road.state, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
