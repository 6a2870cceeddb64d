/*
 * Lets a user pick or clear an image path and reports the result to the property listeners. A
 * click on the browse button leads through the shared browse folder and the current chooser to a
 * path check; only a path that passes is stored, shown and reported, in that order. The chooser
 * pointer is shared by every box, so replacing it affects all of them at once.
 */
#include "XFileSelectionBox.h"

#include <gui/modal/XPlatformFileChooser.h>
#include <gui/text/XLabelText.h>

#include <base/settings/XSystemSetting.h>

namespace
{
    class XPlatformChooserSeam  : public XFileChooserSeam
    {
    public:
        bool XbrowseForFileToOpen (const juce::String& title, const juce::File& startFolder,
                                   const juce::String& pattern, juce::File& chosen) override
        {
            return xtake (XPlatformFileChooser::XchooseFileToOpen (title, startFolder, pattern), chosen);
        }

        bool XbrowseForFileToSave (const juce::String& title, const juce::File& startFolder,
                                   const juce::String& pattern, juce::File& chosen) override
        {
            return xtake (XPlatformFileChooser::XchooseFileToSave (title, startFolder, pattern), chosen);
        }

    private:
        // Turns the platform chooser's answer into the seam's result: an empty File counts as
        // cancelled and leaves chosen as the caller passed it.
        static bool xtake (const juce::File& answer, juce::File& chosen)
        {
            if (answer == juce::File())
                return false;

            chosen = answer;
            return true;
        }
    };

    // Null selects the platform chooser. The pointer is not owned, so an installed chooser must
    // stay alive until another one or null replaces it.
    XFileChooserSeam* installedChooser = nullptr;

    XFileChooserSeam& XgetChooser()
    {
        static XPlatformChooserSeam platformChooser;
        return installedChooser != nullptr ? *installedChooser : platformChooser;
    }
}

const juce::String XFileSelectionBox::C_filePattern ("*.png");

void XFileSelectionBox::XsetFileChooser (XFileChooserSeam* chooser) noexcept
{
    installedChooser = chooser;
}

XFileChooserSeam& XFileSelectionBox::XgetFileChooser()
{
    return XgetChooser();
}

bool XFileSelectionBox::XchooseFromBrowseFolder (const juce::String& title, const juce::String& pattern, bool save, juce::File& chosen)
{
    auto& settings = XSystemSetting::XgetSettings();
    auto& chooser = XgetChooser();
    const bool picked = save ? chooser.XbrowseForFileToSave (title, settings.lastBrowseFolder, pattern, chosen)
                             : chooser.XbrowseForFileToOpen (title, settings.lastBrowseFolder, pattern, chosen);

    // A cancelled dialog skips this step, so the shared folder keeps its last value instead of
    // taking the parent of an unset file.
    if (picked)
        settings.lastBrowseFolder = chosen.getParentDirectory();

    return picked;
}

XFileSelectionBox::XFileSelectionBox()
{
    // The container does not own these children. It is declared before them and so destroyed after
    // them, when they have already detached themselves.
    container.addAndMakeVisible (pathDisplay);
    container.addAndMakeVisible (browseButton);
    container.addAndMakeVisible (clearButton);

    browseButton.setButtonText (XLabelText::XgetText (XLABEL_SELECT));
    clearButton.setButtonText (XLabelText::XgetText (XLABEL_CLEAR));

    pathDisplay.setColour (juce::TextEditor::backgroundColourId, C_enabledBackgroundColour);
    pathDisplay.setEnabled (false);

    browseButton.addListener (this);
    clearButton.addListener (this);
}

XFileSelectionBox::~XFileSelectionBox()
{
    browseButton.removeListener (this);
    clearButton.removeListener (this);
}

// Child bounds are relative to the container, so they start at 0 whatever x and y are. With width
// 230 and height 50, half is 25 and buttonWidth 100: the path covers rows 0 to 24, and the buttons
// start at x 30 and x 130, both at y 26 with height 24.
void XFileSelectionBox::XapplyBounds()
{
    XPropertyInputBox::XapplyBounds();

    const int half = height / 2;
    const int buttonWidth = (width - 30) / 2;

    pathDisplay.setBounds (0, 0, width, half);
    browseButton.setBounds (30, half + 1, buttonWidth, half - 1);
    clearButton.setBounds (width - buttonWidth, half + 1, buttonWidth, half - 1);
}

void XFileSelectionBox::XsetEnable (bool enabled)
{
    pathDisplay.setColour (juce::TextEditor::backgroundColourId,
                           enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
    browseButton.setEnabled (enabled);
    clearButton.setEnabled (enabled);
}

void XFileSelectionBox::XsetMultipleDataValue()
{
    currentPath = C_mixedMarker;
    XshowPath (currentPath);
}

void XFileSelectionBox::XshowPath (const juce::String& text)
{
    pathDisplay.setText (text, false);
}

void XFileSelectionBox::buttonClicked (juce::Button* button)
{
    if (button == &browseButton)
    {
        XbrowseForFile();
    }
    else if (button == &clearButton)
    {
        // Clearing has no comparison with the old path, so it also reports when the path is
        // already empty, and it ends a mixed display.
        currentPath = {};
        XshowPath (currentPath);

        juce::var value (currentPath);
        XreportValue (value);
    }
}

void XFileSelectionBox::XbrowseForFile()
{
    juce::File chosen;

    // Message 7 asks for a "property file"; what is chosen here is a picture.
    // The next chooser of the application opens where this one ended, even
    // when the file itself is refused below.
    if (! XchooseFromBrowseFolder (XLabelText::XgetText (XLABEL_IMAGE_FILE_NAME), C_filePattern, false, chosen))
        return;

    const auto path = chosen.getFullPathName();

    // Picking the current file again reports nothing. In the mixed state currentPath holds the
    // marker, so an existing file that is picked counts as a change.
    if (! chosen.existsAsFile() || path == C_mixedMarker || path == currentPath)
        return;

    // Stored before the report, so a listener that reads currentPath during the call finds the new
    // path.
    currentPath = path;
    XshowPath (currentPath);

    juce::var value (currentPath);
    XreportValue (value);
}
