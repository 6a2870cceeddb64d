/*
 * Builds the five looks and brings the typeface and size class saved for a language into line with
 * the main one. Creation comes first, since XapplyLanguageFont works on the look stored there.
 */
#include "XGUILookAndFeelFactory.h"

#include "GlivenLookAndFeel.h"
#include "XLookAndFeel.h"

#include <base/settings/XSystemSetting.h>

namespace
{
    template <typename LookAndFeelType>
    std::unique_ptr<juce::LookAndFeel> makeLook (const std::optional<juce::StringArray>& installed)
    {
        // A given but empty list still counts as a list: the look then finds no typeface.
        if (installed.has_value())
            return std::make_unique<LookAndFeelType> (*installed);

        return std::make_unique<LookAndFeelType>();
    }
}

void XGUILookAndFeelFactory::XcreateLookAndFeels (XSystemSetting& settings)
{
    // The constructors read the language from XSystemSetting::XgetSettings(), not from this
    // argument, so it must be set beforehand.
    settings.lookAndFeel = makeLook<XLookAndFeel> (installedOverride);
    settings.glivenLookAndFeel = makeLook<GlivenLookAndFeel> (installedOverride);
    settings.glivenSmallLabelLookAndFeel = makeLook<GlivenSmallLabelLookAndFeel> (installedOverride);
    settings.glivenMediumLabelLookAndFeel = makeLook<GlivenMediumLabelLookAndFeel> (installedOverride);
    settings.glivenLargeLabelLookAndFeel = makeLook<GlivenLargeLabelLookAndFeel> (installedOverride);
}

void XGUILookAndFeelFactory::XapplyLanguageFont (XSystemSetting& settings)
{
    auto* look = dynamic_cast<XLookAndFeel*> (settings.lookAndFeel.get());
    const int language = settings.language;

    // The saved choices exist for the seven languages only; the settings loader
    // already keeps the language within them.
    if (look == nullptr || language < 0 || language >= XLANGUAGE_COUNT)
        return;

    auto& savedName = settings.selectedFont[language];
    const int savedSizeClass = settings.fontSize[language];

    if (savedName.isNotEmpty())
    {
        // Each step runs only if the one before did not settle it. If the new pick fails too, the
        // saved name stays.
        if (savedName != look->defaultTypefaceName
             && ! look->XsetDefaultFontTypeFaceName (savedName)
             && look->XpickPerferredFonts())
            savedName = look->defaultTypefaceName;

        // A pick above may have applied its own class; the saved one wins. Saved class 2 after a
        // pick of class 1 brings the factor from 1.0 to 0.9.
        if (savedSizeClass != look->fontSizeClass)
            look->XapplyFontSizeClass (savedSizeClass);

        return;
    }

    // A failed pick saves nothing, so the next call tries again.
    if (look->XpickPerferredFonts())
    {
        savedName = look->defaultTypefaceName;
        settings.fontSize[language] = look->fontSizeClass;
    }
}
