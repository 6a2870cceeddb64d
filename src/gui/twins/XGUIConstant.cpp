#include "XGUIConstant.h"

#include <definitions/library/BinaryData.h>

#include <iterator>

//==============================================================================
juce::Path* XGUIConstant::C_audioInputPath = nullptr;
juce::Path* XGUIConstant::C_audioOutputPath = nullptr;
juce::Path* XGUIConstant::C_audioInputOutputPath = nullptr;
juce::Path* XGUIConstant::C_logicInputPath = nullptr;
juce::Path* XGUIConstant::C_logicOutputPath = nullptr;
juce::Path* XGUIConstant::C_logicInputOutputPath = nullptr;
juce::Path* XGUIConstant::C_controlInputPath = nullptr;
juce::Path* XGUIConstant::C_controlOutputPath = nullptr;
juce::Path* XGUIConstant::C_controlInputOutputPath = nullptr;
juce::Path* XGUIConstant::C_numericInputPath = nullptr;
juce::Path* XGUIConstant::C_numericOutputPath = nullptr;
juce::Path* XGUIConstant::C_numericInputOutputPath = nullptr;
juce::Path* XGUIConstant::C_byteStreamInputPath = nullptr;
juce::Path* XGUIConstant::C_byteStreamOutputPath = nullptr;
juce::Path* XGUIConstant::C_byteStreamInputOutputPath = nullptr;
juce::Path* XGUIConstant::C_physicalInputPath = nullptr;
juce::Path* XGUIConstant::C_physicalOutputPath = nullptr;
juce::Path* XGUIConstant::C_danteDetailTransmitPath = nullptr;
juce::Path* XGUIConstant::C_danteDetailReceivePath = nullptr;
juce::Path* XGUIConstant::C_danteOverviewIOPath = nullptr;

