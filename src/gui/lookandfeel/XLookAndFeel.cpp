#include "XLookAndFeel.h"

#include <cmath>

#include "XFallbackTypeface.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>

float XLookAndFeel::C_fontScaleFactor = 1.0f;
float XLookAndFeel::C_fontSizeHuge = 30.0f;
float XLookAndFeel::C_fontSizeTitle = 18.0f;
float XLookAndFeel::C_fontSizeLarge = 15.0f;
float XLookAndFeel::C_fontSizeMedium = 12.0f;
float XLookAndFeel::C_fontSizeSmall = 11.0f;
float XLookAndFeel::C_fontSizeTinny = 10.0f;

const juce::Colour XLookAndFeel::C_focusMarkColour (0xFF1A4FC4u);

const float XLookAndFeel::C_sizeClassFactor[C_sizeClassCount] = { 1.3f, 1.0f, 0.9f, 0.8f, 1.2f, 1.1f };

// The free typefaces after the three designed ones: Noto Sans CJK, then LXGW
// WenKai, which carries Latin and CJK glyphs in one face like "Arial Unicode MS"
// and is the CJK face that JUCE 7's Linux font scanner reads (it skips .ttc
// collections), all at the size class of "Arial Unicode MS"; Liberation Sans,
// metric-compatible with Arial, and DejaVu Sans at Arial's. An empty name is an
// unused slot.
const juce::String XLookAndFeel::C_preferredFonts[7][C_candidateCount] =
{
    { "Arial Unicode MS", "Arial", "Times New Roman", "Liberation Sans", "DejaVu Sans", {} },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC", "Noto Sans CJK SC", "Noto Sans CJK TC", "LXGW WenKai" },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC", "Noto Sans CJK TC", "Noto Sans CJK SC", "LXGW WenKai" },
    { "Arial", "Courier New", "Times New Roman", "Liberation Sans", "DejaVu Sans", {} },
    { "Arial", "Times New Roman", "Courier", "Liberation Sans", "DejaVu Sans", {} },
    { "Arial", "Times New Roman", "Courier", "Liberation Sans", "DejaVu Sans", {} },
    { "Arial", "Times New Roman", "Courier", "Liberation Sans", "DejaVu Sans", {} }
};

const int XLookAndFeel::C_preferredFontSize[7][C_candidateCount] =
{
    { 1, 2, 2, 2, 2, 2 },
    { 1, 2, 0, 1, 1, 1 },
    { 1, 2, 0, 1, 1, 1 },
    { 2, 2, 2, 2, 2, 2 },
    { 2, 2, 2, 2, 2, 2 },
    { 2, 2, 2, 2, 2, 2 },
    { 2, 2, 2, 2, 2, 2 }
};

const juce::StringArray XLookAndFeel::C_fallbackFonts { "Noto Sans CJK SC", "LXGW WenKai" };

namespace
{
    int currentLanguage()     { return XSystemSetting::XgetSettings().language; }
}

//==============================================================================
XLookAndFeel::XLookAndFeel() : XLookAndFeel (juce::Font::findAllTypefaceNames())
{
}

XLookAndFeel::XLookAndFeel (const juce::StringArray& installedTypefaces)
    : installedTypefaceNames (installedTypefaces)
{
    for (const auto& name : C_fallbackFonts)
        if (installedTypefaceNames.contains (name, false))
        {
            fallbackTypefaceName = name;
            break;
        }

    if (! XpickPerferredFonts())
        XLogger::Xlog (XLOG_WARNING, "XLookAndFeel::XLookAndFeel: Preferred font not found. Use system default font");
}

XLookAndFeel::~XLookAndFeel() = default;

int XLookAndFeel::XgetCandidateRow (int language) noexcept
{
    return (language >= 0 && language < 7) ? language : 0;
}

int XLookAndFeel::XfindInstalledCandidate (const juce::String (&candidates)[C_candidateCount],
                                           const juce::StringArray& installed)
{
    for (int k = 0; k < C_candidateCount; ++k)
        if (candidates[k].isNotEmpty() && installed.contains (candidates[k], false))
            return k;

    return -1;
}

