"""What the on-screen walks share: a harness program started with --control
and asked over its standard input, the X server's pointer and keys driven
with xdotool, the checks counted, and the frame of a walk's main (usage,
tools, its own X server when there is no display). The X server's side is
OnScreenBase.py's, which the real application's walks share as well.

A walk imports it from the source tree, which gets no compiled copies:

    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.join(<the walk's folder>, ..., "support"))
    import OnScreenHarness as onscreen
"""

import json
import os
import shutil
import subprocess
import sys
import time

from OnScreenBase import centre, on_a_display, top_windows, window_shown, xdotool  # noqa: F401 - the walks' names

STEP = 0.06            # seconds between two input events
SETTLE = 0.4           # seconds for the harness to act on a gesture and repaint

failures = []


def expect(what, actual, expected):
    if actual != expected:
        failures.append("%s: got %s, expected %s" % (what, actual, expected))
        print("FAILED", what, "\n   got:     ", actual, "\n   expected:", expected)
    else:
        print("ok", what)


def arguments(doc, rig=None):
    """The walk's program and output folder from the command line, once the
    tools are there; without a display the walk runs again on one of its own.
    With rig, it also needs the device rig that script sets up."""
    if len(sys.argv) != 3:
        sys.exit(doc)

    program, folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])

    if shutil.which("xdotool") is None:
        sys.exit("xdotool is missing (scripts/deps installs it)")

    if rig is not None and "KAVREL_DEVSIM_CONTROL" not in os.environ:
        sys.exit("needs the device rig (%s)" % rig)

    on_a_display("1400x900x24")

    os.makedirs(folder, exist_ok=True)
    return program, folder


def finish(title):
    """Ends the walk: with the count of unexpected steps, if any."""
    if failures:
        sys.exit("%s: %d steps not as expected" % (title, len(failures)))
    print("%s: all steps as expected" % title)


class Harness:
    """A harness program under test. Subclasses name the window (TITLE), say
    when the program has come up (came_up) and where a click changes nothing
    (idle_point); the first click heard ends the start."""

    TITLE = None            # the window's name, a regular expression; None skips the check
    POINTER = (1390, 890)   # where the pointer waits while the window comes
    SHOW_TIMEOUT = 60

    def __init__(self, program, folder, *options, home=None):
        self.folder = folder
        environment = dict(os.environ)
        # The harness's own leaks are not what a walk is about; the test
        # programs check those.
        environment["ASAN_OPTIONS"] = "detect_leaks=0"
        if home is not None:
            environment["HOME"] = home
        # The pointer starts away from where the window comes, so that the
        # window's first pointer event is the walk's own.
        xdotool("mousemove", *map(str, self.POINTER))
        self.process = subprocess.Popen([program, "--control", *options], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, cwd=folder, text=True, env=environment)
        deadline = time.time() + self.SHOW_TIMEOUT
        while True:
            state = self.dump()
            if self.came_up(state) and (self.TITLE is None or window_shown(self.TITLE)):
                break
            if time.time() > deadline:
                raise AssertionError("the window did not show")
            time.sleep(0.2)
        self.shown(state)
        time.sleep(SETTLE)
        self.hear_first_click()

    def came_up(self, state):
        return state["shown"]

    def shown(self, state):
        """Called once with the first state in which the window came up."""

    def idle_point(self, state):
        """Where the start's clicks go: a place where a click changes nothing;
        None when the walk needs no click to start."""
        return None

    def hear_first_click(self):
        # In its first moments a freshly started window (a sanitizer build,
        # fonts still loading) may let a press go by: clicks on an idle spot
        # until one is heard.
        point = self.idle_point(self.dump())
        if point is None:
            return
        for attempt in range(20):
            self.click(*point)
            time.sleep(SETTLE)
            if self.dump()["presses"] > 0:
                break
        else:
            raise AssertionError("the window hears no click")
        print("clicks heard after", attempt + 1, "tries")

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise AssertionError("the harness ended while asked: " + command)
        return answer.strip()

    def dump(self):
        return json.loads(self.ask("dump"))

    def settled(self):
        """The state once two dumps in a row are alike (the count of presses
        aside); a loaded machine may take longer than SETTLE."""
        time.sleep(SETTLE)
        state = self.dump()
        deadline = time.time() + 10
        while time.time() < deadline:
            time.sleep(0.2)
            again = self.dump()
            if {**again, "presses": 0} == {**state, "presses": 0}:
                return again
            state = again
        return state

    def first_state(self, test, timeout):
        """The first state dump for which test holds and True; once timeout
        seconds have passed, the last one and False."""
        deadline = time.time() + timeout
        while True:
            state = self.dump()
            if test(state):
                return state, True
            if time.time() > deadline:
                return state, False
            time.sleep(0.1)

    def wait_for(self, what, test, timeout=10):
        """The first state dump for which test holds; after timeout seconds
        the last one, the step counted as failed."""
        state, held = self.first_state(test, timeout)
        if not held:
            failures.append("timed out waiting for " + what)
            print("FAILED waiting for", what, "\n   state:", json.dumps(state)[:600])
        return state

    def settled_to(self, what, part, expected, timeout=15):
        """The first state whose part is what a gesture must have made it,
        checked as expect does once timeout seconds have passed. Two alike
        dumps in a row do not prove a gesture was handled: on a loaded machine
        its events can still be on their way when they are taken."""
        state, _ = self.first_state(lambda state: part(state) == expected, timeout)
        expect(what, part(state), expected)
        return state

    def click_until(self, what, point, part, expected, tries=3, timeout=8):
        """Clicks at point until part of the state is expected: a loaded X
        server now and then loses a click that a window hears at once
        otherwise (see hear_first_click). Only for clicks that take a state
        to a given value, never for ones that toggle it back and forth."""
        for _ in range(tries):
            self.click(*point)
            state, held = self.first_state(lambda state: part(state) == expected, timeout)
            if held:
                return state
        expect(what, part(state), expected)
        return state

    def shot(self, name, part=""):
        time.sleep(SETTLE)
        answer = self.ask(("shot %s %s" % (name, part)).strip())
        if answer != "ok " + name:
            raise AssertionError("no picture: " + answer)
        print("picture:", os.path.join(self.folder, name))

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                raise AssertionError("the harness did not end when asked")
        if self.process.returncode != 0:
            raise AssertionError("the harness ended with %d" % self.process.returncode)

    def xdo(self, *arguments):
        xdotool(*arguments)
        time.sleep(STEP)

    def move(self, x, y):
        self.xdo("mousemove", str(x), str(y))

    def click(self, x, y, modifier=None, button=1):
        self.move(x, y)
        if modifier:
            self.xdo("keydown", modifier)
        self.xdo("click", str(button))
        if modifier:
            self.xdo("keyup", modifier)

    def drag(self, start, offset, steps=6):
        self.press_and_move(start, offset, steps)
        self.release()

    def press_and_move(self, start, offset, steps=6):
        """Presses the left button at start and moves by offset in steps;
        the button stays down."""
        self.move(*start)
        self.xdo("mousedown", "1")
        for k in range(1, steps + 1):
            self.move(start[0] + round(offset[0] * k / steps), start[1] + round(offset[1] * k / steps))
        time.sleep(SETTLE)

    def release(self):
        self.xdo("mouseup", "1")

    def key(self, name):
        self.xdo("key", name)

    def type(self, text):
        self.xdo("type", "--delay", "40", text)
