/*
 * Gives the root's share of cloning, loading, saving, property editing and DXF drawing. XloadXML,
 * XupdateXML and XprintDXF each hand over to their virtual attribute method, so a subclass that
 * overrides only that method is still reached through them. Success is passed back as a bool, and
 * a failed attribute write ends the saving chain.
 */
#include "XBaseObject.h"
#include "XLogger.h"

#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLUtility.h>

const juce::String XBaseObject::C_space (" ");
const juce::String XBaseObject::C_equalQuote ("=\"");
const juce::String XBaseObject::C_endQuote ("\"");
// Joined from the constants above, which must stay defined before it: statics of one source file
// are constructed in the order of their definitions.
const juce::String XBaseObject::C_objectIDTag (C_space + "DEF_ID" + C_equalQuote);

void XBaseObject::XobjectInitialize()
{
    displayOrder = -1;
    guiObjectID = XOBJECT_ID_NONE;
    keptForUndo = false;
}

void XBaseObject::XobjectClone (XBaseObject* target, bool)
{
    if (target == nullptr)
        return;

    // keptForUndo is left out, since it tells who holds this object and says nothing about target.
    target->componentID = componentID;
    target->displayOrder = displayOrder;
    target->guiObjectID = guiObjectID;
}

bool XBaseObject::XloadXML (juce::XmlElement* element)
{
    return XloadXMLAttribute (element);
}

bool XBaseObject::XloadXMLAttribute (juce::XmlElement*)
{
    return true;
}

bool XBaseObject::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    // A subclass's override runs here, so its attributes land before the start tag is closed
    // below.
    if (! XupdateXMLAttribute (stream, second, third))
        return false;

    return XXMLUtility::XappendText (stream, XXMLUtility::C_sgt);
}

bool XBaseObject::XupdateXMLAttribute (juce::OutputStream* stream, bool, bool)
{
    return XXMLUtility::XappendNumberAttribute (stream, C_objectIDTag, (juce::int64) objectID);
}

bool XBaseObject::XloadPropertyAttributes (XPropertyDataList& list, bool, bool)
{
    list.XaddPropertyData (KPROP_ID, false, juce::var ((int) componentID));
    return true;
}

bool XBaseObject::XupdatePropertyAttributes (KavrelPropertyID, juce::var&)
{
    return false;
}

bool XBaseObject::XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle)
{
    return XprintDXFAttribute (stream, origin, extent, handle, 0xFF000000u);
}

bool XBaseObject::XprintDXFAttribute (juce::OutputStream*, juce::Point<int>*, juce::Point<int>*,
                                      unsigned int&, unsigned int)
{
    return true;
}

void XBaseObject::XreMapObjectID (KavrelObjectID newID)
{
    objectID = newID;
}

void XBaseObject::xlogRefusedCloneTarget (const char* text)
{
    XLogger::Xlog (XLOG_ERROR, text);
}
