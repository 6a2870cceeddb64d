// The preview image of a design template, downloaded from the host into the
// template folder and decoded when the template list is read.

#include "XFuzzTarget.h"

#include <base/settings/XDSPDesignInfo.h>
#include <base/settings/XSystemSetting.h>

#include <juce_graphics/juce_graphics.h>

namespace
{
    const char* const list =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<DSP_TEMPLATE>\n"
        "  <DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"1\">\n"
        "    <DESIGN NAME=\"Preview\" DESC=\"\" DESIGN_CACHE_LOCATION=\"design.pjxml\""
        " IMAGE_CACHE_LOCATION=\"preview.img\" DESIGN_DOWNLOAD_URL=\"\" SUPPORTED_MODEL=\"\"/>\n"
        "  </DESIGN_LIST>\n"
        "</DSP_TEMPLATE>\n";
}

KAVREL_FUZZ_TARGET (DesignTemplateImage)
{
    XFuzzScope scope;

    const auto folder = XSystemSetting::C_designTemplateFolder + "/";
    XFuzzScope::writeDataFile (XDSPDesignInfo::C_fileName, list, std::strlen (list));
    XFuzzScope::writeDataFile (folder + "design.pjxml", "", 0);
    XFuzzScope::writeDataFile (folder + "preview.img", data, size);

    XDSPDesignInfo::XloadDesignListFromFile();

    const auto snapshot = XDSPDesignInfo::XgetSnapshot();
    XfuzzCheck (snapshot->size() == 1, "the fixed template list did not load");

    // The dialogs draw the preview; every pixel must be there.
    const auto image = snapshot->front()->XgetImage();

    if (image.isValid())
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        image.getPixelAt (0, 0);
        image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1);
    }

    return 0;
}
