/*
 * Runs an object's DXF drawing into a recording stream and parses the text back into entities, so
 * tests can compare structured results instead of raw output. The scope's constructor loads a
 * component library into the shared manager singleton and reports a test failure if that does not
 * succeed.
 */
#include "XSystemTestSupport.h"

#include <definitions/library/XDefinitionLibraryManager.h>

std::vector<XDxfEntity> XdrawAttribute (XBaseObject& object, juce::Point<int> position, juce::Point<int> extent)
{
    XRecordingOutputStream out;
    unsigned int handle = 1000;
    EXPECT_TRUE (object.XprintDXFAttribute (&out, &position, &extent, handle, XDxfDocWriter::C_noColour));
    return XparseDxfEntities (out.text());
}

std::vector<XDxfEntity> XdrawObject (XBaseObject& object, juce::Point<int> origin)
{
    XRecordingOutputStream out;
    unsigned int handle = 1000;
    juce::Point<int> extent;
    EXPECT_TRUE (object.XprintDXF (&out, &origin, &extent, handle));
    return XparseDxfEntities (out.text());
}

juce::String XdxfColour (juce::uint32 rgb)
{
    // The cast makes a value with its top bit set print as a negative number: 0xFFFFFFFF gives -1.
    return juce::String ((int) rgb);
}

juce::String XentityTypes (const std::vector<XDxfEntity>& entities)
{
    juce::StringArray types;

    for (auto& entity : entities)
        types.add (entity.type);

    return types.joinIntoString (" ");
}

XSystemScope::XSystemScope()
{
    EXPECT_TRUE (XDefinitionLibraryManager::C_Singleton.systemComponentLibrary.XloadLibraryXML ("KavrelSystemComponentConf_xml"));
}