juce::Colour XGUIConstant::C_componentDefaultBaseColour;
juce::Colour XGUIConstant::C_componentDefaultBodyColour;
juce::Colour XGUIConstant::C_componentDefaultTextColour;
juce::Colour XGUIConstant::C_componentDefaultBorderColour;
juce::Colour XGUIConstant::C_componentDefaultGradientSideColour;
juce::Colour XGUIConstant::C_dspModuleDefaultBaseColour;
juce::Colour XGUIConstant::C_dspModuleDisabledBaseColour;
juce::Colour XGUIConstant::C_dspModulePhysicalIOCardColour;
juce::Colour XGUIConstant::C_dspModuleAnalogInputCardColour;
juce::Colour XGUIConstant::C_dspModuleAnalogOutputCardColour;
juce::Colour XGUIConstant::C_dspModuleLogicInputCardColour;
juce::Colour XGUIConstant::C_dspModuleLogicOutputCardColour;
juce::Colour XGUIConstant::C_dspModuleDanteCardColour;
juce::Colour XGUIConstant::C_dspModuleActionTriggerCardColour;
juce::Colour XGUIConstant::C_dspModuleAesEbuICardColour;
juce::Colour XGUIConstant::C_dspModuleUSBCardColour;
juce::Colour XGUIConstant::C_dspModuleSerialCardColour;
juce::Colour XGUIConstant::C_dspModuleBackgroundMessageColour;
juce::Colour XGUIConstant::C_ctlModuleDefaultBaseColour;
juce::Colour XGUIConstant::C_ctlModuleInputOutputBaseColour;
juce::Colour XGUIConstant::C_controlAllowDropColour;
juce::Colour XGUIConstant::C_systemModuleDefualtBaseColour;
juce::Colour XGUIConstant::C_deviceDefaultBaseColour;
juce::Colour XGUIConstant::C_deviceMappableBaseColour;
juce::Colour XGUIConstant::C_localIOColour;
juce::Colour XGUIConstant::C_localIOConnectedColour;
juce::Colour XGUIConstant::C_ctlIOColour;
juce::Colour XGUIConstant::C_physicalIOColour;
juce::Colour XGUIConstant::C_physicalIOConnectedColour;
juce::Colour XGUIConstant::C_systemIOColour;
juce::Colour XGUIConstant::C_systemIOConnectedColour;
juce::Colour XGUIConstant::C_networkIOColour;
juce::Colour XGUIConstant::C_networkIOConnectedColour;
juce::Colour XGUIConstant::C_ethernetIOColour;
juce::Colour XGUIConstant::C_ethernetIOConnectedColour;
juce::Colour XGUIConstant::C_datneConnectionIOConnectedColour;
juce::Colour XGUIConstant::C_highlightedIOColour;
juce::Colour XGUIConstant::C_allowDropIOColour;
juce::Colour XGUIConstant::C_localLinkColour;
juce::Colour XGUIConstant::C_ctlLinkColour;
juce::Colour XGUIConstant::C_networkLinkColour;
juce::Colour XGUIConstant::C_systemLinkColour;
juce::Colour XGUIConstant::C_highlightedLinkColour;
juce::Colour XGUIConstant::C_danteConnectionLinkColour;
juce::Colour XGUIConstant::C_danteConnectionLinkInProgressColour;
juce::Colour XGUIConstant::C_danteConnectionIOHighlightColour;
juce::Colour XGUIConstant::C_editorColour;
juce::Colour XGUIConstant::C_editorBackColour;
juce::Colour XGUIConstant::C_editorProjectTitleBarColour;
juce::Colour XGUIConstant::C_editorProjectOnlineTitleBarColour;
juce::Colour XGUIConstant::C_editorTitleBarColour;
juce::Colour XGUIConstant::C_editorOnlineTitleBarColour;
juce::Colour XGUIConstant::C_objectSelectionBackgroundColour;
juce::Colour XGUIConstant::C_objectSelectionTopLevelTextColour;
juce::Colour XGUIConstant::C_objectSelectionCategoryTextColour;
juce::Colour XGUIConstant::C_objectSelectionTextColour;
juce::Colour XGUIConstant::C_objectSelectionTextDisabledColour;
juce::Colour XGUIConstant::C_objectSelectionTitleBackgroundColour;
juce::Colour XGUIConstant::C_objectSelectionTitleTextColour;
juce::Colour XGUIConstant::C_objectSelectionDisabledBackgroundColour;
juce::Colour XGUIConstant::C_controlOffLineColour;
juce::Colour XGUIConstant::C_controlEditingColour;
juce::Colour XGUIConstant::C_controlSelectedColour;
juce::Colour XGUIConstant::C_controlMiniHasDataColour;
juce::Colour XGUIConstant::C_controlMiniNoDataColour;
juce::Colour XGUIConstant::C_controlToggleButtonCenterColour;
juce::Colour XGUIConstant::C_controlToggleButtonEdgeColour;
juce::Colour XGUIConstant::C_controlButtonOffCoverColour;
juce::Colour XGUIConstant::C_controlButtonPressedCoverColour;
juce::Colour XGUIConstant::C_controlButtonPressedCoverColour2x;
juce::Colour XGUIConstant::C_controlButtonPressedCoverColour4x;
juce::Colour XGUIConstant::C_componentMeterLedOnColour;
juce::Colour XGUIConstant::C_componentMeterLedOffColour;
juce::Colour XGUIConstant::C_componentMeterLedPeakColour;
juce::Colour XGUIConstant::C_pelmorMainCanvasColour;
juce::Colour XGUIConstant::C_networkViewDeviceColour;
juce::Colour XGUIConstant::C_projectGoingOnlineColour;
juce::Colour XGUIConstant::C_projectGoingOnlineTextColour;
juce::Colour XGUIConstant::C_fieldEnabledColour;
juce::Colour XGUIConstant::C_fieldDisabledColour;
juce::Colour XGUIConstant::C_propertyPanelBackgroundColour;
juce::Colour XGUIConstant::C_propertyPanelGroupBoxColour;
juce::Colour XGUIConstant::C_propertyPanelGroupTextColour;
juce::Colour XGUIConstant::C_propertyPanelTextColour;
juce::Colour XGUIConstant::C_propertyPanelTitleBackgroundColour;
juce::Colour XGUIConstant::C_propertyPanelDisabledBackgroundColour;
juce::Colour XGUIConstant::C_propertyPanelTitleTextColour;
juce::Colour XGUIConstant::C_dialogScreenBackgroundColour;
juce::Colour XGUIConstant::C_dialogScreenGroupBoxColour;
juce::Colour XGUIConstant::C_dialogScreenGroupTextColour;
juce::Colour XGUIConstant::C_dialogScreenTextColour;
juce::Colour XGUIConstant::C_dialogScreenLabelColour;
juce::Colour XGUIConstant::C_dialogEditorBackgroundColour;
juce::Colour XGUIConstant::C_dialogEditorDisabledBackgroundColour;
juce::Colour XGUIConstant::C_3rdPartyStartByteColour;
juce::Colour XGUIConstant::C_3rdPartyCheckSumColour;
juce::Colour XGUIConstant::C_3rdPartyDataColour;
juce::Colour XGUIConstant::C_danteViewConnectionDetailIOColour;
juce::Colour XGUIConstant::C_danteViewTitleBackgroundColour;
juce::Colour XGUIConstant::C_danteViewTitleTextColour;
juce::Colour XGUIConstant::C_danteViewTransmitLabelBackgroundColour;
juce::Colour XGUIConstant::C_danteViewTransmitLabelTextColour;
juce::Colour XGUIConstant::C_danteViewReceiveLabelBackgroundColour;
juce::Colour XGUIConstant::C_danteViewReceiveLabelTextColour;
juce::Colour XGUIConstant::C_danteOverviewNameBackgroundColour;
juce::Colour XGUIConstant::C_danteNameBackgroundColour;
juce::Colour XGUIConstant::C_danteNameTextColour;
juce::Colour XGUIConstant::C_danteIOLabelBackgroundColour;
juce::Colour XGUIConstant::C_danteIOLabelTextColour;
juce::Colour XGUIConstant::C_danteOverviewDeviceColour;
juce::Colour XGUIConstant::C_danteOverviewLinkColour;
juce::Colour XGUIConstant::C_danteOverviewIOColour;
juce::Colour XGUIConstant::C_danteOverviewIOHighlightColour;

