/*
 * Holds the entries of a schedule and turns them into three forms: the project's XML, a sorted
 * list for display, and the scheduler file for a processor. The entries are ordinary children
 * admitted by XacceptsChild, and each output walks them in child order. XcompileScheduler lets
 * each entry write its own line, replaces the target through a temporary file and then returns the
 * hash of the result.
 */
#include "XProjectScheduleContainer.h"

#include "XContainerEditors.h"

#include <model/project/XProjectScheduleComponent.h>

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XProjectScheduleContainer::C_allowedXMLNode[1] = { "SCHEDULE_OBJECT" };
const juce::String XProjectScheduleContainer::C_elementName ("SCHEDULER");

XProjectScheduleContainer::XProjectScheduleContainer()
{
    // The count has to match the length of C_allowedXMLNode.
    XsetAllowedTags (C_allowedXMLNode, 1);
    containerKind = XSELECTION_SCHEDULE;
}

bool XProjectScheduleContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The start tag is left open so that the attributes can follow it. The calls are chained in
    // file order, and the first failed write skips the rest and returns false. The caller's full
    // reaches the entries only; the container's own part gets false.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XProjectScheduleContainer::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                                     juce::Array<XBaseObject*>& editors)
{
    // Set before the editor is made, so panelType has changed even when the result is false.
    panelType = XEDITING_PANEL_SCHEDULER;
    auto* editor = XContainerEditors::XcreateEditor (C_editorObjectID, editorOwner, xgetContainerObject(),
                                                     "XProjectScheduleContainer->XcreateObjectEditor");

    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

void XProjectScheduleContainer::XfillScheduleList (juce::Array<XProjectScheduleComponent*>& list, bool byName) const
{
    // The entries are collected first and then merged, so list may already hold those of another
    // schedule. With "B" in list and children "C", "A", "B", the order by name becomes "A", the
    // old "B", the new "B", "C".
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

bool XProjectScheduleContainer::XcompileScheduler (const juce::File& target, juce::String& hash)
{
    // Cleared at once, so that a failure cannot leave the caller with the hash of an earlier file.
    hash = {};
    // Together these flags tell where a failure happened. Neither set: no stream was opened. Only
    // opened set: a write broke off. Both set without success: the complete file could not be put
    // in place.
    bool opened = false, written = false;

    const auto result = XreplaceFileThroughTemporary (target, false, [&] (juce::OutputStream& out)
    {
        opened = true;

        if (! XXMLUtility::XappendText (&out, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<SCHEDULE_LIST>\n"))
            return false;

        // An entry that fails ends the writing with written still false, and the old target stays.
        // A schedule without entries is valid and gives an empty SCHEDULE_LIST.
        for (auto* child : children)
            if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (child))
                if (! entry->XgenerateScheduleConfigFile (&out))
                    return false;

        written = XXMLUtility::XappendText (&out, "</SCHEDULE_LIST>\n</KAVREL>");
        return written;
    });

    if (result != XFileReplacement::done)
    {
        // A write that broke off mid-way is told apart from a file that could
        // not be made or put in place.
        XLogger::Xlog (XLOG_ERROR, opened && ! written
                                       ? "XProjectScheduleContainer::XcompileScheduler: Cannot schedule config files. Data NOT saved!"
                                       : "XProjectScheduleContainer::XcompileScheduler: Cannot create config files. Scheduler NOT saved!");
        return false;
    }

    // Taken from the target after the replacement, so it describes the bytes really in place.
    hash = XUtility::XgenerateFileHashCode (target);
    return true;
}
