"""What both drivers of the on-screen walks stand on: xdotool run against the
X server, windows found by name, the middle of a box, the display a walk
needs, and devsim's control channel. OnScreenHarness.py (the walks of the
harness programs) and ../app/journey/AppOnScreen.py (the walks of the real
application) build on it; a walk imports one of those, not this.
"""

import os
import re
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def xdotool(*arguments, error=AssertionError, check=True, timeout=30):
    """Runs xdotool and gives the finished run. A busy X server now and then
    refuses a new client: the same input is sent again, for a refusal is not
    an event that reached the window. With check, any other failure raises
    error; without, the run is given as it ended."""
    for attempt in range(20):
        done = subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=timeout)
        if done.returncode == 0:
            return done
        if "open display" not in done.stderr or attempt == 19:
            if not check:
                return done
            raise error("xdotool %s: %s" % (" ".join(arguments), done.stderr.strip()))
        time.sleep(0.5)


def window_shown(title):
    """True while a window whose name matches title (a regular expression) is
    viewable."""
    found = xdotool("search", "--onlyvisible", "--name", title, check=False)
    return found.returncode == 0 and found.stdout.strip() != ""


def shown_windows():
    """How many top-level windows are viewable now, named or not (a drag's
    image is a window without a name)."""
    found = xdotool("search", "--onlyvisible", "--maxdepth", "1", "--class", "", check=False)
    return len(found.stdout.split()) if found.returncode == 0 else 0


def top_windows(hidden=False):
    """(id, name, x, y, width, height, shown) of the server's top-level
    windows, the front one first (as xwininfo lists them); those not
    viewable only with hidden."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, timeout=20).stdout
    result = []
    for line in tree.splitlines():
        found = re.match(r'\s+(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', line)
        if found is None:
            continue
        window, name, width, height, x, y = found.groups()
        state = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=20).stdout
        shown = "IsViewable" in state
        if shown or hidden:
            result.append((str(int(window, 16)), name or "", int(x), int(y), int(width), int(height), shown))
    return result


def window_stack():
    """The top-level windows, the front one first, with their names, places and
    whether they are mapped: what a time-out prints, so that a window
    standing behind another, or never made, can be told apart afterwards."""
    try:
        return "\n".join("%s %s %r %dx%d+%d+%d" % ("shown " if w[6] else "hidden", w[0], w[1], w[4], w[5], w[2], w[3])
                         for w in top_windows(hidden=True))
    except (OSError, subprocess.SubprocessError) as failure:
        return "no window list: %s" % failure


def centre(box):
    """The middle of a box (x, y, w, h)."""
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


def on_a_display(screen):
    """Returns when there is a display; without one, runs the walk again on an
    X server of its own (RunOnOwnDisplay.sh) with a screen of that size
    (WxHxD), and does not return."""
    if os.environ.get("DISPLAY"):
        return
    runner = os.path.join(HERE, "RunOnOwnDisplay.sh")
    os.execv(runner, [runner, "--screen", screen, sys.executable, os.path.abspath(sys.argv[0]), *sys.argv[1:]])


class Devsim:
    """devsim's control channel: one command a line, one answer a line."""

    def __init__(self, address=None, timeout=20):
        address = address or os.environ["KAVREL_DEVSIM_CONTROL"]
        host, port = address.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        self.reader = self.sock.makefile("r")

    def ask(self, command):
        self.sock.sendall((command + "\n").encode())
        return self.reader.readline().strip()

    def close(self):
        self.reader.close()
        self.sock.close()


def devsim(command, timeout=10):
    """One command to devsim's control channel on a connection of its own; its
    one-line answer."""
    channel = Devsim(timeout=timeout)
    try:
        return channel.ask(command)
    finally:
        channel.close()