juce::Image XGUIConstant::C_interfaceOnImageData;
juce::Image XGUIConstant::C_interfaceOffImageData;
juce::Image XGUIConstant::C_interfaceIOImageData;
juce::Image XGUIConstant::C_rs232IOImageData;
juce::Image XGUIConstant::C_rs485IOImageData;
juce::Image XGUIConstant::C_potIOImageData;
juce::Image XGUIConstant::C_usbIOImageData;
juce::Image XGUIConstant::C_deviceBusyImageData;
juce::Image XGUIConstant::C_readyIconImageData;
juce::Image XGUIConstant::C_deviceMuteImageData;
juce::Image XGUIConstant::C_deviceClockOKImageData;
juce::Image XGUIConstant::C_deviceClockErrorImageData;
juce::Image XGUIConstant::C_lockImageData;
juce::Image XGUIConstant::C_unlockImageData;
juce::Image XGUIConstant::C_warningIconImageData;
juce::Image XGUIConstant::C_errorIconImageData;
juce::Image XGUIConstant::C_heatInfoIconImageData;
juce::Image XGUIConstant::C_heatWarningIconImageData;
juce::Image XGUIConstant::C_heatErrorIconImageData;
juce::Image XGUIConstant::C_danteIconImageData;
juce::Image XGUIConstant::C_danteErrorIconImageData;
juce::Image XGUIConstant::C_editorTileImageData;
juce::Image XGUIConstant::C_editorTileBlackImageData;
juce::Image XGUIConstant::C_customStopCursorImageData;

int XGUIConstant::C_interfaceImageWidth = 0;
int XGUIConstant::C_interfaceImageHeight = 0;
int XGUIConstant::C_interfaceIOImageWidth = 0;
int XGUIConstant::C_interfaceIOImageHeight = 0;
int XGUIConstant::C_rs232IOImageWidth = 0;
int XGUIConstant::C_rs232IOImageHeight = 0;
int XGUIConstant::C_rs485IOImageWidth = 0;
int XGUIConstant::C_rs485IOImageHeight = 0;
int XGUIConstant::C_potIOImageWidth = 0;
int XGUIConstant::C_potIOImageHeight = 0;
int XGUIConstant::C_usbIOImageWidth = 0;
int XGUIConstant::C_usbIOImageHeight = 0;
int XGUIConstant::C_deviceBusyImageWidth = 0;
int XGUIConstant::C_deviceBusyImageHeight = 0;
int XGUIConstant::C_readyIconImageWidth = 0;
int XGUIConstant::C_readyIconImageHeight = 0;
int XGUIConstant::C_deviceMuteImageWidth = 0;
int XGUIConstant::C_deviceMuteImageHeight = 0;
int XGUIConstant::C_deviceClockOKImageWidth = 0;
int XGUIConstant::C_deviceClockOKImageHeight = 0;
int XGUIConstant::C_deviceClockErrorImageWidth = 0;
int XGUIConstant::C_deviceClockErrorImageHeight = 0;
int XGUIConstant::C_lockImageWidth = 0;
int XGUIConstant::C_lockImageHeight = 0;
int XGUIConstant::C_unlockImageWidth = 0;
int XGUIConstant::C_unlockImageHeight = 0;
int XGUIConstant::C_warningIconImageWidth = 0;
int XGUIConstant::C_warningIconImageHeight = 0;
int XGUIConstant::C_errorIconImageWidth = 0;
int XGUIConstant::C_errorIconImageHeight = 0;
int XGUIConstant::C_heatInfoIconImageWidth = 0;
int XGUIConstant::C_heatInfoIconImageHeight = 0;
int XGUIConstant::C_heatWarningIconImageWidth = 0;
int XGUIConstant::C_heatWarningIconImageHeight = 0;
int XGUIConstant::C_heatErrorIconImageWidth = 0;
int XGUIConstant::C_heatErrorIconImageHeight = 0;
int XGUIConstant::C_danteIconImageWidth = 0;
int XGUIConstant::C_danteIconImageHeight = 0;
int XGUIConstant::C_danteErrorIconImageWidth = 0;
int XGUIConstant::C_danteErrorIconImageHeight = 0;

juce::MouseCursor* XGUIConstant::C_customStopCursorPtr = nullptr;
juce::MouseCursor* XGUIConstant::C_selectionCursorPtr = nullptr;