//==============================================================================
bool XLookAndFeel::XpickPerferredFonts()
{
    const int language = currentLanguage();
    const int row = XgetCandidateRow (language);
    const int k = XfindInstalledCandidate (C_preferredFonts[row], installedTypefaceNames);

    if (k < 0)
        return false;

    const auto& candidate = C_preferredFonts[row][k];

    XLogger::Xlog (XLOG_INFO, "XLookAndFeel::xpickPerferredFonts: Pick preferred font for language :"
                                + juce::String (language) + " Font name :" + candidate);

    defaultTypefaceName = candidate;
    XapplyFontSizeClass (C_preferredFontSize[row][k]);
    setDefaultSansSerifTypefaceName (defaultTypefaceName);
    return true;
}

bool XLookAndFeel::XsetDefaultFontTypeFaceName (const juce::String& name)
{
    const int language = currentLanguage();

    if (installedTypefaceNames.isEmpty() || ! installedTypefaceNames.contains (name, false))
        return false;

    XLogger::Xlog (XLOG_INFO, "XLookAndFeel::XsetDefaultFontTypeFaceName: Switching font for language :"
                                + juce::String (language) + " Font name :" + name);

    defaultTypefaceName = name;
    setDefaultSansSerifTypefaceName (name);
    return true;
}

void XLookAndFeel::XapplyFontSizeClass (int sizeClass)
{
    fontSizeClass = sizeClass;

    if (sizeClass >= 0 && sizeClass < C_sizeClassCount)
        C_fontScaleFactor = C_sizeClassFactor[sizeClass];

    const float f = C_fontScaleFactor;
    C_fontSizeHuge = 30.0f * f;
    C_fontSizeTitle = 18.0f * f;
    C_fontSizeLarge = 15.0f * f;
    C_fontSizeMedium = 12.0f * f;
    C_fontSizeSmall = 11.0f * f;
    C_fontSizeTinny = 10.0f * f;
}

//==============================================================================
juce::Font XLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    const int scaledHeight = (int) ((float) buttonHeight * C_fontScaleFactor);
    return juce::Font (juce::jmin (0.6f * (float) scaledHeight, 15.0f));
}

juce::Font XLookAndFeel::getPopupMenuFont()
{
    return juce::Font (17.0f * C_fontScaleFactor);
}

juce::String XLookAndFeel::XgetFileTimeText (const juce::Time& time)
{
    return time.formatted (XLabelText::XgetText ((XLabelTextID) 1198));
}

juce::String XLookAndFeel::XgetFileSizeText (juce::int64 bytes)
{
    // The framework's File::descriptionOfSizeInBytes writes "byte" and
    // "bytes" in English; its KB, MB and GB read alike in every language.
    if (bytes < 1024)
        return juce::String (bytes) + XLabelText::XgetText ((XLabelTextID) (bytes == 1 ? 1205 : 1206));

    return juce::File::descriptionOfSizeInBytes (bytes);
}

void XLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                       const juce::String& filename, juce::Image* icon,
                                       const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                                       bool isDirectory, bool isItemSelected, int itemIndex,
                                       juce::DirectoryContentsDisplayComponent& list)
{
    // The framework formats the time with the C library's English month
    // names, and the size in English bytes; a row without a time or a size
    // (a folder) keeps none. The list read both with the folder: asking the
    // file again would touch the disk at every paint.
    juce::DirectoryContentsList::FileInfo info;
    const bool listed = list.directoryContentsList.getFileInfo (itemIndex, info);
    const auto modified = listed ? info.modificationTime : file.getLastModificationTime();
    const auto time = fileTimeDescription.isEmpty() ? juce::String() : XgetFileTimeText (modified);
    const auto size = fileSizeDescription.isEmpty() ? juce::String() : XgetFileSizeText (listed ? info.fileSize : file.getSize());

    // The framework gives the size a tenth and the time the last fifth of
    // the row, which cuts a date in figures ("2026/12/31 04:59") in the
    // Chinese typeface.
    if (width <= 450 || isDirectory)
        return juce::LookAndFeel_V3::drawFileBrowserRow (g, width, height, file, filename, icon, size, time,
                                                         isDirectory, isItemSelected, itemIndex, list);

    juce::LookAndFeel_V3::drawFileBrowserRow (g, width, height, file, {}, icon, {}, {}, isDirectory, isItemSelected,
                                              itemIndex, list);

    const auto texts = XgetFileRowTexts (width, height, filename, size, time);
    auto* shown = dynamic_cast<juce::Component*> (&list);
    const auto colourId = isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                         : juce::DirectoryContentsDisplayComponent::textColourId;
    g.setColour (shown != nullptr ? shown->findColour (colourId) : findColour (colourId));
    texts.name.Xdraw (g);
    // The framework's light grey is faint on the list's white.
    g.setColour (juce::Colours::dimgrey);
    texts.size.Xdraw (g);
    texts.time.Xdraw (g);
}

