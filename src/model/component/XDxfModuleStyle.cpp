/*
 * Picks the fill and label of a schematic box from a plain description, without touching any
 * module object. XgetDxfModuleBox branches on the kind: cards go through cardFill and cardLabel,
 * except slot 32, and anything else gets a fill by validity and no label.
 */
#include "XDxfModuleStyle.h"

namespace
{
    juce::uint32 cardFill (const XDxfModuleStyle& style)
    {
        switch (style.cardClass)
        {
            case XDxfModuleStyle::XCARD_AUDIO:
                // audioFamily is a plain int, so the default also takes values outside the enum;
                // only the analog family looks at inputCard.
                switch (style.audioFamily)
                {
                    case XDxfModuleStyle::XAUDIO_USB:    return 0xFFC0C0C0;
                    case XDxfModuleStyle::XAUDIO_AES:    return 0xFF808080;
                    case XDxfModuleStyle::XAUDIO_ANALOG: return style.inputCard ? 0xFF60A060 : 0xFF8273FF;
                    default:                             return 0xFF60A060;
                }

            case XDxfModuleStyle::XCARD_LOGIC:
            case XDxfModuleStyle::XCARD_CONTROL:          return style.inputCard ? 0xFFE0A050 : 0xFFD06A3E;
            case XDxfModuleStyle::XCARD_RELAY_OUTPUT:     return 0xFFD06A3E;
            case XDxfModuleStyle::XCARD_SERIAL:           return 0xFFE4CD05;
            case XDxfModuleStyle::XCARD_NETWORK:
            case XDxfModuleStyle::XCARD_NETWORK_LOGIC:
            case XDxfModuleStyle::XCARD_NETWORK_CONTROL:  return 0xFFC0C0FF;
            // Leaves the switch for the compilable test below; the other classes have all returned
            // by then.
            case XDxfModuleStyle::XCARD_OTHER:            break;
        }

        return style.compilable ? 0xFFC0C0FF : 0x6060FF;
    }

    // The two network labels keep the spelling the drawings have always shown.
    juce::String cardLabel (int slot)
    {
        switch (slot)
        {
            case 34: return "Netowrk Voltage";
            case 33: return "Netowrk Logic";
            case 31: return "Dante";
            default: return "S" + juce::String (slot);
        }
    }
}

XDxfModuleStyle::Box XDxfModuleStyle::XgetDxfModuleBox (const XDxfModuleStyle& style)
{
    Box box;

    if (style.kind == XPHYSICAL_CARD)
    {
        // Slot 32 is settled before cardClass is looked at, so its class and direction have no
        // effect on the box.
        if (style.slot == 32)
        {
            box.fill = 0xC0C0FF;
            box.label = "Action Trigger";
        }
        else
        {
            box.fill = cardFill (style);
            box.label = cardLabel (style.slot);
        }
    }
    else
    {
        box.fill = style.valid ? 0x555555 : 0x5A0A0A;
    }

    return box;
}
