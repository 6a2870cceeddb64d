#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

#include <functional>

class XBaseObject;
class XOstrevinPanelConfig;

//==============================================================================
/**
    The files of a panel push: a device that loads a box with its pages
    writes its own element (or the pages alone) into a framed XML file of the
    data folder, reads it back into the configuration it sends and removes
    it; the generic control protocols its controls use travel the same way.

    Every file is made readable by the user only and is gone when the push
    returns, failures included: the write goes through a temporary file
    beside its target that only a complete write renames onto it.

    @code
    const auto file = XPanelConfigFiles::XgetPushFile (mappedDeviceID, "PanelDevice.xml");   // "-5temp_PanelDevice.xml"
    juce::MemoryBlock bytes;
    const bool ok = XPanelConfigFiles::XwriteFramedFile (file, XML_TYPE_CONTROL_PANEL, writeBody, "XMyDevice::XsaveXML")
                    && XPanelConfigFiles::XreadAndDelete (file, bytes);
    @endcode

    Static functions only; message thread (the definitions are read unlocked).
*/
struct XPanelConfigFiles
{
    /** fileName in the data folder, prefixed by id in signed decimal and
        "temp_" ("1234temp_PanelDevice.xml", "-5temp_PanelDevice.xml"). */
    static juce::File XgetPushFile (juce::int64 id, const juce::String& fileName);

    /** Writes the header of type, body and the footer into file (user only).
        A failure is logged at ERROR as logName followed by ": Error creating
        temp file", ": Error writing header", ": Error writing panel XML",
        ": Error writing footer" or ": Error copying temp file"; the temporary
        file is gone either way and file keeps what it had. */
    static bool XwriteFramedFile (const juce::File& file, KavrelXMLType type,
                                  const std::function<bool (juce::OutputStream&)>& body, const juce::String& logName);

    /** Reads the whole file into bytes (replacing them) and deletes the file,
        read or not. False when it cannot be opened or read, is empty or is
        4 GiB or more. */
    static bool XreadAndDelete (const juce::File& file, juce::MemoryBlock& bytes);

    /** The generic control protocols (luaDrivers false) or the Lua device
        drivers (true) the controls on pages use: for each child of pages that
        isPage accepts, each control child's ids, each once, in first-seen
        order. */
    static juce::Array<KavrelObjectID> XcollectControlIDs (const juce::Array<XBaseObject*>& pages,
                                                           bool (*isPage) (const XBaseObject*), bool luaDrivers);

    /** The protocol export of ids into file (user only): the library header,
        every id that names a generic protocol definition (others skipped; a
        definition that fails to write is logged and the rest goes on), the
        footer. The file is read into bytes and deleted. False, logged, when
        the file cannot be written or read; bytes are then empty. */
    static bool XexportGenericProtocols (const juce::Array<KavrelObjectID>& ids, const juce::File& file,
                                         juce::MemoryBlock& bytes);

    /** Reads the written device file into the panel buffer of config and
        hashes it, deletes the file and empties the generic-protocol buffer.
        False when the file cannot be read (config's buffers untouched). */
    static bool XreadPanelConfig (const juce::File& file, XOstrevinPanelConfig& config);

    /** Fills the generic-protocol buffer of config with the export of the
        generic protocols the controls on pages use, through the protocol file
        of device id; left empty when they use none or the export fails. */
    static void XaddGenericProtocols (XOstrevinPanelConfig& config, const juce::Array<XBaseObject*>& pages,
                                      bool (*isPage) (const XBaseObject*), juce::int64 id);

    /** ids each once, in list order, as unsigned decimals joined by one blank. */
    static juce::String XdriverListText (const juce::Array<int>& ids);

    static const juce::String C_protocolFileName;   ///< "ControlGenericProtocol.xml", after the push file prefix

    XPanelConfigFiles() = delete;
};
