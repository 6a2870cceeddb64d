// The two ways a module's current values arrive whole: the module parameter
// file and the values packaged with a definition, both a DSP_PARAMETER document.

#include "XModuleValueImport.h"
#include "XCompilableComponent.h"

#include <model/component/XComponentPrompt.h>

#include <base/core/XLogger.h>
#include <definitions/library/BinaryData.h>
#include <definitions/modules/XDSPModuleDefinition.h>

namespace
{
    constexpr int noPresetDataRow = 71;
    const char* const noValuesCode = "DSP0010\n";
}

juce::String XModuleValueImport::XnoValuesMessage()
{
    return XComponentPrompt::XmessageText (noPresetDataRow) + noValuesCode;
}

XModuleValueImport::XOutcome XModuleValueImport::XtakeCurrentValues (XCompilableComponent& module, juce::XmlElement& root)
{
    auto* dsp = module.XgetDSPModuleDefinition();

    if (dsp == nullptr)
        return XNOTHING;

    for (auto* values : root.getChildIterator())
    {
        if (! values->getTagName().equalsIgnoreCase (C_elementName))
            continue;

        if (values->getStringAttribute (C_definitionNameAttribute) != dsp->XgetName()
            || values->getIntAttribute (C_numInAttribute) != module.numInGroups
            || values->getIntAttribute (C_numOutAttribute) != module.numOutGroups
            || values->getIntAttribute (C_numAuxAttribute) != module.numBands)
            return XMISMATCH;

        for (auto* child : values->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (XModulePreset::C_elementName))
                continue;

            auto preset = std::make_unique<XModulePreset>();
            preset->objectID = XModulePreset::C_objectID;
            preset->owner = &module;
            preset->XobjectInitialize();
            preset->guiObjectID = XOBJECT_ID_NONE;

            if (preset->XloadXML (child) && preset->presetID == XModulePreset::C_currentValuePresetID)
            {
                module.currentValues = std::move (preset);
                return XTAKEN;
            }
        }
    }

    return XNOTHING;
}

void XModuleValueImport::XtakeFromResource (XCompilableComponent& module, const juce::String& resourceName, juce::String& errorText)
{
    if (module.XgetDSPModuleDefinition() == nullptr || module.currentValues == nullptr)
    {
        errorText = XnoValuesMessage();
        return;
    }

    int size = 0;
    const char* bytes = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    juce::XmlDocument document (bytes != nullptr ? juce::String::fromUTF8 (bytes, size) : juce::String());
    auto root = document.getDocumentElement();

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XimportCurrentValueFromResource: Cannot Parse XML from resource:"
                                       + resourceName + " *** Error : " + document.getLastParseError());
        return;
    }

    switch (XtakeCurrentValues (module, *root))
    {
        case XTAKEN:    break;
        case XMISMATCH: errorText = XComponentPrompt::XmessageText (C_mismatchRow); break;
        case XNOTHING:  errorText = XnoValuesMessage(); break;
    }
}
