#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The look every view shares: the outline shapes of IO points, the colours
    of canvases, blocks, points, wires, panels and dialogs, the status images
    taken from the embedded resources, the stop cursor and the editors'
    crosshair.

    Static members only. Until XinitializeConstant runs every colour is 0
    (fully transparent black), every image is empty and every shape and the
    cursors are null; the application shell runs it once during start-up,
    before any view exists, and XreleaseConstant at shut-down, after the last
    view has gone. Nothing changes the values in between.

    Shapes are owned paths in pixels, each closed, with non-zero winding.
    Images whose width and height views need carry two size statics named
    after them, 0 while the resource is missing.

    Message thread only.
*/
class XGUIConstant
{
public:
    /** How the images are found: the embedded-file store's lookup by resource
        name. */
    using ResourceLookup = const char* (*) (const char* resourceName, int& size);

    /** Creates the shapes, sets the colours, loads the images (a missing
        resource leaves its image empty and its sizes 0) and makes the stop
        cursor from its image, hot spot (10, 10), when the image loaded, and
        the crosshair.
        The images come from lookup, the embedded-file store when null (tests
        give a store with resources left out). Running it again replaces
        everything. */
    static void XinitializeConstant (ResourceLookup lookup = nullptr);

    /** Deletes the shapes and the cursors and releases the images; the sizes go
        back to 0. The colours keep their values. */
    static void XreleaseConstant();

    //==============================================================================
    /** @name IO point shapes */
    /** @{ */
    static juce::Path* C_audioInputPath;
    static juce::Path* C_audioOutputPath;
    static juce::Path* C_audioInputOutputPath;
    static juce::Path* C_logicInputPath;
    static juce::Path* C_logicOutputPath;
    static juce::Path* C_logicInputOutputPath;
    static juce::Path* C_controlInputPath;
    static juce::Path* C_controlOutputPath;
    static juce::Path* C_controlInputOutputPath;
    static juce::Path* C_numericInputPath;
    static juce::Path* C_numericOutputPath;
    static juce::Path* C_numericInputOutputPath;
    static juce::Path* C_byteStreamInputPath;
    static juce::Path* C_byteStreamOutputPath;
    static juce::Path* C_byteStreamInputOutputPath;
    static juce::Path* C_physicalInputPath;
    static juce::Path* C_physicalOutputPath;
    static juce::Path* C_danteDetailTransmitPath;
    static juce::Path* C_danteDetailReceivePath;
    static juce::Path* C_danteOverviewIOPath;
    /** @} */

    //==============================================================================
    /** @name Colours of the twins and the editors */
    /** @{ */
    static juce::Colour C_componentDefaultBaseColour;
    static juce::Colour C_componentDefaultBodyColour;
    static juce::Colour C_componentDefaultTextColour;
    static juce::Colour C_componentDefaultBorderColour;
    static juce::Colour C_componentDefaultGradientSideColour;
    static juce::Colour C_dspModuleDefaultBaseColour;
    static juce::Colour C_dspModuleDisabledBaseColour;
    static juce::Colour C_dspModulePhysicalIOCardColour;
    static juce::Colour C_dspModuleAnalogInputCardColour;
    static juce::Colour C_dspModuleAnalogOutputCardColour;
    static juce::Colour C_dspModuleLogicInputCardColour;
    static juce::Colour C_dspModuleLogicOutputCardColour;
    static juce::Colour C_dspModuleDanteCardColour;
    static juce::Colour C_dspModuleActionTriggerCardColour;
    static juce::Colour C_dspModuleAesEbuICardColour;
    static juce::Colour C_dspModuleUSBCardColour;
    static juce::Colour C_dspModuleSerialCardColour;
    static juce::Colour C_dspModuleBackgroundMessageColour;
    static juce::Colour C_ctlModuleDefaultBaseColour;
    static juce::Colour C_ctlModuleInputOutputBaseColour;
    static juce::Colour C_controlAllowDropColour;
    static juce::Colour C_systemModuleDefualtBaseColour;
    static juce::Colour C_deviceDefaultBaseColour;
    static juce::Colour C_deviceMappableBaseColour;
    static juce::Colour C_localIOColour;
    static juce::Colour C_localIOConnectedColour;
    static juce::Colour C_ctlIOColour;
    static juce::Colour C_physicalIOColour;
    static juce::Colour C_physicalIOConnectedColour;
    static juce::Colour C_systemIOColour;
    static juce::Colour C_systemIOConnectedColour;
    static juce::Colour C_networkIOColour;
    static juce::Colour C_networkIOConnectedColour;
    static juce::Colour C_ethernetIOColour;
    static juce::Colour C_ethernetIOConnectedColour;
    static juce::Colour C_datneConnectionIOConnectedColour;
    static juce::Colour C_highlightedIOColour;
    static juce::Colour C_allowDropIOColour;
    static juce::Colour C_localLinkColour;
    static juce::Colour C_ctlLinkColour;
    static juce::Colour C_networkLinkColour;
    static juce::Colour C_systemLinkColour;
    static juce::Colour C_highlightedLinkColour;
    static juce::Colour C_danteConnectionLinkColour;
    static juce::Colour C_danteConnectionLinkInProgressColour;
    static juce::Colour C_danteConnectionIOHighlightColour;
    static juce::Colour C_editorColour;
    static juce::Colour C_editorBackColour;
    static juce::Colour C_editorProjectTitleBarColour;
    static juce::Colour C_editorProjectOnlineTitleBarColour;
    static juce::Colour C_editorTitleBarColour;
    static juce::Colour C_editorOnlineTitleBarColour;
    static juce::Colour C_objectSelectionBackgroundColour;
    static juce::Colour C_objectSelectionTopLevelTextColour;
    static juce::Colour C_objectSelectionCategoryTextColour;
    static juce::Colour C_objectSelectionTextColour;
    static juce::Colour C_objectSelectionTextDisabledColour;
    static juce::Colour C_objectSelectionTitleBackgroundColour;
    static juce::Colour C_objectSelectionTitleTextColour;
    static juce::Colour C_objectSelectionDisabledBackgroundColour;
    /** @} */

