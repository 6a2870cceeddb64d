#!/usr/bin/env python3
"""A stand-in for the site manager box behind its web pages.

It plays the box's own programs that the server pages run, over one shared
parameter state, and the writer that feeds the pages' event pipes:

  websim.py --root R install             lays out R/bin (php_interface, tcpclient),
                                          R/tmp/pipe and R/state from R/conf/webserver.conf
  websim.py --root R php_interface readpage PAGE
  websim.py --root R php_interface read DEV NAME MOD CH AUX PARAM
  websim.py --root R tcpclient DEV 0 NAME MT W MOD CH AUX PARAM V
  websim.py --root R writer              heartbeats of every device, once a second
  websim.py --root R set DEV NAME MT MOD CH AUX PARAM V    a change made on the box
                                          (told to the pages only while the heartbeats are on)
  websim.py --root R send LINE           one raw line into every open pipe
  websim.py --root R heartbeats on|off   the switch the writer obeys
  websim.py --root R writes fail|work    whether tcpclient fails (status 1, the
                                          value left as it was) as when the device
                                          cannot be reached

State: R/state/values.json (key -> raw value), R/state/tcpclient.log and
R/state/readpage.log (one JSON line per call). Everything is local files and
named pipes; nothing touches the network.
"""
import errno
import fcntl
import json
import os
import sys
import time
import xml.etree.ElementTree as ET


def paths(root):
    return {
        "conf": os.path.join(root, "conf", "webserver.conf"),
        "state": os.path.join(root, "state"),
        "values": os.path.join(root, "state", "values.json"),
        "lock": os.path.join(root, "state", "values.lock"),
        "pipes": os.path.join(root, "tmp", "pipe"),
        "quiet": os.path.join(root, "state", "heartbeats-off"),
        "failing": os.path.join(root, "state", "writes-fail"),
        "bin": os.path.join(root, "bin"),
    }


def norm_dev(dev):
    """"0x0012345678AB" or "0012345678AB" -> "0x0012345678AB"."""
    d = dev[2:] if dev.lower().startswith("0x") else dev
    return "0x" + d.upper().rjust(12, "0")


def key_of(dev, name, mt, mod, ch, aux, param):
    return "|".join([norm_dev(dev), name, str(mt), str(mod), str(ch), str(aux), str(param)])


def conf_lines(root):
    tree = ET.parse(paths(root)["conf"])
    lines = []
    for dsp in tree.getroot().iter("DSP"):
        a = dsp.attrib
        pages = [int(p) for p in a.get("PAGE", "").replace(" ", "").split(",") if p.strip().isdigit()]
        lines.append((a["DEV"], a["NAME"], a["MT"], a["MOD"], a["CH"], a["AUX"], a["PARAM"], pages))
    return lines


class Locked:
    def __init__(self, root):
        self.p = paths(root)

    def __enter__(self):
        self.f = open(self.p["lock"], "a+")
        fcntl.flock(self.f, fcntl.LOCK_EX)
        try:
            with open(self.p["values"]) as f:
                self.values = json.load(f)
        except (OSError, ValueError):
            self.values = {}
        return self

    def save(self):
        tmp = self.p["values"] + ".tmp"
        with open(tmp, "w") as f:
            json.dump(self.values, f)
        os.replace(tmp, self.p["values"])

    def __exit__(self, *args):
        fcntl.flock(self.f, fcntl.LOCK_UN)
        self.f.close()


def log(root, name, record):
    with open(os.path.join(paths(root)["state"], name), "a") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        f.write(json.dumps(record) + "\n")


def dsp_line(dev, name, mt, mod, ch, aux, param, value):
    e = ET.Element("DSP", {"DEV": norm_dev(dev), "NAME": name, "MT": str(mt), "MOD": str(mod), "CH": str(ch),
                           "AUX": str(aux), "PARAM": str(param), "V": str(value)})
    return ET.tostring(e, encoding="unicode")


def send(root, line):
    """Writes line into every open pipe; a pipe nobody reads is skipped."""
    folder = paths(root)["pipes"]
    data = (line.rstrip("\n") + "\n").encode()
    sent = 0
    for name in sorted(os.listdir(folder)):
        if not name.startswith("pipe"):
            continue
        try:
            fd = os.open(os.path.join(folder, name), os.O_WRONLY | os.O_NONBLOCK)
        except OSError as e:
            if e.errno in (errno.ENXIO, errno.ENOENT):
                continue
            raise
        try:
            os.write(fd, data)
            sent += 1
        except OSError:
            pass
        finally:
            os.close(fd)
    return sent


