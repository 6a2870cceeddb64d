#include "XModelTestSupport.h"

std::unique_ptr<XTestContainer> XmakeContainer (int width, int height, bool withNameSet)
{
    auto container = XmakeComponent<XTestContainer>();
    container->containerWidth = width;
    container->containerHeight = height;

    if (withNameSet)
        container->XsetUniqueNameSet (std::make_unique<XUniqueName>());

    return container;
}

juce::String XattributesOf (XBaseObject& object)
{
    XRecordingOutputStream out;
    EXPECT_TRUE (object.XupdateXMLAttribute (&out, false, false));
    return out.text();
}

std::unique_ptr<juce::XmlElement> XelementWith (const juce::String& attributes)
{
    auto element = juce::parseXML ("<T" + attributes + "/>");
    EXPECT_NE (element, nullptr) << attributes;
    return element;
}

void XexpectEveryFailedWriteStops (const std::function<bool (juce::OutputStream&)>& write)
{
    XRecordingOutputStream sound;
    ASSERT_TRUE (write (sound));
    const int total = sound.attempts;
    ASSERT_GT (total, 0);

    for (int n = 1; n <= total; ++n)
    {
        XRecordingOutputStream failing (n);
        EXPECT_FALSE (write (failing)) << "failing from write " << n;
        EXPECT_EQ (failing.attempts, n) << "failing from write " << n;
        EXPECT_EQ (failing.chunks, std::vector<juce::String> (sound.chunks.begin(), sound.chunks.begin() + (n - 1)))
            << "failing from write " << n;
    }
}

//==============================================================================
juce::StringArray XDxfEntity::values (const juce::String& code) const
{
    juce::StringArray found;

    for (const auto& group : groups)
        if (group.first == code)
            found.add (group.second);

    return found;
}

juce::String XDxfEntity::value (const juce::String& code) const
{
    for (const auto& group : groups)
        if (group.first == code)
            return group.second;

    return {};
}

std::vector<XDxfEntity> XparseDxfEntities (const juce::String& text)
{
    std::vector<XDxfEntity> entities;
    EXPECT_TRUE (text.isEmpty() || text.startsWithChar ('\n')) << "every line follows its line feed";

    auto lines = juce::StringArray::fromTokens (text.substring (1), "\n", {});

    for (int i = 0; i + 1 < lines.size(); i += 2)
    {
        if (lines[i] == "0")
            entities.push_back ({ lines[i + 1], {} });
        else if (! entities.empty())
            entities.back().groups.emplace_back (lines[i], lines[i + 1]);
    }

    EXPECT_EQ (lines.size() % 2, 0) << "groups come in pairs";
    return entities;
}
