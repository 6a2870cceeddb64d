#pragma once

class XSystemSetting;

//==============================================================================
/**
    What start-up needs of the GUI toolkit's look and feel. The settings own the
    look-and-feel objects, but only the toolkit knows their classes and fonts,
    so it implements this and the application installs it in
    XSystemSetting::C_lookAndFeelFactory before start-up. Without one (tests,
    tools without a window) start-up leaves the look and feel alone.

    Called on the message thread.
*/
class XLookAndFeelFactory
{
public:
    virtual ~XLookAndFeelFactory() = default;

    /** Creates the application look and feel and the four touch-panel styled
        ones into settings, replacing (and deleting) those held before. */
    virtual void XcreateLookAndFeels (XSystemSetting& settings) = 0;

    /** Applies the current language's typeface and font-size option, storing the
        typeface and size picked when the language had none yet. */
    virtual void XapplyLanguageFont (XSystemSetting& settings) = 0;
};