namespace
{
    struct XGUIConstantColourRow
    {
        juce::Colour* colour;
        juce::uint32 argb;
    };

    struct XGUIConstantImageRow
    {
        const char* resourceName;
        juce::Image* image;
        int* width;     // null for images whose size no view needs
        int* height;
    };


    const XGUIConstantColourRow xGUIConstantColours[] =
    {
        { &XGUIConstant::C_componentDefaultBaseColour, 0x00000000 },
        { &XGUIConstant::C_componentDefaultBodyColour, 0xFF000000 },
        { &XGUIConstant::C_componentDefaultTextColour, 0xFFFFFFFF },
        { &XGUIConstant::C_componentDefaultBorderColour, 0xFF2F4F4F },
        { &XGUIConstant::C_componentDefaultGradientSideColour, 0xFF000000 },
        { &XGUIConstant::C_dspModuleDefaultBaseColour, 0xFF555555 },
        { &XGUIConstant::C_dspModuleDisabledBaseColour, 0xB25A0A0A },
        { &XGUIConstant::C_dspModulePhysicalIOCardColour, 0xFF6060FF },
        { &XGUIConstant::C_dspModuleAnalogInputCardColour, 0xFF60A060 },
        { &XGUIConstant::C_dspModuleAnalogOutputCardColour, 0xFF8273FF },
        { &XGUIConstant::C_dspModuleLogicInputCardColour, 0xFFE0A050 },
        { &XGUIConstant::C_dspModuleLogicOutputCardColour, 0xFFD06A3E },
        { &XGUIConstant::C_dspModuleDanteCardColour, 0xFFC0C0FF },
        { &XGUIConstant::C_dspModuleActionTriggerCardColour, 0xFFC0C0FF },
        { &XGUIConstant::C_dspModuleAesEbuICardColour, 0xFF808080 },
        { &XGUIConstant::C_dspModuleUSBCardColour, 0xFFC0C0C0 },
        { &XGUIConstant::C_dspModuleSerialCardColour, 0xFFE4CD05 },
        { &XGUIConstant::C_dspModuleBackgroundMessageColour, 0xFF808080 },
        { &XGUIConstant::C_ctlModuleDefaultBaseColour, 0xFF8A8A8A },
        { &XGUIConstant::C_ctlModuleInputOutputBaseColour, 0xFFA0A0FF },
        { &XGUIConstant::C_controlAllowDropColour, 0xB2008000 },
        { &XGUIConstant::C_systemModuleDefualtBaseColour, 0xFF808080 },
        { &XGUIConstant::C_deviceDefaultBaseColour, 0xFFC0C0C0 },
        { &XGUIConstant::C_deviceMappableBaseColour, 0xFFA0A0A0 },
        { &XGUIConstant::C_localIOColour, 0x66FFC0CB },
        { &XGUIConstant::C_localIOConnectedColour, 0xFFFFC0CB },
        { &XGUIConstant::C_ctlIOColour, 0x66FFC0CB },
        { &XGUIConstant::C_physicalIOColour, 0x66009000 },
        { &XGUIConstant::C_physicalIOConnectedColour, 0xFF009000 },
        { &XGUIConstant::C_systemIOColour, 0x662020A0 },
        { &XGUIConstant::C_systemIOConnectedColour, 0xFF2020A0 },
        { &XGUIConstant::C_networkIOColour, 0x66202020 },
        { &XGUIConstant::C_networkIOConnectedColour, 0xFF202020 },
        { &XGUIConstant::C_ethernetIOColour, 0x66FFC0CB },
        { &XGUIConstant::C_ethernetIOConnectedColour, 0xFFFFC0CB },
        { &XGUIConstant::C_datneConnectionIOConnectedColour, 0xFF4AB436 },
        { &XGUIConstant::C_highlightedIOColour, 0xFFC6802F },
        { &XGUIConstant::C_allowDropIOColour, 0xFFFF0000 },
        { &XGUIConstant::C_localLinkColour, 0xFF00008B },
        { &XGUIConstant::C_ctlLinkColour, 0xFF00008B },
        { &XGUIConstant::C_networkLinkColour, 0xFF202020 },
        { &XGUIConstant::C_systemLinkColour, 0xFF2020A0 },
        { &XGUIConstant::C_highlightedLinkColour, 0xFFFFA500 },
        { &XGUIConstant::C_danteConnectionLinkColour, 0xFF00FF00 },
        { &XGUIConstant::C_danteConnectionLinkInProgressColour, 0x66FF0000 },
        { &XGUIConstant::C_danteConnectionIOHighlightColour, 0xFF1187D4 },
        { &XGUIConstant::C_editorColour, 0xFFEAEAEA },
        { &XGUIConstant::C_editorBackColour, 0xFFCDCDCD },
        { &XGUIConstant::C_editorProjectTitleBarColour, 0xFFA0A0A0 },
        { &XGUIConstant::C_editorProjectOnlineTitleBarColour, 0xFFA0A0A0 },
        { &XGUIConstant::C_editorTitleBarColour, 0xFF606060 },
        { &XGUIConstant::C_editorOnlineTitleBarColour, 0xFFD06060 },
        { &XGUIConstant::C_objectSelectionBackgroundColour, 0xFFBFC6CD },
        { &XGUIConstant::C_objectSelectionTopLevelTextColour, 0xFF262626 },
        { &XGUIConstant::C_objectSelectionCategoryTextColour, 0xFF262626 },
        { &XGUIConstant::C_objectSelectionTextColour, 0xFF323232 },
        { &XGUIConstant::C_objectSelectionTextDisabledColour, 0xFF121212 },
        { &XGUIConstant::C_objectSelectionTitleBackgroundColour, 0xFF828282 },
        { &XGUIConstant::C_objectSelectionTitleTextColour, 0xFFD2D2D2 },
        { &XGUIConstant::C_objectSelectionDisabledBackgroundColour, 0x99000000 },
        { &XGUIConstant::C_controlOffLineColour, 0xB2FFFFFF },
        { &XGUIConstant::C_controlEditingColour, 0x00000000 },
        { &XGUIConstant::C_controlSelectedColour, 0x4CFFA500 },
        { &XGUIConstant::C_controlMiniHasDataColour, 0x80008000 },
        { &XGUIConstant::C_controlMiniNoDataColour, 0x4CFFC0CB },
        { &XGUIConstant::C_controlToggleButtonCenterColour, 0xFFFF0000 },
        { &XGUIConstant::C_controlToggleButtonEdgeColour, 0xFF630000 },
        { &XGUIConstant::C_controlButtonOffCoverColour, 0x80000000 },
        { &XGUIConstant::C_controlButtonPressedCoverColour, 0x66FFC0CB },
        { &XGUIConstant::C_controlButtonPressedCoverColour2x, 0x4CFF0000 },
        { &XGUIConstant::C_controlButtonPressedCoverColour4x, 0x80FF0000 },
        { &XGUIConstant::C_componentMeterLedOnColour, 0xFF00A0DC },
        { &XGUIConstant::C_componentMeterLedOffColour, 0xFF003232 },
        { &XGUIConstant::C_componentMeterLedPeakColour, 0xFFFF0000 },
        { &XGUIConstant::C_pelmorMainCanvasColour, 0xFFCBCBCB },
        { &XGUIConstant::C_networkViewDeviceColour, 0xFF57578E },
        { &XGUIConstant::C_projectGoingOnlineColour, 0x99000000 },
        { &XGUIConstant::C_projectGoingOnlineTextColour, 0xFF33FF33 },
        { &XGUIConstant::C_fieldEnabledColour, 0xFFEDEDED },
        { &XGUIConstant::C_fieldDisabledColour, 0xFFAAAAAA },
        { &XGUIConstant::C_propertyPanelBackgroundColour, 0xFFBFC6CD },
        { &XGUIConstant::C_propertyPanelGroupBoxColour, 0xFFDDDDDD },
        { &XGUIConstant::C_propertyPanelGroupTextColour, 0xFF323232 },
        { &XGUIConstant::C_propertyPanelTextColour, 0xFF4D4D4D },
        { &XGUIConstant::C_propertyPanelTitleBackgroundColour, 0xFF828282 },
        { &XGUIConstant::C_propertyPanelDisabledBackgroundColour, 0x99000000 },
        { &XGUIConstant::C_propertyPanelTitleTextColour, 0xFFD2D2D2 },
        { &XGUIConstant::C_dialogScreenBackgroundColour, 0xFFBFC6CD },
        { &XGUIConstant::C_dialogScreenGroupBoxColour, 0xFFDDDDDD },
        { &XGUIConstant::C_dialogScreenGroupTextColour, 0xFF5D5D5D },
        { &XGUIConstant::C_dialogScreenTextColour, 0xFF323232 },
        { &XGUIConstant::C_dialogScreenLabelColour, 0xFF494949 },
        { &XGUIConstant::C_dialogEditorBackgroundColour, 0xFFEEEEEE },
        { &XGUIConstant::C_dialogEditorDisabledBackgroundColour, 0xFF9A9A9A },
        { &XGUIConstant::C_3rdPartyStartByteColour, 0xFF87A7FF },
        { &XGUIConstant::C_3rdPartyCheckSumColour, 0xFF3757FF },
        { &XGUIConstant::C_3rdPartyDataColour, 0xFF37FFFF },
        { &XGUIConstant::C_danteViewConnectionDetailIOColour, 0x6684A0E8 },
        { &XGUIConstant::C_danteViewTitleBackgroundColour, 0xFF828282 },
        { &XGUIConstant::C_danteViewTitleTextColour, 0xFFD2D2D2 },
        { &XGUIConstant::C_danteViewTransmitLabelBackgroundColour, 0xFFA2A2A2 },
        { &XGUIConstant::C_danteViewTransmitLabelTextColour, 0xFFE2E2E2 },
        { &XGUIConstant::C_danteViewReceiveLabelBackgroundColour, 0xFFA2A2A2 },
        { &XGUIConstant::C_danteViewReceiveLabelTextColour, 0xFFE2E2E2 },
        { &XGUIConstant::C_danteOverviewNameBackgroundColour, 0xFF404040 },
        { &XGUIConstant::C_danteNameBackgroundColour, 0xFF606060 },
        { &XGUIConstant::C_danteNameTextColour, 0xFFFFFFFF },
        { &XGUIConstant::C_danteIOLabelBackgroundColour, 0xFF999999 },
        { &XGUIConstant::C_danteIOLabelTextColour, 0xFFFFFFFF },
        { &XGUIConstant::C_danteOverviewDeviceColour, 0xFF57578E },
        { &XGUIConstant::C_danteOverviewLinkColour, 0xFF008000 },
        { &XGUIConstant::C_danteOverviewIOColour, 0xFF000000 },
        { &XGUIConstant::C_danteOverviewIOHighlightColour, 0xFF008000 },
    };

