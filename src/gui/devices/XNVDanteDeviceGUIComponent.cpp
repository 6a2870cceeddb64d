#include "XNVDanteDeviceGUIComponent.h"

#include <base/core/XObjectFactory.h>
#include <base/identities/XDanteDeviceID.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/XDeviceProxy.h>
#include <proxy/XProxyPhysicalDevice.h>

namespace
{
    XBaseObject* xNVDanteDeviceGUIComponentMake (const void* extra)
    {
        auto* model = static_cast<XBaseObject*> (const_cast<void*> (extra));
        return new XNVDanteDeviceGUIComponent (dynamic_cast<XComponent*> (model));
    }

    juce::String xNVDanteDeviceGUIComponentCaption (int label)
    {
        auto text = XTextTables::XlookupLabel (label).trimEnd();
        return text.endsWithChar (':') ? text : text + " :";
    }
}

void XNVDanteDeviceGUIComponent::XregisterClass()
{
    XObjectFactory::XgetInstance().XregisterClass ("XNVDanteDeviceGUIComponent", &xNVDanteDeviceGUIComponentMake);
}

juce::Array<XNVDanteDeviceGUIComponent::XLine> XNVDanteDeviceGUIComponent::XgetIdentityLines() const
{
    juce::Array<XLine> lines;
    auto* device = XgetPhysicalDevice();

    if (device == nullptr)
        return lines;

    auto* proxy = device->XgetDeviceProxy();
    auto* dante = proxy != nullptr ? dynamic_cast<XDanteDeviceID*> (proxy->XgetDeviceID()) : nullptr;
    juce::String mac, ip, model, version;

    if (proxy != nullptr)
    {
        mac = XUtility::XconvertMacAddressToString (proxy->XgetDeviceMacAddress());
        ip = XUtility::XconvertIpAddressToString (proxy->XgetDeviceIPAddress())
               + (proxy->XgetDeviceDHCPEnableFlag() ? " (DHCP)" : " (FIXED IP)")
               + (proxy->XisWanBasedDevice() ? " (Remote)" : "");
        model = proxy->XgetDeviceModelDescription();
        version = proxy->XgetDeviceVersionString();
    }

    // Other makers' devices describe themselves only through Dante.
    auto firstOf = [] (std::initializer_list<juce::String> texts)
    {
        for (const auto& text : texts)
            if (text.isNotEmpty())
                return text;

        return juce::String();
    };

    juce::String vendor = device->XgetDeviceVendor();

    if (dante != nullptr)
    {
        model = firstOf ({ model, dante->danteModelName, dante->danteProductType });
        version = firstOf ({ version, dante->danteSWVersion, dante->danteFWVersion });
        vendor = firstOf ({ dante->danteVendor, vendor });
    }

    // Counts the device has not reported yet read as unknown, not as none.
    auto count = [dante] (bool receive) -> juce::String
    {
        const int n = dante == nullptr ? -1 : (receive ? dante->danteNumOfInput : dante->danteNumOfOutput);
        return n >= 0 ? juce::String (n) : juce::String ("-");
    };

    lines.add ({ xNVDanteDeviceGUIComponentCaption (21), mac });
    lines.add ({ xNVDanteDeviceGUIComponentCaption (22), ip });
    lines.add ({ xNVDanteDeviceGUIComponentCaption (23), model });
    lines.add ({ xNVDanteDeviceGUIComponentCaption (24), vendor });
    lines.add ({ xNVDanteDeviceGUIComponentCaption (381), version });
    lines.add ({ xNVDanteDeviceGUIComponentCaption (286), count (true) });
    lines.add ({ xNVDanteDeviceGUIComponentCaption (287), count (false) });
    return lines;
}

void XNVDanteDeviceGUIComponent::paint (juce::Graphics& g)
{
    auto* device = XgetPhysicalDevice();

    if (device == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    const bool online = device->XisProxyOnline();

    g.setColour (juce::Colour (0xff2b2b45));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    g.setColour (XGUIConstant::C_networkViewDeviceColour);
    g.fillRoundedRectangle (3.0f, (float) C_nameBarHeight, (float) (w - 6), (float) (h - C_nameBarHeight - 2), 5.0f);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge, juce::Font::bold));
    g.drawText (device->compName, 40, 2, w - 44, 15, juce::Justification::centredLeft, true);

    g.setColour (online ? juce::Colour (0xff2e9e44) : juce::Colour (0xffd03030));
    g.fillRoundedRectangle (5.0f, 3.0f, 30.0f, 13.0f, 5.0f);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (XTextTables::XlookupLabel (online ? 25 : 26), 6, 3, 26, 13, juce::Justification::centred, false);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    int y = C_nameBarHeight + 4;

    for (const auto& line : XgetIdentityLines())
    {
        g.setColour (juce::Colours::lightgrey);
        g.drawText (line.caption, 3, y, 120, C_lineHeight, juce::Justification::centredRight, true);
        g.setColour (juce::Colours::white);
        g.drawText (line.value, 128, y, w - 131, C_lineHeight, juce::Justification::centredLeft, true);
        y += C_lineHeight;
    }

    if (selected)
    {
        g.setColour (juce::Colour (0xff7fb2ff));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 5.0f, 2.0f);
    }

    if (XisFlashing())
    {
        g.setColour (juce::Colour (0xffe0a000));
        g.drawRoundedRectangle (5.0f, 3.0f, 30.0f, 13.0f, 5.0f, 2.0f);
    }
}
