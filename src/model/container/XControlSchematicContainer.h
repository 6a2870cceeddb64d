#pragma once

#include "XDocumentContainer.h"

#include <model/devices/KavrelDeviceTypes.h>

class XCompilableComponent;

//==============================================================================
/**
    The project's control-logic schematic: the document on which the control
    blocks are placed and wired. A project owns exactly one; it is saved inside
    the project file as CTL_SCHEMATIC.

    Besides what it is as a document it keeps two results of the last project
    compile (MAX_IO_BUF, the highest logic IO buffer the logic uses, and
    INSTALLED_DRIVERS, the Lua driver ids its IO blocks use) and offers the
    pre-compile that puts the blocks into execution order.

    Only COMPONENT children are read back. Every block reports 0xFFFE as the
    project id of its device: the mark of project-level logic.

    Message thread only; the pre-compile uses the process-wide buffer pools,
    so no other compile may run meanwhile.
*/
class XControlSchematicContainer : public XDocumentContainer
{
public:
    XControlSchematicContainer();
    ~XControlSchematicContainer() override = default;

    using XBaseContainer::XremoveChild;

    //==============================================================================
    /** Bit 8 (256) of the clipboard's kind mask. */
    bool XallowComponentPaste (unsigned int pasteKind) override;

    /** A control block is set to the Pelmor family first; then the document's
        undoable addition and growth. */
    void XaddChild (XBaseObject* child) override;

    /** The document's attributes, MAX_IO_BUF (absent: 0) and INSTALLED_DRIVERS
        (blank-separated integers; absent: none). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The document's attributes, MAX_IO_BUF, then INSTALLED_DRIVERS when
        there are any. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The attributes and the COMPONENT children, with undo recording
        suspended. The child loop's result. */
    bool XloadXML (juce::XmlElement* element) override;

    /** "\n<CTL_SCHEMATIC", the attributes, ">", the children, "\n</CTL_SCHEMATIC>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** 0xFFFE: the logic belongs to the project, not to a device. */
    unsigned short XgetAssociatedDeviceProjectID() override     { return C_projectLogicID; }

    //==============================================================================
    /** Puts the control blocks into execution order (see the .cpp). The caller
        installs fresh Pelmor pools before and removes them after. On failure
        "Internal Error. Code=CTL0002" and a line feed are appended to message
        and status becomes an error; on success both stay. */
    bool xpreCompileSchematic (juce::Array<XCompilableComponent*>& sequence, juce::uint16& blockCount,
                               juce::uint16& pointTotal, juce::uint16& highestAudio, juce::uint16& highestLogic,
                               KavrelResultStatus& status, juce::String& message);

    //==============================================================================
    int maxIOBuffer = 0;                    ///< MAX_IO_BUF
    juce::Array<int> installedDrivers;      ///< INSTALLED_DRIVERS, in order

    static constexpr KavrelObjectID C_objectID = 130022;
    static constexpr unsigned int C_pasteMask = 256;
    static constexpr unsigned short C_projectLogicID = 0xFFFE;

    static const juce::String C_allowedXMLNode[1];      ///< "COMPONENT"
    static const juce::String C_elementName;            ///< "CTL_SCHEMATIC"
    static const juce::String C_maxIOBufferTag;         ///< " MAX_IO_BUF=\""
    static const juce::String C_installedDriversTag;    ///< " INSTALLED_DRIVERS=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XControlSchematicContainer)
};
