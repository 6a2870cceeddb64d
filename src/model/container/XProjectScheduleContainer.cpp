#include "XProjectScheduleContainer.h"

#include "XContainerEditors.h"

#include <model/project/XProjectScheduleComponent.h>

#include <base/settings/XXMLUtility.h>

const juce::String XProjectScheduleContainer::C_allowedXMLNode[1] = { "SCHEDULE_OBJECT" };
const juce::String XProjectScheduleContainer::C_elementName ("SCHEDULER");

XProjectScheduleContainer::XProjectScheduleContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
    containerKind = XSELECTION_SCHEDULE;
}

bool XProjectScheduleContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XProjectScheduleContainer::XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                                                     juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_SCHEDULER;
    auto* editor = XContainerEditors::XcreateEditor (C_editorObjectID, owner, xgetContainerObject(),
                                                     "XProjectScheduleContainer->XcreateObjectEditor");

    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

void XProjectScheduleContainer::XfillScheduleList (juce::Array<XProjectScheduleComponent*>& list, bool byName) const
{
    juce::Array<XProjectScheduleComponent*> entries;

    for (auto* child : children)
        if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (child))
            entries.add (entry);

    if (byName)
        XContainerEditors::XmergeSorted (list, entries, [] (const XProjectScheduleComponent* a, const XProjectScheduleComponent* b)
                                                        { return a->compName.compare (b->compName) < 0; });
    else
        XContainerEditors::XmergeSorted (list, entries, [] (const XProjectScheduleComponent* a, const XProjectScheduleComponent* b)
                                                        { return a->startTime < b->startTime; });
}

bool XProjectScheduleContainer::XacceptsChild (XBaseObject* child) const
{
    return dynamic_cast<XProjectScheduleComponent*> (child) != nullptr;
}
