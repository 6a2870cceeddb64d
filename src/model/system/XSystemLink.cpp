/*
 * Keeps five documentation texts on each system cable and carries them through initialisation,
 * cloning, XML, the property sheet, the DXF drawing and the bill of materials. forEachCableText
 * pairs each text with its tag and property, and the reset, load, save and edit methods go through
 * it. Overrides leave the link's own part to XLink and add the texts around it. The Dante detail
 * cable at the end adds a progress flag and refuses cloning.
 */
#include "XSystemLink.h"

#include <model/component/XBOMData.h>
#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <export/XDxfDocWriter.h>

#include <juce_graphics/juce_graphics.h>

const juce::String XSystemLink::C_cableIDTag (XComponentXML::XmakeTag ("CABLE"));
const juce::String XSystemLink::C_cableTypeTag (XComponentXML::XmakeTag ("CABLE_TYPE"));
const juce::String XSystemLink::C_cableLengthTag (XComponentXML::XmakeTag ("CABLE_LENGTH"));
const juce::String XSystemLink::C_cableDescTag (XComponentXML::XmakeTag ("CABLE_DESC"));
const juce::String XSystemLink::C_cableColorTag (XComponentXML::XmakeTag ("CABLE_COLOR"));

namespace
{
    /** The five texts in their saved order, each with its tag and property. */
    template <class Link, class Visit>
    void forEachCableText (Link& link, Visit&& visit)
    {
        // The order here is the order in the saved element. A sixth text added here is reset,
        // loaded, saved and edited at once, but XobjectClone and XloadPropertyAttributes name the
        // fields themselves and must be extended separately.
        visit (link.cableID, XSystemLink::C_cableIDTag, KPROP_CABLE_ID);
        visit (link.cableType, XSystemLink::C_cableTypeTag, KPROP_CABLE_TYPE);
        visit (link.cableLength, XSystemLink::C_cableLengthTag, KPROP_LENGTH);
        visit (link.cableDescription, XSystemLink::C_cableDescTag, KPROP_CABLE_DESCRIPTION);
        visit (link.cableColour, XSystemLink::C_cableColorTag, KPROP_CABLE_COLOR);
    }
}

//==============================================================================
void XSystemLink::XobjectInitialize()
{
    forEachCableText (*this, [] (juce::String& text, const juce::String&, KavrelPropertyID) { text = {}; });
    XLink::XobjectInitialize();
}

void XSystemLink::XobjectClone (XBaseObject* target, bool)
{
    XLink::XobjectClone (target, false);

    // The link's part has already been passed on at this point; a target of another type only
    // misses the five texts.
    auto* cable = XBaseObject::XcloneTarget<XSystemLink> (target, "XSystemLink::XobjectClone: Invalid object type!");

    if (cable == nullptr)
        return;

    cable->cableID = cableID;
    cable->cableType = cableType;
    cable->cableLength = cableLength;
    cable->cableDescription = cableDescription;
    cable->cableColour = cableColour;
}

bool XSystemLink::XloadXMLAttribute (juce::XmlElement* element)
{
    XLink::XloadXMLAttribute (element);

    forEachCableText (*this, [element] (juce::String& text, const juce::String& tag, KavrelPropertyID)
    {
        // Each text is overwritten, also when its attribute is absent, so loading into a used
        // cable leaves no old text behind.
        text = XComponentXML::XreadText (element, tag, {});
    });

    return true;
}

bool XSystemLink::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XLink::XupdateXMLAttribute (stream, second, third))
        return false;

    bool ok = true;

    forEachCableText (*this, [&] (const juce::String& text, const juce::String& tag, KavrelPropertyID)
    {
        // The visitor still runs for the remaining texts after a failure, but ok stops further
        // writes: if the type fails, length, description and colour are not attempted.
        ok = ok && (text.isEmpty() || XComponentXML::XwriteText (stream, tag, text));
    });

    return ok;
}

//==============================================================================
bool XSystemLink::XloadPropertyAttributes (XPropertyDataList& list, bool readOnly, bool)
{
    XLink::XloadPropertyAttributes (list, readOnly, false);

    list.XaddPropertyData (KPROP_CABLE_ID, readOnly, cableID);
    list.XaddPropertyData (KPROP_CABLE_TYPE, readOnly, cableType);
    list.XaddPropertyData (KPROP_LENGTH, readOnly, cableLength);
    list.XaddPropertyData (KPROP_CABLE_DESCRIPTION, readOnly, cableDescription);
    list.XaddPropertyData (KPROP_CABLE_COLOR, readOnly, cableColour);
    return true;
}

