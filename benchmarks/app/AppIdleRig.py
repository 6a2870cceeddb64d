#!/usr/bin/env python3
"""The whole application idle with its main window, beside its anchors.

Device rigs side by side, in the same period: one with the simulated Pelmor
processors (200 by default), one with none, and one with the bare JUCE window
(bench_bare_window: the framework's own cost of an idle window, its repaint
tick among it). In each, under an X server of its own, the program starts;
KavrelDesigner with a fresh home holding only the settings a returning user
has (region and language answered, the start-up menu turned off: the
application opens on the network view, where a user with an empty project
watches the devices found). Once the devices are listed in its "Devices.xml"
(all of them; without devices, once the main window and its box are up) and
a settling spell has passed, every side measures at the same moments:

  - one window with the start-up Dante warning open (the rigs run no Dante
    monitoring service, so the application shows its warning at start-up);
  - Return closes the box, as a user would, the pointer goes to rest on the
    view's empty ground, and the windows of the steady state follow (three
    of 30 s by default).

For each window: the process's CPU share of a core (utime + stime of
/proc/PID/stat), the threads it started (every pthread_create is logged by
the preloaded XThreadStartLog, so that threads started and ended between two
looks count too) and the machine's load. The thread names that used the most
CPU in the last window are listed per side, each name's threads summed (the
preloaded library lets the framework name threads whose names are longer
than the kernel's 15 characters by their first 15).

Usage: AppIdleRig.py --app KavrelDesigner --devsim devsim --preload libkavrel_thread_start_log.so
                     --rig RunInDeviceRig.sh [--bare bench_bare_window] [--devices 200]
                     [--windows 3] [--seconds 30] [--settle 20] [--refresh 60]
--refresh gives each X server's screen a monitor's rate (Xvfb's own screen has
none, and JUCE then ticks its window timer at a 100 Hz fallback).
build/<dir>/benchmarks/RunAppIdleRigBenchmark.sh runs it with that build's
programs; a later --app measures another build's application against them.
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

# What the application keeps after a first start whose region and language
# were taken as offered, with "Do not show this menu at next startup" ticked.
SETTINGS = """<?xml version="1.0" encoding="utf-8" ?>
<KAVREL>
  <KAVREL_HEADER XML_TYPE="4" XML_CONSOLE_APP="PelmorConsole" XML_APP_VERSION="4.9.0.1" XML_OEM_ID="7"></KAVREL_HEADER>
