#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    How a DSP module or a physical IO card of a schematic looks in a DXF
    drawing of the system: the fill of its box and the label on it.

    The module classes describe themselves through
    XSizableComponent::XgetDxfModuleStyle(); the table in XgetDxfModuleBox
    turns the description into the colour and the label, so the rule lives in
    one place whichever classes are linked in.
*/
struct XDxfModuleStyle
{
    enum Kind
    {
        XNOT_A_MODULE,      ///< drawn as a plain component box
        XDSP_MODULE,        ///< a module of a DSP schematic
        XPHYSICAL_CARD      ///< a module standing for a physical IO card
    };

    /** The card classes that pick their own fill. */
    enum CardClass
    {
        XCARD_AUDIO,
        XCARD_LOGIC,
        XCARD_CONTROL,
        XCARD_RELAY_OUTPUT,
        XCARD_SERIAL,
        XCARD_NETWORK,
        XCARD_NETWORK_LOGIC,
        XCARD_NETWORK_CONTROL,
        XCARD_OTHER
    };

    /** Audio card families. */
    enum AudioFamily
    {
        XAUDIO_ANALOG = 0,   ///< analog or other
        XAUDIO_AES    = 1,   ///< AES/EBU
        XAUDIO_USB    = 2
    };

    Kind kind = XNOT_A_MODULE;
    bool valid = true;                  ///< a module: false when marked invalid
    CardClass cardClass = XCARD_OTHER;  ///< a card
    int slot = 0;                       ///< a card: its slot number
    bool inputCard = false;             ///< a card: an input card
    int audioFamily = XAUDIO_ANALOG;    ///< an audio card
    bool compilable = false;            ///< a card of another class: compilable DSP component

    //==============================================================================
    /** Fill and label of a module's box. */
    struct Box
    {
        juce::uint32 fill = 0;
        juce::String label;     ///< empty: no label

        bool operator== (const Box& other) const { return fill == other.fill && label == other.label; }
    };

    /** The fill and label of a module or card; only for kinds other than
        XNOT_A_MODULE. Colours are passed to the writer as they stand here,
        some with an opaque alpha byte, others without. */
    static Box XgetDxfModuleBox (const XDxfModuleStyle& style);
};
