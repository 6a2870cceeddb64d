#!/usr/bin/env python3
"""The device roads in the real application, as a person walks them.

Runs in the device rig beside devsim's amplifier, QB770 serial bridge and a
generic-protocol listener, from their defaults, with devsim's Pelmor boot
loader on a pseudo-terminal linked into the application's serial-port
folder. Starts the application's binary with a fresh home and walks, with the
mouse and the keyboard only:

- the serial bridge's setup dialog, Serial Interface tab: a new target port
  applied ("Device serial port setup successful."), then the dialog closed by Escape,
  and again by Done, each right after an Apply (devsim holds each port);
- the USB recovery through Device Management > "Pelmor System (BIOS) Update"
  > "Main Board Update": the firmware file devsim writes chosen, the
  simulated port chosen, the boot loader taken through its whole procedure,
  its progress read in words, the success named and its one Ok pressed;
- a Lua driver written in the editor ("Create Custom Device Driver"), named,
  run in testing mode against the listener: its console output shown, the
  bytes it sends reaching the listener, and the error of its timer, which
  fails at every tick, shown once with the driver's name and line;
- the amplifier: logged into, its Amp Config tab's channel 1 set to one
  loudspeaker (devsim holds it), its loudspeaker detection run (devsim's
  output status follows, and so does the indicator); a project made of it,
  saved and pushed (devsim receives the design and runs it);
- a PJLink projector (tools/tp-peer's, on the loopback of the application's
  side of the rig, from its defaults) placed on the project: its address typed
  into its IP dialog, which asks for its Password too, and taken by Return;
  the projector switched on at itself, the project online and the panel
  opened: at every look from the panel's first paint its lamp, On and Off
  show the grey veil of a state not yet known or the projector on, never the
  design's Off and dark lamp, and then the projector on; the panel's Off and
  On reaching the projector and its lamp following the projector's answers;
  then authentication switched on at the projector (it restarts with a
  password): the lamp and the panel's state veiled, and the refusal written
  to the log once; then the Password typed, as dots, into the block's IP
  dialog and the project online again: the projector takes the panel's On
  with its digest and the lamp follows again; the projector on,
  its panel closed and reopened, and opened again after going online anew,
  shows it veiled or on at every look in the same way;
- a Wall Volume Control dropped on the project, whose double-click says in
  a box that it has no control panel (the model brings no control pages) and
  opens nothing;
- the Halvercott DSP's control window opened from its tile's menu, its
  scaler's page opened by a double click on its block, and the scaler's trim
  gain moved by the mouse (devsim holds the new value).

Each step keeps a picture in the output folder and checks only what a person
or a device sees.

Usage: DeviceRoadsOnScreen.py <KavrelDesigner> <devsim> <output folder>
Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) with the devices
amplifier:1,qb770:1,generic:1,halvercott:1 on a 1600x1000 display, beside the stand-in for
the local Dante services, with Debian's python3 (python3-pil, tesseract-ocr).
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AppOnScreen import (SLACK, fresh_folder, shown_windows, App, Devsim, StepFailed, centre, console_lines, first_look_showing,  # noqa: E402
                         into_network_view, log_on, online_title_button, pixel, run_steps, type_lines)
from JourneyOnScreen import choose_file  # noqa: E402
from JourneyOnlineOnScreen import data_folder  # noqa: E402

MENU_BAR = (0, 0, 700, 24)
# Where the menus of the menu bar drop, their submenus beside them.
MENUS = (200, 18, 1000, 600)
# The project's and the Lua editor's title bars keep their online (testing)
# button in the middle of the work area's top.
TITLE_BUTTON = (800, 40)
# The Lua editor panel's closing cross, right on its title bar.
LUA_EDITOR_CLOSE = (1337, 35)
CONSOLE = (260, 125, 1060, 300)
CANVAS = (250, 60, 1100, 940)
PALETTE = (0, 60, 250, 940)
# The generic listener is the third device of the rig.
LISTENER = "198.18.0.12"
# Where things come on a 1600x1000 screen: the network view's tiles, the
# dialogs and boxes about the middle, a context menu beside its click.
TILES = (0, 60, 1350, 180)
MIDDLE = (330, 230, 940, 560)
# The set-up dialogs, as tall as their pages, end with their Done button lower.
DIALOG = (330, 230, 940, 700)
# A device's Device Setup takes its tallest page's height on every tab, its
# tabs standing higher than a smaller dialog's.
SETUP = (330, 120, 940, 800)
WORK_AREA = (250, 60, 1100, 900)
TITLE_BAR = (200, 18, 1000, 70)
MODE = (250, 25, 250, 30)
# The middle of the three view buttons at the right end of the menu bar; its
# grey type on grey reads badly.
NETWORK_VIEW_BUTTON = (1478, 12)


# The PJLink projector: tools/tp-peer's on the loopback of the application's
# side of the rig, on the protocol's own port; the password that the
# projector's authentication, once switched on, asks for.
TP_PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "tp-peer")
PROJECTOR = "127.0.0.44"
PROJECTOR_PASSWORD = "JBMIAProjectorLink"
# Where the projector's panel, opened online from its block, shows its power
# lamp and its On button: looked at from the panel's first paint, before
# its captions can be read, then checked against them.
PANEL_LAMP = (372, 535)
PANEL_ON = (420, 453)
# The component library's search field, under its title; its grey caption
# reads badly.
LIBRARY_SEARCH = (127, 56)


def beside(point):
    # A menu opens right of its click, or left of it when the framework
    # places it so (a tile further right).
    return (point[0] - 330, point[1] - 10, 660, 300)

DRIVER = """function LuaDriverInitialization (id, address)
ID = id
XConsoleLog (id, 'Beacon starts for ' .. address .. '\\n')
C = XTCPClientSetup (id, address, 5000, 0)
XTCPClientSendMessage (id, C, 'BEACON HELLO\\r\\n')
XStartTimer (id, 300)
end
function LuaTimerCallback ()
N = (N or 0) + 1
if N == 5 then XConsoleLog (ID, 'tick five\\n') end
beaconMissing ()
end
"""


class Projector:
    """tp-peer's PJLink projector at PROJECTOR:4352, each start recording what
    it receives in a file of its own."""

    def __init__(self, folder):
        self.folder = folder
        self.starts = 0
        self.process = None
        self.record = None

    def start(self, password=None):
        self.stop()
        self.starts += 1
        self.record = os.path.join(self.folder, "projector-%d.hex" % self.starts)
        command = [TP_PEER, "--record", self.record, "pjlink", "--at", PROJECTOR + ":4352"]
        if password:
            command += ["--password", password]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        if not self.process.stdout.readline().strip():
            raise StepFailed("the projector did not start: %s" % " ".join(command))

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.stdin.close()
            self.process.terminate()
            self.process.wait(30)
        self.process = None

    def tell(self, line):
        """line given to the projector by one of its own (as its keys or its
        remote would), while its authentication is off; its answer."""
        def answer(link):
            data = b""
            while not data.endswith(b"\r"):
                chunk = link.recv(256)
                if not chunk:
                    break
                data += chunk
            return data.decode("latin-1").rstrip("\r")
        with socket.create_connection((PROJECTOR, 4352), timeout=30) as link:
            greeting = answer(link)
            if greeting != "PJLINK 0":
                raise StepFailed("the projector greets with %r" % greeting)
            link.sendall((line + "\r").encode("latin-1"))
            return answer(link)

    def lines(self):
        """The lines this start received, each with whether it began with a
        digest (32 lower-case hex digits), the digest taken off."""
        if self.record is None or not os.path.exists(self.record):
            return []
        with open(self.record) as f:
            data = b"".join(bytes.fromhex(line.strip()) for line in f if line.strip())
        lines = []
        for raw in data.decode("latin-1").split("\r"):
            digest = len(raw) > 32 and all(c in "0123456789abcdef" for c in raw[:32])
            if raw:
                lines.append((raw[32:] if digest else raw, digest))
        return lines


def lime(colour):
    """The power lamp's lime green, the projector on."""
    red, green, blue = colour[:3]
    return green > 150 and red < 120 and blue < 120


