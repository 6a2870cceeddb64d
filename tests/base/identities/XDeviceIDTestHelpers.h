#pragma once

#include <base/identities/XDeviceID.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Shared by the identity tests of every family: write an identity, parse what
// it wrote, read it into a fresh identity.
namespace XDeviceIDTestHelpers
{
    /** The attribute writes of an identity, one chunk per attribute. */
    inline std::vector<juce::String> attributeChunks (const XDeviceID& id)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (id.XupdateDeviceIDXMLAttribute (out));
        return out.chunks;
    }

    /** The chunks that follow the base's: from the first one after "DHCP" and
        the preset hashes. */
    inline std::vector<juce::String> familyChunks (const XDeviceID& id)
    {
        const auto all = attributeChunks (id);
        auto it = all.begin();

        while (it != all.end() && (! it->startsWith (" DHCP=") ))
            ++it;

        if (it != all.end())
            ++it;

        while (it != all.end() && it->startsWith (" PRESET_HASH_"))
            ++it;

        return { it, all.end() };
    }

    /** The whole element text. */
    inline juce::String elementText (const XDeviceID& id)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (id.XupdateDeviceIDXML (out));
        return out.text();
    }

    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        auto xml = juce::parseXML (text);
        EXPECT_NE (xml, nullptr) << text;
        return xml;
    }

    /** An element with the given attribute text, e.g. R"(ID="5" DHCP="1")". */
    inline std::unique_ptr<juce::XmlElement> element (const juce::String& attributes)
    {
        return parse ("<DEVICE " + attributes + "/>");
    }

    /** Writes the identity as an element and reads it into a fresh T. */
    template <typename T>
    std::unique_ptr<T> readBack (const XDeviceID& written)
    {
        auto xml = parse (elementText (written));
        auto fresh = std::make_unique<T>();

        if (xml != nullptr)
        {
            EXPECT_TRUE (fresh->XloadDeviceIDXML (xml.get()));
        }

        return fresh;
    }

    /** Reads the attribute text into a fresh T. */
    template <typename T>
    std::unique_ptr<T> readFrom (const juce::String& attributes)
    {
        auto xml = element (attributes);
        auto fresh = std::make_unique<T>();

        if (xml != nullptr)
        {
            EXPECT_TRUE (fresh->XloadDeviceIDXML (xml.get()));
        }

        return fresh;
    }

    template <size_t N>
    std::vector<int> bytes (const uint8_t (&array)[N])
    {
        return { array, array + N };
    }
}