    //==============================================================================
    /** @name Colours of widgets, panels, dialogs and the other views */
    /** @{ */
    static juce::Colour C_controlOffLineColour;
    static juce::Colour C_controlEditingColour;
    static juce::Colour C_controlSelectedColour;
    static juce::Colour C_controlMiniHasDataColour;
    static juce::Colour C_controlMiniNoDataColour;
    static juce::Colour C_controlToggleButtonCenterColour;
    static juce::Colour C_controlToggleButtonEdgeColour;
    static juce::Colour C_controlButtonOffCoverColour;
    static juce::Colour C_controlButtonPressedCoverColour;
    static juce::Colour C_controlButtonPressedCoverColour2x;
    static juce::Colour C_controlButtonPressedCoverColour4x;
    static juce::Colour C_componentMeterLedOnColour;
    static juce::Colour C_componentMeterLedOffColour;
    static juce::Colour C_componentMeterLedPeakColour;
    static juce::Colour C_pelmorMainCanvasColour;
    static juce::Colour C_networkViewDeviceColour;
    static juce::Colour C_projectGoingOnlineColour;
    static juce::Colour C_projectGoingOnlineTextColour;
    static juce::Colour C_fieldEnabledColour;
    static juce::Colour C_fieldDisabledColour;
    static juce::Colour C_propertyPanelBackgroundColour;
    static juce::Colour C_propertyPanelGroupBoxColour;
    static juce::Colour C_propertyPanelGroupTextColour;
    static juce::Colour C_propertyPanelTextColour;
    static juce::Colour C_propertyPanelTitleBackgroundColour;
    static juce::Colour C_propertyPanelDisabledBackgroundColour;
    static juce::Colour C_propertyPanelTitleTextColour;
    static juce::Colour C_dialogScreenBackgroundColour;
    static juce::Colour C_dialogScreenGroupBoxColour;
    static juce::Colour C_dialogScreenGroupTextColour;
    static juce::Colour C_dialogScreenTextColour;
    static juce::Colour C_dialogScreenLabelColour;
    static juce::Colour C_dialogEditorBackgroundColour;
    static juce::Colour C_dialogEditorDisabledBackgroundColour;
    static juce::Colour C_3rdPartyStartByteColour;
    static juce::Colour C_3rdPartyCheckSumColour;
    static juce::Colour C_3rdPartyDataColour;
    static juce::Colour C_danteViewConnectionDetailIOColour;
    static juce::Colour C_danteViewTitleBackgroundColour;
    static juce::Colour C_danteViewTitleTextColour;
    static juce::Colour C_danteViewTransmitLabelBackgroundColour;
    static juce::Colour C_danteViewTransmitLabelTextColour;
    static juce::Colour C_danteViewReceiveLabelBackgroundColour;
    static juce::Colour C_danteViewReceiveLabelTextColour;
    static juce::Colour C_danteOverviewNameBackgroundColour;
    static juce::Colour C_danteNameBackgroundColour;
    static juce::Colour C_danteNameTextColour;
    static juce::Colour C_danteIOLabelBackgroundColour;
    static juce::Colour C_danteIOLabelTextColour;
    static juce::Colour C_danteOverviewDeviceColour;
    static juce::Colour C_danteOverviewLinkColour;
    static juce::Colour C_danteOverviewIOColour;
    static juce::Colour C_danteOverviewIOHighlightColour;
    /** @} */

