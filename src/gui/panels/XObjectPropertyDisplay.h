#pragma once

#include <base/parameters/XPropertyDataList.h>
#include <gui/widgets/XPropertyInputBox.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class XBaseObject;
class XUndoableContainer;

//==============================================================================
/**
    How the property sheet presents one property id: the editor kind, the group
    it is shown under, whether it stays editable when several objects supply
    it, whether its choices are fixed by the sheet, and the label-table and
    tool-tip rows of its label (with the text appended to each, if any).
*/
struct XObjectPropertyDescription
{
    int kind;                   ///< editor kind 0 to 15 (XObjectPropertyDisplay::XgetRowHeightOfKind)
    int group;                  ///< 0 to 42
    bool multipleEdit;          ///< editable when the property comes from several objects
    bool systemDefinedLimits;   ///< the choices are the sheet's, never the object's
    int labelRow;               ///< label-table row of the label text
    const char* labelSuffix;    ///< appended to the label text, or null
    int tooltipRow;             ///< tool-tip row, or -1 for no tool tip
    const char* tooltipSuffix;  ///< appended to the tool tip, or null
};

//==============================================================================
/**
    The property sheet of the design editors: a column of labelled editor rows
    under framed group titles, showing the properties of the current selection
    of the active editor and applying an edit to every selected object as one
    undo step.

    Every widget and label exists from construction, one per property id,
    taken from a pool per editor kind; a feed or an edit only shows, hides,
    moves and refills them.

    The feed (the active editor, on every selection change):
    @code
    sheet.XsetSelection (components, links, ioPoints, editorOrNull, container, editing, dragAndDrop);
    sheet.XloadSelection();
    @endcode

    The selection is held weakly: an object deleted after the feed is skipped
    by a later edit, so an edit after a deletion writes nothing to it.

    Message thread only.
*/
class XObjectPropertyDisplay : public juce::Component,
                               public XPropertyInputBoxListener
{
public:
    static constexpr int C_groupCount = 43;
    static constexpr int C_kindCount = 16;

    /** Builds every label and widget; fills the shared text tables on the
        first construction in the process. */
    XObjectPropertyDisplay();
    ~XObjectPropertyDisplay() override;

    /** True for the ids whose value is a password: their boxes draw it as
        dots, and the value itself is edited and stored as typed. */
    static bool XisSecret (int id) noexcept;

    /** The character a secret's box draws for each of its characters. */
    static constexpr juce::juce_wchar C_secretCharacter = 0x2022;

    //==============================================================================
    /** @name Shared tables
        Indexed by property id (or group). The texts and option lists are filled
        once, by the first display built, in the language current then. */
    /** @{ */
    static const XObjectPropertyDescription C_PropertyTable[KPROP_COUNT];
    static juce::String C_PropertyName[KPROP_COUNT];
    static juce::String C_GroupName[C_groupCount];
    static bool C_initialized;
    static const juce::String C_imageFileExtension;

    static juce::StringArray C_fontSizeString;               static juce::Array<int> C_fontSizeID;
    static juce::StringArray C_controlLineThicknessString;   static juce::Array<int> C_controlLineThicknessID;
    static juce::StringArray C_meterNumLEDString;            static juce::Array<int> C_meterNumLEDID;
    static juce::StringArray C_controlPageButtonTypeString;  static juce::Array<int> C_controlPageButtonTypeID;
    static juce::StringArray C_controlDialTypeString;        static juce::Array<int> C_controlDialTypeID;
    static juce::StringArray C_controlMeterTypeString;       static juce::Array<int> C_controlMeterTypeID;
    static juce::StringArray C_controlButtonTypeString;      static juce::Array<int> C_controlButtonTypeID;
    static juce::StringArray C_controlLineTypeString;        static juce::Array<int> C_controlLineTypeID;
    static juce::StringArray C_deviceEthernetIOString;       static juce::Array<int> C_deviceEthernetIOID;
    static juce::StringArray C_device64IOString;             static juce::Array<int> C_device64IOID;
    static juce::StringArray C_device128IOString;            static juce::Array<int> C_device128IOID;
    static juce::StringArray C_3rdPartyTransportString;      static juce::Array<int> C_3rdPartyTransportID;
    static juce::StringArray C_numOfDecimalString;           static juce::Array<int> C_numOfDecimalID;
    static juce::StringArray C_controlAccessTimeoutString;   static juce::Array<int> C_controlAccessTimeoutID;
    static juce::StringArray C_wallControlTypeString;        static juce::Array<int> C_wallControlTypeID;
    static juce::StringArray C_quiloSliderTimeoutString;     static juce::Array<int> C_quiloSliderTimeoutID;
    static juce::StringArray C_firNumOfTapString;            static juce::Array<int> C_firNumOfTapID;
    static juce::StringArray C_masterEnableString;           static juce::Array<int> C_masterEnableID;
    static juce::StringArray C_miniButtonActionString;       static juce::Array<int> C_miniButtonActionID;

    /** Fills the texts and option lists unless filled already. */
    static void XinitializeTables();

    /** What the "Type" row shows for an object's kind: the kinds of the
        project's own drawings and pages and the drawing elements in the
        interface language (XTextTables::XgetKindName), every other kind
        (the devices' models, the modules) as its definition names it. */
    static juce::String XgetShownTypeName (const juce::String& kind);

    /** The fixed option list of a kind 5 or 6 id with the fixed-options flag,
        as (names, ids); false for any other id. Valid after XinitializeTables. */
    static bool XgetFixedOptions (int id, const juce::StringArray*& names, const juce::Array<int>*& ids);

    /** The tool tip of id's label in the current language; empty when it has none. */
    static juce::String XgetTooltip (int id);

    /** The editor row height of a kind in pixels; 0 for a kind outside 0 to 15. */
    static int XgetRowHeightOfKind (int kind) noexcept;
    /** @} */

    //==============================================================================
    /** Takes a new selection: the first non-empty of the three lists (in the
        order components, links, IO points) is kept, the others emptied; with
        all three empty the editor describes itself instead. Objects are not
        owned. */
    void XsetSelection (const juce::Array<XBaseObject*>& components, const juce::Array<XBaseObject*>& links,
                        const juce::Array<XBaseObject*>& ioPoints, XBaseObject* editor,
                        XUndoableContainer* container, bool editing, bool dragAndDrop);

    /** Collects the properties of the selection, shows them, lays the sheet out
        and repaints it. */
    void XloadSelection();

    /** Shows one present property in its widget. */
    void xupdatePropertyData (KavrelPropertyID id, XPropertyData& data);

    /** Lays the rows of the present properties out under the visible groups,
        for availableWidth, and sets the sheet's own bounds. */
    void xrepositionAttributes();

    void paint (juce::Graphics&) override;

    /** Applies an edit reported by a widget to every selected object. */
    void XpropertyDataChangedHandler (int id, juce::var& value) override;

    //==============================================================================
    /** The live objects of the kept selection list (components, links or IO
        points: 0, 1, 2). */
    juce::Array<XBaseObject*> XgetSelection (int list) const;

    /** The editor describing itself (set only for an empty selection), or null. */
    XBaseObject* XgetEditor() const;

    XUndoableContainer* XgetUndoContainer() const noexcept  { return undoContainer; }
    bool XisEditing() const noexcept                        { return editing; }

    bool XisPropertyShown (int id) const noexcept;
    bool XisGroupShown (int group) const noexcept;

    /** The top of id's row in pixels, -1 while hidden. */
    int XgetRowTop (int id) const noexcept;

    /** The height of id's row: as the last layout gave it while shown (a
        value that cannot be edited takes the lines it wraps onto), else its
        kind's. */
    int XgetRowHeight (int id) const noexcept;

    /** The label width and editor x and width of the last layout. */
    int XgetLabelWidth() const noexcept                     { return labelWidth; }
    int XgetEditorX() const noexcept                        { return editorX; }
    int XgetEditorWidth() const noexcept                    { return editorWidth; }

    /** The text a percentage bar of id shows ("42.50%"), empty before its first value. */
    const juce::String& XgetPercentageText (int id) const   { return percentText[(size_t) juce::jlimit (0, KPROP_COUNT - 1, id)]; }

    /** The widget and the label of id (null for an id outside 0 to 211). */
    XPropertyInputBox* XgetWidget (int id) const;
    juce::Label* XgetLabel (int id);

    //==============================================================================
    int availableWidth = 0;     ///< pixels, written by the host before xrepositionAttributes
    int visibleHeight = 0;      ///< pixels, written by the host before xrepositionAttributes

    /** The merged properties of the last feed or edit. */
    XPropertyDataList propertyDataList;

private:
    struct Selected
    {
        XBaseObject* object = nullptr;
        juce::Component::SafePointer<juce::Component> guard;
        bool guarded = false;

        XBaseObject* get() const;
    };

    static Selected xmakeSelected (XBaseObject* object);

    void xshowCollected();
    void xshowText (int id, XPropertyInputBox& widget, const juce::String& text, bool mixed);
    void xshowActionList (int id, XPropertyData& data, bool enabled);
    void xshowPercentage (XPropertyInputBox& widget, double percent, const juce::String& text);
    void xrecordModify (int list, XBaseObject* object);

    std::array<juce::Array<int>, C_groupCount> groupIds;
    std::array<bool, C_groupCount> groupVisible {};
    std::array<int, C_groupCount> groupHeight {};

    juce::OwnedArray<juce::Label> labels;
    std::array<bool, KPROP_COUNT> present {};
    std::array<int, KPROP_COUNT> poolIndex {};
    std::array<int, KPROP_COUNT> rowTop {};
    std::array<int, KPROP_COUNT> rowHeight {};
    std::array<int, KPROP_COUNT> shownHeight {};     ///< the row's height at the last layout

    std::array<juce::OwnedArray<XPropertyInputBox>, C_kindCount> pools;
    std::array<juce::Array<int>, C_kindCount> poolIds;

    std::array<juce::Array<Selected>, 3> selection;
    Selected editorObject;
    XUndoableContainer* undoContainer = nullptr;
    bool editing = false;
    bool dragAndDrop = false;

    juce::var actionListValue;      ///< the array the action list points into
    std::array<double, KPROP_COUNT> shownPercent {};
    std::array<juce::String, KPROP_COUNT> percentText;
    int labelWidth = 40, editorX = 65, editorWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XObjectPropertyDisplay)
};
