#pragma once

#include "XOstrevinCPUMessage.h"

//==============================================================================
/*
    The CPU payloads with a fixed body, each with its message class. Offsets
    in the comments count from the payload start (frame offset 19), header
    included; numbers are big-endian, texts fixed-width (XOstrevinByteField).
*/

/** 7 bytes; 6: action value (flash, mute: 1 on, 0 off; initialise: 1). */
class XOstrevinCPUActionPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUActionPayload() : XOstrevinCPUPayload (1) {}
    XOstrevinNumberField<juce::uint8> action;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override   { action.Xbind (b, n, at); }
};

/** 14 bytes; 6: password text (8). */
class XOstrevinCPUPasswordPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUPasswordPayload() : XOstrevinCPUPayload (8) {}
    XOstrevinByteField password;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override   { password.Xbind (b, n, at, 8); }
};

/** 38 bytes; 6: device name text (32). */
class XOstrevinCPUDeviceNamePayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUDeviceNamePayload() : XOstrevinCPUPayload (32) {}
    XOstrevinByteField deviceName;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override   { deviceName.Xbind (b, n, at, 32); }
};

/** 10 bytes; 6: DNS server address (4). */
class XOstrevinCPUDeviceDNSSetupPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUDeviceDNSSetupPayload() : XOstrevinCPUPayload (4) {}
    XOstrevinByteField dnsServer;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override   { dnsServer.Xbind (b, n, at, 4); }
};

/** 87 bytes; 6: NTP flag (1 = use NTP); 7: time-zone text (80). */
class XOstrevinCPUDeviceTimeZoneSetupPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUDeviceTimeZoneSetupPayload() : XOstrevinCPUPayload (81) {}
    XOstrevinNumberField<juce::uint8> ntp;
    XOstrevinByteField timeZone;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override
    {
        ntp.Xbind (b, n, at);
        timeZone.Xbind (b, n, at + 1, 80);
    }
};

/** 25 bytes; 6: clock text (19). */
class XOstrevinCPURTCPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPURTCPayload() : XOstrevinCPUPayload (19) {}
    XOstrevinByteField clock;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override   { clock.Xbind (b, n, at, 19); }
};

/** 7 bytes; 6: load type (0 in every transfer). */
class XOstrevinCPULoadBeginPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPULoadBeginPayload() : XOstrevinCPUPayload (1) {}
    XOstrevinNumberField<juce::uint8> loadType;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override   { loadType.Xbind (b, n, at); }
};

/** 42 bytes; 6: image size (4); 10: hash text (32). The netlist and the
    schematic information share the layout. */
class XOstrevinCPUImageInfoPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUImageInfoPayload() : XOstrevinCPUPayload (36) {}
    XOstrevinNumberField<juce::uint32> size;
    XOstrevinByteField hash;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override
    {
        size.Xbind (b, n, at);
        hash.Xbind (b, n, at + 4, 32);
    }
};

class XOstrevinCPUNetlistInfoPayload : public XOstrevinCPUImageInfoPayload {};
class XOstrevinCPUSchematicInfoPayload : public XOstrevinCPUImageInfoPayload {};

/** 76 bytes; 6: one enable byte per preset, 70 presets. */
class XOstrevinCPUPresetEnableMaskPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUPresetEnableMaskPayload() : XOstrevinCPUPayload (70) {}
    XOstrevinByteField presets;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override   { presets.Xbind (b, n, at, 70); }
};

/** 71 bytes; 6: preset state (1); 7: preset name text (32); 39: second preset
    text (32), which carries the preset's hash. */
class XOstrevinCPUPresetInfoPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUPresetInfoPayload() : XOstrevinCPUPayload (65) {}
    XOstrevinNumberField<juce::uint8> state;
    XOstrevinByteField name, text;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override
    {
        state.Xbind (b, n, at);
        name.Xbind (b, n, at + 1, 32);
        text.Xbind (b, n, at + 33, 32);
    }
};

/** 126 bytes; 6: file path text (120). */
class XOstrevinCPUFileInfoReadPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUFileInfoReadPayload() : XOstrevinCPUPayload (120) {}
    XOstrevinByteField filePath;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override   { filePath.Xbind (b, n, at, 120); }
};

/** 42 bytes; 6: file name text (32), which carries the file's MD5 in
    hexadecimal; 38: file size (4). */
class XOstrevinCPUFileInfoPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUFileInfoPayload() : XOstrevinCPUPayload (36) {}
    XOstrevinByteField fileName;
    XOstrevinNumberField<juce::uint32> fileSize;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override
    {
        fileName.Xbind (b, n, at, 32);
        fileSize.Xbind (b, n, at + 32);
    }
};

/** 162 bytes; 6: file path text (120), which carries the file's name; 126:
    file name text (32), which carries its hash; 158: file size (4). */
class XOstrevinCPUFileLoadBeginPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUFileLoadBeginPayload() : XOstrevinCPUPayload (156) {}
    XOstrevinByteField filePath, fileName;
    XOstrevinNumberField<juce::uint32> fileSize;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override
    {
        filePath.Xbind (b, n, at, 120);
        fileName.Xbind (b, n, at + 120, 32);
        fileSize.Xbind (b, n, at + 152);
    }
};

/** 45 bytes: the IPv4 settings of the device and of its two Dante
    interfaces; each as address (4), gateway (4), subnet mask (4) and DHCP (1),
    from payload offsets 6, 19 and 32. */
class XOstrevinCPUEthernetInfoPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUEthernetInfoPayload() : XOstrevinCPUPayload (39) {}

    struct XInterface
    {
        XOstrevinByteField ip, gateway, subnetMask;
        XOstrevinNumberField<juce::uint8> dhcp;
    };

    XInterface device, dante1, dante2;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override
    {
        for (auto* i : { &device, &dante1, &dante2 })
        {
            i->ip.Xbind (b, n, at, 4);
            i->gateway.Xbind (b, n, at + 4, 4);
            i->subnetMask.Xbind (b, n, at + 8, 4);
            i->dhcp.Xbind (b, n, at + 12);
            at += 13;
        }
    }
};

/** 134 bytes, carried without interpretation; 6: one byte; 7: text (32); 39:
    six bytes; 45: four bytes; 49: four bytes; 53: the remaining 81 bytes. */
class XOstrevinCPUShortDeviceInfoPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUShortDeviceInfoPayload() : XOstrevinCPUPayload (128) {}
    XOstrevinNumberField<juce::uint8> byte0;
    XOstrevinByteField text, sixBytes, fourBytesA, fourBytesB, remainder;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override
    {
        byte0.Xbind (b, n, at);
        text.Xbind (b, n, at + 1, 32);
        sixBytes.Xbind (b, n, at + 33, 6);
        fourBytesA.Xbind (b, n, at + 39, 4);
        fourBytesB.Xbind (b, n, at + 43, 4);
        remainder.Xbind (b, n, at + 47, 81);
    }
};

/** 1030 bytes; 6: NTP flag (1 = on); 7: time-zone text (80); 87: DNS server
    address (4); 91, 124, 157: three texts (33 each); 190: six bytes; 196: a
    text (33); 229 to the end: reserved. Only NTP, time zone and DNS are
    interpreted. */
class XOstrevinCPUDeviceOmbrelInfoPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUDeviceOmbrelInfoPayload() : XOstrevinCPUPayload (1024) {}
    XOstrevinNumberField<juce::uint8> ntp;
    XOstrevinByteField timeZone, dnsServer, textA, textB, textC, sixBytes, textD, reserved;

protected:
    void xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at) override
    {
        ntp.Xbind (b, n, at);
        timeZone.Xbind (b, n, at + 1, 80);
        dnsServer.Xbind (b, n, at + 81, 4);
        textA.Xbind (b, n, at + 85, 33);
        textB.Xbind (b, n, at + 118, 33);
        textC.Xbind (b, n, at + 151, 33);
        sixBytes.Xbind (b, n, at + 184, 6);
        textD.Xbind (b, n, at + 190, 33);
        reserved.Xbind (b, n, at + 223, 1024 - 223);
    }
};

//==============================================================================
using XOstrevinCPUActionMessage                 = XOstrevinCPUPayloadMessage<XOstrevinCPUActionPayload>;
using XOstrevinCPUPasswordMessage               = XOstrevinCPUPayloadMessage<XOstrevinCPUPasswordPayload>;
using XOstrevinCPUDeviceNameMessage             = XOstrevinCPUPayloadMessage<XOstrevinCPUDeviceNamePayload>;
using XOstrevinCPUDeviceDNSSetupMessage         = XOstrevinCPUPayloadMessage<XOstrevinCPUDeviceDNSSetupPayload>;
using XOstrevinCPUDeviceTimeZoneSetupMessage    = XOstrevinCPUPayloadMessage<XOstrevinCPUDeviceTimeZoneSetupPayload>;
using XOstrevinCPURTCMessage                    = XOstrevinCPUPayloadMessage<XOstrevinCPURTCPayload>;
using XOstrevinCPULoadBeginMessage              = XOstrevinCPUPayloadMessage<XOstrevinCPULoadBeginPayload>;
using XOstrevinCPUNetlistInfoMessage            = XOstrevinCPUPayloadMessage<XOstrevinCPUNetlistInfoPayload>;
using XOstrevinCPUSchematicInfoMessage          = XOstrevinCPUPayloadMessage<XOstrevinCPUSchematicInfoPayload>;
using XOstrevinCPUPresetEnableMaskMessage       = XOstrevinCPUPayloadMessage<XOstrevinCPUPresetEnableMaskPayload>;
using XOstrevinCPUPresetInfoMessage             = XOstrevinCPUPayloadMessage<XOstrevinCPUPresetInfoPayload>;
using XOstrevinCPUFileInfoReadMessage           = XOstrevinCPUPayloadMessage<XOstrevinCPUFileInfoReadPayload>;
using XOstrevinCPUFileInfoMessage               = XOstrevinCPUPayloadMessage<XOstrevinCPUFileInfoPayload>;
using XOstrevinCPUFileLoadBeginMessage          = XOstrevinCPUPayloadMessage<XOstrevinCPUFileLoadBeginPayload>;
using XOstrevinCPUEthernetInfoMessage           = XOstrevinCPUPayloadMessage<XOstrevinCPUEthernetInfoPayload>;
using XOstrevinCPUShortDeviceInfoMessage        = XOstrevinCPUPayloadMessage<XOstrevinCPUShortDeviceInfoPayload>;
using XOstrevinCPUDeviceOmbrelInfoMessage       = XOstrevinCPUPayloadMessage<XOstrevinCPUDeviceOmbrelInfoPayload>;
