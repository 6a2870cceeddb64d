// The share of every control widget in a generated web page.
#include "XControlWebExport.h"
#include "XControlBaseComponent.h"

#include <model/component/XWebAppend.h>
#include <base/parameters/XDSPParameterID.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    // Makes one text per parameter ID, in array order. The lists written below therefore line up
    // by index: position i in device, modName, param and the others describes the same parameter.
    template <typename Item>
    juce::String xControlBaseWebList (const juce::OwnedArray<XDSPParameterID>& ids, Item item)
    {
        juce::StringArray items;

        for (auto* id : ids)
            items.add (item (*id));

        return items.joinIntoString (", ");
    }
}

//==============================================================================
void XControlWebExport::XwriteEntryLines (juce::OutputStream& js, XWebControlHash& map, int pageIndex) const
{
    // Writes the fields of an entry that XopenEntry has begun, and notes in the map which page
    // uses which parameter. The closing brace is not written here.
    const auto& parameterIDs = owner.parameterIDs;
    const auto uiMax = owner.uiMax, uiMin = owner.uiMin, uiStep = owner.uiStep;
    const auto n = parameterIDs.size();
    XWebAppend::Xappend (js, "numParam:" + juce::String (n) + ",\n");

    // A control without parameters gets numParam:0 and none of the lists.
    if (n > 0)
    {
        XWebAppend::Xappend (js, "device:[" + xControlBaseWebList (parameterIDs, [] (XDSPParameterID& id)
                         { return XWebText::XjsDeviceID (id.XgetDevicePhysicalID()); }) + "],\n");
        XWebAppend::Xappend (js, "modName:[" + xControlBaseWebList (parameterIDs, [] (XDSPParameterID& id)
                         { return "\"" + XWebText::XjsString (id.XgetModuleDefinitionName()) + "\""; }) + "],\n");
        XWebAppend::Xappend (js, "modType:[" + xControlBaseWebList (parameterIDs, [] (XDSPParameterID& id)
                         { return juce::String ((int) id.XgetDSPModType()); }) + "],\n");
        XWebAppend::Xappend (js, "modNum:[" + xControlBaseWebList (parameterIDs, [] (XDSPParameterID& id)
                         { return juce::String ((int) id.XgetModulePermID()); }) + "],\n");
        XWebAppend::Xappend (js, "channel:[" + xControlBaseWebList (parameterIDs, [] (XDSPParameterID& id)
                         { return juce::String ((int) id.XgetDSPChannelID()); }) + "],\n");
        XWebAppend::Xappend (js, "aux:[" + xControlBaseWebList (parameterIDs, [] (XDSPParameterID& id)
                         { return juce::String ((int) id.XgetDSPAuxID()); }) + "],\n");
        XWebAppend::Xappend (js, "param:[" + xControlBaseWebList (parameterIDs, [] (XDSPParameterID& id)
                         { return juce::String ((int) id.XgetDSPParamID()); }) + "],\n");
    }

    auto* def = owner.parameterDefinition;
    // The cast also gives null for a null definition, so one test of dspDef covers both a missing
    // definition and one of another type.
    auto* dspDef = dynamic_cast<XDSPParameterDefinition*> (def);
    // The exported range is the overlap of the definition's range and the widget's. A definition
    // of 0 to 100 with a widget range of -2147483647 to 50 gives 0 to 50.
    const int uiMaximum = def != nullptr ? juce::jmin (def->XgetMaximum(), uiMax) : uiMax;
    const int uiMinimum = def != nullptr ? juce::jmax (def->XgetMinimum(), uiMin) : uiMin;
    // 2147483647 means that the widget has no step of its own; otherwise the larger step wins.
    const int uiStepSize = def == nullptr ? uiStep
                         : (uiStep == 2147483647 ? def->XgetStep() : juce::jmax (def->XgetStep(), uiStep));

    if (dspDef != nullptr)
    {
        // These are the definition's own limits and step; the narrowed values follow separately as
        // uimax, uimin and uistep.
        XWebAppend::Xappend (js, "max:" + juce::String (dspDef->XgetMaximum()) + ", min:" + juce::String (dspDef->XgetMinimum())
                         + ", step:" + juce::String (dspDef->XgetStep()) + ",\n");

        if (dspDef->XisMapString())
        {
            juce::StringArray texts;
            // Number of values in the narrowed range, 8 for 0 to 7. It is computed in 64 bits
            // because open widget limits would overflow an int, and held at zero when the two
            // ranges do not overlap.
            const auto k = juce::jmax ((juce::int64) 0, (juce::int64) uiMaximum - (juce::int64) uiMinimum + 1);

            if (owner.hasDynName && k > 0)
            {
                // Stops at whichever ends first, the names or the range, so surplus names are not
                // exported.
                for (int i = 0; i < owner.dynDisplayNames.size() && i < k; ++i)
                    texts.add (owner.dynDisplayNames[i]);
            }
            else
            {
                // The counter is 64 bits wide so that the loop still ends when the maximum is the
                // largest int. The texts cover the definition's full range, not the narrowed one.
                for (juce::int64 r = dspDef->XgetMinimum(); r <= dspDef->XgetMaximum(); ++r)
                    texts.add (dspDef->XconvertRawValueToDisplayString ((int) r));
            }

            juce::StringArray quoted;

            for (auto& t : texts)
                quoted.add ("\"" + XWebText::XjsString (t) + "\"");

            XWebAppend::Xappend (js, "mapStr:true, str:[" + quoted.joinIntoString (", ") + "],\n");
        }
    }

    XWebAppend::Xappend (js, owner.nonControllable ? "nonControl:true,\n" : "nonControl:false,\n");
    // Ends without a comma or a line break, so whatever is appended to the entry next has to bring
    // its own separator.
    XWebAppend::Xappend (js, "uimax:" + juce::String (uiMaximum) + ", uimin:" + juce::String (uiMinimum)
                     + ", uistep:" + juce::String (uiStepSize)
                     + ", unit:\"" + XWebText::XjsString (def != nullptr ? def->XgetUnit() : juce::String())
                     + "\", showunit:" + (owner.showUnit ? "true" : "false")
                     + ", precision:" + juce::String (def != nullptr ? (int) def->XgetPrecision() : 0));

    // XwriteConfigLines looks parameters up under this same key, so both places must build it
    // alike. The entries of all pages have to be written before the config lines, or later pages
    // will be missing from them.
    for (auto* id : parameterIDs)
        map[XWebText::XparameterKey (id->XgetDevicePhysicalID(), id->XgenerateProxyKey())].insert (pageIndex);
}