def install(root):
    p = paths(root)
    for folder in (p["bin"], p["pipes"], p["state"]):
        os.makedirs(folder, exist_ok=True)
    me = os.path.abspath(__file__)
    for program in ("php_interface", "tcpclient"):
        target = os.path.join(p["bin"], program)
        with open(target, "w") as f:
            f.write('#!/bin/sh\nexec "%s" "%s" --root "%s" %s "$@"\n' % (sys.executable, me, os.path.abspath(root), program))
        os.chmod(target, 0o755)
    with Locked(root) as s:
        for dev, name, mt, mod, ch, aux, param, _ in conf_lines(root):
            s.values.setdefault(key_of(dev, name, mt, mod, ch, aux, param), 0)
        s.save()


def php_interface(root, args):
    if len(args) >= 2 and args[0] == "readpage":
        page = int(args[1])
        log(root, "readpage.log", {"page": page, "time": time.time()})
        with Locked(root) as s:
            for dev, name, mt, mod, ch, aux, param, pages in conf_lines(root):
                if page in pages:
                    print(dsp_line(dev, name, mt, mod, ch, aux, param, s.values.get(key_of(dev, name, mt, mod, ch, aux, param), 0)))
        return 0
    if len(args) >= 7 and args[0] == "read":
        dev, name, mod, ch, aux, param = args[1:7]
        with Locked(root) as s:
            for d, n, mt, m, c, a, pa, _ in conf_lines(root):
                if (norm_dev(d), n, m, c, a, pa) == (norm_dev(dev), name, mod, ch, aux, param):
                    print(dsp_line(d, n, mt, m, c, a, pa, s.values.get(key_of(d, n, mt, m, c, a, pa), 0)))
        return 0
    print("<ERROR>bad command</ERROR>")
    return 1


def set_value(root, dev, name, mt, mod, ch, aux, param, value):
    with Locked(root) as s:
        s.values[key_of(dev, name, mt, mod, ch, aux, param)] = int(value)
        s.save()
    # With the heartbeats off the devices are out of the box's reach: a
    # change made there reaches no page until a page reads it.
    if not os.path.exists(paths(root)["quiet"]):
        send(root, dsp_line(dev, name, mt, mod, ch, aux, param, int(value)))


def tcpclient(root, args):
    log(root, "tcpclient.log", {"args": args})
    if len(args) != 10 or args[1] != "0" or args[4] != "W" or len(args[0]) != 12:
        return 2
    if os.path.exists(paths(root)["failing"]):
        return 1
    dev, _, name, mt, _, mod, ch, aux, param, value = args
    set_value(root, dev, name, mt, mod, ch, aux, param, value)
    return 0


def writer(root):
    p = paths(root)
    devices = sorted({norm_dev(line[0]) for line in conf_lines(root)})
    while True:
        if not os.path.exists(p["quiet"]):
            for dev in devices:
                send(root, '<HEARTBEAT DEV="%s"/>' % dev)
        time.sleep(1.0)


def switch(marker, on):
    """A switch kept as a file that is there while it is on."""
    if on:
        open(marker, "w").close()
    elif os.path.exists(marker):
        os.remove(marker)


def main(argv):
    if len(argv) < 3 or argv[0] != "--root":
        print(__doc__)
        return 2
    root, command, args = argv[1], argv[2], argv[3:]
    if command == "install":
        install(root)
    elif command == "php_interface":
        return php_interface(root, args)
    elif command == "tcpclient":
        return tcpclient(root, args)
    elif command == "writer":
        writer(root)
    elif command == "set" and len(args) == 8:
        set_value(root, *args)
    elif command == "send" and len(args) == 1:
        print(send(root, args[0]))
    elif command == "heartbeats" and args in (["on"], ["off"]):
        switch(paths(root)["quiet"], args[0] == "off")
    elif command == "writes" and args in (["fail"], ["work"]):
        switch(paths(root)["failing"], args[0] == "fail")
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
