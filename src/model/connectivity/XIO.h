#pragma once

#include "KavrelConnectivityTypes.h"
#include "XIOListener.h"

#include <model/component/XComponent.h>

class XLink;
class XCompilableIO;

//==============================================================================
/**
    One IO point of a connectivity component: an input, an output or an in-out
    connector through which links attach.

    Its owner is its connectivity component, which keeps input and in-out points
    in its input list and output points in its output list, and deletes them.
    The point owns the links that start at it (ioOutputLinks of an output,
    ioInOutSourceLinks of an in-out point) and deletes them with itself; the
    links that end at it (ioInputLink, ioInOutDestLinks) belong to their source
    points. A link is listed at most once in a list.

    | direction  | starts links                | ends links                        |
    |------------|-----------------------------|-----------------------------------|
    | input (0)  | none                        | one, ioInputLink                  |
    | output (1) | any number, ioOutputLinks   | none                              |
    | in-out (2) | any number, ioInOutSourceLinks | ioInputLink and ioInOutDestLinks |

    Saved as a child element of its component, named by the concrete class after
    its kind and direction (LA_IN, SA_OUT, CL_INOUT...), with the links it owns as
    child elements. Attributes after XComponent's: LBL, BLBL, GT, GI, PT, IO and
    NU, each only when it differs from its default (empty text, 0).

    The concrete point classes set the kind and write the element name; a plain
    XIO writes attributes and links only.

    Message thread only; link events reach the views through XIOListener.
*/
class XIO : public XComponent
{
public:
    XIO() = default;

    /** Deletes the links the point owns. Links ending here are not touched, and
        no link is disconnected: that is XdisconnectComponent. */
    ~XIO() override;

    /** The point as a compilable one, or null: asked of every point a compile
        walks, as XComponent::XasCompilableNode is of modules. */
    virtual XCompilableIO* XasCompilableIO() noexcept       { return nullptr; }

    //==============================================================================
    /** Kind, direction, number, groups and labels to their defaults, no card
        slot, the link fields empty (nothing deleted); then XComponent's. The
        listeners and the DXF label colour stay. */
    void XobjectInitialize() override;

    /** XComponent's part, then (when target is a point) kind, direction,
        number, labels, type index, groups, card slot and connected flag. With
        deep, the links this point owns are cloned too and appended to the
        target's lists, owned by the target; they stay unconnected until they
        are reconnected. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** The attributes, then for an output or in-out point the older "LNK"
        children (any letter case): an output keeps them as output links, an
        in-out point as in-out links. False, logged, when one cannot be made,
        read or added. The concrete classes read their own link children after
        this. */
    bool XloadXML (juce::XmlElement* element) override;

    /** XComponent's attributes, then NU, GT, GI, LBL and BLBL (absent: 0 or
        empty) and PT and IO, which an absent attribute (or 21, or 99) leaves as
        they are. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The attributes and ">", then each link this point owns. False when a
        write failed, a link's included. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The element name a save writes this point under (LA_IN, SA_OUT...);
        empty for a plain point, which writes no element of its own and so can
        only be saved inside one that its class writes. */
    virtual juce::String XgetSavedElementName() const   { return {}; }

