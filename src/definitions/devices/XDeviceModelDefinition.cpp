#include "XDeviceModelDefinition.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/utilities/XUtility.h>

const juce::String XDeviceModelDefinition::C_modelTypeNames[C_numModelTypeNames] =
{
    "T_1", "T_2", "T_3", "T_4", "T_5", "T_6", "T_7", "T_8",
    "T_9", "T_10", "T_11", "T_12", "T_13", "T_14", "T_15", "T_16"
};

const juce::String XDeviceModelDefinition::C_ioBoardTypeNames[C_numCardTypes] =
{
    "IO_BOARD_T_0",  "IO_BOARD_T_1",  "IO_BOARD_T_2",  "IO_BOARD_T_3",  "IO_BOARD_T_4",
    "IO_BOARD_T_5",  "IO_BOARD_T_6",  "IO_BOARD_T_7",  "IO_BOARD_T_8",  "IO_BOARD_T_9",
    "IO_BOARD_T_10", "IO_BOARD_T_11", "IO_BOARD_T_12", "IO_BOARD_T_13", "IO_BOARD_T_14",
    "IO_BOARD_T_15", "IO_BOARD_T_16", "IO_BOARD_T_17", "IO_BOARD_T_18", "IO_BOARD_T_19",
    "IO_BOARD_T_20", "IO_BOARD_T_21", "IO_BOARD_T_22"
};

const juce::String XDeviceModelDefinition::C_cpuFirmwareTag    ("CPU_FW");
const juce::String XDeviceModelDefinition::C_analogFirmwareTag ("ANALOG_FW");
const juce::String XDeviceModelDefinition::C_panelFirmwareTag  ("PANEL_FW");
const juce::String XDeviceModelDefinition::C_bootIDTag         ("BOOT_ID");
const juce::String XDeviceModelDefinition::C_proxyIDTag        ("PROXY_ID");
const juce::String XDeviceModelDefinition::C_networkViewTag    ("NV_GUI");

//==============================================================================
juce::uint32 XDeviceModelDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XManufacturerDefinition::XloadXML (element);

    if (result == 0)
        return 0;

    cpuFirmware    = XDefinitionXML::XreadText (*element, C_cpuFirmwareTag);
    analogFirmware = XDefinitionXML::XreadText (*element, C_analogFirmwareTag);
    panelFirmware  = XDefinitionXML::XreadText (*element, C_panelFirmwareTag);
    bootID         = XUtility::XparseHexBootID (XDefinitionXML::XreadText (*element, C_bootIDTag));
    proxyID        = XDefinitionXML::XreadInt (*element, C_proxyIDTag);
    networkViewID  = XDefinitionXML::XreadInt (*element, C_networkViewTag);

    for (const auto& attribute : C_modelTypeNames)
    {
        const auto typeName = XDefinitionXML::XreadText (*element, attribute);

        if (typeName.isNotEmpty())
            modelTypeNames.add (typeName);
    }

    for (int j = 0; j < C_numCardTypes; ++j)
        ioBoardPerCardType[j] = XDefinitionXML::XreadInt (*element, C_ioBoardTypeNames[j]);

    return result;
}

void XDeviceModelDefinition::XcloneObject (XObjectDefinition* target)
{
    XManufacturerDefinition::XcloneObject (target);

    if (auto* model = dynamic_cast<XDeviceModelDefinition*> (target))
    {
        model->modelTypeNames = modelTypeNames;
        model->cpuFirmware    = cpuFirmware;
        model->analogFirmware = analogFirmware;
        model->panelFirmware  = panelFirmware;
        model->bootID         = bootID;
        model->proxyID        = proxyID;
        model->networkViewID  = networkViewID;

        for (int j = 0; j < C_numCardTypes; ++j)
            model->ioBoardPerCardType[j] = ioBoardPerCardType[j];
    }
}

int XDeviceModelDefinition::XgetIOBoardForCardType (int cardType) const noexcept
{
    return juce::isPositiveAndBelow (cardType, C_numCardTypes) ? ioBoardPerCardType[cardType] : 0;
}