    const XGUIConstantImageRow xGUIConstantImages[] =
    {
        { "NetworkPortOn_png", &XGUIConstant::C_interfaceOnImageData, &XGUIConstant::C_interfaceImageWidth, &XGUIConstant::C_interfaceImageHeight },
        { "NetworkPortOff_png", &XGUIConstant::C_interfaceOffImageData, nullptr, nullptr },
        { "NetworkInterface_png", &XGUIConstant::C_interfaceIOImageData, &XGUIConstant::C_interfaceIOImageWidth, &XGUIConstant::C_interfaceIOImageHeight },
        { "RS232_png", &XGUIConstant::C_rs232IOImageData, &XGUIConstant::C_rs232IOImageWidth, &XGUIConstant::C_rs232IOImageHeight },
        { "RS485_png", &XGUIConstant::C_rs485IOImageData, &XGUIConstant::C_rs485IOImageWidth, &XGUIConstant::C_rs485IOImageHeight },
        { "Pot_png", &XGUIConstant::C_potIOImageData, &XGUIConstant::C_potIOImageWidth, &XGUIConstant::C_potIOImageHeight },
        { "Usb_png", &XGUIConstant::C_usbIOImageData, &XGUIConstant::C_usbIOImageWidth, &XGUIConstant::C_usbIOImageHeight },
        { "PleaseWait_png", &XGUIConstant::C_deviceBusyImageData, &XGUIConstant::C_deviceBusyImageWidth, &XGUIConstant::C_deviceBusyImageHeight },
        { "ReadyIcon_png", &XGUIConstant::C_readyIconImageData, &XGUIConstant::C_readyIconImageWidth, &XGUIConstant::C_readyIconImageHeight },
        { "MuteIcon_png", &XGUIConstant::C_deviceMuteImageData, &XGUIConstant::C_deviceMuteImageWidth, &XGUIConstant::C_deviceMuteImageHeight },
        { "ClockOkIcon_png", &XGUIConstant::C_deviceClockOKImageData, &XGUIConstant::C_deviceClockOKImageWidth, &XGUIConstant::C_deviceClockOKImageHeight },
        { "ClockWarningIcon_png", &XGUIConstant::C_deviceClockErrorImageData, &XGUIConstant::C_deviceClockErrorImageWidth, &XGUIConstant::C_deviceClockErrorImageHeight },
        { "LockIcon_png", &XGUIConstant::C_lockImageData, &XGUIConstant::C_lockImageWidth, &XGUIConstant::C_lockImageHeight },
        { "UnlockIcon_png", &XGUIConstant::C_unlockImageData, &XGUIConstant::C_unlockImageWidth, &XGUIConstant::C_unlockImageHeight },
        { "WarningIcon_png", &XGUIConstant::C_warningIconImageData, &XGUIConstant::C_warningIconImageWidth, &XGUIConstant::C_warningIconImageHeight },
        { "ErrorIcon_png", &XGUIConstant::C_errorIconImageData, &XGUIConstant::C_errorIconImageWidth, &XGUIConstant::C_errorIconImageHeight },
        { "HeatInfoIcon_png", &XGUIConstant::C_heatInfoIconImageData, &XGUIConstant::C_heatInfoIconImageWidth, &XGUIConstant::C_heatInfoIconImageHeight },
        { "HeatWarningIcon_png", &XGUIConstant::C_heatWarningIconImageData, &XGUIConstant::C_heatWarningIconImageWidth, &XGUIConstant::C_heatWarningIconImageHeight },
        { "HeatErrorIcon_png", &XGUIConstant::C_heatErrorIconImageData, &XGUIConstant::C_heatErrorIconImageWidth, &XGUIConstant::C_heatErrorIconImageHeight },
        { "DanteIcon_png", &XGUIConstant::C_danteIconImageData, &XGUIConstant::C_danteIconImageWidth, &XGUIConstant::C_danteIconImageHeight },
        { "DanteErrorIcon_png", &XGUIConstant::C_danteErrorIconImageData, &XGUIConstant::C_danteErrorIconImageWidth, &XGUIConstant::C_danteErrorIconImageHeight },
        { "Tile_png", &XGUIConstant::C_editorTileImageData, nullptr, nullptr },
        { "TransparentTileBlack_png", &XGUIConstant::C_editorTileBlackImageData, nullptr, nullptr },
        { "StopCursor_png", &XGUIConstant::C_customStopCursorImageData, nullptr, nullptr },
    };

