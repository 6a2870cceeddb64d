#pragma once

#include "XNamedContainer.h"

class XProjectScheduleComponent;

//==============================================================================
/**
    A schedule: XProjectScheduleComponent entries, each recalling a project
    preset at a date and time. The project holds one; so does each site-manager
    device of the second family. Entry names are unique within it.

    Saved as SCHEDULER with one SCHEDULE_OBJECT per entry.

    Message thread only.
*/
class XProjectScheduleContainer : public XNamedContainer
{
public:
    /** Only XProjectScheduleComponent children. */
    bool XacceptsChild (XBaseObject* child) const override;

    XProjectScheduleContainer();
    ~XProjectScheduleContainer() override = default;

    /** "\n<SCHEDULER", the attributes, the entries, the end tag. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The schedule editor (through the factory, this container as its extra
        pointer), shown in the scheduler panel. False, logged, when the factory
        has none. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** Merges every entry, in child order, into list by sorted insertion: by
        name (letter case counting) or by start time; an entry goes after
        those equal to it, and entries already in list stay. */
    void XfillScheduleList (juce::Array<XProjectScheduleComponent*>& list, bool byName) const;

    /** Writes the scheduler file that the processor holding the scheduler
        role receives:

        @code
        <?xml version="1.0" encoding="utf-8" ?>
        <KAVREL>
        <SCHEDULE_LIST>
        <SCHEDULE TYPE="..." ...></SCHEDULE>      (one line per entry, in child order)
        </SCHEDULE_LIST>
        </KAVREL>
        @endcode

        with no line feed after the last tag. The file is replaced only by a
        complete new one; on failure the old file stays, the failure is
        logged and false returned. hash becomes the new file's lower-case MD5,
        or empty when nothing was written. */
    bool XcompileScheduler (const juce::File& target, juce::String& hash);

    static constexpr KavrelObjectID C_editorObjectID = 220015;

    static const juce::String C_allowedXMLNode[1];  ///< "SCHEDULE_OBJECT"
    static const juce::String C_elementName;        ///< "SCHEDULER"

private:
    JUCE_DECLARE_NON_COPYABLE (XProjectScheduleContainer)
};
