/*
 * Gives a sizable component a name and keeps it in step with the name set of the container that
 * owns it. An edit in the property sheet arrives in XupdatePropertyAttributes, which turns away
 * unchanged and empty text and leaves the rest to XreplaceName; only that method touches the set.
 * Loading and cloning write compName directly and do not ask the container. The same name then
 * feeds the property row, the DXF name bar, the bill of materials and the web label.
 */
#include "XNamedComponent.h"
#include <model/component/XWebAppend.h>

#include "XBOMData.h"
#include "XComponentXML.h"

#include <model/container/XBaseContainer.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

const juce::String XNamedComponent::C_compNameTag (XComponentXML::XmakeTag ("NAME"));
const juce::String XNamedComponent::C_initialName ("Name");

namespace
{
    // Rows of the message table.
    constexpr int namedComponentMessageNameEmpty = 90;
    constexpr int namedComponentMessageNameUsed = 155;

    constexpr unsigned short nameBarCorner = 4;
}

//==============================================================================
void XNamedComponent::XobjectInitialize()
{
    compName = C_initialName;
    XSizableComponent::XobjectInitialize();
}

void XNamedComponent::XobjectClone (XBaseObject* target, bool)
{
    XSizableComponent::XobjectClone (target, false);

    auto* named = XBaseObject::XcloneTarget<XNamedComponent> (target, "XNamedComponent::XobjectClone: Invalid object type!");

    if (named == nullptr)
        return;

    named->compName = compName;
}

bool XNamedComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XSizableComponent::XloadXMLAttribute (element);
    compName = XComponentXML::XreadText (element, C_compNameTag, {});
    return true;
}

bool XNamedComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XSizableComponent::XupdateXMLAttribute (stream, second, third)
        && (compName.isEmpty() || XComponentXML::XwriteText (stream, C_compNameTag, compName));
}

bool XNamedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XaddPropertyData (KPROP_NAME, ! (editing && dragAndDrop) || nonEditable, compName);
    return true;
}

bool XNamedComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_NAME)
        return false;

    const auto name = value.toString();

    // False tells the caller that nothing changed, so retyping the same name neither warns nor
    // marks anything modified.
    if (name == compName)
        return false;

    if (name.isEmpty())
    {
        xshowWarningMessage (namedComponentMessageNameEmpty);
        return false;
    }

    if (! XreplaceName (name))
    {
        xshowWarningMessage (namedComponentMessageNameUsed);
        return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

bool XNamedComponent::XreplaceName (const juce::String& name)
{
    // Must come before the lookup: the set normally holds the component's own name already and
    // would report it as taken.
    if (name == compName)
        return true;

    auto* container = dynamic_cast<XBaseContainer*> (owner);

    if (container == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XreplaceName: Error container is null");
        return false;
    }

    auto* names = container->uniqueNames.get();

    // A container without a name set does not enforce uniqueness, so the name is taken as it is,
    // duplicates included.
    if (names == nullptr)
    {
        compName = name;
        return true;
    }

    if (names->XisNameUsed (name))
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XreplaceName: Cannot use name :" + name + " in container");
        return false;
    }

    // Checked before anything is reserved, so a refusal leaves the set alone.
    if (! names->XisNameUsed (compName))
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XreplaceName: Cannot release name :" + compName + " in container");
        return false;
    }

    // New name in, then old name out, with the checks already passed. Going from Amp to Mixer, the
    // set gains Mixer and loses Amp, and compName changes last because XreleaseName still needs
    // the old text.
    names->XaddName (name);
    names->XreleaseName (compName);
    compName = name;
    return true;
}

//==============================================================================
bool XNamedComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                          juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    XSizableComponent::XprintDXFAttribute (stream, origin, extent, handle, colour);

    if (auto* container = dynamic_cast<XBaseContainer*> (this); container != nullptr && container->childDrawing)
        return true;

    // Without an origin there is no place to draw at, which does not count as a failure.
    if (origin == nullptr)
        return true;

    // Inset 3 from the left and 2 below the top edge, with y growing upwards: origin (100, 200),
    // compX 10 and compY 20 give (113, 178). Taking 6 off the width leaves 3 on the right as well.
    const juce::Point<int> corner (origin->x + compX + 3, origin->y - compY - 2);
    const int width = compWidth - 6;

    XDxfDocWriter::XwriteFillRectangle (stream, handle, corner, width, C_nameBarHeight, nameBarCorner,
                                        XUtility::XgetColourRGBForName (compColourName));
    XDxfDocWriter::XwriteString (stream, handle, compName, corner, width, C_nameBarHeight,
                                 (float) (compFontSize / 2), XDXF_ALIGN_MIDDLE_CENTRE,
                                 XUtility::XgetColourRGBForName (compTextColourName));
    return true;
}

void XNamedComponent::XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                                    bool newItem, int& itemCounter, int& subCounter)
{
    if (bom == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XfillBOMList: null bomData");
        return;
    }

    bom->XsetEquipmentName (compName);
    xnumberBOMRow (*bom, addToList, added, list, newItem, itemCounter, subCounter);
}

bool XNamedComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                         XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // The base refuses null streams, so js can be dereferenced once this has passed.
    if (! XSizableComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
        return false;

    // Line feeds are turned into blanks before the text is put into the quoted literal. The
    // trailing comma leaves the object open for further properties.
    XWebAppend::Xappend (*js, "objLabel:\"" + XWebText::XjsString (XUtility::XconvertLabelStringToWebLabelString (compName)) + "\",\n");
    return true;
}