    juce::Path** const xGUIConstantPaths[] =
    {
        &XGUIConstant::C_audioInputPath,
        &XGUIConstant::C_audioOutputPath,
        &XGUIConstant::C_audioInputOutputPath,
        &XGUIConstant::C_logicInputPath,
        &XGUIConstant::C_logicOutputPath,
        &XGUIConstant::C_logicInputOutputPath,
        &XGUIConstant::C_controlInputPath,
        &XGUIConstant::C_controlOutputPath,
        &XGUIConstant::C_controlInputOutputPath,
        &XGUIConstant::C_numericInputPath,
        &XGUIConstant::C_numericOutputPath,
        &XGUIConstant::C_numericInputOutputPath,
        &XGUIConstant::C_byteStreamInputPath,
        &XGUIConstant::C_byteStreamOutputPath,
        &XGUIConstant::C_byteStreamInputOutputPath,
        &XGUIConstant::C_physicalInputPath,
        &XGUIConstant::C_physicalOutputPath,
        &XGUIConstant::C_danteDetailTransmitPath,
        &XGUIConstant::C_danteDetailReceivePath,
        &XGUIConstant::C_danteOverviewIOPath,
    };

    juce::Path* xGUIConstantPolygon (std::initializer_list<juce::Point<float>> corners)
    {
        auto* path = new juce::Path();
        bool first = true;

        for (auto corner : corners)
        {
            if (first)
                path->startNewSubPath (corner);
            else
                path->lineTo (corner);

            first = false;
        }

        path->closeSubPath();
        return path;
    }

