#pragma once

#include <definitions/components/XDragableDefinition.h>

//==============================================================================
/**
    A device model whose IO is built from cards: a master card, up to 24 option
    slots (each offering, per sampling rate, the cards listed for it) and an
    optional Dante card; besides, the boot id, physical model, base name and how
    a control driver (generic protocol or Lua driver) reaches the device.

    The option cards are IO board definitions found by name while loading, so
    the IO board library must be loaded (and registered with the manager) before
    any card-based definition is read.

    Only the attributes a user-made Lua-driven device uses are written; the card
    slot lists come from the library files alone. A clone copies every field.

    Base of XPelmorDeviceDefinition and XLuaDeviceDriverDefinition; no library
    of its own. Filled at start-up, read without locks afterwards.
*/
class XCardBasedDeviceDefinition : public XDragableDefinition
{
public:
    static constexpr int C_numSlots = 24;          ///< option slots 0..23
    static constexpr int C_numCardNames = 25;      ///< entry 0 the master card, n+1 slot n
    static constexpr int C_numRates = 3;           ///< KavrelDSPSamplingRate 0..2
    static constexpr int C_noControlProtocol = 9999999;
    static constexpr int C_everyRate = 4;          ///< an IO board's supported rate that fits all

    XCardBasedDeviceDefinition() = default;
    ~XCardBasedDeviceDefinition() override = default;

    //==============================================================================
    /** Base fields, then the card data, slot choices, boot id, driver settings,
        Dante choices and hard-coded cards. Returns the base's id (0: not usable). */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Manufacturer attributes, then MASTER_IO_CARD (when set), BOOT_ID ("0x%04x"),
        PHYSICAL_MODEL, BASE_NAME (when set), CONF_MAP, CTL_MAP (when true),
        CTL_DRIVER_TYPE, CTL_PCOL, DANTE (when true). False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) override;

    /** Base fields; every field of this class when target is an XCardBasedDeviceDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    /** A new Lua-driven device kind: "Custom Defined" / "Others" / "User Defined",
        boot id 0x4001, control map on, driver type 1, control protocol = own id,
        master card "CARD_CUSTOM_MASTER". */
    void XinitDefinitionForLuaDriver() override;

    /** The configuration map follows the Dante flag. */
    void XupdateDefinitionForLuaDriverSave() override;

    //==============================================================================
    /** Splits a list attribute at space, line feed, carriage return and tab; a
        stretch in double quotes is not split and keeps its quotes. Every
        separator ends a token, so doubled separators give empty tokens. */
    static juce::StringArray XsplitQuotedTokens (const juce::String& text);


    //==============================================================================
    juce::uint16 XgetBootID() const noexcept                     { return bootID; }
    bool XisIOCardConfigurable() const noexcept                  { return ioCardConfigurable; }
    int XgetIOCardMax() const noexcept                           { return ioCardMax; }
    /** Entry 0 the master card, entry n+1 the card fixed in slot n (empty: free). */
    const juce::String& XgetCardName (int index) const;
    const juce::String& XgetSlotType (int index) const;
    bool XisDanteOptionAvailable() const noexcept                { return danteOptionAvailable; }
    const juce::String& XgetDanteDefaultCard (int rate) const;

    /** The parallel choice lists of option slot (0..23) at rate (0..2); empty
        lists for indexes out of range. */
    const juce::StringArray& XgetSlotChoiceNames (int slot, int rate) const;
    /** The texts of a slot's choices as the user reads them: the empty slot's
        C_noCardDescription in the interface language (label row
        C_noCardLabelRow), the cards' descriptions as they are. */
    juce::StringArray XgetSlotChoiceDescriptions (int slot, int rate) const;
    const juce::Array<int>& XgetSlotChoiceValues (int slot, int rate) const;

    const juce::StringArray& XgetDanteChoiceNames (int rate) const;
    /** As XgetSlotChoiceDescriptions, for the Dante option's choices. */
    juce::StringArray XgetDanteChoiceDescriptions (int rate) const;
    const juce::Array<int>& XgetDanteChoiceValues (int rate) const;

    bool XisIOCardHardCoded() const noexcept                     { return ioCardHardCoded; }
    const juce::Array<int>& XgetHardCodedIOCards() const noexcept { return hardCodedIOCards; }
    const juce::String& XgetPhysicalModel() const noexcept       { return physicalModel; }
    const juce::String& XgetBaseName() const noexcept            { return baseName; }
    bool XhasConfigurationMap() const noexcept                   { return configurationMap; }
    bool XhasControlMap() const noexcept                         { return controlMap; }
    int XgetControlDriverType() const noexcept                   { return controlDriverType; }
    int XgetControlProtocol() const noexcept                     { return controlProtocol; }
    bool XhasDante() const noexcept                              { return dante; }

    void XsetBootID (juce::uint16 id) noexcept                   { bootID = id; }
    void XsetPhysicalModel (const juce::String& text)            { physicalModel = text; }
    void XsetBaseName (const juce::String& text)                 { baseName = text; }
    void XsetConfigurationMap (bool on) noexcept                 { configurationMap = on; }
    void XsetControlMap (bool on) noexcept                       { controlMap = on; }
    void XsetControlDriverType (int type) noexcept               { controlDriverType = type; }
    void XsetControlProtocol (int protocolID) noexcept           { controlProtocol = protocolID; }
    void XsetDante (bool on) noexcept                            { dante = on; }
    void XsetMasterCardName (const juce::String& text)           { cardNames[0] = text; }

    //==============================================================================
    static const juce::String C_ioCardConfigurableTag;   ///< "IOCARD_CONFIGURABLE"
    static const juce::String C_ioCardMaxTag;            ///< "IOCARD_MAX"
    static const juce::String C_masterIOCardTag;         ///< "MASTER_IO_CARD"
    static const juce::String C_ioCardTagPrefix;         ///< "IOCARD_"
    static const juce::String C_slotTypeTag;             ///< "SLOT_TYPE"
    static const juce::String C_slotTypeTagPrefix;       ///< "SLOT_TYPE_"
    static const juce::String C_bootIDTag;               ///< "BOOT_ID"
    static const juce::String C_physicalModelTag;        ///< "PHYSICAL_MODEL"
    static const juce::String C_baseNameTag;             ///< "BASE_NAME"
    static const juce::String C_confMapTag;              ///< "CONF_MAP"
    static const juce::String C_ctlMapTag;               ///< "CTL_MAP"
    static const juce::String C_ctlDriverTypeTag;        ///< "CTL_DRIVER_TYPE"
    static const juce::String C_ctlProtocolTag;          ///< "CTL_PCOL"
    static const juce::String C_danteOptionAvailableTag; ///< "DANTE_OPTION_AVAILABLE"
    static const juce::String C_danteDefaultTypeTag;     ///< "DANTE_DEFAULT_TYPE"
    static const juce::String C_danteTag;                ///< "DANTE"
    static const juce::String C_danteTypeTag;            ///< "DANTE_TYPE"
    static const juce::String C_ioCardHardCodeTag;       ///< "IOCARD_HARDCODE"
    static const juce::String C_noCardDescription;       ///< "None"
    static constexpr int C_noCardLabelRow = 1197;         ///< "None" in the label table, "Empty Slot"'s term in Chinese
    static const juce::String C_customMasterCard;        ///< "CARD_CUSTOM_MASTER"

