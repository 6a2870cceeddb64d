#!/usr/bin/python3
# Publishes a block of the rig's simulated Dante devices through
# python3-zeroconf, an mDNS responder that no one here wrote, for a rig whose
# publishers are peers instead of avahi-daemons (RunInDeviceRig.sh --peer
# zeroconf). Each device gets what devsim publishes for it: its host's address
# record, its "_netaudio-arc._udp" and "_netaudio-cmc._udp" services with the
# same TXT entries, and one "_netaudio-chan._udp" service per channel.
#
#   ZeroconfPublisher.py --address A --first N --count K --first-device-address D
#                        --channels C --profiles TSV --ready FILE
#
# Registers everything (announcing as the library does; the names are the
# rig's own, so nothing is probed), then
# touches FILE and answers until it is ended by SIGTERM or SIGINT.
import argparse
import asyncio
import ipaddress
import signal
import sys

from zeroconf import IPVersion, ServiceInfo
from zeroconf.asyncio import AsyncZeroconf


def models(path):
    found = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            found.append(line.split("\t")[0])
    return found


def services(index, address, channels, model):
    name = "dante-%02d" % index
    host = name + ".local."
    packed = [ipaddress.IPv4Address(address).packed]

    def service(instance, kind, port, txt):
        return ServiceInfo(kind, instance + "." + kind, port=port, properties=txt, server=host, addresses=packed)

    arc = {"arcp_vers": "2.7.41", "arcp_min": "2.7.0", "router_vers": "4.1.0", "router_info": "Kavrel Simulated"}
    cmc = {"id": "001dc1fffe%06x" % index, "process": "0", "cmcp_vers": "1.0.0", "cmcp_min": "1.0.0",
           "server_vers": "4.1.0", "channels": "%x" % channels, "mf": "_4b415652454c0001", "model": model[:8]}
    found = [service(name, "_netaudio-arc._udp.local.", 4440, arc), service(name, "_netaudio-cmc._udp.local.", 8800, cmc)]

    for channel in range(1, channels + 1):
        txt = {"id": str(channel), "rate": "48000", "enc": "24 32", "default": None}
        found.append(service("%02d@%s" % (channel, name), "_netaudio-chan._udp.local.", 4455, txt))

    return found


async def publish(arguments):
    table = models(arguments.profiles) or [""]
    first = ipaddress.IPv4Address(arguments.first_device_address)
    infos = []

    for index in range(arguments.first, arguments.first + arguments.count):
        address = str(first + (index - 1))
        infos += services(index, address, arguments.channels, table[(index - 1) % len(table)])

    zc = AsyncZeroconf(interfaces=[arguments.address], ip_version=IPVersion.V4Only)
    stopped = asyncio.Event()
    loop = asyncio.get_running_loop()

    for signum in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(signum, stopped.set)

    # The names are the rig's own: no other responder on the link holds them.
    announcing = await asyncio.gather(*(zc.async_register_service(info, cooperating_responders=True) for info in infos))
    await asyncio.gather(*announcing)

    with open(arguments.ready, "w", encoding="utf-8"):
        pass

    await stopped.wait()
    await zc.async_close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", required=True)
    parser.add_argument("--first", type=int, required=True)
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--first-device-address", required=True)
    parser.add_argument("--channels", type=int, required=True)
    parser.add_argument("--profiles", required=True)
    parser.add_argument("--ready", required=True)
    arguments = parser.parse_args()

    if arguments.count < 0 or arguments.first < 1 or not 1 <= arguments.channels <= 512:
        print("ZeroconfPublisher: bad block or channel count", file=sys.stderr)
        return 2

    asyncio.run(publish(arguments))
    return 0


if __name__ == "__main__":
    sys.exit(main())