    juce::Path* xGUIConstantRectangle15x8()
    {
        return xGUIConstantPolygon ({ { 0.0f, 0.0f }, { 15.0f, 0.0f }, { 15.0f, 8.0f }, { 0.0f, 8.0f } });
    }

    juce::Path* xGUIConstantDiamond15x10()
    {
        return xGUIConstantPolygon ({ { 7.5f, 0.0f }, { 0.0f, 5.0f }, { 7.5f, 10.0f }, { 15.0f, 5.0f } });
    }

    juce::Path* xGUIConstantEllipse15x8()
    {
        auto* path = new juce::Path();
        path->startNewSubPath (7.5f, 0.0f);
        path->cubicTo (11.625f, 0.0f, 15.0f, 1.8f, 15.0f, 4.0f);
        path->cubicTo (15.0f, 6.2f, 11.625f, 8.0f, 7.5f, 8.0f);
        path->cubicTo (3.375f, 8.0f, 0.0f, 6.2f, 0.0f, 4.0f);
        path->cubicTo (0.0f, 1.8f, 3.375f, 0.0f, 7.5f, 0.0f);
        path->closeSubPath();
        return path;
    }

    void xGUIConstantCreatePaths()
    {
        auto* audioIn = new juce::Path();
        audioIn->startNewSubPath (0.0f, 0.0f);
        audioIn->lineTo (11.25f, 0.0f);
        audioIn->quadraticTo (15.0f, 4.0f, 11.25f, 8.0f);
        audioIn->lineTo (0.0f, 8.0f);
        audioIn->closeSubPath();
        XGUIConstant::C_audioInputPath = audioIn;

        auto* audioOut = new juce::Path();
        audioOut->startNewSubPath (15.0f, 0.0f);
        audioOut->lineTo (15.0f, 8.0f);
        audioOut->lineTo (3.75f, 8.0f);
        audioOut->quadraticTo (0.0f, 4.0f, 3.75f, 0.0f);
        audioOut->closeSubPath();
        XGUIConstant::C_audioOutputPath = audioOut;

        auto* audioInOut = new juce::Path();
        audioInOut->startNewSubPath (7.5f, 0.0f);
        audioInOut->lineTo (11.25f, 0.0f);
        audioInOut->quadraticTo (15.0f, 4.0f, 11.25f, 8.0f);
        audioInOut->lineTo (3.75f, 8.0f);
        audioInOut->quadraticTo (0.0f, 4.0f, 3.75f, 0.0f);
        audioInOut->closeSubPath();
        XGUIConstant::C_audioInputOutputPath = audioInOut;

        XGUIConstant::C_logicInputPath = xGUIConstantPolygon ({ { 0.0f, 0.0f }, { 15.0f, 4.0f }, { 0.0f, 8.0f } });
        XGUIConstant::C_logicOutputPath = xGUIConstantPolygon ({ { 0.0f, 4.0f }, { 15.0f, 0.0f }, { 15.0f, 8.0f } });
        XGUIConstant::C_logicInputOutputPath = xGUIConstantPolygon ({ { 0.0f, 4.0f }, { 7.5f, 0.0f }, { 15.0f, 4.0f }, { 7.5f, 8.0f } });
        XGUIConstant::C_controlInputPath = xGUIConstantEllipse15x8();
        XGUIConstant::C_controlOutputPath = xGUIConstantEllipse15x8();
        XGUIConstant::C_controlInputOutputPath = xGUIConstantDiamond15x10();
        XGUIConstant::C_numericInputPath = xGUIConstantPolygon ({ { 0.0f, 0.0f }, { 15.0f, 2.0f }, { 15.0f, 7.0f }, { 0.0f, 9.0f } });
        XGUIConstant::C_numericOutputPath = xGUIConstantPolygon ({ { 0.0f, 2.0f }, { 15.0f, 0.0f }, { 15.0f, 9.0f }, { 0.0f, 7.0f } });
        XGUIConstant::C_numericInputOutputPath = xGUIConstantDiamond15x10();
        XGUIConstant::C_byteStreamInputPath = xGUIConstantRectangle15x8();
        XGUIConstant::C_byteStreamOutputPath = xGUIConstantRectangle15x8();
        XGUIConstant::C_byteStreamInputOutputPath = xGUIConstantRectangle15x8();
        XGUIConstant::C_physicalInputPath = xGUIConstantRectangle15x8();
        XGUIConstant::C_physicalOutputPath = xGUIConstantRectangle15x8();
        XGUIConstant::C_danteDetailTransmitPath = xGUIConstantPolygon ({ { 12.0f, 0.0f }, { 12.0f, 13.333333f }, { 6.0f, 20.0f },
                                                                         { 0.0f, 13.333333f }, { 0.0f, 0.0f } });
        XGUIConstant::C_danteDetailReceivePath = xGUIConstantPolygon ({ { 20.0f, 0.0f }, { 20.0f, 12.0f }, { 6.6666665f, 12.0f },
                                                                        { 0.0f, 6.0f }, { 6.6666665f, 0.0f } });
        XGUIConstant::C_danteOverviewIOPath = xGUIConstantPolygon ({ { 257.0f, 50.0f }, { 267.0f, 40.0f }, { 267.0f, 60.0f } });
    }