def lamp_lit(app, lamp):
    """The panel's power lamp shows the projector on."""
    return lime(pixel(app, lamp))


def veiled(colour):
    """The light grey veil over a control whose value is not known yet."""
    return min(colour[:3]) > 150


# What the panel's power lamp, On and Off show of the projector on and in
# standby.
POWER_ON = {"the lamp": "lit", "On": "lit", "Off": "dark"}
POWER_STANDBY = {"the lamp": "dark", "On": "dark", "Off": "lit"}


def power_shown(picture, lamp, on):
    """What the panel's power lamp, On and Off each show in a picture:
    "veiled", "lit", "dark" or "other"; None where the panel is not painted
    (its black ground missing around them). On and Off are looked at above
    their captions."""
    def shown(colour):
        red, green, blue = colour[:3]
        if veiled(colour):
            return "veiled"
        if lime(colour) or (green > 130 and red < 120 and blue < 120):
            return "lit"
        if green < 110 and red < 80 and blue < 80:
            return "dark"
        return "other"
    off = (on[0] + 140, on[1])
    ground = [(on[0], on[1] - 25), (off[0], off[1] - 25), (lamp[0] + 40, lamp[1])]
    if any(max(picture.getpixel(point)[:3]) > 10 for point in ground):
        return None
    return {"the lamp": shown(picture.getpixel(lamp)),
            "On": shown(picture.getpixel((on[0], on[1] - 5))),
            "Off": shown(picture.getpixel((off[0], off[1] - 5)))}


def power_showing(app, lamp, on, state):
    """Whether the panel shows the projector's power state (POWER_ON or
    POWER_STANDBY) now, unveiled."""
    return power_shown(app.settled(), lamp, on) == state