void XControlWebExport::XopenEntry (juce::OutputStream& js, int& objectIndex, const juce::String& type) const
{
    // Takes the current index and moves the caller's counter on, so consecutive entries get
    // consecutive slots: with a counter of 4 this writes G_objectList[4] and leaves 5.
    const auto index = objectIndex++;
    XWebAppend::Xappend (js, "G_objectList[" + juce::String (index) + "] =\n{\n");

    // With an empty type neither objType nor objName is written; the entry is still opened.
    if (type.isNotEmpty())
        XWebAppend::Xappend (js, "objType:\"" + type + "\", objName:\"" + XobjectName() + "\", \n");
}

// Builds the name shared by the script entry and the HTML element ids, for example X_12 for
// component 12. The page's script can match the two only while both come from here.
juce::String XControlWebExport::XobjectName() const
{
    return "X_" + juce::String ((int) owner.componentID);
}

// Gives a holder div that is complete in itself, with a text input inside that is read-only when
// the control is marked nonControllable.
juce::String XControlWebExport::XvalueLines (const juce::String& holderClass, const juce::String& valueClass) const
{
    const auto name = XobjectName();
    return "   <div class=\"" + holderClass + "\" id=\"" + name + "_ValueHolder\">\n"
         + "   <input class=\"" + valueClass + "\" id=\"" + name + "_Value\" type=\"text\" "
         + (owner.nonControllable ? "readonly></div>\n" : "></div>\n");
}

juce::String XControlWebExport::XtailLines() const
{
    // The first closing tag ends the Off element and the second ends a div that the caller must
    // have opened before.
    return "   <div class=\"XControlOff\" id=\"" + XobjectName() + "_Off\"></div>\n   </div>\n";
}

// Writes one DSP line for each of the control's parameters still in the map and removes it from
// there. Controls that share a parameter thus produce a single line, which lists the pages of all
// of them.
void XControlWebExport::XwriteConfigLines (juce::OutputStream& stream, XWebControlHash& map) const
{
    for (auto* id : owner.parameterIDs)
    {
        const auto found = map.find (XWebText::XparameterKey (id->XgetDevicePhysicalID(), id->XgenerateProxyKey()));

        // No entry under the key means that there is nothing left to write, for instance because
        // an earlier control or an earlier ID of this one has already written the line.
        if (found == map.end())
            continue;

        // Collects the page numbers before the entry is erased, since erasing invalidates the
        // iterator. Pages 0 and 2 end up as PAGE="0, 2".
        juce::StringArray pages;

        for (auto page : found->second)
            pages.add (juce::String (page));

        map.erase (found);

        XWebAppend::Xappend (stream, "<DSP DEV=\"" + XWebText::XdeviceIDText (id->XgetDevicePhysicalID())
                             + "\" NAME=\"" + XWebText::XxmlText (id->XgetModuleDefinitionName())
                             + "\" MT=\"" + juce::String ((int) id->XgetDSPModType())
                             + "\" MOD=\"" + juce::String ((int) id->XgetModulePermID())
                             + "\" CH=\"" + juce::String ((int) id->XgetDSPChannelID())
                             + "\" AUX=\"" + juce::String ((int) id->XgetDSPAuxID())
                             + "\" PARAM=\"" + juce::String ((int) id->XgetDSPParamID())
                             + "\" PAGE=\"" + pages.joinIntoString (", ") + "\" ></DSP>\n");
    }
}
