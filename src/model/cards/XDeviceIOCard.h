#pragma once

#include "KavrelCardTypes.h"

#include <base/core/XBaseObject.h>

class XIOBoardDefinition;

//==============================================================================
/**
    One IO card of a card-based device (XCardConnectivityComponent): its master
    card, the card in an option slot, or its Dante, network-logic or
    network-control option card.

    For each of the twelve kinds of IO a card carries (KavrelIOCardAvailableType)
    it counts the input, in-out and output points it provides; the device builds
    its IO points from these counts. A card starts with the counts of its IO
    board definition (group 3 of the board's IO dimensions). When the board is
    configurable the user edits the counts through the three setters, and the
    device saves the card as a child element and reads it back:

    @code
    <DEVICE_IO_CARD DEF_ID="600000" TYPE_0_IN="8" _INOUT6_INOUT="2" TYPE_0_OUT="4">
    </DEVICE_IO_CARD>
    @endcode

    The in-out attribute name really begins with "_INOUT": files hold it in
    that form. A count of 0 is not written; an absent one reads as 0. The
    definition is not saved, it follows from the card's object kind.

    Created by the object factory for the kinds 600000-600035, 600100-600143 and
    601000-601098, whose extra pointer is the card's XIOBoardDefinition.
    Owned by its device; message thread only.
*/
class XDeviceIOCard : public XBaseObject
{
public:
    static constexpr int C_numCardIOTypes = 12;
    /** The most points a card's inputs (in-out points included) or its outputs may add up to. */
    static constexpr int C_maxPoints = 256;

    XDeviceIOCard() = default;

    /** Releases nothing: the definition belongs to its library. */
    ~XDeviceIOCard() override = default;

    //==============================================================================
    /** The root's initialisation, then the counts of the definition (all 0
        without one) and their totals. */
    void XobjectInitialize() override;

    /** The root's part; then, when target is a card, the definition (shared,
        not copied), the counts and the totals. Otherwise logged at ERROR. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** XloadXMLAttribute of the element. */
    bool XloadXML (juce::XmlElement* element) override;

    /** Replaces all 36 counts by the element's (absent: 0) and sums the
        totals, which may then exceed 256. A null element or a negative count
        is refused, logged, and leaves the card as it was. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<DEVICE_IO_CARD", the attributes, ">", "\n</DEVICE_IO_CARD>"; false
        at the first failed write, the rest unwritten. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** DEF_ID, then for each kind 0 to 11 its input, in-out and output count
        when above 0. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** @name Setters of one count
        Refused (logged at ERROR, false, nothing changed) for a kind outside 0
        to 11, a negative count, a card without definition or of fixed
        architecture (IOFIX), or when the total of inputs (in-out points
        included) or of outputs would exceed 256. */
    /** @{ */
    bool XsetCustomInputPointsForType (KavrelIOCardAvailableType kind, int count);
    bool XsetCustomInputOutputPointsForType (KavrelIOCardAvailableType kind, int count);
    bool XsetCustomOutputPointsForType (KavrelIOCardAvailableType kind, int count);
    /** @} */

    /** Sums the two totals from the counts again, after the counts were set
        directly. */
    void XrecomputeTotals() noexcept;

    /** The count of kind in a direction (0 input, 1 output, 2 in-out); 0 for
        anything out of range. */
    int XgetCount (int kind, int direction) const noexcept;

    /** Whether the user may edit the counts: a definition that is not of
        fixed architecture. */
    bool XisConfigurable() const noexcept;

    /** Registers XDeviceIOCard with the object factory: the extra pointer the
        factory is given is taken as the card's XIOBoardDefinition. */
    static void XregisterClasses();

    //==============================================================================
    const XIOBoardDefinition* cardDefinition = nullptr;     ///< not owned; may be null
    int totalInputPoints = 0;                               ///< inputs and in-out points of every kind
    int totalOutputPoints = 0;                              ///< outputs of every kind
    int customInputPoints[C_numCardIOTypes] {};
    int customInputOutputPoints[C_numCardIOTypes] {};
    int customOutputPoints[C_numCardIOTypes] {};

    //==============================================================================
    /** The IO point kind (KavrelIOType) of each card IO kind. */
    static const int C_IOTypeMapping[C_numCardIOTypes];

    /** The label of a point whose card's definition gives none. */
    static const juce::String C_emptyLabel;

    static const juce::String C_elementName;                        ///< "DEVICE_IO_CARD"
    static const juce::String C_inputTags[C_numCardIOTypes];        ///< " TYPE_<i>_IN=\""
    static const juce::String C_inputOutputTags[C_numCardIOTypes];  ///< " _INOUT<i>_INOUT=\""
    static const juce::String C_outputTags[C_numCardIOTypes];       ///< " TYPE_<i>_OUT=\""

private:
    /** The three setters: one count array and the total it adds to. */
    bool xsetCount (const char* context, const char* exceedMessage, int* counts, int& total,
                    KavrelIOCardAvailableType kind, int count);

    JUCE_DECLARE_NON_COPYABLE (XDeviceIOCard)
};
