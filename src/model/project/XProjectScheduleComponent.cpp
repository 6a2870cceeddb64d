#include "XProjectScheduleComponent.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XProjectScheduleComponent::C_recurringName[C_numRecurringTypes] =
    { "OneTime", "Daily", "Weekly", "Monthly", "Yearly" };

const juce::String XProjectScheduleComponent::C_elementName ("SCHEDULE_OBJECT");
const juce::String XProjectScheduleComponent::C_presetIDTag (XComponentXML::XmakeTag ("PRESET_ID"));
const juce::String XProjectScheduleComponent::C_dateTimeTag (XComponentXML::XmakeTag ("DATETIME"));
const juce::String XProjectScheduleComponent::C_endDateTag (XComponentXML::XmakeTag ("END_DATE"));
const juce::String XProjectScheduleComponent::C_typeTag (XComponentXML::XmakeTag ("TYPE"));

namespace
{
    juce::int64 readTime (const juce::XmlElement* element, const juce::String& tag)
    {
        const auto* value = XComponentXML::XfindValue (element, tag);
        return value != nullptr ? XUtility::XparseInteger64 (*value) : 0;
    }

    juce::String date (const juce::Time& time)
    {
        return juce::String::formatted ("%04d-%02d-%02d", time.getYear(), time.getMonth() + 1, time.getDayOfMonth());
    }

    juce::String projectScheduleComponentAttribute (const char* name, const juce::String& value)
    {
        return " " + juce::String (name) + "=\"" + value + "\"";
    }
}

//==============================================================================
void XProjectScheduleComponent::XobjectInitialize()
{
    presetID = C_newPresetID;
    startTime = juce::Time::currentTimeMillis();
    recurrence = XSCHEDULE_ONE_TIME;
    endTime = juce::Time::currentTimeMillis();
    XNamedComponent::XobjectInitialize();
}

void XProjectScheduleComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XNamedComponent::XobjectClone (target, copy);

    auto* entry = XBaseObject::XcloneTarget<XProjectScheduleComponent> (target, "XProjectScheduleComponent::XobjectClone: Invalid object type!");

    if (entry == nullptr)
        return;

    entry->presetID = presetID;
    entry->startTime = startTime;
    entry->recurrence = recurrence;
    entry->endTime = endTime;
}

bool XProjectScheduleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XNamedComponent::XloadXMLAttribute (element);
    presetID = (uint16_t) XComponentXML::XreadInt (element, C_presetIDTag, C_noDataPresetID);
    startTime = readTime (element, C_dateTimeTag);
    recurrence = XComponentXML::XreadInt (element, C_typeTag, XSCHEDULE_ONE_TIME);
    endTime = readTime (element, C_endDateTag);

    // The scheduler file names the recurrence from a table of five rows.
    if (! juce::isPositiveAndBelow (recurrence, C_numRecurringTypes))
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectScheduleComponent::XloadXMLAttribute: Invalid recurring type :"
                                       + juce::String (recurrence) + " for schedule " + compName);
        recurrence = XSCHEDULE_ONE_TIME;
    }

    return true;
}

bool XProjectScheduleComponent::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XProjectScheduleComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XNamedComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    if (presetID == C_noDataPresetID)
        return true;

    return XComponentXML::XwriteRaw (stream, C_presetIDTag, juce::String ((unsigned int) presetID))
        && XComponentXML::XwriteRaw (stream, C_dateTimeTag, juce::String (startTime))
        && XComponentXML::XwriteRaw (stream, C_endDateTag, juce::String (endTime))
        && XComponentXML::XwriteInt (stream, C_typeTag, recurrence);
}

//==============================================================================
void XProjectScheduleComponent::XsetRecurringType (int newRecurrence)
{
    if (newRecurrence != XSCHEDULE_ONE_TIME && recurrence == XSCHEDULE_ONE_TIME)
        endTime = startTime + C_oneDayMs;

    recurrence = newRecurrence;
    XpropagateParentModifiedState (true);
}

bool XProjectScheduleComponent::XgenerateScheduleConfigFile (juce::OutputStream* stream) const
{
    const juce::Time start (startTime);
    const juce::Time end (recurrence == XSCHEDULE_ONE_TIME ? startTime : endTime);
    const auto& name = C_recurringName[juce::isPositiveAndBelow (recurrence, C_numRecurringTypes) ? recurrence : 0];

    const auto line = "<SCHEDULE" + projectScheduleComponentAttribute ("TYPE", name)
                    + projectScheduleComponentAttribute ("PRESET", juce::String ((unsigned int) presetID))
                    + projectScheduleComponentAttribute ("START_DATE", date (start))
                    + projectScheduleComponentAttribute ("END_DATE", date (end))
                    + projectScheduleComponentAttribute ("TIME", juce::String::formatted ("%02d:%02d", start.getHours(), start.getMinutes()))
                    + projectScheduleComponentAttribute ("MONTH", juce::String (start.getMonth() + 1))
                    + projectScheduleComponentAttribute ("DAY", juce::String (start.getDayOfMonth()))
                    + projectScheduleComponentAttribute ("DAY_OF_WEEK", juce::String (start.getDayOfWeek()))
                    + "></SCHEDULE>\n";

    return XXMLUtility::XappendText (stream, line);
}