bool XSystemLink::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // XLink has the first say: an id it accepts never reaches the texts below.
    if (XLink::XupdatePropertyAttributes (id, value))
        return true;

    juce::String* field = nullptr;
    forEachCableText (*this, [&] (juce::String& text, const juce::String&, KavrelPropertyID textID)
    {
        // The five ids differ, so at most one text matches. With no match the pointer stays null
        // and the cable is left unchanged.
        if (textID == id)
            field = &text;
    });

    if (field == nullptr)
        return false;

    *field = value.toString();

    // The property sheet offers these two names for "no colour of its own".
    if (id == KPROP_CABLE_COLOR
         && (cableColour == XUtility::C_transparentColourName || cableColour == XUtility::C_defaultColourName))
        cableColour = {};

    // Comes after the new text is in place, and also runs when the text equals the old one.
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
juce::uint32 XSystemLink::XgetDrawingColour() const
{
    // Has to be tested before the lookup, which would turn an empty name into transparent black
    // instead of the default colour.
    if (cableColour.isEmpty())
        return C_defaultColour;

    return juce::Colours::findColourForName (cableColour, juce::Colours::transparentBlack).getARGB();
}

juce::String XSystemLink::XgetDrawingLabel() const
{
    // A copy, so appending leaves cableType alone. Type "Cat6" with ID "12" gives "Cat6 ID:12",
    // the ID alone "ID:12", and neither gives an empty text, for which no box is drawn.
    auto label = cableType;

    if (cableID.isNotEmpty())
    {
        if (label.isNotEmpty())
            label << ' ';

        label << "ID:" << cableID;
    }

    return label;
}

bool XSystemLink::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                      juce::Point<int>* extent, unsigned int& handle, unsigned int)
{
    // The cable's own colour replaces the one the caller passes, which is why that parameter has
    // no name.
    XLink::XprintDXFAttribute (stream, origin, extent, handle, XgetDrawingColour());

    const auto label = XgetDrawingLabel();

    if (stream == nullptr || label.isEmpty())
        return true;

    const auto& writer = XDxfDocWriter::C_SingletonDXF;
    // Estimates the box from the character count and cuts off the fraction: 10 characters give 48,
    // 11 give 52 (from 52.7).
    const int width = (int) (label.length() * 4.7 + 1.0);

    // The box goes beside the cable's start, away from its first bend.
    const int x = linkXStart < linkXCoord[0] ? linkXStart + writer.originX + 2
                                             : linkXStart + writer.originX - width - 2;
    // The cable's y is subtracted because the drawing counts y the other way: with originY 500 and
    // a start at 40 the box goes to 459.
    const int y = writer.originY - linkYStart - 1;

    XDxfDocWriter::XwriteFillRectangle (stream, handle, { x, y }, width, 6, 0, C_labelBoxColour);
    // Starts one unit inside the box written just before.
    XDxfDocWriter::XwriteString (stream, handle, label, { x + 1, y }, width, 6, 5.0f, XDXF_ALIGN_MIDDLE_LEFT, 0);
    return true;
}

//==============================================================================
void XSystemLink::XfillBOMList (XBOMData* bom, bool add, bool& used, juce::Array<XBOMData*>& list,
                                bool newGroup, int& itemCounter, int& subCounter)
{
    // Returns before XLink sees the call, so the list and both counters stay untouched.
    if (bom == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemLink::XfillBOMList: null bomData");
        return;
    }

    // These are addresses of this cable's members, not copies: bom sees later edits, and the cable
    // must live as long as bom uses them.
    bom->cableType = &cableType;
    bom->cableID = &cableID;
    bom->cableLength = &cableLength;
    bom->cableDescription = &cableDescription;

    XLink::XfillBOMList (bom, add, used, list, newGroup, itemCounter, subCounter);
}

//==============================================================================
void XSystemDanteConnectionDetailLink::XobjectInitialize()
{
    inProgress = 0;
    XNamedLink::XobjectInitialize();
    // Follows the base initialisation so that the flag's final value is the one set here.
    nonEditable = true;
}

void XSystemDanteConnectionDetailLink::XobjectClone (XBaseObject*, bool)
{
    // Neither the link's part nor the texts reach the target.
    XLogger::Xlog (XLOG_ERROR, "XSystemDanteConnectionDetailLink::XobjectClone: Does NOT support object clone for Dante Connection Detail Link!");
}
