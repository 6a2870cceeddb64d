#pragma once

#include <base/core/XLookAndFeelFactory.h>

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/**
    The toolkit's look and feel for the settings start-up: creates the
    application's XLookAndFeel and the four touch-panel looks, and restores the
    typeface and size class saved for the language.

    The application installs one before start-up:

    @code
    static XGUILookAndFeelFactory lookAndFeelFactory;
    XSystemSetting::C_lookAndFeelFactory = &lookAndFeelFactory;
    @endcode

    Message thread only.
*/
class XGUILookAndFeelFactory : public XLookAndFeelFactory
{
public:
    /** The looks take the typefaces installed on the machine. */
    XGUILookAndFeelFactory() = default;

    /** The looks take the given list as the installed typefaces (tests). */
    explicit XGUILookAndFeelFactory (const juce::StringArray& installedTypefaces)
        : installedOverride (installedTypefaces) {}

    /** Stores a new XLookAndFeel, GlivenLookAndFeel, GlivenSmallLabelLookAndFeel,
        GlivenMediumLabelLookAndFeel and GlivenLargeLabelLookAndFeel in the
        settings, in that order, each deleting the one held before. */
    void XcreateLookAndFeels (XSystemSetting& settings) override;

    /** Restores the saved choice of the settings' language on the settings'
        XLookAndFeel: a saved typeface is switched to (a failed switch that a new
        pick replaces is replaced in the settings too), then a saved size class
        that differs from the one in force is applied; with no saved typeface a
        successful pick becomes the saved typeface and size class. Does nothing
        when the settings hold no XLookAndFeel. */
    void XapplyLanguageFont (XSystemSetting& settings) override;

private:
    std::optional<juce::StringArray> installedOverride;
};
