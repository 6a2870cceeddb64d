// Saving the project file: validation of the devices and the control logic,
// the user's decision, the backups, the devices' preparation and the write
// through a temporary file.

#include "XProjectContainer.h"
#include "XScopedPelmorPools.h"

#include <model/component/XComponentPrompt.h>
#include <model/devices/XBaseDevice.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/logic/XCTLCompilableComponent.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

namespace
{
    constexpr int projectContainerSaveLabelOk = 79, projectContainerSaveLabelCancel = 80, projectContainerSaveLabelPleaseSelect = 85, projectContainerSaveLabelWarningDetected = 341;

    bool askUser (XComponentPromptBox::Kind kind, int titleRow, const juce::String& message)
    {
        XComponentPromptBox box;
        box.kind = kind;
        box.titleRow = titleRow;
        box.firstButtonRow = projectContainerSaveLabelOk;
        box.secondButtonRow = projectContainerSaveLabelCancel;
        box.message = message;
        return XComponentPrompt::XshowBox (box);
    }
}

bool XProjectContainer::XsaveProjectXML (juce::File target)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveProjectXML: Invalid project file " + target.getFullPathName());
        return false;
    }

    // Every device appends its reasons to the one message; the worst status
    // of the devices that failed decides.
    juce::String message;
    KavrelResultStatus deviceStatus = XRESULT_OK;
    bool devicesValid = true;

    for (auto* child : children)
    {
        if (auto* device = dynamic_cast<XBaseDevice*> (child))
        {
            KavrelResultStatus status = XRESULT_OK;

            if (! device->XvalidateDeviceForSave (status, message))
            {
                devicesValid = false;
                deviceStatus = juce::jmax (deviceStatus, status);
            }
        }
    }

    KavrelResultStatus logicStatus = XRESULT_OK;
    bool logicValid = false;

    {
        XScopedPelmorPools pools;
        juce::Array<XCTLCompilableComponent*> sequence;
        juce::uint16 blocks = 0, points = 0, highestAudio = 0, highestLogic = 0;
        logicValid = controlSchematic->xpreCompileSchematic (sequence, blocks, points, highestAudio, highestLogic,
                                                             logicStatus, message);
    }

    // An invalid device no longer blocks the save: the user is told and may
    // save anyway, and the compile refuses the design later. Logic that cannot
    // be ordered with an error is not saved.
    if (! logicValid && (logicStatus == XRESULT_ERROR || deviceStatus == XRESULT_ERROR))
    {
        askUser (XComponentPromptBox::XWARNING, projectContainerSaveLabelWarningDetected, message);
        return false;
    }

    if (! logicValid || ! devicesValid)
    {
        const bool error = deviceStatus == XRESULT_ERROR;

        if (! askUser (error ? XComponentPromptBox::XWARNING : XComponentPromptBox::XQUESTION,
                       error ? projectContainerSaveLabelWarningDetected : projectContainerSaveLabelPleaseSelect, message))
            return false;
    }

    XXMLUtility::XbackupFile (target);

    XDeviceIDMap ids, dspIds;
    XDeviceParameterMap genericParameters;
    XDeviceDSPTypeMap dspTypes;
    XbuildDeviceMaps (ids, dspIds, genericParameters, dspTypes);

    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child))
            device->XsaveDevicePreProcessing (ids, dspIds, genericParameters, dspTypes);

    bool headerWritten = false, projectWritten = false;

    const auto result = XXMLUtility::XwriteFramedFile (target, XML_TYPE_PROJECT, [&] (juce::OutputStream& out)
    {
        headerWritten = true;
        projectWritten = XupdateXML (&out, true, false, false);
        return projectWritten;
    }, false);

    if (result.failed())
    {
        if (! headerWritten)
            XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveProjectXML: Error writing header");
        else if (! projectWritten)
            XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveProjectXML: Error writing project XML");

        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveProjectXML: " + result.getErrorMessage());
        return false;
    }

    XpropagateChildModifiedState (false);
    return true;
}
