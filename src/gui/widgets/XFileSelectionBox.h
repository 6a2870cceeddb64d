#pragma once

#include "XPropertyInputBox.h"

//==============================================================================
/**
    How the file box asks the user for a file: the platform's file chooser by
    default; tests install a scripted one.
*/
class XFileChooserSeam
{
public:
    virtual ~XFileChooserSeam() = default;

    /** Asks for one existing file matching pattern, starting in startFolder.
        Returns when the user has answered: true with chosen set, or false when
        cancelled. Message thread; may run a modal loop. */
    virtual bool XbrowseForFileToOpen (const juce::String& title, const juce::File& startFolder,
                                       const juce::String& pattern, juce::File& chosen) = 0;

    /** Asks for a file to write, warning before an existing one is replaced;
        as above otherwise. None here: false. */
    virtual bool XbrowseForFileToSave (const juce::String&, const juce::File&, const juce::String&, juce::File&)
    {
        return false;
    }
};

//==============================================================================
/**
    Picks an image file for a property: a read-only path display over a
    "Select..." and a "Clear" button. A chosen existing file reports its full
    path as a string var when it differs from the current path; "Clear" always
    reports the empty text. Every chosen file's folder becomes the application's
    shared browse folder.

    Owners show a value: in the mixed state XsetMultipleDataValue(); otherwise,
    when the value differs from currentPath or currentPath is "<-->", they set
    currentPath and show it with XshowPath.

    Message thread only.
*/
class XFileSelectionBox  : public XPropertyInputBox,
                           public juce::Button::Listener
{
public:
    /** The pattern every chooser of the box offers. */
    static const juce::String C_filePattern;

    XFileSelectionBox();
    ~XFileSelectionBox() override;

    /** Gives the (always disabled) path display the enabled or disabled
        background and enables or disables both buttons. */
    void XsetEnable (bool enabled) override;

    juce::Component* XgetPropertyUI() override  { return &container; }

    /** currentPath := "<-->", shown in the display. */
    void XsetMultipleDataValue() override;

    /** Browse or clear. */
    void buttonClicked (juce::Button* button) override;

    /** Shows text in the path display without notification. */
    void XshowPath (const juce::String& text);

    /** Installs chooser (not owned) for every file box; null restores the
        platform's chooser. */
    static void XsetFileChooser (XFileChooserSeam* chooser) noexcept;

    /** The chooser installed, or the platform's. */
    static XFileChooserSeam& XgetFileChooser();

    /** Asks that chooser for a file to open or (save) to write, starting in
        the application's shared browse folder, which becomes the chosen
        file's folder. False when cancelled. Message thread. */
    static bool XchooseFromBrowseFolder (const juce::String& title, const juce::String& pattern, bool save, juce::File& chosen);

    //==============================================================================
    juce::Component container;
    juce::TextEditor pathDisplay;
    juce::TextButton browseButton;
    juce::TextButton clearButton;
    juce::String currentPath;
    juce::String fileExtension;

private:
    /** The three bounds operations also lay out the children: the path fills
        the upper half, the two buttons share the lower half to the right of a
        30-pixel margin. */
    void XapplyBounds() override;
    void XbrowseForFile();

    JUCE_DECLARE_NON_COPYABLE (XFileSelectionBox)
};
