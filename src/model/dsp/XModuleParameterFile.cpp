// The module parameter file (".dspxml"): one module's current values, moved
// between modules of the same kind and shape.

#include "XModuleParameterFile.h"
#include "XCompilableComponent.h"
#include "XModuleValueImport.h"

#include <model/component/XComponentPrompt.h>

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/modules/XDSPModuleDefinition.h>

namespace
{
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
    const auto fail = [&] (const char* code)
    {
        message = internalError (code);
        return false;
    };

    auto* dsp = module.XgetDSPModuleDefinition();

    if (dsp == nullptr || module.currentValues == nullptr)
        return fail ("DSP0009");

    // The code of the step that failed; the file is replaced only when
    // every step succeeded.
    const char* failed = "DSP0009";
    bool bodyWritten = false;

    const auto written = XreplaceFileThroughTemporary (file, false, [&] (juce::OutputStream& out)
    {
        if (! XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_MODULE_VALUES))
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error writing header");
            failed = "DSP0003";
            return false;
        }

        // The definition name goes out verbatim: definition names are plain codes.
        failed = "DSP0004";

        if (! XXMLUtility::XappendText (&out, "\n<" + XModuleValueImport::C_elementName + " ")
            || ! XXMLUtility::XappendText (&out, compilableComponentFileAttribute (XModuleValueImport::C_definitionNameAttribute, dsp->XgetName()))
            || ! XXMLUtility::XappendText (&out, compilableComponentFileAttribute (XModuleValueImport::C_numInAttribute, juce::String (module.numInGroups)))
            || ! XXMLUtility::XappendText (&out, compilableComponentFileAttribute (XModuleValueImport::C_numOutAttribute, juce::String (module.numOutGroups)))
            || ! XXMLUtility::XappendText (&out, compilableComponentFileAttribute (XModuleValueImport::C_numAuxAttribute, juce::String (module.numBands)))
            || ! XXMLUtility::XappendText (&out, ">"))
            return false;

        failed = "DSP0005";

        if (! module.currentValues->XupdateXML (&out, true, false, true))
            return false;

        failed = "DSP0006";

        if (! XXMLUtility::XappendText (&out, "\n</" + XModuleValueImport::C_elementName + ">\n"))
            return false;

        if (! XXMLUtility::XwriteXMLFooter (&out))
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error writing footer");
            failed = "DSP0007";
            return false;
        }

        // What fails from here on is the file's taking the target's place.
        bodyWritten = true;
        return true;
    });

    if (written == XFileReplacement::done)
        return true;

    if (written == XFileReplacement::cannotReplace || bodyWritten)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XexportCurrentValueToFile: Error copying temp file");
        return fail ("DSP0008");
    }

    return fail (failed);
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
