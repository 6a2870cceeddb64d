#pragma once

#include <gui/twins/XGUICardConnectivityComponent.h>

class XBaseDevice;
class XPelmorDSPDevice;

//==============================================================================
/**
    The block of one project device on the system canvas: picture, name,
    ports and option-card slots (the card-connectivity twin), and at the
    bottom up to two status lines, the MAC address of the discovered device it
    is bound to and its control IP address.

    A device that could be bound to a discovered device but is not is painted
    in a translucent grey, so unmapped boxes stand out on a site drawing.

    Every device block's menu ends with Copy, Delete, Move to Top and Move to
    Back (ids 40-43). A "Map Physical Device ..." submenu lists candidate i as
    item 1000001 + i, or the disabled 1000 "No Device Available." when there
    is none; the candidates are kept from one menu to the choice.

    Message thread only.
*/
class XDeviceGUIComponent : public XGUICardConnectivityComponent
{
public:
    /** Sizes 100 x 70 to 300 x 800. Called only by the object factory. */
    explicit XDeviceGUIComponent (XComponent* model);
    ~XDeviceGUIComponent() override;

    //==============================================================================
    /** Ports, black labels, the device's picture, default colours; the
        mappable highlight on. */
    void XobjectInitialize() override;

    /** Room for the status lines, then the ports from the model. */
    void XobtainDataFromModel() override;

    /** The common entries; nothing in operate mode or on a display that does
        not edit. True. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** 40-43; every other id to the twin base. */
    void XperformPopupAction (int id) override;

    /** Body (translucent grey while unbound), then the status lines. */
    void paint (juce::Graphics& g) override;

    //==============================================================================
    /** The model as a device, or null. */
    XBaseDevice* XgetDevice() const;

    /** A mapped id and a bound discovered device. */
    static bool XisDeviceBound (const XBaseDevice& device);

    /** The MAC text of the discovered device the device is bound to; empty
        without one (or without its proxy). */
    static juce::String XgetBoundMacText (const XBaseDevice& device);

    //==============================================================================
    /** @name Mapping menus */
    /** @{ */
    /** What a menu item shows of a discovered device, read under the
        manager's lock. */
    struct XCandidate
    {
        juce::int64 id = 0;
        bool found = false;
        juce::String name;
        juce::String mac;
        juce::String modelDescription;
        bool online = false;
    };

    /** Looks id up in the physical device manager under its lock. */
    static XCandidate XlookupCandidate (juce::int64 id);

    /** The menu item of a candidate: the name (with the model: " (", model
        description, ")"),
        " [OFF]" when offline and note after a blank; the "<MAC>" stands in
        the item's right-hand column, where the menu lines the addresses up
        whatever the names' widths. */
    static juce::PopupMenu::Item XcandidateItem (int itemID, const XCandidate& candidate, bool withModel, bool ticked,
                                                 const juce::String& note = {});

    /** Fills sub from mapCandidates: one item per candidate still found
        (ticked when bound to it), the flag of each in cardMatchFlags when
        recordFound; the disabled placeholder when nothing was listed. */
    void xfillMapSubmenu (juce::PopupMenu& sub, const XBaseDevice& device, bool recordFound, bool withModel = false);

    /** Fills mapCandidates with the discovered devices of every model of the
        device's series (its definition's SERIES_MODEL), or of its physical
        model when it names no series; true when any was found. */
    bool xcollectSeriesCandidates (XBaseDevice& device);

    /** Binds to candidate id - 1000001, or unbinds when it is the bound one;
        false for an id that names no candidate. */
    bool xmapCandidate (int id, bool needFlag);
    /** @} */

    //==============================================================================
    bool mappableHighlight = false;
    juce::Array<XPelmorDSPDevice*> associatedProcessors;    ///< not owned
    juce::Array<juce::int64> mapCandidates;
    juce::Array<juce::uint8> cardMatchFlags;
    juce::Array<juce::int64> readBackCandidates;
    int reservedHeight = 0;

    static constexpr int C_controlIPMenuID = 999;
    static constexpr int C_noDeviceMenuID = 1000;
    static constexpr int C_firstCandidateMenuID = 1000001;
    static constexpr int C_statusLineHeight = 15;

    static constexpr int C_mapMenuLabel = 246;       ///< "Map Physical Device ..."
    static constexpr int C_noDeviceLabel = 255;      ///< "No Device Available."

    /** Registers the constructors of every device block with the object factory. */
    static void XregisterClasses();

protected:
    /** The reserved height, plus a status line when both show. */
    void xupdateAdditionalMinimumHeight();

private:
    void xdrawStatusLine (juce::Graphics& g, int y, const juce::String& text, juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE (XDeviceGUIComponent)
};