XLookAndFeel::XFileRowTexts XLookAndFeel::XgetFileRowTexts (int width, int height, const juce::String& name,
                                                            const juce::String& size, const juce::String& time)
{
    // The framework's places: the name after the 32 px icon up to 70 % of
    // the row, the size right-aligned before 80 % of it, the time after
    // that, 8 px short of the edge; the name in 70 % of the row's height.
    // Size and time take 60 % of it, where the framework's half left their
    // figures 7 px high.
    const juce::Font small ((float) height * 0.6f);
    auto widthOf = [&small] (const juce::String& text) { return (int) std::ceil (small.getStringWidthFloat (text)) + 2; };
    const int timeX = juce::jmin (juce::roundToInt ((float) width * 0.8f), width - 8 - widthOf (time));
    const int sizeRight = timeX - 8;
    const int sizeX = juce::jmax (32, juce::jmin (juce::roundToInt ((float) width * 0.7f), sizeRight - widthOf (size)));
    const juce::Rectangle<int> row (0, 0, width, height);

    return { { name, juce::Font ((float) height * 0.7f), { 32, 0, sizeX - 32, height }, row, juce::Justification::centredLeft, 1 },
             { size, small, { sizeX, 0, juce::jmax (0, sizeRight - sizeX), height }, row, juce::Justification::centredRight, 1 },
             { time, small, { timeX, 0, width - 8 - timeX, height }, row, juce::Justification::centredRight, 1 } };
}

int XLookAndFeel::getMenuBarItemWidth (juce::MenuBarComponent& menuBar, int itemIndex, const juce::String& itemText)
{
    const auto font = getMenuBarFont (menuBar, itemIndex, itemText);
    return juce::jmax (40, font.getStringWidth (itemText) + menuBar.getHeight());
}

juce::Font XLookAndFeel::getMenuBarFont (juce::MenuBarComponent& menuBar, int, const juce::String&)
{
    return juce::Font ((float) menuBar.getHeight() * 0.7f * C_fontScaleFactor);
}

juce::Font XLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return juce::Font ((float) box.getHeight() * 0.8f * C_fontScaleFactor);
}

juce::Typeface::Ptr XLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    auto face = LookAndFeel_V3::getTypefaceForFont (font);

    if (face == nullptr || fallbackTypefaceName.isEmpty() || face->getName() == fallbackTypefaceName)
        return face;

    // One fallback face per style, kept: the framework's typeface cache holds
    // few faces, and each new one would load its glyphs again.
    juce::Typeface::Ptr fallback;

    {
        const juce::ScopedLock sl (fallbackLock);
        auto& kept = fallbackFaces[font.getTypefaceStyle()];

        if (kept == nullptr)
        {
            // The framework's font scanner takes the nearest style the fallback has.
            juce::Font fallbackFont (font);
            fallbackFont.setTypefaceName (fallbackTypefaceName);
            kept = juce::Font::getDefaultTypefaceForFont (fallbackFont);
        }

        fallback = kept;
    }

    if (fallback == nullptr || fallback->getName() != fallbackTypefaceName)
        return face;

    return new XFallbackTypeface (std::move (face), std::move (fallback));
}

//==============================================================================
void XLookAndFeel::XdrawFocusMark (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A tint and a bar under the text rather than a ring round it: a ring
    // reads as a box to the eye and to text readers alike, and the text in
    // it is lost.
    g.setColour (juce::Colour (0xFFE4EEFFu).withAlpha (0.6f));
    g.fillRoundedRectangle (area.reduced (1.0f), 3.0f);
    g.setColour (C_focusMarkColour);
    g.fillRect (area.reduced (area.getWidth() * 0.12f, 0.0f).removeFromBottom (3.0f).translated (0.0f, -1.0f));
}

void XLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    juce::LookAndFeel_V3::drawButtonBackground (g, button, backgroundColour, shouldDrawButtonAsHighlighted,
                                                shouldDrawButtonAsDown);

    if (button.hasKeyboardFocus (false) && button.isEnabled())
        XdrawFocusMark (g, button.getLocalBounds().toFloat());
}

namespace
{
    /** The tick beside a caption of font: as wide as the framework draws it. */
    float xLookAndFeelTickWidth (const juce::Font& font)   { return font.getHeight() * 1.1f; }
}

XDrawnText XLookAndFeel::XtoggleCaption (const juce::ToggleButton& button)
{
    const float full = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    XDrawnText caption { button.getButtonText(), juce::Font (full), {}, button.getLocalBounds(), juce::Justification::centredLeft, 1 };

    // Squeezed, "Magnitude" lost its end to an ellipsis in a graph's 70 px
    // toggle: smaller letters, with their tick, keep their shape and the
    // whole word.
    for (float scale = 1.0f; scale >= 0.75f - 0.001f; scale -= 0.05f)
    {
        caption.font = juce::Font (full * scale);
        caption.box = button.getLocalBounds().withTrimmedLeft (juce::roundToInt (xLookAndFeelTickWidth (caption.font)) + 5).withTrimmedRight (2);
        caption.maximumLines = XDrawnText::XlinesIn (caption.box, caption.font);

        if (caption.XfitsWhole())
            break;
    }

    return caption;
}

void XLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                     bool shouldDrawButtonAsDown)
{
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, button.getWidth(), button.getHeight());
    }

    const auto caption = XtoggleCaption (button);
    const float tick = xLookAndFeelTickWidth (caption.font);
    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tick) * 0.5f, tick, tick, button.getToggleState(),
                 button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    caption.Xdraw (g);

    if (button.hasKeyboardFocus (true) && button.isEnabled())
        XdrawFocusMark (g, button.getLocalBounds().toFloat());
}

int XLookAndFeel::XgetTableHeaderTitleWidth (int headerHeight, const juce::String& title)
{
    return (int) std::ceil (juce::Font ((float) headerHeight * 0.5f, juce::Font::bold).getStringWidthFloat (title));
}

juce::Rectangle<int> XLookAndFeel::XgetAlertIconArea (const juce::AlertWindow& alert)
{
    if (alert.getAlertType() == juce::MessageBoxIconType::NoIcon)
        return {};

    // The box keeps an 80-pixel column left of its text; the icon stays
    // inside it, clear of the text and of the box's edges.
    constexpr int inset = 14, column = 80;
    const int size = juce::jmax (0, juce::jmin (column - 2 * inset + 8, alert.getHeight() - 2 * inset));
    return { inset, inset, size, size };
}

void XLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                 juce::TextLayout& textLayout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    const auto iconRect = XgetAlertIconArea (alert).toFloat();
    int iconSpaceUsed = 0;

    if (! iconRect.isEmpty())
    {
        juce::Path icon;
        juce::uint32 colour;
        char character;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            colour = 0xB0E04030;
            character = '!';
            icon.addTriangle (iconRect.getCentreX(), iconRect.getY(), iconRect.getRight(), iconRect.getBottom(),
                              iconRect.getX(), iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners (4.0f);
        }
        else
        {
            const bool info = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            colour = info ? 0xB04060C0 : 0xB0B08A00;
            character = info ? 'i' : '?';
            icon.addEllipse (iconRect);
        }

        // The character is cut out of the shape.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font (iconRect.getHeight() * 0.7f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              iconRect.getX(), iconRect.getY() + iconRect.getHeight() * 0.08f,
                              iconRect.getWidth(), iconRect.getHeight(), juce::Justification::centred, false);
        glyphs.createPath (icon);
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);
        iconSpaceUsed = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpaceUsed, textArea.getY(),
                                              textArea.getWidth() - iconSpaceUsed, textArea.getHeight()).toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight());
}