    /** XComponent's entries, then 73 (the label) and, for an output, 74 (a
        label to give this point and the points downstream), editable when
        first is true. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;

    /** XComponent's edits, then 73 (this point's label) and 74 (the label sent
        downstream). A label refused on the way leaves every label as it was
        and shows the reason in a warning box; false. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The label, then every link this point owns. */
    bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* position,
                    juce::Point<int>* extent, unsigned int& handle) override;

    /** The display label, 5 units high in a 6 high box as wide as extent's x:
        right-aligned ending 2 units left of an output's position less that
        width, or left-aligned 15 units right of any other point. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* position,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** One bill-of-materials row per link that ends here: "Input " and the
        number plus one, then the kind's name in parentheses. With newRows each
        row is new (and joins list); without, bom is filled. */
    void XfillBOMList (XBOMData* bom, bool newRows, bool& added, juce::Array<XBOMData*>& list,
                       bool newItem, int& itemCounter, int& subCounter) override;

    /** This point and the links it owns. */
    bool XpropagateChildModifiedState (bool modified) override;

    /** @name Label requests
        propagate true sends the request along the signal: from an input to its
        component, from an output along its links. source is the object that
        passed the request on (null when a component hands it to its output),
        requester the point where the edit began. Each point takes part once in
        one request, so a loop of links ends. */
    /** @{ */
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                      juce::String& newLabel, juce::String& message) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* source, XComponent* requester,
                                                   bool flag, juce::String& newLabel) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                 XComponent* requester, juce::String& newLabel) override;
    /** @} */

    /** The owner's container component. */
    XComponent* XgetContainerComponent() override;

    /** Detaches and deletes every link of the point, those the undo buffer
        keeps excepted; none is deleted while another point still lists it. */
    void XdisconnectComponent() override;

    /** The point and the links it owns take container. */
    void XupdateParentContainer (XComponent* container) override;

    //==============================================================================
    /** The link kind this point creates: 90000 for a plain point. */
    virtual KavrelObjectID XgetLinkObjectID()   { return C_plainLinkObjectID; }

    /** @name Link bookkeeping
        The source side (output and in-out source links) records each change
        in the undo buffer of an undoable container; the destination side
        records nothing. Adding a listed link is a WARNING and true. Refusals
        are logged and false. Links are never deleted here. */
    /** @{ */
    virtual bool XaddOutputLink (XComponent* link);
    virtual bool XaddInputLink (XComponent* link);
    virtual bool XaddInOutSourceLink (XComponent* link);
    virtual bool XaddInOutDestLink (XComponent* link);
    virtual bool XremoveOutputLink (XComponent* link);
    virtual bool XremoveInputLink (XComponent* link);
    virtual bool XremoveInOutSourceLink (XComponent* link);
    virtual bool XremoveInOutDestLink (XComponent* link);
    /** @} */

    //==============================================================================
    /** Renumbers the point; the links at it take the new number. */
    void XsetPointIndex (int number);

    /** True when this point already starts a link with exactly these ends.
        A source id that is not the owner's is logged and false. */
    bool XcheckLinkAlreadyExists (unsigned short sourceCompID, int sourceIndex,
                                  unsigned short destCompID, int destIndex);

    /** Creates an output link from this point, attached at its destination and
        listed here; the listeners are told and the point marked modified. Null,
        logged, when the source is not this point (id or number), the link
        cannot be made, its destination refuses it, or the point is not an
        output. Does not look for an existing link: ask XcheckLinkAlreadyExists. */
    XBaseObject* XcreateNewOutputLink (unsigned short sourceCompID, int sourceIndex,
                                       unsigned short destCompID, int destIndex);

    /** The same for an in-out link from this in-out point to another. */
    XBaseObject* XcreateNewInputAndOutputSourceLink (unsigned short sourceCompID, int sourceIndex,
                                                     unsigned short destCompID, int destIndex);

    /** Attaches every link this point owns at its destination (after a file
        was read); false, logged, when one failed. Every link is tried. */
    bool XreConnectIOLinks();

    /** After a paste: recreates at this point those links of copied whose
        destination was pasted too, with the component ids of the copies
        (oldIDs and newIDs in the same order) and the drawn path moved by
        (dx, dy). False, logged, when one could not be made or connected. */
    bool XreConnectIOLinksFromPastedObjects (XIO* copied, juce::Array<unsigned short>& oldIDs,
                                             juce::Array<unsigned short>& newIDs, int dx, int dy);

    /** Deletes the output links that repeat the four ends of an earlier one,
        each logged. */
    void XremoveDuplicateOutputLinks();

    /** Deletes, logged, each owned link that does not name this point as its
        source: the component id, the index (the point's place in its
        component's list) and the list its behaviour selects. Such a link would
        be looked for elsewhere when it is disconnected. */
    void XremoveLinksStartingElsewhere (unsigned short sourceCompID, int index);

    /** True when one of the four link fields holds link. */
    bool XlistsLink (const XComponent* link) const;

    /** True when link ends here (ioInputLink or ioInOutDestLinks). */
    bool XendsLink (const XComponent* link) const;

    /** Lets go of link where it ends here, whatever the point's direction:
        for a link that must not stay listed at this end. */
    void XforgetIncomingLink (const XComponent* link);

    /** Joins listener once. */
    void XaddIOListener (XIOListener* listener);

    /** Takes listener off. */
    void XremoveIOListener (XIOListener* listener);

    /** Removes link, a wire of this point, for good: the link lets go of its
        ends, the point's listeners hear it went (as this point's output link
        when output, else as an in-out one), the owner is marked modified and
        the link is deleted unless the undo buffer keeps it. The listeners may
        delete themselves meanwhile. */
    void XdeleteLink (XLink* link, bool output);

    //==============================================================================
    /** The user's label, or the base label when that is empty. */
    const juce::String& XgetDisplayLabel() const noexcept   { return ioLabel.isNotEmpty() ? ioLabel : ioBaseLabel; }

    bool XisInput() const noexcept      { return ioInOut == XIO_INPUT; }
    bool XisOutput() const noexcept     { return ioInOut == XIO_OUTPUT; }
    bool XisInOut() const noexcept      { return ioInOut == XIO_INOUT; }

    /** The element name of a point of prefix in direction: prefix, "_" and
        IN, OUT or INOUT (for any direction but 0 and 1). */
    static juce::String XgetElementName (const juce::String& prefix, int direction);

    /** Registers XIO (80000) and XLink (90000) with the object factory. */
    static void XregisterClasses();

    //==============================================================================
    int ioPointType = XIOTYPE_LOCAL_AUDIO;          ///< KavrelIOType, PT
    int ioInOut = XIO_INPUT;                        ///< KavrelIOBehavior, IO
    int ioPointNum = 0;                             ///< place in the component's list, NU
    juce::Array<XComponent*> ioOutputLinks;         ///< owned: links starting at an output
    XComponent* ioInputLink = nullptr;              ///< not owned: the link ending at an input or in-out point
    juce::Array<XComponent*> ioInOutSourceLinks;    ///< owned: in-out links starting here
    juce::Array<XComponent*> ioInOutDestLinks;      ///< not owned: in-out links ending here
    juce::Array<XIOListener*> ioListeners;          ///< not owned
    juce::String ioLabel;                           ///< the user's label, LBL
    juce::String ioBaseLabel;                       ///< from the definition or the card, BLBL
    int ioTypeIndex = 0;                            ///< place among consecutive points of its kind (cards)
    int ioGroupType = 0;                            ///< definition group the point was built from, GT
    int ioGroupIndex = 0;                           ///< repetition of that group, GI
    int ioCardSlot = -1;                            ///< slot of the card carrying it; -1 for none
    bool ioConnected = false;                       ///< holds at least one link
    juce::uint32 ioDXFLabelColour = 0xFFFFFFFF;     ///< ARGB of the label in a DXF drawing

    //==============================================================================
    static constexpr int C_numIOTypes = 21;
    static constexpr KavrelObjectID C_plainPointObjectID = 80000;
    static constexpr KavrelObjectID C_plainLinkObjectID = 90000;

    /** 280000 + n for kind n. */
    static const KavrelObjectID C_IOTypeToObjectID[C_numIOTypes];
    /** The display name of each kind ("Audio", "Logic", "Dante"...). */
    static const juce::String C_IOTypeName[C_numIOTypes];

    /** @name Element names by which components recognise their points
        Each family's three tables hold its count of entries; the DSP in-out
        table ends in three empty names. */
    /** @{ */
    static constexpr int C_numDSPAllowedIO = 9;
    static constexpr int C_numCTLAllowedIO = 3;
    static constexpr int C_numSystemAllowedIO = 11;
    static constexpr int C_numDeviceAllowedIO = 11;
    static const juce::String C_DSPAllowedInputIO[C_numDSPAllowedIO];
    static const juce::String C_DSPAllowedOutputIO[C_numDSPAllowedIO];
    static const juce::String C_DSPAllowedInputOutputIO[C_numDSPAllowedIO];
    static const juce::String C_CTLAllowedInputIO[C_numCTLAllowedIO];
    static const juce::String C_CTLAllowedOutputIO[C_numCTLAllowedIO];
    static const juce::String C_CTLAllowedInputOutputIO[C_numCTLAllowedIO];
    static const juce::String C_SystemAllowedInputIO[C_numSystemAllowedIO];
    static const juce::String C_SystemAllowedOutputIO[C_numSystemAllowedIO];
    static const juce::String C_SystemAllowedInputOutputIO[C_numSystemAllowedIO];
    static const juce::String C_DeviceAllowedInputIO[C_numDeviceAllowedIO];
    static const juce::String C_DeviceAllowedOutputIO[C_numDeviceAllowedIO];
    static const juce::String C_DeviceAllowedInputOutputIO[C_numDeviceAllowedIO];
    /** @} */

    static const juce::String C_ioLabelTag;        ///< " LBL=\""
    static const juce::String C_ioBaseLabelTag;    ///< " BLBL=\""
    static const juce::String C_ioPointTypeTag;    ///< " PT=\""
    static const juce::String C_ioInOutTag;        ///< " IO=\""
    static const juce::String C_ioPointNumTag;     ///< " NU=\""
    static const juce::String C_ioGroupTypeTag;    ///< " GT=\""
    static const juce::String C_ioGroupIndexTag;   ///< " GI=\""

    static const juce::String C_oldLinkElementName;    ///< "LNK", written by older versions

    /** PT and IO values that stand for an absent attribute. */
    static constexpr int C_absentPointType = 21;
    static constexpr int C_absentDirection = 99;

    //==============================================================================
    /** What a concrete point class is fixed to: its kind, the links it makes,
        its element names and the link children it reads. @see XKindedPoint */
    struct XPointKind
    {
        const char* className;          ///< for log lines
        int ioType;                     ///< KavrelIOType
        KavrelObjectID linkObjectID;    ///< the links it creates
        const char* elementPrefix;      ///< "LA"; null: writes no element of its own
        const char* linkElementName;    ///< "LA_LNK": the link children it reads; null: none
        bool lineBreakBeforeEndTag;     ///< the network kinds
        const char* addFailureMessage;  ///< after the class name: "::XloadXML: Error Adding OLD Link."
    };

