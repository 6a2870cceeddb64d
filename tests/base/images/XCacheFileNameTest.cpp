/*
 * Checks that a plain name resolves to a direct child of the folder, while an empty name, a lone
 * dot, a separator, two dots in a row or a leading tilde gives an empty juce::File.
 */
#include <base/images/XCacheFileName.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

TEST (XCacheFileName, OnlyBareNamesResolveInsideTheFolder)
{
    XTestFolder temp;
    const auto folder = temp.file ("Cache");

    const struct { const char* name; bool accepted; } cases[] =
    {
        { "fw.xfw", true }, { "name with spaces.zip", true }, { ".hidden", true },
        { "", false }, { "../x", false }, { "/abs/x", false }, { "a/b", false }, { "a\\b", false },
        { ".", false }, { "..", false }, { "x..y", false }, { "~", false }, { "~root", false },
    };

    for (const auto& c : cases)
    {
        const auto file = XresolveCacheFile (folder, c.name);
        EXPECT_EQ (file != juce::File(), c.accepted) << c.name;

        if (c.accepted)
        {
            EXPECT_EQ (file.getFullPathName(), folder.getFullPathName() + "/" + c.name);
        }
    }

    // Without a folder, even a name accepted above is refused.
    EXPECT_EQ (XresolveCacheFile (juce::File(), "fw.xfw"), juce::File());
}
