/*
 * Resets, copies, loads and saves the repetition settings of a component, each time together with
 * the XSizableComponent part. Apart from multiChannelCopy, the four routines carry the same list
 * of fields, so a new setting needs a line in each, or it goes stale, is lost in a copy or
 * vanishes on saving. The writer leaves out values that equal what the loader assumes for a
 * missing attribute. Display names are stored by position and saved only while hasDynName is set;
 * two further methods copy or clear that pair alone.
 */
#include "XExpandableComponent.h"

#include "XComponentXML.h"

#include <base/core/XLogger.h>

const juce::String XExpandableComponent::C_dynMaxOffsetTag (XComponentXML::XmakeTag ("DYN_MAX_OFFSET"));
const juce::String XExpandableComponent::C_dynInputMaxTag (XComponentXML::XmakeTag ("DYN_INPUT_MAX"));
const juce::String XExpandableComponent::C_dynOutputMaxTag (XComponentXML::XmakeTag ("DYN_OUTPUT_MAX"));
const juce::String XExpandableComponent::C_dynFreqMaxTag (XComponentXML::XmakeTag ("DYN_FREQ_MAX"));
const juce::String XExpandableComponent::C_dynInputLabelTag (XComponentXML::XmakeTag ("DYN_INPUT_LABEL"));
const juce::String XExpandableComponent::C_dynOutputLabelTag (XComponentXML::XmakeTag ("DYN_OUTPUT_LABEL"));
const juce::String XExpandableComponent::C_hasDynNameTag (XComponentXML::XmakeTag ("HAS_DYN_NAME"));
const juce::String XExpandableComponent::C_perChInputTag (XComponentXML::XmakeTag ("PER_INPUT"));
const juce::String XExpandableComponent::C_perChOutputTag (XComponentXML::XmakeTag ("PER_OUTPUT"));
const juce::String XExpandableComponent::C_perChFreqTag (XComponentXML::XmakeTag ("PER_FREQUENCY"));
const juce::String XExpandableComponent::C_perChCardTag (XComponentXML::XmakeTag ("PER_CARD"));
const juce::String XExpandableComponent::C_perChDirTag (XComponentXML::XmakeTag ("CHANNEL_DIRECTION"));
const juce::String XExpandableComponent::C_multiXOffsetTag (XComponentXML::XmakeTag ("MULTI_X_OFFSET"));
const juce::String XExpandableComponent::C_multiYOffsetTag (XComponentXML::XmakeTag ("MULTI_Y_OFFSET"));

const juce::String XExpandableComponent::C_dynNamePrefix ("DYN_NAME_");
const juce::String XExpandableComponent::C_verticalText ("Vertical");
const juce::String XExpandableComponent::C_horizontalText ("Horizontal");

namespace
{
    // Builds the tag at run time since the index is part of it: index 5 gives a blank, DYN_NAME_5,
    // an equals sign and the opening quote. Reading and writing both come through here, so they
    // cannot drift apart.
    juce::String dynNameTag (int index)
    {
        return " " + XExpandableComponent::C_dynNamePrefix + juce::String (index) + "=\"";
    }
}

//==============================================================================
void XExpandableComponent::XobjectInitialize()
{
    hasDynName = false;
    dynDisplayNames.clearQuick();
    dynDisplayNames.minimiseStorageOverheads();
    perChInput = perChOutput = perChFreq = perChCard = false;
    multiChannelCopy = false;
    dynMaxOffset = 0;
    dynInputMax = dynOutputMax = dynFreqMax = false;
    dynInputLabel = dynOutputLabel = false;
    perChDirVertical = false;
    multiXOffset = multiYOffset = 0;
    XSizableComponent::XobjectInitialize();
}

void XExpandableComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XSizableComponent::XobjectClone (target, copy);

    // The sizable part is already copied at this point, so a target that is sizable but not
    // expandable keeps that much and gets none of the settings.
    auto* expandable = XBaseObject::XcloneTarget<XExpandableComponent> (target, "XExpandableComponent::XobjectClone: Invalid object type!");

    if (expandable == nullptr)
        return;

    expandable->dynMaxOffset = dynMaxOffset;
    expandable->dynInputMax = dynInputMax;
    expandable->dynOutputMax = dynOutputMax;
    expandable->dynFreqMax = dynFreqMax;
    expandable->dynInputLabel = dynInputLabel;
    expandable->dynOutputLabel = dynOutputLabel;
    expandable->hasDynName = hasDynName;
    // StringArray assignment copies the list, so later edits of one component's names leave the
    // other's alone.
    expandable->dynDisplayNames = dynDisplayNames;
    expandable->perChInput = perChInput;
    expandable->perChOutput = perChOutput;
    expandable->perChFreq = perChFreq;
    expandable->perChCard = perChCard;
    expandable->perChDirVertical = perChDirVertical;
    expandable->multiXOffset = multiXOffset;
    expandable->multiYOffset = multiYOffset;
}

