#pragma once

#include <base/settings/XDSPDesignInfo.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

//==============================================================================
// What the tests of the design-template screens share: the archives a
// download host serves, and a look at a screen by eye.

/** A zip archive of the named entries, each text as its UTF-8 bytes. */
inline juce::MemoryBlock XtemplateZip (std::initializer_list<std::pair<juce::String, juce::MemoryBlock>> entries)
{
    juce::ZipFile::Builder builder;

    for (auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes, true), 0, name, juce::Time::getCurrentTime());

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

/** text as the bytes of an archive entry. */
inline juce::MemoryBlock XtemplateBytes (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** True while one of templates is being downloaded. */
inline bool XanyTemplateDownloading (const XDSPDesignArray& templates)
{
    for (auto& record : templates)
        if (XDSPDesignInfo::XisDownloading (*record))
            return true;

    return false;
}

/** What c paints, as name (PNG) beside the test program, for a look by eye. */
inline void XsaveTemplateSnapshot (juce::Component& c, const juce::String& name)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
    }
    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream));
}