protected:
    juce::uint16 bootID = 0;
    bool ioCardConfigurable = false;
    int ioCardMax = 0;
    juce::String cardNames[C_numCardNames];
    juce::String slotTypes[C_numCardNames];
    bool danteOptionAvailable = false;
    juce::String danteDefaultCard[C_numRates];
    juce::StringArray slotChoiceNames[C_numSlots][C_numRates];
    juce::StringArray slotChoiceDescriptions[C_numSlots][C_numRates];
    juce::Array<int> slotChoiceValues[C_numSlots][C_numRates];
    bool ioCardHardCoded = false;
    juce::Array<int> hardCodedIOCards;
    juce::StringArray danteChoiceNames[C_numRates];
    juce::StringArray danteChoiceDescriptions[C_numRates];
    juce::Array<int> danteChoiceValues[C_numRates];
    juce::String physicalModel;
    juce::String baseName;
    bool configurationMap = false;
    bool controlMap = false;
    int controlDriverType = 0;
    int controlProtocol = C_noControlProtocol;
    bool dante = false;

private:
    void xappendNoCard (juce::StringArray& names, juce::StringArray& descriptions, juce::Array<int>& values);

    /** descriptions with C_noCardDescription in the interface language. */
    static juce::StringArray xlocalised (const juce::StringArray& descriptions);
    void xappendFittingCards (const juce::StringArray& tokens, int rate, juce::StringArray& names,
                              juce::StringArray& descriptions, juce::Array<int>& values);
};
