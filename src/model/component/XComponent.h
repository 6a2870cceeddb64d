#pragma once

#include "XComponentDestroyedListener.h"

#include <base/core/XBaseObject.h>

#include <juce_events/juce_events.h>

struct XBOMData;
class XObjectDefinition;
class XCompilableLink;
class XCompilableNode;

//==============================================================================
/**
    The root of every object placed in a design: modules, control-logic blocks,
    widgets, drawing objects, devices, system ports and cables, pages, IO points
    and links.

    It adds to XBaseObject the object's definition, a modified flag that travels
    up the owners on every edit and down from an owner after a save, a change
    broadcaster that views listen to, the destroyed-listeners, the editing lock,
    the model and manufacturer overrides and their attributes, the first
    property-sheet entries, the default bill-of-materials row, and requests
    passed up the owners until a project device or the project answers them.

    Attributes, after DEF_ID: COMP_ID, DISPLAY_ORDER, NON_EDITABLE, O_MODEL and
    O_MANUFACTURER, each only when it differs from its default. Subclasses write
    theirs after these. The element's "<" and name, its children and end tag are
    the concrete class's.

    Message thread only. Change messages are delivered asynchronously, several
    sends before delivery merging into one callback.
*/
class XComponent : public XBaseObject,
                   public juce::ChangeBroadcaster,
                   public juce::ChangeListener,
                   public juce::ActionListener
{
public:
    XComponent() = default;

    /** Tells each destroyed-listener, from the last to the first. A listener
        may take itself or others off the list during its call: none is called
        twice, and none after it left the list. */
    ~XComponent() override;

    /** The component as the module a compile walks on to, or null. The compile
        asks it of both ends of every wire it walks, where a cast searched the
        whole class tree of the component each time. */
    virtual XCompilableNode* XasCompilableNode() noexcept   { return nullptr; }

    /** The component as a compilable wire, or null; asked likewise of every
        wire the compile walks (the points hold their links as components). */
    virtual XCompilableLink* XasCompilableLink() noexcept   { return nullptr; }

    //==============================================================================
    /** Looks the definition up by object id, takes the container component
        from XgetContainerComponent(), clears the flags and overrides, then the
        root's initialisation. Subclasses set their fields first, then call this. */
    void XobjectInitialize() override;

    /** The root's part, then definition, editing lock and overrides when target
        is a component (logged at ERROR otherwise). The modified flag, container
        component and listeners are the target's own. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** XloadXMLAttribute of the element; false for a null element. */
    bool XloadXML (juce::XmlElement* element) override;

    /** Reads the five attributes, absent ones as their defaults; true. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The attributes and ">" through the root; false when a write failed. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** DEF_ID, then this class's attributes; false at the first failed write. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** Entries 0 (component id) and 2 (the definition's description, "Unknown"
        without one), both read-only. editing and dragAndDrop are the editor's
        state; subclasses make their entries editable only when both are true. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Takes 20 (manufacturer) and 42 (model): true when the text changed, and
        the component is then marked modified. Any other id: false. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** Sets the object id and looks the definition up again. */
    void XreMapObjectID (KavrelObjectID newID) override;

    //==============================================================================
    /** Numbers bom and files it: itemCounter counts up for a new item, else
        subCounter; the row gets both. With addToList, bom joins list (which
        then owns it) and added becomes true. A null bom is logged and sets
        added to false. Subclasses fill their texts first. */
    virtual void XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                               bool newItem, int& itemCounter, int& subCounter);

    virtual bool XallowDelete()     { return true; }
    virtual bool XallowCopy()       { return true; }

    /** Sets the modified flag; true sends a change message even when it was
        already set, so every edit refreshes the views. When the flag changed
        the owner is told too, so the walk stops at the first owner that
        already had m. */
    virtual void XpropagateParentModifiedState (bool m);

    /** @name Owner requests
        Passed to the owner while it is a component; false (count: 0) at the
        top. Project devices put their own component id in deviceID on the way;
        the project answers. */
    /** @{ */
    virtual bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceID, juce::String& name);
    virtual int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceID);
    virtual bool XpropagateParentSet3rdPartyControlConfigRequest (int index, unsigned short deviceID,
                                                                 unsigned short configID, juce::String& config);
    virtual bool XpropagateParentRemove3rdPartyControlConfigRequest (int index, unsigned short deviceID,
                                                                    unsigned short configID);
    virtual bool XpropagateParentCheckConfigIPUsedRequest (juce::String& ip, juce::String& name);
    /** @} */

    /** Sets the modified flag with the change message of
        XpropagateParentModifiedState, without telling the owner; true when the
        flag changed. Components with parts pass it on to them. */
    virtual bool XpropagateChildModifiedState (bool m);

    /** XpropagateChildModifiedState (m) on every component among children:
        how a component with parts passes the state on to them. */
    static void XpropagateToParts (const juce::Array<XBaseObject*>& children, bool m);

    /** Sets or clears the modified flag alone: no change message, no owner or
        part told. Whatever sets the flag goes through here, so that each set
        is counted (XgetModifiedMarks). */
    void XsetModifiedFlag (bool m) noexcept;

    /** How many times a component's clear modified flag was set, on any
        thread, since the program started. A tree cleared while the count was
        n holds no set flag while the count is n: a caller can tell that a
        walk clearing it again would change nothing. */
    static juce::uint64 XgetModifiedMarks() noexcept;

    /** Passed to the owner while it is a component. */
    virtual void XtriggerSizableComponentDataModelUpdatedCallback();

    /** @name Label edits of connectivity components
        Passed to the owner while it is a component; at the top false, false
        and true. */
    /** @{ */
    virtual bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                              juce::String& newLabel, juce::String& message);
    virtual bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* source, XComponent* requester,
                                                           bool flag, juce::String& newLabel);
    virtual bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                         XComponent* requester, juce::String& newLabel);
    /** @} */

    /** The component containing this one; null here. */
    virtual XComponent* XgetContainerComponent()    { return nullptr; }

    /** The component id of the device whose design holds this component, asked
        of the container component; 0 without one. */
    virtual unsigned short XgetAssociatedDeviceProjectID();

    /** Cuts the component's links; nothing here. */
    virtual void XdisconnectComponent() {}

    /** Replaces the cached container component (moves and container clones). */
    virtual void XupdateParentContainer (XComponent* container);

    /** A view's change: marks the component modified and sends a change
        message; the owners are not told. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Logs the message as unhandled. */
    void actionListenerCallback (const juce::String& message) override;

    //==============================================================================
    /** The nearest project container among this component and its owners, or
        null. The walk stops at the first owner that is not a component. */
    XComponent* XgetContainerProject();

    /** Joins listener to the destroyed-listeners, once. */
    void XaddDestroyedListener (XComponentDestroyedListener* listener);

    /** Takes listener off the destroyed-listeners. */
    void XremoveDestroyedListener (XComponentDestroyedListener* listener);

    /** A modal warning box (title "Warning Detected.", "Ok" and "Cancel") with
        the text; the answer is ignored. */
    static void xshowWarningMessage (const juce::String& text);

    /** The same box with a row of the message table as its text. */
    static void xshowWarningMessage (int messageRow);

    /** A modal question box (title "Please Select", "Yes" and "No"); true for
        "Yes". */
    static bool xshowYesNoMessage (const juce::String& text);

    //==============================================================================
    bool modified = false;                          ///< unsaved changes; set through XsetModifiedFlag
    XObjectDefinition* definition = nullptr;        ///< not owned; null when the libraries have none
    XComponent* containerComponent = nullptr;       ///< not owned; cached at initialisation
    juce::String overrideModel;                     ///< O_MODEL
    juce::String overrideManufacturer;              ///< O_MANUFACTURER
    bool nonEditable = false;                       ///< NON_EDITABLE: geometry and properties locked
    juce::Array<XComponentDestroyedListener*> destroyedListeners;   ///< not owned, no duplicates

    //==============================================================================
    static const juce::String C_blackColourName;        ///< "black"
    static const juce::String C_whiteColourName;        ///< "white"
    static const juce::String C_darkGreyColourName;     ///< "darkslategrey"
    static const juce::String C_limeColourName;         ///< "lime"
    static const juce::String C_transparentBlackName;   ///< "transparentBlack"
    static const juce::String C_transparentWhiteName;   ///< "transparentWhite"
    static const juce::String C_transparentName;        ///< "transparent"

    static const juce::String C_componentIDTag;         ///< " COMP_ID=\""
    static const juce::String C_displayOrderTag;        ///< " DISPLAY_ORDER=\""
    static const juce::String C_nonEditTag;             ///< " NON_EDITABLE=\""
    static const juce::String C_overrideModelTag;       ///< " O_MODEL=\""
    static const juce::String C_overrideManufacturerTag;///< " O_MANUFACTURER=\""

    /** The description shown for a component without definition. */
    static const juce::String C_unknownDescription;     ///< "Unknown"

protected:
    /** Steps 2 to 4 of XfillBOMList, for subclasses that fill their texts
        first: numbers bom and files it. */
    static void xnumberBOMRow (XBOMData& bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                               bool newItem, int& itemCounter, int& subCounter);

    /** The owner as a component, or null. */
    XComponent* xgetOwnerComponent() const noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (XComponent)
};
