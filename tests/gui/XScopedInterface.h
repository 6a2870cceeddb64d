#pragma once

#include "XScopedLanguage.h"

#include <base/settings/XSystemSetting.h>
#include <gui/lookandfeel/XLookAndFeel.h>

//==============================================================================
/** The interface of a language as the application shows it, for the scope:
    the text tables' language, the settings' language, and the typeface and
    font sizes the look and feel picks for it, made the framework's default.
    English, the sizes of no pick and the framework's own look and feel come
    back afterwards. Message thread. */
class XScopedInterface
{
public:
    explicit XScopedInterface (int language)
        : texts (language), saved (XSystemSetting::XgetSettings().language)
    {
        XSystemSetting::XgetSettings().language = language;
        lookAndFeel = std::make_unique<XLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        // Fonts made before hold the typeface of the look and feel they met.
        juce::Typeface::clearTypefaceCache();
    }

    ~XScopedInterface()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel->XapplyFontSizeClass (1);
        lookAndFeel.reset();
        juce::Typeface::clearTypefaceCache();
        XSystemSetting::XgetSettings().language = saved;
    }

    XLookAndFeel& XgetLookAndFeel() noexcept   { return *lookAndFeel; }

    XScopedInterface (const XScopedInterface&) = delete;
    XScopedInterface& operator= (const XScopedInterface&) = delete;

private:
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedLanguage texts;
    const int saved;
    std::unique_ptr<XLookAndFeel> lookAndFeel;
};
