#pragma once

#include "XDocumentContainer.h"

#include <model/devices/KavrelDeviceTypes.h>

class XCTLCompilableComponent;
class XDSPKavrelNetlist;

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
    /** One control-logic editor (the factory's 220017) on this schematic,
        appended to editors; the panel is the control-logic one. False,
        logged, when the factory gives none. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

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
    /** The pre-compile: puts the control blocks into execution order and
        gives their points logic buffers.

        The caller installs fresh Pelmor pools as the current pools before and
        removes them after, and passes an empty sequence. Blocks without a DSP
        module definition are logged and neither counted nor reset. Sources and
        blocks without a connected input start the hop-count walk; output
        blocks (not feedback blocks) are moved to the last pass. Pass r
        appends, in child order, the blocks of output hop count r and assigns
        their buffers; highestLogic starts at 0, highestAudio is left alone.

        @param sequence      filled with the blocks in execution order
        @param blockCount    out: the blocks counted
        @param pointTotal    out: the points counted (16-bit arithmetic)
        @param highestAudio  passed through untouched
        @param highestLogic  out: the highest logic buffer handed out
        @param status        set to an error on failure, else untouched
        @param message       "Internal Error. Code=CTL0002" and a line feed
                             appended on failure, else untouched
        @returns true when every counted block was placed exactly once; on
                 failure the current pools are set to none as well.
    */
    bool xpreCompileSchematic (juce::Array<XCTLCompilableComponent*>& sequence, juce::uint16& blockCount,
                               juce::uint16& pointTotal, juce::uint16& highestAudio, juce::uint16& highestLogic,
                               KavrelResultStatus& status, juce::String& message);

    /** Writes the parameters of every block, in child order, as parameter
        targets of the controller's Pelmor netlist, each with its current value
        (or its default) as text.

        The two counters run on across the blocks; a block fails when either
        passes its limit (16384 parameters, 2048 meters), when it lacks a DSP
        module definition, when the netlist is absent or not a Pelmor netlist,
        or when the netlist refuses a target. The first failing block stops the
        writer: status becomes an error, the reason is appended to message and
        the targets already written stay. The two integers are not read.
    */
    bool XgenerateNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, int, int,
                                XDSPKavrelNetlist* netlist, KavrelResultStatus& status, juce::String& message);

    /** Writes the control schematic as a file of its own for the processor
        holding the controller role: the common header (XML type 1), the
        CTL_SCHEMATIC element, the footer. The target is replaced only by a
        complete new file; on failure the old one stays, the failure is logged
        and false returned. On success the schematic and everything in it are
        marked not modified and hash becomes the file's lower-case MD5; it is
        empty otherwise. (XControlSchematicContainerFile.cpp) */
    bool XsaveControlSchematicXML (const juce::File& target, juce::String& hash);

    //==============================================================================
    int maxIOBuffer = 0;                    ///< MAX_IO_BUF
    juce::Array<int> installedDrivers;      ///< INSTALLED_DRIVERS, in order

    static constexpr KavrelObjectID C_objectID = 130022;
    static constexpr KavrelObjectID C_editorObjectID = 220017;
    static constexpr unsigned int C_pasteMask = 256;
    static constexpr unsigned short C_projectLogicID = 0xFFFE;

    static const juce::String C_allowedXMLNode[1];      ///< "COMPONENT"
    static const juce::String C_elementName;            ///< "CTL_SCHEMATIC"
    static const juce::String C_maxIOBufferTag;         ///< " MAX_IO_BUF=\""
    static const juce::String C_installedDriversTag;    ///< " INSTALLED_DRIVERS=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XControlSchematicContainer)
};