class Roads:
    def __init__(self, devsim, home, folder):
        self.devsim = devsim
        self.home = home
        self.folder = folder
        self.projector = Projector(folder)

    def first_start(self, app):
        step = "first start into the network view"
        into_network_view(app, step)
        app.wait_text(step, "QLB-770", 60, TILES)
        app.wait_text(step, "Tarpa Amplifier", 60, TILES)
        app.shot("network-view")

    # --- the serial bridge ------------------------------------------------

    def bridge_port(self, app, step, port, close):
        tile = app.wait_text(step, "QLB-770", 30, TILES)
        where = (centre(tile)[0], tile[1] + 90)
        app.click(*where, button=3)
        # The menu opens under the pointer with "Device Setup..." first. A
        # release the framework reads more than a quarter second after the
        # menu came (a loaded machine) counts as a press held and let go on
        # that entry, which then opens at once, as it would for a person.
        def menu_or_dialog():
            if app.find("Device Setup...", beside(where)):
                return "menu"
            return "dialog" if app.find("Serial Interface", MIDDLE) else None
        if app.wait_for(step, '"Device Setup..." or the setup dialog on screen', menu_or_dialog, 30) == "menu":
            app.click_text(step, "Device Setup...", 30, beside(where))
        app.click_text(step, "Serial Interface", 30, MIDDLE)
        label = app.wait_text(step, "Ethernet Port", 30, MIDDLE)
        # "Modify Config" under the target's fields; small grey type reads
        # badly, its second word well.
        app.click_text(step, "Config", 30, (label[0] - 100, label[1] + 40, 500, 60))
        app.wait_text(step, "Apply", 30, (label[0] - 100, label[1] + 40, 500, 60))
        app.click(label[0] + label[2] + 150, centre(label)[1])
        app.key("ctrl+a")
        app.type(str(port))
        app.click_text(step, "Apply", 30, MIDDLE)
        app.wait_text(step, "Device serial port setup successful.", 60, MIDDLE)
        app.shot("bridge-applied-%d" % port)
        app.wait_for(step, "devsim's bridge holding port %d" % port,
                     lambda: self.devsim.ask("qb770 config 0").startswith("ok 198.18.0.1:%d " % port), 30)
        app.key("Return")
        app.wait_gone(step, "Device serial port setup successful.", 30, MIDDLE)
        close()
        app.wait_gone(step, "Target Device IP", 30, MIDDLE)
        app.shot("bridge-closed-%d" % port)

    def serial_bridge(self, app):
        step = "serial bridge: Escape after Apply"
        self.bridge_port(app, step, 5001, lambda: app.key("Escape"))
        step = "serial bridge: Done after Apply"
        self.bridge_port(app, step, 5000, lambda: app.click_text(step, "Done", 30, DIALOG))

    # --- the USB recovery -------------------------------------------------

    def main_board_recovery(self, app, loader, firmware):
        usb_recovery(app, "main board recovery over the serial boot loader", loader, firmware)

    # --- the Lua driver ---------------------------------------------------

    def lua_driver(self, app):
        step = "a Lua driver written in the editor"
        app.click_text(step, "Lua Editor", 30, MENU_BAR)
        app.click_text(step, "Lua Device Drivers", 30, MENUS)
        app.click_text(step, "Create Custom", 30, (900, 120, 600, 120))
        label = app.wait_text(step, "Device Name:", 60, WORK_AREA)
        field = (label[0] + label[2] - 10, label[1] - 20, 440, label[3] + 40)
        # The first click into the field takes the name typed after it: the
        # closed driver list gives the keyboard back to the main window.
        app.click(field[0] + 170, centre(label)[1])
        app.key("ctrl+a")
        app.type("Beacon")
        # Return keeps the caret in the field, where it reads as a letter:
        # Tab takes it on.
        app.key("Return", "Tab")
        app.shot("driver-named")
        app.wait_text(step, "Beacon", 10, field)
        app.click_text(step, "Driver Script", 30, (250, 55, 400, 30))
        app.wait_text(step, "Lua Script Body", 30, WORK_AREA)
        app.click(800, 500)
        app.key("ctrl+a", "Delete")
        type_lines(app, DRIVER)
        app.wait_text(step, "beaconMissing ()", 30, WORK_AREA)
        app.shot("driver-written")

        step = "the driver in testing mode against the listener"
        app.click(*TITLE_BUTTON)
        question = app.wait_text(step, "Do you wish to save any changes to the Lua driver", 30, MIDDLE)
        app.click_text(step, "Yes", 30, (question[0], question[1], 500, 100))
        label = app.wait_text(step, "Device IP", 30, MIDDLE)
        app.click(label[0] + label[2] + 150, centre(label)[1])
        app.key("ctrl+a")
        app.type(LISTENER)
        app.click_text(step, "Ok", 30, (label[0], label[1] + 30, 500, 80))
        def console_has(text):
            return any(text in line for line in console_lines(app, CONSOLE))

        app.wait_for(step, "the driver's start on its console", lambda: console_has("Beacon starts for"), 60)
        log = os.path.join(self.folder, "listener.log")
        app.wait_for(step, "the driver's bytes at the listener",
                     lambda: self.devsim.ask("generic log 0 " + log).startswith("ok")
                     and "424541434f4e2048454c4c4f0d0a" in open(log).read(), 30)
        # The timer fails at every tick: by the fifth the failure has come
        # four times and stands on the console once.
        app.wait_for(step, "the fifth tick on the console", lambda: console_has("tick five"), 60)
        app.wait_for(step, "the timer's failure with the driver's name and line",
                     lambda: console_has("Beacon:11: attempt to call a nil value"), 30)
        app.shot("driver-testing")
        failures = [line for line in console_lines(app, CONSOLE) if "attempt to call" in line]
        if len(failures) != 1:
            raise StepFailed("%s: the timer's failure stands %d times on the console: %s" % (step, len(failures), failures))

        step = "the driver stopped and its editor closed"
        app.click(*TITLE_BUTTON)
        app.wait_text(step, "Driver Design Mode", 30, TITLE_BAR)
        app.click(*LUA_EDITOR_CLOSE)
        listed = app.wait_text(step, "Lua Device Drivers", 30, (300, 150, 1000, 80))
        app.wait_text(step, "Beacon", 30, (300, 220, 1000, 200))
        app.shot("driver-listed")
        app.click_text(step, "Done", 30, (listed[0] - 300, listed[1] + 400, 900, 300))
        app.wait_gone(step, "Lua Device Drivers", 30, (300, 150, 1000, 80))

    # --- the amplifier ----------------------------------------------------

    def amplifier(self, app):
        step = "log into the amplifier"
        if not app.find("Tarpa Amplifier", TILES):
            app.click_text(step, "Network View", 30, (1250, 18, 350, 60))
        model = app.wait_text(step, "Tarpa Amplifier", 60, TILES)
        app.click(*centre(model), button=3)
        app.click_text(step, "Login to Device", 30, beside(centre(model)))
        prompt = app.wait_text(step, "Please enter the device password.", 30, MIDDLE)
        app.click(centre(prompt)[0], prompt[1] + 47)
        app.type("devsim")
        app.key("Return")
        app.wait_gone(step, "Please enter the device password.", 30, MIDDLE)

        step = "the amplifier's Device Setup, Done by Return"
        app.click(*centre(model), button=3)
        app.click_text(step, "Device Setup...", 30, beside(centre(model)))
        app.wait_text(step, "Amp Config", 30, SETUP)
        app.shot("device-setup")
        app.key("Return")
        app.wait_gone(step, "Amp Config", 30, SETUP)

        step = "the amplifier's loudspeakers"
        app.click(*centre(model), button=3)
        app.click_text(step, "Device Setup...", 30, beside(centre(model)))
        app.click_text(step, "Amp Config", 30, SETUP)
        detect = app.wait_text(step, "Auto Detect", 30, SETUP)
        # The output indicators stand in the channels' columns right of the
        # detection button, 90 pixels apart.
        first = (detect[0] + detect[2] // 2 + 106, centre(detect)[1])
        second = (first[0] + 90, first[1])
        before = (pixel(app, first), pixel(app, second))
        # The small buttons of the configuration read badly: they are found
        # from the first channel's heading, Modify and Apply sharing a row
        # under the loudspeaker boxes.
        channel = centre(app.wait_text(step, "Channel 1", 30, MIDDLE))
        modify = (channel[0] + 130, channel[1] + 79)
        app.click(*modify)
        app.click(channel[0], channel[1] + 55)
        app.click_text(step, "1 Speaker", 30, (channel[0] - 100, channel[1], 300, 200))
        app.click(modify[0] - 60, modify[1])
        app.wait_for(step, "devsim's amplifier holding one loudspeaker on output 1",
                     lambda: self.devsim.ask("pelmor value 0 /CPU/TARPA-AMP/Out1Config") == "ok 3", 30)
        app.shot("one-speaker")
        app.click(*centre(detect))
        question = app.wait_text(step, "Start the automatic loudspeaker detection?", 30, MIDDLE)
        app.click_text(step, "Ok", 30, (question[0], question[1], 500, 120))
        # The detection may be over before one reading of the screen is: the
        # screen is taken look after look until devsim has detected and the
        # indicator shows it, and the looks are read afterwards for the
        # progress shown meanwhile.
        looks = []
        deadline = time.time() + 60 * SLACK
        while time.time() < deadline:
            looks.append(app.screen())
            if (looks[-1].convert("RGB").getpixel(first) != before[0]
                    and self.devsim.ask("pelmor value 0 /CPU/TARPA-AMP/Out1Status") == "ok 3"):
                break
            time.sleep(0.05)
        shown = first_look_showing(looks, "Test In Progress", MIDDLE)
        if shown is None:
            app.shot("no-progress")
            raise StepFailed("%s: \"Test In Progress\" did not show while the detection ran" % step)
        app.shot("detecting", shown)
        app.wait_text(step, "Auto Detect", 60, (detect[0] - 20, detect[1] - 10, detect[2] + 40, detect[3] + 20))
        if self.devsim.ask("pelmor value 0 /CPU/TARPA-AMP/Out1Status") != "ok 3":
            raise StepFailed("%s: devsim's output 1 reports no loudspeaker after the detection" % step)
        app.wait_for(step, "output 1's indicator showing its loudspeaker, output 2's unchanged",
                     lambda: pixel(app, first) != before[0] and pixel(app, second) == before[1], 30)
        app.shot("detected")
        app.click_text(step, "Done", 30, DIALOG)
        app.wait_gone(step, "Loudspeakers", 30, MIDDLE)

        step = "a project of the amplifier, pushed"
        app.click(*centre(model))
        app.click_text(step, "Create New Project from", 30, (1000, 18, 600, 70))
        app.wait_text(step, "Design Mode", 60, TITLE_BAR)
        app.wait_text(step, "New Project", 30, TITLE_BAR)
        app.click(*TITLE_BUTTON)
        question = app.wait_text(step, "Do you wish to save new changes before", 30, MIDDLE)
        app.click_text(step, "Yes", 30, (question[0], question[1], 400, 100))
        path = os.path.join(self.folder, "Amplifier.pjxml")
        if os.path.exists(path):
            os.remove(path)
        choose_file(app, step, path)
        app.wait_for(step, "the saved project file", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)
        app.wait_text(step, "Load design and parameters to device", 60, (350, 400, 900, 150))
        app.shot("go-online")
        # Return takes the list as it stands, as Ok does.
        app.key("Return")
        app.wait_for(step, "devsim's amplifier running the pushed design",
                     lambda: "Upload /Dev/Netlist;" in self.devsim.ask("pelmor log 0")
                     and "Run /Dev/NetlistRun;" in self.devsim.ask("pelmor log 0"), 60)
        app.wait_text(step, "Go Back to Design Mode", 30, TITLE_BAR)
        app.shot("pushed")
        app.click(*TITLE_BUTTON)
        app.click_text(step, "Discard", 30, MIDDLE)
        # The mode's own label: online, the title bar's button reads "Go Back
        # to Design Mode", which a look at the whole bar takes for the mode.
        app.wait_text(step, "Design Mode", 30, MODE)

    # --- the PJLink projector ---------------------------------------------

    def refusals(self, app):
        """The log's lines that tell of the projector's refusal."""
        path = os.path.join(data_folder(app), "PelmorSystem.log")
        if not os.path.isfile(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as f:
            return [line for line in f.read().splitlines()
                    if PROJECTOR + ":4352" in line and ("refused" in line or "asks for a password" in line)]

    def ip_dialog(self, app, step, block, item):
        """The block's IP dialog, from its menu: Map Physical Device ... >
        Universal Control IP setting > item."""
        # The menu opens below its click, or above it where the screen ends;
        # each submenu beside its entry.
        where = centre(block)
        app.click(*where, button=3)
        mapping = app.wait_text(step, "Map Physical Device", 30, (where[0] - 330, where[1] - 320, 660, 640))
        app.click(*centre(mapping))
        ip = app.wait_text(step, "Universal Control IP setting", 30, (mapping[0] - 300, mapping[1] - 40, 900, 80))
        app.click(*centre(ip))
        app.click_text(step, item, 30, (ip[0] - 300, ip[1] - 40, 1000, 80))
        return app.wait_text(step, "Device IP", 30, MIDDLE)

    def go_online(self, app, step, asked=True):
        """The project loaded to its devices, saved first when it was changed
        (asked)."""
        app.click(*TITLE_BUTTON)
        if asked:
            question = app.wait_text(step, "Do you wish to save new changes before", 30, MIDDLE)
            app.click_text(step, "Yes", 30, (question[0], question[1], 400, 100))
        app.wait_text(step, "Load design and parameters to device", 60, (350, 400, 900, 150))
        # The projector's row names the address its IP dialog took.
        app.wait_text(step, PROJECTOR, 30, (350, 450, 900, 250))
        # Ok holds the keyboard as the list opens: Return presses it.
        app.key("Return")
        app.wait_text(step, "Go Back to Design Mode", 60, TITLE_BAR)

    def projector_online(self, app, step, block):
        """The project loaded to its devices; the projector's panel opened by
        a double-click on its block and shown once the projector's first
        answer lifts its veil; the panel's lamp (x, y) and its On button."""
        self.go_online(app, step)
        app.double_click(*centre(block))
        lamp, on = self.panel_points(app, step)
        # A click on a veiled control does nothing.
        def unveiled():
            shown = power_shown(app.settled(), lamp, on)
            return shown is not None and "veiled" not in shown.values()
        app.wait_for(step, "the lamp and the power buttons unveiled by the projector's first answer", unveiled, 30)
        return lamp, on

    def panel_points(self, app, step):
        """The open panel's lamp (x, y) and its On button, read off it."""
        app.wait_text(step, "Input Select", 30, WORK_AREA)
        # The lamp stands left of its caption, which is centred in a box
        # 120 pixels right of the lamp's middle.
        caption = app.wait_text(step, "Power Status", 30, WORK_AREA)
        lamp = (centre(caption)[0] - 120, centre(caption)[1])
        power = app.wait_text(step, "Power", 30, (caption[0] - 150, caption[1] - 150, 300, 60), whole=True)
        # On and Off stand under the group's caption, 140 pixels apart.
        on = (centre(power)[0] - 70, power[1] + 48)
        return lamp, on

    def close_panel(self, app, step):
        """The projector's panel closed by its cross."""
        app.click(*online_title_button(app, step, "Projector (PJLink)", 0, WORK_AREA))
        app.wait_gone(step, "Input Select", 30, WORK_AREA)

    def back_to_design(self, app, step):
        """The projector's panel closed, then back to design mode, the
        devices' values discarded."""
        self.close_panel(app, step)
        app.click(*TITLE_BUTTON)
        app.click_text(step, "Discard", 30, MIDDLE)
        app.wait_text(step, "Design Mode", 30, MODE)

    def panel_opens_on(self, app, step, block, lamp, on):
        """A double-click on the block, the projector on, then the screen
        looked at look after look: from the panel's first paint each of its
        lamp (x, y), On and Off shows the grey veil or the projector's state,
        never its design's Off and dark lamp, until all three show it on."""
        app.double_click(*centre(block))
        deadline = time.time() + 30 * SLACK
        first = None
        veiled_looks = looks = 0
        while True:
            if not app.alive():
                raise StepFailed("%s: the application ended (status %s)" % (step, app.process.returncode))
            picture = app.screen()
            shown = power_shown(picture, lamp, on)
            if shown is not None:
                looks += 1
                first = first or picture
                wrong = ["%s %s" % (name, seen) for name, seen in shown.items() if seen not in ("veiled", POWER_ON[name])]
                if wrong:
                    app.shot("projector-design-state", picture)
                    raise StepFailed("%s: at look %d from the panel's first paint it shows %s while the projector is on"
                                     % (step, looks, ", ".join(wrong)))
                if shown == POWER_ON:
                    break
                veiled_looks += 1
            if time.time() > deadline:
                app.shot("timed-out", picture)
                raise StepFailed("%s: the panel did not show the projector on within %d s (last seen: %s)"
                                 % (step, 30 * SLACK, shown))
        app.shot("projector-first-paint", first)
        print("%s: %d looks at the painted panel, %d of them veiled" % (step, looks, veiled_looks), flush=True)

    def panel_first_opened_on(self, app, block):
        """The projector switched on at itself before the project goes
        online: its panel, opened for the first time, shows it on or veiled;
        the panel's lamp and On, read off it."""
        step = "the projector switched on at itself: its panel first opened online shows it veiled or on"
        answer = self.projector.tell("%1POWR 1")
        if answer != "%1POWR=OK":
            raise StepFailed("%s: the projector answers %r" % (step, answer))
        self.go_online(app, step)
        self.panel_opens_on(app, step, block, PANEL_LAMP, PANEL_ON)
        lamp, on = self.panel_points(app, step)
        if max(abs(a - b) for a, b in zip(lamp + on, PANEL_LAMP + PANEL_ON)) > 4:
            raise StepFailed("%s: the panel shows its lamp at %s and On at %s, not where it was looked at (%s, %s)"
                             % (step, lamp, on, PANEL_LAMP, PANEL_ON))
        return lamp, on

    def panel_of_projector_on(self, app, block, lamp, on):
        """The panel of the projector switched on, reopened online and opened
        after going online anew."""
        step = "the projector on: its panel reopened shows it veiled or on"
        self.close_panel(app, step)
        self.panel_opens_on(app, step, block, lamp, on)
        step = "the projector on: its panel opened online anew shows it veiled or on"
        self.back_to_design(app, step)
        self.go_online(app, step, asked=False)
        self.panel_opens_on(app, step, block, lamp, on)

    def pjlink_projector(self, app):
        step = "a PJLink projector placed and given its address in its IP dialog"
        log_on(app, step)
        self.projector.start()
        app.click(*LIBRARY_SEARCH)
        app.type("PJLink")
        # The one model found stands first under the search field.
        app.wait_text(step, "Projector", 30, (0, 80, 250, 40))
        app.drag((70, 97), (560, 560))
        block = app.wait_text(step, "Projector (PJLink)", 30, CANVAS)
        # The library shows every group again, as the next roads expect.
        app.click(*LIBRARY_SEARCH)
        app.key("ctrl+a", "BackSpace", "Return")
        app.wait_text(step, "User Interfaces", 30, PALETTE)
        label = self.ip_dialog(app, step, block, "Setup IP Address")
        app.wait_text(step, "Password", 30, (label[0] - 50, label[1], 600, 120))
        app.shot("projector-ip-dialog")
        # The address field holds the keyboard as the dialog opens; Return
        # takes the address and presses Ok.
        app.type(PROJECTOR)
        app.key("Return")
        app.wait_gone(step, "Device IP", 30, MIDDLE)

        lamp, on = self.panel_first_opened_on(app, block)

        step = "online: the projector takes the panel's Off and On and the lamp follows them"
        told = len(self.projector.lines())
        app.click(on[0] + 140, on[1])
        app.wait_for(step, "the projector switched to standby by \"%1POWR 0\"",
                     lambda: ("%1POWR 0", False) in self.projector.lines()[told:], 30)
        app.wait_for(step, "the lamp dark and Off lit by the projector's answer",
                     lambda: power_showing(app, lamp, on, POWER_STANDBY), 30)
        app.shot("projector-standby")
        app.click(*on)
        app.wait_for(step, "the projector switched on by \"%1POWR 1\"",
                     lambda: ("%1POWR 1", False) in self.projector.lines()[told:], 30)
        app.wait_for(step, "the lamp lit by the projector's answer", lambda: lamp_lit(app, lamp), 30)
        app.shot("projector-on")

        step = "authentication switched on at the projector: the refusal shown and logged once"
        # Off stands right of On; dark while the projector is on, it is
        # light under the veil of a control whose value is not known.
        off = (on[0] + 140, on[1])
        self.projector.start(PROJECTOR_PASSWORD)
        app.wait_for(step, "the lamp and the power buttons veiled, their state unknown",
                     lambda: not lamp_lit(app, lamp) and min(pixel(app, off)[:3]) > 120, 30)
        app.wait_for(step, "three rounds of queries refused",
                     lambda: [line for line, _ in self.projector.lines()].count("%1POWR ?") >= 3, 60)
        app.shot("projector-refused")
        refused = self.refusals(app)
        if len(refused) != 1:
            raise StepFailed("%s: the log tells of the refusal %d times: %s" % (step, len(refused), refused))

        step = "the Password set beside the address: the projector takes the commands again"
        self.back_to_design(app, step)
        label = self.ip_dialog(app, step, block, "Change IP setting")
        password = app.wait_text(step, "Password", 30, (label[0] - 50, label[1], 600, 120))
        # The value field stands 275 pixels right of the name's left edge.
        app.click(password[0] + 300, centre(password)[1])
        app.type(PROJECTOR_PASSWORD)
        app.shot("projector-password-typed")
        if app.find(PROJECTOR_PASSWORD, MIDDLE):
            raise StepFailed("%s: the password shows in the clear" % step)
        app.key("Return")
        app.wait_gone(step, "Device IP", 30, MIDDLE)
        lamp, on = self.projector_online(app, step, block)
        app.click(*on)
        app.wait_for(step, "the projector switched on by \"%1POWR 1\" with its digest",
                     lambda: ("%1POWR 1", True) in self.projector.lines(), 30)
        app.wait_for(step, "the lamp lit by the projector's answer", lambda: lamp_lit(app, lamp), 30)
        app.shot("projector-authenticated")
        saved = open(os.path.join(self.folder, "Amplifier.pjxml"), encoding="utf-8", errors="replace").read()
        if PROJECTOR_PASSWORD not in saved:
            raise StepFailed("%s: the saved project does not keep the projector's Password" % step)
        if any(PROJECTOR_PASSWORD in line for line in open(os.path.join(data_folder(app), "PelmorSystem.log"),
                                                          encoding="utf-8", errors="replace")):
            raise StepFailed("%s: the password stands in the log" % step)
        self.panel_of_projector_on(app, block, lamp, on)
        self.back_to_design(app, step)
        self.projector.stop()

    # --- the wall control -------------------------------------------------

    def wall_volume_control(self, app):
        step = "a Wall Volume Control's double-click"
        group = app.wait_text(step, "User Interfaces", 30, PALETTE)
        app.click(group[0] - 10, centre(group)[1])
        model = app.wait_text(step, "Wall Volume Control", 30, PALETTE, whole=True)
        windows = shown_windows()
        app.drag(centre(model), (900, 500))
        # The library's drag image is a window of its own that fades out after
        # the drop, and it shows the model's name centred on the drop point,
        # which is the dropped block's left edge. On a loaded machine it
        # stands for seconds: read then, the name was the image's, and the
        # double-click at its middle fell a few pixels either side of the
        # block's edge, beside it onto the canvas, whose rubber band took the
        # selection away. The block is looked for once the image has gone.
        app.wait_for(step, "the drag's image gone", lambda: shown_windows() <= windows, 30)
        block = app.wait_text(step, "Wall Volume Control", 30, CANVAS)
        app.wait_text(step, "Level", 30, (block[0] - 100, block[1], 300, 60))
        app.shot("wall-control-dropped")
        app.double_click(centre(block)[0], block[1] + 60)
        # Its model brings no control pages: a box says so, and Return closes it.
        app.wait_text(step, "its model brings", 30)
        app.shot("wall-control-double-clicked")
        app.key("Return")
        app.wait_gone(step, "its model brings", 30)
        # Nothing opens over the canvas, and the block stays selected with its
        # properties beside it.
        titles = app.find("Wall Volume Control", CANVAS)
        if len({box[1] // 8 for box in titles}) != 1:
            raise StepFailed("%s: a window opened over the canvas: %s" % (step, titles))
        app.wait_text(step, "Wall Volume Control", 30, (1340, 50, 260, 400))
        if not app.alive():
            raise StepFailed("%s: the application ended" % step)

    # --- the Halvercott DSP -----------------------------------------------

    def halvercott(self, app):
        step = "the Halvercott DSP's control window from its tile's menu"
        if not app.find("HALVERCOTT_DSP", TILES):
            app.click(*NETWORK_VIEW_BUTTON)
        # Its model line, in the tile's body (its name bar reads as any tile's).
        model = app.wait_text(step, "HALVERCOTT_DSP", 60, TILES)
        # The menu opens under the pointer, its first item there; the tile's
        # foot button of the same text stands lower. A release read late
        # takes the item at once, as it would for a person (serial bridge).
        where = (centre(model)[0], model[1] - 20)
        # The menu opens to either side of the pointer, as there is room.
        item = (max(0, where[0] - 330), where[1] - 5, 660, 35)
        # The window opens at the tile, the design's modules as blocks in it.
        window = (max(0, model[0] - 250), max(0, model[1] - 140), 720, 520)
        # A block's white name on its black bar reads badly beside the
        # window's title bar and frame: it is looked for in strips of the
        # window, each holding a row of blocks or two.
        def scaler_block():
            for top in range(window[1], window[1] + window[3] - 60, 50):
                boxes = app.find("Scaler1", (window[0], top, window[2], 110))
                if boxes:
                    return boxes[0]
            return None
        app.click(*where, button=3)
        def menu_or_window():
            if app.find("Open Device Configuration", item):
                return "menu"
            return "window" if scaler_block() else None
        if app.wait_for(step, '"Open Device Configuration" or the window on screen', menu_or_window, 30) == "menu":
            app.click_text(step, "Open Device Configuration", 30, item)
        block = app.wait_for(step, '"Scaler1" in the window', scaler_block, 60)
        app.shot("halvercott-window")

        step = "the Halvercott scaler's trim gain moved by the mouse"
        app.double_click(centre(block)[0], centre(block)[1] + 12)
        channel = app.wait_text(step, "In 1", 30, window)
        app.shot("halvercott-scaler")
        path = "/dspcName/0/Scaler1/trimGain/0/1"
        before = self.devsim.ask("halvercott value 0 " + path)
        # The first channel's fader stands under its heading, its knob at
        # 0 dB near the top of the track: taken by its grip and dragged down.
        knob = app.wait_for(step, "the first channel's fader knob, not greyed", lambda: fader_knob(app, channel), 30)
        thumb = centre(knob)
        app.drag(thumb, (thumb[0], thumb[1] + 60))
        app.wait_for(step, "devsim's Halvercott holding a moved trim gain",
                     lambda: (lambda held: held.startswith("ok ") and held != before)(self.devsim.ask("halvercott value 0 " + path)), 30)
        app.shot("halvercott-moved")


def fader_knob(app, heading):
    """The grip of the fader knob under a channel's heading (x, y, w, h), as a
    person sees it: the white bar across the knob, wider than tall, in the
    track below the heading, the one nearest the heading's middle (the next
    channel's fader stands beside). Where the heading stands is read from its
    words, which can read wider than they stand and take in the edge of their
    box: the grip is found in the picture, not at an offset from the words.
    None while no grip shows, or while the knob around it is greyed (the
    control waits for the device's value and takes no drag)."""
    middle = centre(heading)[0]
    below = (middle - 70, heading[1] + heading[3], 140, 160)
    grips = [box for box in app.blobs(((255, 255, 255),), below, least=20)
             if box[2] >= 10 and box[3] <= 6 and box[2] >= 2 * box[3]]
    if not grips:
        return None
    grip = min(grips, key=lambda box: abs(centre(box)[0] - middle))
    # The knob's body just above its grip is dark; the cover of a control
    # without its value lays a light veil over it.
    body = pixel(app, (centre(grip)[0], grip[1] - 3))
    return grip if max(body) < 0x80 else None


def recovery_file(devsim_binary, path, blocks=200):
    """The main board's recovery file (".xfw") devsim's boot loader takes for
    its procedure, as devsim writes it for a user who has no firmware release."""
    subprocess.run([devsim_binary, "--serial-pelmor", "mainio", "--kind", "2", "--write-image", path,
                    "--blocks", str(blocks)], check=True, stdout=subprocess.DEVNULL)
    return path


def start_loader(devsim_binary, home, folder):
    """devsim's main-board boot loader on a pseudo-terminal, linked into the
    serial-port folder of the application's data folder in home, where the
    application lists it as a port; its transcript in the output folder."""
    ports = os.path.join(home, ".config", "Pelmor (China)", "SerialPorts")
    os.makedirs(ports, exist_ok=True)
    transcript = open(os.path.join(folder, "bootloader.out"), "w")
    return subprocess.Popen([devsim_binary, "--serial-pelmor", "mainio", "--kind", "2", "--link", ports],
                            stdout=transcript, stderr=subprocess.STDOUT)


def usb_recovery(app, step, loader, firmware):
    """The main board's USB recovery as a user starts it, from Device
    Management > "Pelmor System (BIOS) Update" > "Main Board Update": the
    firmware file chosen, the simulated port chosen, the boot loader taken
    through its whole procedure. While it runs, the dialog's progress reads
    "Sending firmware data to device ..." in words, and the success is
    named; the outcome box's Ok closes the dialog too."""
    app.click_text(step, "Device Management", 30, MENU_BAR)
    app.click_text(step, "Pelmor System (BIOS) Update", 30, MENUS)
    app.click_text(step, "Main Board Update", 30, MENUS)
    question = app.wait_text(step, "Do you wish to proceed?", 30, MIDDLE)
    app.click_text(step, "Yes", 30, (question[0], question[1], 600, 100))
    app.wait_text(step, "Please select the firmware file to upgrade to", 30, MIDDLE)
    app.key("Return")
    choose_file(app, step, firmware)
    prompt = app.wait_text(step, "Please select the Serial Port for USB upgrade.", 60, MIDDLE)
    app.wait_text(step, "ttyUSB-devsim0", 30, (prompt[0] - 20, prompt[1], 500, 80))
    app.shot("serial-port")
    app.click_text(step, "Ok", 30, (prompt[0] - 20, prompt[1] + 60, 500, 100))
    # The blocks may go by faster than one reading of the screen: the dialog
    # is taken look after look until the loader's procedure has ended, and
    # the looks are read afterwards for the progress shown meanwhile.
    looks = []
    deadline = time.time() + 120 * SLACK
    while loader.poll() is None and time.time() < deadline:
        look = app.screen().crop((MIDDLE[0], MIDDLE[1], MIDDLE[0] + MIDDLE[2], MIDDLE[1] + MIDDLE[3]))
        if not looks or look.tobytes() != looks[-1].tobytes():
            looks.append(look)
        time.sleep(0.02)
    # The blocks go last: the looks are read from the end.
    shown = first_look_showing(looks[::-1], "Sending firmware data to device", (0, 0, MIDDLE[2], MIDDLE[3]))
    if shown is None:
        app.shot("no-progress")
        for k, look in enumerate(looks[-3:]):
            app.shot("recovery-look-%d" % k, look)
        raise StepFailed("%s: the progress never read \"Sending firmware data to device ...\"" % step)
    app.shot("recovery-progress", shown)
    app.wait_text(step, "Pelmor Main Board USB firmware upgrade successful.", 120, MIDDLE)
    app.shot("recovered")
    app.wait_for(step, "the boot loader's procedure ended well", lambda: loader.poll() is not None, 30)
    if loader.returncode != 0:
        raise StepFailed("%s: the boot loader ended with status %s" % (step, loader.returncode))
    # One Ok to press: the outcome box's closes the upgrade dialog with it.
    app.key("Return")
    app.wait_gone(step, "firmware upgrade successful", 30, MIDDLE)
    app.wait_gone(step, "Pelmor Main Board USB BIOS Update", 30, MIDDLE)


def main():
    binary, devsim_binary, folder = sys.argv[1], sys.argv[2], sys.argv[3]
    fresh_folder(folder)
    home = tempfile.mkdtemp(prefix="kavrel-roads-home-")
    firmware = recovery_file(devsim_binary, os.path.join(folder, "mainboard.xfw"))
    loader = start_loader(devsim_binary, home, folder)
    roads = Roads(Devsim(), home, folder)
    app = App(binary, folder, home=home)
    steps = [roads.first_start, roads.serial_bridge,
             lambda a: roads.main_board_recovery(a, loader, firmware),
             roads.lua_driver, roads.amplifier, roads.pjlink_projector, roads.wall_volume_control, roads.halvercott]
    try:
        return run_steps(app, steps, "the device roads walked")
    finally:
        roads.projector.stop()
        if loader.poll() is None:
            loader.terminate()
            loader.wait(30)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