<SYSTEM_SETTINGS LANGUAGE="0" REGION="6" DISPLAY_STARTUP="FALSE" LAST_USED_IP="198.18.0.1" \
LAST_USED_MAC="00-00-00-00-00-65" CONSOLE_EDITING_SIMPLIFY_COUNT="0" OFFLINE_TORANCE="3" FULL_PARAM_READ="TRUE" \
DSP_PERIODIC_READ="0" DSP_3RD_PARTY_PERIODIC_READ="5" SELECTED_FONT_0="Liberation Sans" FONT_SIZE_0="2" \
DISPLAY_NEW_VERSION_MSG="TRUE">
</SYSTEM_SETTINGS>
</KAVREL>
"""
DATA_FOLDER = os.path.join(".config", "Pelmor (China)")
TICKS = os.sysconf("SC_CLK_TCK")
SCREEN = "-screen 0 1920x1080x24 -nolisten tcp"


def process_ticks(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def thread_times(pid):
    """CPU time of each living thread in seconds, to the nanosecond
    (schedstat: the ticks of stat round each of hundreds of threads down),
    with its name: {tid: (name, seconds)}."""
    threads = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as comm:
                name = comm.read().strip()
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as stat:
                threads[int(tid)] = (name, int(stat.read().split()[0]) * 1e-9)
        except (OSError, ValueError, IndexError):
            pass
    return threads


def load():
    with open("/proc/loadavg") as average:
        return float(average.read().split()[0])


def listed_devices(home):
    """Devices the application lists in its Devices.xml (None before it writes one)."""
    try:
        root = ElementTree.parse(os.path.join(home, DATA_FOLDER, "Devices.xml")).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    found = root.find("DEVICES")
    return len(found) if found is not None else None


def starts_between(log, begin, end):
    count = 0
    try:
        with open(log) as lines:
            for line in lines:
                parts = line.split()
                if len(parts) >= 2 and parts[0] == "start" and begin <= float(parts[1]) < end:
                    count += 1
    except OSError:
        pass
    return count


class XrrModeInfo(ctypes.Structure):
    _fields_ = [("id", ctypes.c_ulong), ("width", ctypes.c_uint), ("height", ctypes.c_uint),
                ("dotClock", ctypes.c_ulong), ("hSyncStart", ctypes.c_uint), ("hSyncEnd", ctypes.c_uint),
                ("hTotal", ctypes.c_uint), ("hSkew", ctypes.c_uint), ("vSyncStart", ctypes.c_uint),
                ("vSyncEnd", ctypes.c_uint), ("vTotal", ctypes.c_uint), ("name", ctypes.c_char_p),
                ("nameLength", ctypes.c_uint), ("modeFlags", ctypes.c_ulong)]


class XrrScreenResources(ctypes.Structure):
    _fields_ = [("timestamp", ctypes.c_ulong), ("configTimestamp", ctypes.c_ulong),
                ("ncrtc", ctypes.c_int), ("crtcs", ctypes.POINTER(ctypes.c_ulong)),
                ("noutput", ctypes.c_int), ("outputs", ctypes.POINTER(ctypes.c_ulong)),
                ("nmode", ctypes.c_int), ("modes", ctypes.POINTER(XrrModeInfo))]


def give_screen_a_rate(hertz):
    """Makes Xvfb's screen look like a monitor's: a 1920 x 1080 mode with a
    dot clock giving the rate, on its one output, and the work area a desktop's
    window manager announces. Xvfb's own mode has no dot clock, and JUCE then
    ticks a window's vblank timer at its 100 Hz fallback. The mode lasts while
    the returned connection stays open."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    xrandr = ctypes.CDLL(ctypes.util.find_library("Xrandr"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xrandr.XRRGetScreenResources.restype = ctypes.POINTER(XrrScreenResources)
    xrandr.XRRGetScreenResources.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xrandr.XRRCreateMode.restype = ctypes.c_ulong
    xrandr.XRRCreateMode.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XrrModeInfo)]
    xrandr.XRRAddOutputMode.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
    xrandr.XRRSetCrtcConfig.argtypes = [ctypes.c_void_p, ctypes.POINTER(XrrScreenResources), ctypes.c_ulong,
                                        ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ushort,
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("no X display for the screen's rate")
    root = x11.XDefaultRootWindow(display)
    resources = xrandr.XRRGetScreenResources(display, root).contents
    # CEA-861's 1080p timing: 2200 x 1125 in all, so the clock gives the rate.
    mode = XrrModeInfo(0, 1920, 1080, int(2200 * 1125 * hertz), 2008, 2052, 2200, 0, 1084, 1089, 1125, b"rig", 3, 0)
    made = xrandr.XRRCreateMode(display, root, ctypes.byref(mode))
    output = resources.outputs[0]
    xrandr.XRRAddOutputMode(display, output, made)
    outputs = (ctypes.c_ulong * 1)(output)
    if xrandr.XRRSetCrtcConfig(display, ctypes.byref(resources), resources.crtcs[0], 0, 0, 0, made, 1, outputs, 1):
        raise RuntimeError("Xvfb did not take a mode of %g Hz" % hertz)
    area = (ctypes.c_long * 4)(0, 0, 1920, 1080)
    x11.XChangeProperty(display, root, x11.XInternAtom(display, b"_NET_WORKAREA", 0), 6, 32, 0, area, 4)
    x11.XSync(display, 0)
    return display


def box_windows():
    """Visible windows other than the main window's: the open message boxes."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                           capture_output=True, text=True).stdout.split()
    names = []
    for window in found:
        name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip()
        names.append(name)
    return names


def inside(arguments):
    """One side, run in its rig under its X server: the result as JSON into --result."""
    home = tempfile.mkdtemp(prefix="kavrel-idle-home-")
    os.makedirs(os.path.join(home, DATA_FOLDER))
    with open(os.path.join(home, DATA_FOLDER, "Settings.xml"), "w") as settings:
        settings.write(SETTINGS)
    log = os.path.join(home, "threads.log")
    environment = dict(os.environ, HOME=home, KAVREL_THREAD_START_LOG=log, LD_PRELOAD=arguments.preload)
    environment.pop("XDG_CONFIG_HOME", None)
    result = {"devices": arguments.devices, "windows": []}
    # Held open to the end: the screen's mode goes with the connection.
    screen = give_screen_a_rate(arguments.refresh) if arguments.refresh > 0 else None  # noqa: F841
    output = open(os.path.join(home, "application.out"), "w")
    # The pointer rests on the network view's empty ground, right of the
    # tiles, where no tool tip comes.
    subprocess.run(["xdotool", "mousemove", "1850", "600"])
    app = subprocess.Popen([arguments.app], env=environment, cwd=home, stdout=output, stderr=subprocess.STDOUT)
    try:
        began = time.monotonic()
        while time.monotonic() - began < 300:
            if app.poll() is not None:
                raise RuntimeError("the application ended with %d" % app.returncode)
            listed = listed_devices(home)
            # Without devices the list is never written: the anchor waits for
            # the main window and its box instead, the bare window for itself.
            if arguments.bare:
                if box_windows():
                    break
            elif listed == arguments.devices if arguments.devices > 0 else len(box_windows()) > 1:
                break
            time.sleep(0.5)
        else:
            raise RuntimeError("the application listed %s of %d devices" % (listed_devices(home), arguments.devices))
        result["found_seconds"] = time.monotonic() - began
        time.sleep(arguments.settle)

        # Both sides measure at the same moments.
        with open(os.path.join(arguments.meet, arguments.side), "w") as ready:
            ready.write("%f" % time.monotonic())
        while len(os.listdir(arguments.meet)) < arguments.sides:
            time.sleep(0.1)
        start = max(float(open(os.path.join(arguments.meet, name)).read()) for name in os.listdir(arguments.meet)) + 1
        time.sleep(max(0, start - time.monotonic()))

        def window(kind):
            before, threads_before, begin = process_ticks(app.pid), thread_times(app.pid), time.monotonic()
            time.sleep(arguments.seconds)
            after, threads_after, end = process_ticks(app.pid), thread_times(app.pid), time.monotonic()
            # Threads of one name (a connection's or a pool's) are summed:
            # two hundred devices' connections cost little each.
            names = {}
            for tid, (name, used) in threads_after.items():
                if tid in threads_before:
                    key = "main" if tid == app.pid else name
                    count, total = names.get(key, (0, 0.0))
                    names[key] = (count + 1, total + used - threads_before[tid][1])
            busiest = sorted(((total, name, count) for name, (count, total) in names.items()), reverse=True)[:8]
            result["windows"].append({
                "kind": kind,
                "percent": (after - before) / TICKS / (end - begin) * 100.0,
                "started": starts_between(log, begin, end),
                "load": load(),
                "threads": len(threads_after),
                "busiest": [[name, count, used / (end - begin) * 100.0] for used, name, count in busiest if used > 0],
            })

        boxes = box_windows()
        result["boxes"] = boxes
        window("box open")
        subprocess.run(["xdotool", "key", "Return"])
        # The box took the pointer to its middle, over a tile whose tool tip
        # (a window of its own) would stay up: the pointer goes back to rest.
        subprocess.run(["xdotool", "mousemove", "1850", "600"])
        time.sleep(5)
        result["boxes_after"] = box_windows()
        for _ in range(arguments.windows):
            window("steady")
        result["pid"] = app.pid
    except Exception as failure:  # noqa: BLE001 - a side that fails says why in the result
        result["failed"] = str(failure)
    finally:
        app.terminate()
        try:
            app.wait(60)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
        output.close()
        with open(arguments.result, "w") as written:
            json.dump(result, written)
        shutil.rmtree(home, ignore_errors=True)


def side(arguments, name, program, devices, meet, result, bare=False):
    rig = [arguments.rig, "--devices", "pelmor:%d" % devices, "--devsim", arguments.devsim, "--seconds", "1800", "--",
           "xvfb-run", "-a", "-s", SCREEN, sys.executable, os.path.abspath(__file__), "--inside",
           "--side", name, "--meet", meet, "--sides", str(arguments.sides), "--result", result, "--app", program,
           "--preload", arguments.preload, "--devices", str(devices), "--windows", str(arguments.windows),
           "--seconds", str(arguments.seconds), "--settle", str(arguments.settle), "--refresh", str(arguments.refresh)] \
        + (["--bare", "yes"] if bare else [])
    return subprocess.Popen(rig, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--preload", required=True)
    parser.add_argument("--bare", help="the bare JUCE window (bench_bare_window): the framework's own floor")
    parser.add_argument("--devsim")
    parser.add_argument("--rig")
    parser.add_argument("--devices", type=int, default=200)
    parser.add_argument("--windows", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--settle", type=float, default=20)
    parser.add_argument("--refresh", type=float, default=0,
                        help="give the X server's screen this rate, as a monitor has (0: Xvfb's own, no rate)")
    parser.add_argument("--inside", action="store_true")
    parser.add_argument("--side")
    parser.add_argument("--sides", type=int)
    parser.add_argument("--meet")
    parser.add_argument("--result")
    arguments = parser.parse_args()
    arguments.preload = os.path.abspath(arguments.preload)
    if arguments.inside:
        inside(arguments)
        return 0

    folder = tempfile.mkdtemp(prefix="kavrel-idle-")
    meet = os.path.join(folder, "meet")
    os.makedirs(meet)
    names = ["devices", "anchor"] + (["bare"] if arguments.bare else [])
    arguments.sides = len(names)
    results = {name: os.path.join(folder, name + ".json") for name in names}
    rigs = []
    for name in names:
        if rigs:
            # Two xvfb-run -a started at once may pick the same display.
            time.sleep(3)
        program = arguments.bare if name == "bare" else arguments.app
        devices = arguments.devices if name == "devices" else 0
        rigs.append(side(arguments, name, program, devices, meet, results[name], bare=name == "bare"))
    for rig in rigs:
        rig.wait()
    sides = {}
    for name, path in results.items():
        try:
            with open(path) as read:
                sides[name] = json.load(read)
        except (OSError, ValueError):
            sides[name] = {"failed": "no result"}
    shutil.rmtree(folder, ignore_errors=True)

    status = 0
    for name in names:
        if "failed" in sides[name]:
            print("%s side failed: %s" % (name, sides[name]["failed"]))
            status = 1
    if status:
        return status

    print("application %s, %d devices (found in %.1f s) against none%s; screen %s; load %.2f at the end"
          % (arguments.app, arguments.devices, sides["devices"]["found_seconds"],
             " and the bare window" if arguments.bare else "",
             "%g Hz" % arguments.refresh if arguments.refresh > 0 else "Xvfb's, no rate", load()))
    print("windows open with the box: %s; after Return: %s" % (sides["devices"]["boxes"], sides["devices"]["boxes_after"]))
    print("%-7s %-9s" % ("window", "kind") + "".join("%12s %8s" % (name + " %", "started") for name in names) + "   load")
    for n in range(len(sides["devices"]["windows"])):
        row = [sides[name]["windows"][n] for name in names]
        print("%-7d %-9s" % (n, row[0]["kind"]) + "".join("%12.2f %8d" % (w["percent"], w["started"]) for w in row)
              + "   %.2f" % row[0]["load"])
    steady = {name: statistics.median(w["percent"] for w in sides[name]["windows"] if w["kind"] == "steady")
              for name in names}
    print("steady median, %% of a core: devices %.2f (goal under 2), anchor %.2f, difference %.2f%s"
          % (steady["devices"], steady["anchor"], steady["devices"] - steady["anchor"],
             ", bare window %.2f" % steady["bare"] if arguments.bare else ""))
    print("box open less steady: devices %+.2f, anchor %+.2f"
          % tuple(sides[name]["windows"][0]["percent"] - steady[name] for name in ("devices", "anchor")))
    print("threads started in the steady windows: " + ", ".join(
        "%s %d" % (name, sum(w["started"] for w in sides[name]["windows"] if w["kind"] == "steady")) for name in names)
          + " (goal 0)")
    for name in names:
        for n in (0, len(sides[name]["windows"]) - 1):
            shown = sides[name]["windows"][n]
            print("%s side, window %d, %d threads; the busiest names (%% of a core, threads): %s"
                  % (name, n, shown["threads"], ", ".join('"%s" %.3f (%d)' % (t, p, c) for t, c, p in shown["busiest"])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