protected:
    /** "\n<NAME", XIO::XupdateXML, [line break] "</NAME>". */
    bool xupdateKindXML (const XPointKind& kind, juce::OutputStream* stream, bool full, bool second, bool third);

    /** XIO::XloadXML, then for an output or in-out point the kind's link
        children: each made by the factory from its DEF_ID (none or 9999999:
        skipped), read, and listed as an output or in-out link. */
    bool xloadKindXML (const XPointKind& kind, juce::XmlElement* element);

    /** Tells the listeners, last registered first, of a new link. */
    void xtellLinkCreated (bool inOut, XBaseObject* link, unsigned short sourceCompID, int sourceIndex,
                           unsigned short destCompID, int destIndex);

private:
    /** Pushes the group start and action for link when the point's container
        records undo. */
    void xpushUndo (int action, XComponent* link);

    /** True when any link field holds one. */
    void xrecomputeConnected() noexcept;

    /** Adds link to links, one of the lists of a point of kind behaviour: a
        null link or a point of another kind is refused (logged; wrongKind is
        the text of the latter), a link already listed is kept once (logged
        as a warning, true). Adds that undo can take back push their record
        first. operation names the caller in the log. */
    bool xaddListedLink (XComponent* link, const char* operation, int behaviour, const char* wrongKind,
                         juce::Array<XComponent*>& links, bool undoable);

    /** Takes link off links, one of the lists of a point of kind behaviour;
        refused (logged) for a point of another kind or a link not listed. */
    bool xremoveListedLink (XComponent* link, const char* operation, int behaviour,
                            juce::Array<XComponent*>& links, bool undoable);

    /** The two creation operations: behaviour 0 from an output, 1 from an in-out point. */
    XBaseObject* xcreateNewLink (bool inOut, unsigned short sourceCompID, int sourceIndex,
                                 unsigned short destCompID, int destIndex);

    /** Creates one link kind of this point with it as owner; null, logged with
        message, when the factory gives none or no link. */
    XLink* xmakeLink (const char* message);

    JUCE_DECLARE_NON_COPYABLE (XIO)
};
