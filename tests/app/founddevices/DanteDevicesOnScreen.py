#!/usr/bin/env python3
"""Dante devices in the real console, used as a person would use it.

Runs in the device rig beside devsim's 16 Dante devices, with the stand-in
for the local Dante services in the console's namespace. Starts the console
harness (kavrel_founddevices --control) with a home of its own, and checks
through its state dumps and the X server: the 16 devices listed online in the
network view on Dante tiles that show their receive and transmit channel
counts; each device's sample rate held by its proxy; a receive channel of
one device subscribed through its device proxy
to a transmit channel of another, which devsim then holds and the proxy
reports back; a route made and dropped by clicks on the Dante view's grid;
a route made by dragging a transmit marker onto a receive marker; the
top overview tile selected with its partner bracketed;
the overview tile's setup dialog showing each of its tabs, and the device
renamed through it; back on the
network view, two other rows selected with the mouse (click, Ctrl+click)
and Create making a project of the two Dante devices; two transmit
channels of one selected on the system canvas with the mouse (click,
Ctrl+click) and dragged onto a receive channel of the other, which wires
them to that channel and the next; the project saved through the title bar
with the two devices and the two cables; the title bar's online button
opening the go-online dialog with the two, whose Ok pushes the project:
devsim then holds the cables as the receiving device's subscriptions, and
its proxy reports them back. Pictures go
as PNG into the output folder.

Usage: DanteDevicesOnScreen.py <kavrel_founddevices> <output folder>
Runs inside RunInDeviceRig.sh (KAVREL_DEVSIM_CONTROL) beside dantelocal;
without a display it runs itself on an X server of its own.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import FoundDevicesOnScreen as found  # noqa: E402
from FoundDevicesOnScreen import expect, failures  # noqa: E402

DEVICES = 16
NETWORK_AUDIO = 2


def wait_until(what, test, timeout):
    """Polls test until it holds; after timeout seconds the step counts as failed."""
    deadline = time.time() + timeout
    while not test():
        if time.time() > deadline:
            failures.append("timed out waiting for " + what)
            print("FAILED waiting for", what)
            return False
        time.sleep(0.2)
    return True


def counted(row):
    return row["online"] and row.get("rx", 0) > 0 and row.get("tx", 0) > 0


def dante_devices_walk(h):
    state = h.wait_for("%d Dante devices online with their channel counts" % DEVICES,
                       lambda s: len([r for r in s["rows"] if counted(r)]) == DEVICES, 120)
    rows = sorted(state["rows"], key=lambda r: r["name"])
    expect("rows listed", len(rows), DEVICES)
    expect("the devices' names", [r["name"] for r in rows], ["dante-%02d" % n for n in range(1, DEVICES + 1)])

    for row in rows:
        lines = row.get("tileLines", [])
        expect(row["name"] + " on a Dante tile", len(lines), 5)
        expect(row["name"] + " tile lines its identity", [line.split(" :")[0] for line in lines],
               ["Mac Addr.", "IP Addr.", "Model", "Manufacturer", "Version"])
    h.shot("dante-devices-online.png")

    # Each device's sample rate reached its proxy, though devsim reports it
    # before the device's identity makes the proxy and never again unchanged.
    rate = found.devsim("dante conmon 1 rate")
    expect("devsim reports a rate", rate.startswith("ok "), True)
    # A rate reported after the tiles came reaches its proxy a moment later.
    state = h.wait_for("every proxy holding the devices' rate",
                       lambda s: sorted({str(r.get("rate")) for r in s["rows"]}) == [rate[3:]], 30)
    expect("every proxy holds the devices' rate", sorted({str(r.get("rate")) for r in state["rows"]}), [rate[3:]])

    # dante-01's first receive channel from dante-02's first transmit channel,
    # through dante-01's device proxy.
    tx_name = h.ask("txname dante-02 0")
    expect("dante-02 names its first transmit channel", tx_name.startswith("ok ") and len(tx_name) > 3, True)
    tx_name = tx_name[3:]
    wanted = tx_name + "@dante-02"
    expect("the subscription is sent", h.ask("route dante-01 0 %s dante-02" % tx_name), "ok")
    wait_until("devsim holds the subscription", lambda: found.devsim("dante sub 1 1") == "ok " + wanted, 30)
    wait_until("the proxy reports it back", lambda: h.ask("connection dante-01 0") == "ok " + wanted, 30)
    h.shot("dante-subscription-made.png")

    # The Dante view: a click on the grid's crossing of dante-03's first
    # transmit channel and dante-04's second receive channel subscribes
    # dante-04 on devsim, and the route mark stands once the device reports it.
    button = h.dump()["danteButton"]
    expect("the Dante view button shows", button is not None, True)
    if button is None:
        return
    h.click(*found.centre(button))
    tx_name = h.ask("txname dante-03 0")[3:]
    # The view is built on the message loop after the click: its grid is there once it answers.
    wait_until("the grid's crossing", lambda: h.ask("crossing dante-03 0 dante-04 1").startswith("ok "), 30)
    where = h.ask("crossing dante-03 0 dante-04 1")
    expect("the grid shows the crossing", where.startswith("ok "), True)
    if not where.startswith("ok "):
        return
    x, y = (int(v) for v in where[3:].split())
    h.click(x, y)
    wanted = tx_name + "@dante-03"
    wait_until("devsim holds the grid's subscription", lambda: found.devsim("dante sub 4 2") == "ok " + wanted, 30)
    wait_until("the route mark stands", lambda: h.ask("routed dante-04 1") == "ok dante-03 0", 30)
    h.ask("crossing dante-03 0 dante-04 1")
    h.move(x + 40, y + 40)
    time.sleep(0.5)
    h.shot("dante-view-route-made.png")

    # A click on the route mark asks the device to drop it.
    h.click(x, y)
    wait_until("devsim drops the subscription", lambda: found.devsim("dante sub 4 2") == "ok -", 30)
    wait_until("the route mark goes", lambda: h.ask("routed dante-04 1") == "ok none", 30)
    # The mouse over the crossing lights both header markers.
    h.move(x, y)
    h.shot("dante-view-route-removed.png")

    # A device's own crossings carry the same-device label.
    where = h.ask("crossing dante-05 0 dante-05 0")
    expect("the grid shows a device's own crossing", where.startswith("ok "), True)
    h.move(1390, 890)
    h.shot("dante-view-same-device.png")

    # dante-05's first transmit marker dragged onto dante-06's first receive
    # marker subscribes dante-06 on devsim.
    markers = h.ask("markers dante-05 0 dante-06 0")
    expect("the headers show both markers", markers.startswith("ok "), True)
    if markers.startswith("ok "):
        x1, y1, x2, y2 = (int(v) for v in markers[3:].split())
        tx_name = h.ask("txname dante-05 0")[3:]
        h.move(x1, y1)
        h.xdo("mousedown", "1")
        for k in range(1, 9):
            h.move(x1 + round((x2 - x1) * k / 8), y1 + round((y2 - y1) * k / 8))
        h.shot("dante-view-marker-drag.png")
        h.xdo("mouseup", "1")
        wait_until("devsim holds the dragged subscription", lambda: found.devsim("dante sub 6 1") == "ok " + tx_name + "@dante-05", 30)
        wait_until("the dragged route mark stands", lambda: h.ask("routed dante-06 0") == "ok dante-05 0", 30)
        h.ask("crossing dante-05 0 dante-06 0")
        h.move(1390, 890)
        h.shot("dante-view-marker-routed.png")

    # The top overview tile selected brackets it with the device it feeds.
    tiles = h.dump()["danteTiles"]
    top = min(tiles, key=lambda n: tiles[n][1]) if tiles else None
    second = sorted(tiles, key=lambda n: tiles[n][1])[1] if len(tiles) > 1 else None
    if top is not None and second is not None:
        tx_name = h.ask("txname %s 0" % top)[3:]
        expect("the partner's subscription is sent", h.ask("route %s 0 %s %s" % (second, tx_name, top)), "ok")
        wait_until("the partner's proxy reports it",
                   lambda: h.ask("connection %s 0" % second) == "ok " + tx_name + "@" + top, 30)
        h.click(*found.centre(tiles[top]))
        h.move(1390, 890)
        h.shot("dante-overview-selected.png")

    # The top overview tile's popup opens the device's setup, whose rename
    # (confirmed by the harness's first button) reaches devsim.
    tiles = h.dump()["danteTiles"]
    expect("the overview lists every device", len(tiles), DEVICES)
    if not tiles:
        return
    name = min(tiles, key=lambda n: tiles[n][1])
    tile = tiles[name]
    h.move(*found.centre(tile))
    h.xdo("click", "3")
    time.sleep(0.8)
    h.key("Down")
    h.key("Return")
    if not wait_until("the setup dialog", lambda: h.dump()["setupModify"] is not None, 15):
        return
    time.sleep(0.5)
    h.shot("dante-setup-general.png")

    # Each further tab of the setup, as the device reports itself: the
    # network tab's two groups and the config tab's three.
    for tab, picture, height in ((1, "network", 340), (2, "config", 380), (3, "channels", None)):
        tabs = h.dump()["setupTabs"]
        expect("the setup shows its four tabs", len(tabs), 4)
        if len(tabs) != 4:
            break
        h.click(*found.centre(tabs[tab]))
        if height is not None:
            h.settled_to("the %s tab's height" % picture, lambda s: s["setupScreenHeight"], height)
        else:
            time.sleep(0.5)
        h.shot("dante-setup-%s.png" % picture)
    tabs = h.dump()["setupTabs"]
    if tabs:
        h.click(*found.centre(tabs[0]))
        time.sleep(0.3)
    h.click(*found.centre(h.dump()["setupModify"]))
    time.sleep(0.3)
    h.key("ctrl+a")
    h.type("Renamed-" + name[-2:])
    h.key("Return")
    wait_until("devsim takes the new name", lambda: "Renamed-" + name[-2:] in found.devsim("dante list").split(), 30)
    h.click(*found.centre(h.dump()["setupDone"]))
    time.sleep(0.5)

    # Back on the network view, two rows the steps above left alone (not the
    # directly subscribed dante-01, the routed dante-03 and dante-04, nor the
    # renamed device) become a project.
    button = h.dump()["networkButton"]
    expect("the network view button shows", button is not None, True)
    if button is None:
        return
    h.click(*found.centre(button))
    spared = ("dante-01", "dante-03", "dante-04", "dante-05", "dante-06", name, second)

    def candidates(state):
        rows = sorted(state["rows"], key=lambda r: r["name"])
        return [r for r in rows if r["name"] not in spared and r["name"].startswith("dante-")]

    # The view comes back on the message loop: its rows are on screen once it has.
    state = h.wait_for("the network view's rows back on screen",
                       lambda s: sum(r["screen"] is not None for r in candidates(s)) >= 2, 30)
    project_of_two(h, candidates(state))


def project_of_two(h, rows):
    """Two Dante rows chosen with the mouse become a project; two cables
    dragged from one device's transmit channels to the other's receive
    channels, saved and pushed, end as subscriptions at devsim."""
    chosen = [r for r in rows if r["screen"] is not None][:2]
    expect("two Dante rows on screen", len(chosen), 2)
    if len(chosen) != 2:
        return
    transmitter, receiver = chosen
    # Boxes answered by the earlier steps (the rename's question) stay listed.
    earlier = len(h.dump()["boxes"])
    h.click(*found.centre(transmitter["screen"]))
    h.click(*found.centre(receiver["screen"]), "ctrl")
    state = h.wait_for("two rows selected", lambda s: sum(r["selected"] for r in s["rows"]) == 2, 10)
    expect("the clicked rows are selected", sorted(r["name"] for r in state["rows"] if r["selected"]),
           sorted(r["name"] for r in chosen))
    expect("Create enabled", state["createEnabled"], True)
    h.shot("two-dante-rows-selected.png")

    h.click(*found.centre(state["create"]))
    state = h.wait_for("the new project", lambda s: s["project"] is not None and s["project"]["save"] is not None, 20)
    expect("the project holds the two Dante devices", sorted(state["project"]["danteDevices"]),
           sorted(r["name"] for r in chosen))
    expect("no message box on the way", state["boxes"][earlier:], [])

    # Two transmit channels of one device dragged onto a receive channel of
    # the other, with the mouse as a user wires them on the canvas.
    h.shot("dante-project-of-two.png")
    made = found.wire_two_outputs(h, NETWORK_AUDIO)
    if made is None:
        return
    source, target, pairs = made
    transmitter = next(r for r in chosen if r["name"] == source["name"])
    receiver = next(r for r in chosen if r["name"] == target["name"])
    state = h.wait_for("the project modified", lambda s: s["project"]["modified"], 10)

    saved = found.save_project(h, state)
    devices = {child.get("MAPPED_DEVICE_ID"): child for child in (saved if saved is not None else [])
               if child.tag == "DANTE_DEVICE"}
    expect("the saved project holds the two as DANTE_DEVICE elements", sorted(devices),
           sorted(r["id"] for r in chosen))
    saved_source = devices.get(transmitter["id"])
    cables = [link for link in (saved_source.iter() if saved_source is not None else []) if link.get("DSTID") is not None]
    expect("the transmitter's saved points hold the two cables", len(cables), 2)
    if receiver["id"] in devices:
        expect("the cables end at the receiver", [c.get("DSTID") for c in cables],
               [devices[receiver["id"]].get("COMP_ID")] * len(cables))

    # Online: the go-online dialog lists the two; its Ok pushes the project.
    number = int(receiver["name"].rsplit("-", 1)[-1])
    wanted = {}
    for tx, rx in pairs:
        wanted[rx] = h.ask("txname %s %d" % (transmitter["name"], tx))[len("ok "):] + "@" + transmitter["name"]
        expect("devsim's receive channel %d starts free" % rx,
               found.devsim("dante sub %d %d" % (number, rx + 1)) == "ok " + wanted[rx], False)

    state = found.open_go_online(h, 2)
    if state is None:
        return
    h.shot("dante-go-online-dialog.png")
    h.click(*found.centre(state["goOnline"]["ok"]))
    state = h.wait_for("the project online", lambda s: s["goOnline"] is None and s["project"]["online"], 120)
    expect("no message box after Ok", state["boxes"][earlier:], [])

    for rx, route in wanted.items():
        wait_until("devsim holds the pushed subscription of receive channel %d" % rx,
                   lambda: found.devsim("dante sub %d %d" % (number, rx + 1)) == "ok " + route, 30)
        wait_until("the receiver's proxy reports receive channel %d back" % rx,
                   lambda: h.ask("connection %s %d" % (receiver["name"], rx)) == "ok " + route, 30)
    h.shot("dante-project-online.png")


def main():
    found.run_walk(__doc__, "RunInDanteDevicesRig.sh", "dantedevices-", "Dante devices on screen",
                   lambda h, home: dante_devices_walk(h))


if __name__ == "__main__":
    main()