    //==============================================================================
    /** @name Images and their sizes */
    /** @{ */
    static juce::Image C_interfaceOnImageData;          ///< "NetworkPortOn_png"
    static juce::Image C_interfaceOffImageData;         ///< "NetworkPortOff_png"
    static juce::Image C_interfaceIOImageData;          ///< "NetworkInterface_png"
    static juce::Image C_rs232IOImageData;              ///< "RS232_png"
    static juce::Image C_rs485IOImageData;              ///< "RS485_png"
    static juce::Image C_potIOImageData;                ///< "Pot_png"
    static juce::Image C_usbIOImageData;                ///< "Usb_png"
    static juce::Image C_deviceBusyImageData;           ///< "PleaseWait_png"
    static juce::Image C_readyIconImageData;            ///< "ReadyIcon_png"
    static juce::Image C_deviceMuteImageData;           ///< "MuteIcon_png"
    static juce::Image C_deviceClockOKImageData;        ///< "ClockOkIcon_png"
    static juce::Image C_deviceClockErrorImageData;     ///< "ClockWarningIcon_png"
    static juce::Image C_lockImageData;                 ///< "LockIcon_png"
    static juce::Image C_unlockImageData;               ///< "UnlockIcon_png"
    static juce::Image C_warningIconImageData;          ///< "WarningIcon_png"
    static juce::Image C_errorIconImageData;            ///< "ErrorIcon_png"
    static juce::Image C_heatInfoIconImageData;         ///< "HeatInfoIcon_png"
    static juce::Image C_heatWarningIconImageData;      ///< "HeatWarningIcon_png"
    static juce::Image C_heatErrorIconImageData;        ///< "HeatErrorIcon_png"
    static juce::Image C_danteIconImageData;            ///< "DanteIcon_png"
    static juce::Image C_danteErrorIconImageData;       ///< "DanteErrorIcon_png"
    static juce::Image C_editorTileImageData;           ///< "Tile_png"
    static juce::Image C_editorTileBlackImageData;      ///< "TransparentTileBlack_png"
    static juce::Image C_customStopCursorImageData;     ///< "StopCursor_png"

    static int C_interfaceImageWidth, C_interfaceImageHeight;
    static int C_interfaceIOImageWidth, C_interfaceIOImageHeight;
    static int C_rs232IOImageWidth, C_rs232IOImageHeight;
    static int C_rs485IOImageWidth, C_rs485IOImageHeight;
    static int C_potIOImageWidth, C_potIOImageHeight;
    static int C_usbIOImageWidth, C_usbIOImageHeight;
    static int C_deviceBusyImageWidth, C_deviceBusyImageHeight;
    static int C_readyIconImageWidth, C_readyIconImageHeight;
    static int C_deviceMuteImageWidth, C_deviceMuteImageHeight;
    static int C_deviceClockOKImageWidth, C_deviceClockOKImageHeight;
    static int C_deviceClockErrorImageWidth, C_deviceClockErrorImageHeight;
    static int C_lockImageWidth, C_lockImageHeight;
    static int C_unlockImageWidth, C_unlockImageHeight;
    static int C_warningIconImageWidth, C_warningIconImageHeight;
    static int C_errorIconImageWidth, C_errorIconImageHeight;
    static int C_heatInfoIconImageWidth, C_heatInfoIconImageHeight;
    static int C_heatWarningIconImageWidth, C_heatWarningIconImageHeight;
    static int C_heatErrorIconImageWidth, C_heatErrorIconImageHeight;
    static int C_danteIconImageWidth, C_danteIconImageHeight;
    static int C_danteErrorIconImageWidth, C_danteErrorIconImageHeight;
    /** @} */

    /** The stop cursor, owned; null while its image is missing (its users then
        keep the default cursor). */
    static juce::MouseCursor* C_customStopCursorPtr;

    /** The editors' crosshair, owned; null until XinitializeConstant. The
        framework frees a standard cursor with its last user and loads it
        again from the cursor theme's files for the next, so each project's
        open read them on the message thread (a busy disk kept it there for
        up to 250 ms); held here, every crosshair shares this one. */
    static juce::MouseCursor* C_selectionCursorPtr;

    XGUIConstant() = delete;
};
