#!/usr/bin/env python3
"""The real application started and quit the way a user does.

The program starts in a fresh home, in a network namespace of its own that
holds only the loopback, on an X server of its own (RunOnOwnDisplay.sh). As on
a first installation it asks for the region and the language (both answered
with Return, keeping what it offers), then finds no network and asks whether
to start in offline editing mode: Return answers Yes, and Return takes the
start-up dialog's offered choice. Once it has made its new project, File > Exit is chosen (the menu opened with the mouse, its last
item taken with the keys) and any save question answered No with
the mouse. The program must end by itself within QUIT_BOUND seconds with
exit status 0, and its output must hold no sanitizer report and no X error:
its singletons go while the framework still runs.

Usage: StartAndQuitOnScreen.py <KavrelDesigner>
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

MAIN_TITLE = "Kavrel Designer (China)"
QUIT_BOUND = 30.0
STEP = 0.3

# Reports of faults at the end of a program: sanitizers, the X server's
# refusals, the framework's assertions.
FAULTS = re.compile(r"ERROR: AddressSanitizer|runtime error:|X Error|X returned|BadCursor|BadWindow|JUCE Assertion|Segmentation fault")

# The walks' shared checks, read from the source tree (which gets no
# compiled copies).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import OnScreenHarness as onscreen  # noqa: E402
from OnScreenHarness import expect, failures  # noqa: E402


def xdo(*arguments):
    # A key for a window already gone fails, and is no fault of the program.
    return onscreen.xdotool(*arguments, check=False, timeout=20)


def windows():
    """(id, name, x, y, width, height) of every top-level window on screen."""
    return [w[:6] for w in onscreen.top_windows()]


def named(name):
    return [w for w in windows() if w[1] == name]


def boxes():
    """Small windows of the program's own: message boxes and dialogs."""
    return [w for w in windows() if w[1] not in ("", MAIN_TITLE, "menu") and w[4] < 1000]


def poll(what, test, timeout, process):
    """test's value once it has one within timeout seconds, else None."""
    deadline = time.time() + timeout
    while True:
        value = test()
        if value:
            return value
        if process.poll() is not None:
            raise AssertionError("the program ended (status %d) while waiting for %s" % (process.returncode, what))
        if time.time() >= deadline:
            return None
        time.sleep(0.2)


def wait_for(what, test, timeout, process):
    value = poll(what, test, timeout, process)
    if not value:
        raise AssertionError("no %s within %d s; windows: %r" % (what, timeout, windows()))
    print("ok   %s" % what)
    return value


def return_until_gone(process, what, window):
    """Return sent to one window until it is gone.

    A key sent to a window before it holds the keyboard is lost; Return is
    then pressed again, as a person would. Always to that window only: on a
    loaded machine the first may still be on its way, and a second on the
    keyboard would then choose in the window that follows."""
    answered = lambda: window not in [w[0] for w in windows()]
    time.sleep(STEP)
    xdo("key", "--window", window, "Return")
    for _ in range(4):
        if poll(what, answered, 5, process):
            break
        xdo("key", "--window", window, "Return")
    wait_for("%s answered" % what, answered, 10, process)


def press_return(process, what, name):
    return_until_gone(process, what, wait_for(what, lambda: named(name), 90, process)[0][0])


def start_and_quit(app, home, output):
    environment = dict(os.environ, HOME=home, ASAN_OPTIONS="detect_leaks=0")
    launch = ["unshare", "--net", "sh", "-c", 'ip link set lo up && exec "$@"', "sh", app]
    process = subprocess.Popen(launch, env=environment, stdout=output, stderr=subprocess.STDOUT)

    try:
        wait_for("main window", lambda: named(MAIN_TITLE), 90, process)
        press_return(process, "region question", "Region Setup")
        press_return(process, "language question", "Language Setup")

        # Only the loopback here: the offline question, in a box of its own.
        box = wait_for("offline question", boxes, 90, process)[0]
        return_until_gone(process, "offline question", box[0])

        # The start-up choices: Return takes the offered one, a new project.
        press_return(process, "start-up choices", "Designer Application Startup")

        # File > Exit: the menu bar's first menu, its last item. Keys that
        # reach the menu before it holds the keyboard are lost: the menu is
        # then closed and opened again.
        main = named(MAIN_TITLE)[0]
        exited = False
        question = None
        for attempt in range(3):
            xdo("mousemove", str(main[2] + 20), str(main[3] + 10))
            xdo("click", "1")
            wait_for("File menu", lambda: named("menu"), 20, process)
            time.sleep(STEP)
            xdo("key", "Up")
            time.sleep(STEP)
            xdo("key", "Return")
            asked = time.time()
            # The new project made at start-up is untouched: Exit asks
            # nothing about it and the program ends; a question, if one
            # comes, is answered with its middle button (not saved).
            deadline = time.time() + 10
            while time.time() < deadline and process.poll() is None and not boxes():
                time.sleep(0.2)
            if process.poll() is not None:
                exited = True
                break
            if boxes():
                question = boxes()[0]
                break
            xdo("key", "Escape")
            wait_for("File menu closed", lambda: not named("menu"), 10, process)
        if not exited and question is None:
            raise AssertionError("File > Exit did nothing in three attempts; windows: %r" % windows())

        if question is not None:
            time.sleep(STEP)
            _, name, x, y, width, height = question
            print("     the question: %r %dx%d" % (name, width, height))
            xdo("mousemove", str(x + width // 2), str(y + height - 22))
            time.sleep(STEP)
            xdo("click", "1")
            asked = time.time()

        try:
            process.wait(timeout=QUIT_BOUND)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end within %.0f s of Exit; windows: %r" % (QUIT_BOUND, windows()))

        print("     the program ended %.1f s after Exit" % (time.time() - asked))
        return process.returncode
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    app = sys.argv[1]
    onscreen.on_a_display("1600x1000x24")

    home = tempfile.mkdtemp(prefix="startquit-")
    try:
        with tempfile.TemporaryFile("w+", errors="replace") as output:
            try:
                status = start_and_quit(app, home, output)
                expect("exit status", status, 0)
            except AssertionError as error:
                failures.append(str(error))
                print("FAIL", error)
            output.seek(0)
            text = output.read()
        faults = [line for line in text.splitlines() if FAULTS.search(line)]
        expect("faults reported by the program", faults[:5], [])
        expect("settings saved", os.path.isfile(os.path.join(home, ".config", "Pelmor (China)", "Settings.xml")), True)
        if failures:
            print("the program's output, its end:")
            print("\n".join(text.splitlines()[-40:]))
    finally:
        shutil.rmtree(home, ignore_errors=True)

    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
