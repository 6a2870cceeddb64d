// The module parameter file (".dspxml"): one module's current values, moved
// between modules of the same kind and shape.

#include "XModuleParameterFile.h"
#include "XCompilableComponent.h"
#include "XModuleValueImport.h"

#include <model/component/XComponentPrompt.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/modules/XDSPModuleDefinition.h>

namespace
{
    const juce::String tempFileName ("temp_DSPParameter.xml");

    juce::String internalError (const char* code)
    {
        return XComponentPrompt::XmessageText (XModuleValueImport::C_internalErrorRow) + code + "\n";
    }

    juce::String compilableComponentFileAttribute (const juce::String& name, const juce::String& value)
    {
        return " " + name + "=\"" + value + "\"";
    }
}

bool XModuleParameterFile::Xwrite (const XCompilableComponent& module, const juce::File& file, juce::String& message)
{
    std::unique_ptr<juce::FileOutputStream> stream;

    const auto fail = [&] (const char* code)
    {
        stream.reset();
        message = internalError (code);
        return false;
    };

    auto* dsp = module.XgetDSPModuleDefinition();

    if (dsp == nullptr || module.currentValues == nullptr)
        return fail ("DSP0009");

    const auto& dataFolder = XSystemSetting::XgetSettings().dataFolder;

    if (! juce::File::isAbsolutePath (dataFolder))
        return fail ("DSP0009");

    const auto temp = juce::File (dataFolder).getChildFile (tempFileName);

    if (temp.existsAsFile())
        temp.deleteFile();

    temp.create();

    if (! temp.existsAsFile())
        return fail ("DSP0009");

    stream = std::make_unique<juce::FileOutputStream> (temp, 32768);

    if (! stream->openedOk())
        return fail ("DSP0002");

    if (! XXMLUtility::XwriteXMLHeader (stream.get(), XML_TYPE_MODULE_VALUES))
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error writing header");
        return fail ("DSP0003");
    }

    // The definition name goes out verbatim: definition names are plain codes.
    if (! XXMLUtility::XappendText (stream.get(), "\n<" + XModuleValueImport::C_elementName + " ")
        || ! XXMLUtility::XappendText (stream.get(), compilableComponentFileAttribute (XModuleValueImport::C_definitionNameAttribute, dsp->XgetName()))
        || ! XXMLUtility::XappendText (stream.get(), compilableComponentFileAttribute (XModuleValueImport::C_numInAttribute, juce::String (module.numInGroups)))
        || ! XXMLUtility::XappendText (stream.get(), compilableComponentFileAttribute (XModuleValueImport::C_numOutAttribute, juce::String (module.numOutGroups)))
        || ! XXMLUtility::XappendText (stream.get(), compilableComponentFileAttribute (XModuleValueImport::C_numAuxAttribute, juce::String (module.numBands)))
        || ! XXMLUtility::XappendText (stream.get(), ">"))
        return fail ("DSP0004");

    if (! module.currentValues->XupdateXML (stream.get(), true, false, true))
        return fail ("DSP0005");

    if (! XXMLUtility::XappendText (stream.get(), "\n</" + XModuleValueImport::C_elementName + ">\n"))
        return fail ("DSP0006");

    if (! XXMLUtility::XwriteXMLFooter (stream.get()))
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error writing footer");
        return fail ("DSP0007");
    }

    stream->flush();
    const bool written = stream->getStatus().wasOk();
    stream.reset();

    if (! written || ! temp.moveFileTo (file))
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error copying temp file");
        return fail ("DSP0008");
    }

    return true;
}

bool XModuleParameterFile::Xread (XCompilableComponent& module, const juce::File& file, juce::String& message)
{
    if (module.XgetDSPModuleDefinition() == nullptr || module.currentValues == nullptr || file.getFullPathName().isEmpty()
        || ! file.existsAsFile())
    {
        message = internalError ("DSP0010");
        return false;
    }

    juce::String error;
    auto root = XXMLReader::XparseFile (file, &error);

    if (root == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent->XimportCurrentValueFromFile: " + file.getFullPathName() + ": " + error);

    juce::String application, version;
    KavrelOemID edition {};

    if (XXMLUtility::XretrieverKavrelXMLType (root.get(), application, version, edition) != XML_TYPE_MODULE_VALUES)
    {
        message = XComponentPrompt::XmessageText (XModuleValueImport::C_wrongFileTypeRow);
        return false;
    }

    switch (XModuleValueImport::XtakeCurrentValues (module, *root))
    {
        case XModuleValueImport::XTAKEN:
            return true;

        case XModuleValueImport::XMISMATCH:
            message = XComponentPrompt::XmessageText (XModuleValueImport::C_mismatchRow);
            return false;

        case XModuleValueImport::XNOTHING:
            break;
    }

    message = internalError ("DSP0010");
    return false;
}