bool XExpandableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XSizableComponent::XloadXMLAttribute (element);

    // Each saved setting is assigned even when its attribute is missing, so loading into a used
    // object leaves no old value behind.
    dynMaxOffset = XComponentXML::XreadInt (element, C_dynMaxOffsetTag, 0);
    dynInputMax = XComponentXML::XreadFlag (element, C_dynInputMaxTag);
    dynOutputMax = XComponentXML::XreadFlag (element, C_dynOutputMaxTag);
    dynFreqMax = XComponentXML::XreadFlag (element, C_dynFreqMaxTag);
    dynInputLabel = XComponentXML::XreadFlag (element, C_dynInputLabelTag);
    dynOutputLabel = XComponentXML::XreadFlag (element, C_dynOutputLabelTag);
    hasDynName = XComponentXML::XreadFlag (element, C_hasDynNameTag);
    perChInput = XComponentXML::XreadFlag (element, C_perChInputTag);
    perChOutput = XComponentXML::XreadFlag (element, C_perChOutputTag);
    perChFreq = XComponentXML::XreadFlag (element, C_perChFreqTag);
    perChCard = XComponentXML::XreadFlag (element, C_perChCardTag);
    // Anything but the exact word Vertical, a missing attribute included, means horizontal.
    perChDirVertical = XComponentXML::XreadText (element, C_perChDirTag, {}) == C_verticalText;
    multiXOffset = XComponentXML::XreadInt (element, C_multiXOffsetTag, 0);
    multiYOffset = XComponentXML::XreadInt (element, C_multiYOffsetTag, 0);

    // Replaced, not appended to: names left from before would sit where the
    // writer looks and be saved with the object they no longer belong to.
    dynDisplayNames.clearQuick();

    if (hasDynName)
    {
        dynDisplayNames.ensureStorageAllocated (C_numDynNames);

        // Absent names are added as empty strings to keep position equal to channel: with only
        // DYN_NAME_0 and DYN_NAME_2 in the file, position 1 is empty and the second stored name
        // still belongs to channel 2.
        for (int i = 0; i < C_numDynNames; ++i)
            dynDisplayNames.add (XComponentXML::XreadText (element, dynNameTag (i), {}));
    }

    return true;
}

bool XExpandableComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // The direction is written as one word or the other once one of these is on, so Horizontal
    // appears in the file too, although the loader would assume it.
    const bool perChannel = perChInput || perChOutput || perChFreq;

    // Each term is true when its value is the default and nothing needs writing; otherwise it is
    // the result of the write. The chain stops at the first failure, and its order is the
    // attribute order in the file.
    const bool ok = XSizableComponent::XupdateXMLAttribute (stream, second, third)
        && (dynMaxOffset == 0 || XComponentXML::XwriteInt (stream, C_dynMaxOffsetTag, dynMaxOffset))
        && (! dynInputMax || XComponentXML::XwriteFlag (stream, C_dynInputMaxTag))
        && (! dynOutputMax || XComponentXML::XwriteFlag (stream, C_dynOutputMaxTag))
        && (! dynFreqMax || XComponentXML::XwriteFlag (stream, C_dynFreqMaxTag))
        && (! dynInputLabel || XComponentXML::XwriteFlag (stream, C_dynInputLabelTag))
        && (! dynOutputLabel || XComponentXML::XwriteFlag (stream, C_dynOutputLabelTag))
        && (! hasDynName || XComponentXML::XwriteFlag (stream, C_hasDynNameTag))
        && (! perChInput || XComponentXML::XwriteFlag (stream, C_perChInputTag))
        && (! perChOutput || XComponentXML::XwriteFlag (stream, C_perChOutputTag))
        && (! perChFreq || XComponentXML::XwriteFlag (stream, C_perChFreqTag))
        && (! perChCard || XComponentXML::XwriteFlag (stream, C_perChCardTag))
        && (! perChannel || XComponentXML::XwriteRaw (stream, C_perChDirTag,
                                                      perChDirVertical ? C_verticalText : C_horizontalText))
        && (multiXOffset == 0 || XComponentXML::XwriteInt (stream, C_multiXOffsetTag, multiXOffset))
        && (multiYOffset == 0 || XComponentXML::XwriteInt (stream, C_multiYOffsetTag, multiYOffset));

    if (! ok)
        return false;

    if (hasDynName)
    {
        // The list is public and may be shorter than 257. Names past position 256 are not saved,
        // since the loader would not ask for them.
        const int count = juce::jmin (C_numDynNames, dynDisplayNames.size());

        // Empty names are skipped, but the index in the tag keeps the gap: A, empty, C writes
        // DYN_NAME_0 and DYN_NAME_2.
        for (int i = 0; i < count; ++i)
            if (dynDisplayNames[i].isNotEmpty()
                 && ! XComponentXML::XwriteText (stream, dynNameTag (i), dynDisplayNames[i]))
                return false;
    }

    return true;
}

//==============================================================================
void XExpandableComponent::XcloneDynamicDisplayNames (XBaseObject* target)
{
    auto* expandable = dynamic_cast<XExpandableComponent*> (target);

    if (expandable == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!");
        return;
    }

    // Flag and list travel together: names without the flag would not be saved, and the flag
    // without names would save none.
    expandable->hasDynName = hasDynName;
    expandable->dynDisplayNames = dynDisplayNames;
}

void XExpandableComponent::XclearDynamicDisplayNames()
{
    hasDynName = false;
    dynDisplayNames.clear();
    dynDisplayNames.minimiseStorageOverheads();
}