    void xGUIConstantDeletePaths()
    {
        for (auto* slot : xGUIConstantPaths)
        {
            delete *slot;
            *slot = nullptr;
        }
    }

    void xGUIConstantReleaseImages()
    {
        for (const auto& row : xGUIConstantImages)
        {
            *row.image = {};

            if (row.width != nullptr)
            {
                *row.width = 0;
                *row.height = 0;
            }
        }
    }
}

//==============================================================================
void XGUIConstant::XinitializeConstant (ResourceLookup lookup)
{
    xGUIConstantDeletePaths();
    xGUIConstantCreatePaths();

    for (const auto& row : xGUIConstantColours)
        *row.colour = juce::Colour (row.argb);

    xGUIConstantReleaseImages();

    if (lookup == nullptr)
        lookup = &BinaryData::getNamedResource;

    for (const auto& row : xGUIConstantImages)
    {
        int size = 0;
        const char* data = lookup (row.resourceName, size);

        if (data != nullptr && size > 0)
            *row.image = juce::ImageCache::getFromMemory (data, size);

        if (row.width != nullptr && row.image->isValid())
        {
            *row.width = row.image->getWidth();
            *row.height = row.image->getHeight();
        }
    }

    delete C_customStopCursorPtr;
    C_customStopCursorPtr = nullptr;

    if (C_customStopCursorImageData.isValid())
        C_customStopCursorPtr = new juce::MouseCursor (C_customStopCursorImageData, 10, 10);

    delete C_selectionCursorPtr;
    C_selectionCursorPtr = new juce::MouseCursor (juce::MouseCursor::CrosshairCursor);
}

void XGUIConstant::XreleaseConstant()
{
    xGUIConstantDeletePaths();
    delete C_customStopCursorPtr;
    C_customStopCursorPtr = nullptr;
    delete C_selectionCursorPtr;
    C_selectionCursorPtr = nullptr;
    xGUIConstantReleaseImages();
}
