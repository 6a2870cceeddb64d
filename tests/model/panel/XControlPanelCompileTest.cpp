/*
 * Checks what panel pages produce when compiled: binary records of 64 bytes for mini panels, one
 * numbered list of pictures shared by several pages, and physical device IDs written into the
 * parameters of controls. Each test registers the panel classes first. Most then build a page in
 * code, run a compile method with a set of lookup maps or a configuration object, and read back
 * the buffer, the list or the parameters. Status and message go in as well as out, so several
 * tests start them with a value to see whether it is kept, extended or replaced.
 */
#include "XPanelTestSupport.h"

#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>

#include <base/images/XOstrevinMiniPanelConfig.h>
#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    // Returns a bare pointer that the caller has to pass on to a control's parameter list. Module
    // ID and module type are fixed, so they are the same in the records of all bound dials.
    XDSPKavrelParameterID* controlPanelCompileBinding (const char* module, juce::uint16 projectDevice, unsigned char channel,
                                    unsigned char aux, unsigned char parameter)
    {
        auto* id = new XDSPKavrelParameterID();
        id->XsetModuleDefinitionName (juce::String (module));
        id->XsetModulePermID (0x0102);
        id->XsetDeviceProjectPermID (projectDevice);
        id->XsetDSPModType (9);
        id->XsetDSPChannelID (channel);
        id->XsetDSPAuxID (aux);
        id->XsetDSPParamID (parameter);
        // Comes last, once all the IDs have been set.
        id->XregenerateProxyKey();
        return id;
    }

    /** A mini dial on page, bound to the given bindings. */
    XTestMiniDial& addDial (XControlPanelContainer& page, std::initializer_list<XDSPKavrelParameterID*> bindings,
                            juce::uint8 controllerID = 5)
    {
        // The defaults reappear in the records as big-endian 32-bit values: 100 as 00000064, -20
        // as ffffffec, 2 as 00000002 and 7 as 00000007.
        auto dial = XmakeComponent<XTestMiniDial> (nullptr, XScopedPanelClasses::C_miniDialID);
        dial->controllerID = controllerID;
        dial->uiMax = 100;
        dial->uiMin = -20;
        dial->uiStep = 2;
        dial->actionValue = 7;

        for (auto* id : bindings)
            dial->parameterIDs.add (id);

        // Taken before release(), which leaves the unique_ptr empty. The dial lives on in the
        // page, so the reference must not be used after the page is gone.
        auto& added = *dial;
        page.XaddChild (dial.release());
        return added;
    }

    // The lookup tables for a compile. Only project device 2 is known from the start; the other
    // three maps are empty until a test fills them.
    struct Maps
    {
        XDeviceIDMap physical { { 2, 0x0011223344556677LL } };
        XDeviceIDMap all;
        XDeviceParameterMap generic;
        XDeviceDSPTypeMap types;
    };

    juce::String controlPanelCompileHexOf (const juce::uint8* data, int size)
    {
        // A group size of 0 gives two digits per byte without spaces, so byte offset n is at
        // character 2 * n of the result.
        return juce::String::toHexString (data, size, 0);
    }
}

//==============================================================================
TEST (XControlPanelMiniCompile, OneDialGivesOneBigEndianRecordInABufferOfFF)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XControlPanelMiniContainer>();
    addDial (*page, { controlPanelCompileBinding ("GAIN", 2, 3, 4, 0x21) });
    XOstrevinMiniPanelConfig config;
    Maps maps;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    ASSERT_TRUE (page->XcompileMiniPanel (maps.physical, maps.all, maps.generic, maps.types, &config, status, message));
    EXPECT_EQ (status, XRESULT_OK);
    EXPECT_TRUE (message.isEmpty());
    EXPECT_EQ (config.XgetFilledSize(), 64u);
    EXPECT_EQ (config.XgetWritePosition(), 64u);

    // The fields add up to 40 bytes: 8 + 2 + 1 + 8 for device, module, type and name, 3 for
    // channel, aux and parameter, 16 for the four numbers, and 2 at the end. The other 24 bytes of
    // the record keep the ff filling.
    EXPECT_EQ (controlPanelCompileHexOf (config.XgetData(), 64),
               "0011223344556677"          // physical device id
               "0102"                      // module id
               "09"                        // module type
               "4741494e00000000"          // "GAIN", zero-filled
               "03" "04" "21"              // channel, aux, parameter
               "00000064" "ffffffec"       // maximum 100, minimum -20
               "00000002" "00000007"       // step 2, value 7
               "05" "00"                   // controller id, reverse
               "ffffffffffffffffffffffffffffffffffffffffffffffff");

    // The rest of the table must be untouched. ASSERT stops at the first wrong byte, where EXPECT
    // would report each one.
    for (juce::uint32 i = 64; i < XOstrevinMiniPanelConfig::C_tableSize; ++i)
        ASSERT_EQ (config.XgetData()[i], 0xff) << i;
}

TEST (XControlPanelMiniCompile, TheDescriptionNarrowsTheRangeAndLongNamesFillEightBytes)
{
    XScopedPanelClasses classes;
    auto element = juce::parseXML ("<PARAMETER ID=\"1\" D_MAX=\"60\" D_MIN=\"-10\" D_STEP=\"5\"/>");
    XParameterDefinition described;
    described.XloadXML (element.get());

    // The described range is -10 to 60 with step 5. A control range of -20 to 100 is cut to it,
    // while 0 to 40 lies inside and stays. The larger step wins, so 2 becomes 5 and 9 stays 9, but
    // the largest int counts as no step and also gives 5.
    const struct { int max, min, step; const char* expected; } cases[] =
    {
        { 100, -20, 2147483647, "0000003c" "fffffff6" "00000005" },   // D_MAX, D_MIN, D_STEP for no step
        { 40, 0, 2, "00000028" "00000000" "00000005" },                // the control's own where narrower
        { 40, 0, 9, "00000028" "00000000" "00000009" },
    };

    for (const auto& c : cases)
    {
        auto page = XmakePage<XControlPanelMiniContainer>();
        // Ten characters for a field of eight, so the name is cut to LONGNAME and no closing zero
        // is stored.
        auto& dial = addDial (*page, { controlPanelCompileBinding ("LONGNAME12", 2, 0, 0, 1) });
        dial.parameterDefinition = &described;
        dial.uiMax = c.max;
        dial.uiMin = c.min;
        dial.uiStep = c.step;
        XOstrevinMiniPanelConfig config;
        Maps maps;
        KavrelResultStatus status = XRESULT_OK;
        juce::String message;

        ASSERT_TRUE (page->XcompileMiniPanel (maps.physical, maps.all, maps.generic, maps.types, &config, status, message));
        // Offset 11 is where the name begins, after 8 bytes of device, 2 of module ID and 1 of
        // type. The range on the next line begins at 22, after 8 bytes of name and 3 single bytes.
        EXPECT_EQ (controlPanelCompileHexOf (config.XgetData() + 11, 8), "4c4f4e474e414d45");
        EXPECT_EQ (controlPanelCompileHexOf (config.XgetData() + 22, 12), c.expected);
        // The definition belongs to the test and the dial only points to it. The link is cut
        // before the page and its dial are destroyed at the end of the round.
        dial.parameterDefinition = nullptr;
    }
}

TEST (XControlPanelMiniCompile, ToAllDevicesGivesOneRecordPerDeviceAndParameterGroupedByDevice)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XControlPanelMiniContainer>();
    // Both bindings name project device 2, which the physical map knows. With toAllDevices set
    // that is ignored, and the devices come from maps.all instead.
    auto& dial = addDial (*page, { controlPanelCompileBinding ("GAIN", 2, 0, 0, 1), controlPanelCompileBinding ("MUTE", 2, 0, 0, 2) });
    dial.toAllDevices = true;

    Maps maps;
    maps.all = { { 4, 0x400 }, { 6, 0x600 }, { 9, 0x900 } };
    XOstrevinMiniPanelConfig config;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    ASSERT_TRUE (page->XcompileMiniPanel (maps.physical, maps.all, maps.generic, maps.types, &config, status, message));
    // Three devices times two parameters give six records, 384 bytes in all.
    ASSERT_EQ (config.XgetFilledSize(), 6u * 64u);

    // The device is the outer loop and the parameter the inner one: GAIN and MUTE for 0x400, then
    // both for 0x600, then both for 0x900.
    const struct { const char* device; const char* name; } records[] =
    {
        { "0000000000000400", "4741494e" }, { "0000000000000400", "4d555445" },
        { "0000000000000600", "4741494e" }, { "0000000000000600", "4d555445" },
        { "0000000000000900", "4741494e" }, { "0000000000000900", "4d555445" },
    };

    for (int r = 0; r < 6; ++r)
    {
        SCOPED_TRACE (r);
        EXPECT_EQ (controlPanelCompileHexOf (config.XgetData() + r * 64, 8), records[r].device);
        EXPECT_EQ (controlPanelCompileHexOf (config.XgetData() + r * 64 + 11, 4), records[r].name);
    }

    // With the flag set and no devices the control yields nothing.
    maps.all.clear();
    auto lonely = XmakePage<XControlPanelMiniContainer>();
    addDial (*lonely, { controlPanelCompileBinding ("GAIN", 2, 0, 0, 1) }).toAllDevices = true;
    ASSERT_TRUE (lonely->XcompileMiniPanel (maps.physical, maps.all, maps.generic, maps.types, &config, status, message));
    // The same configuration held six records a moment ago, so a size of 0 also shows that a
    // compile starts the table anew and does not add to it.
    EXPECT_EQ (config.XgetFilledSize(), 0u);
}

TEST (XControlPanelMiniCompile, UnboundControlsGiveBlankRecordsAndOtherWidgetsNone)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XControlPanelMiniContainer>();
    // Three controls but only two records: the unbound dial keeps its place with 64 bytes of ff,
    // the control of another kind takes no room, and the bound dial follows at offset 64.
    addDial (*page, {});
    page->XaddChild (XmakeComponent<XControlBaseComponent> (nullptr, XScopedPanelClasses::C_dialID).release());
    addDial (*page, { controlPanelCompileBinding ("GAIN", 2, 0, 0, 1) });

    XOstrevinMiniPanelConfig config;
    Maps maps;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    ASSERT_TRUE (page->XcompileMiniPanel (maps.physical, maps.all, maps.generic, maps.types, &config, status, message));
    ASSERT_EQ (config.XgetFilledSize(), 128u);
    EXPECT_EQ (controlPanelCompileHexOf (config.XgetData(), 64), juce::String::repeatedString ("ff", 64));
    EXPECT_EQ (controlPanelCompileHexOf (config.XgetData() + 64, 8), "0011223344556677");
}

TEST (XControlPanelMiniCompile, FailsWithoutConfigurationAndPastTheLastRecord)
{
    XScopedPanelClasses classes;
    Maps maps;

    {
        auto page = XmakePage<XControlPanelMiniContainer>();
        KavrelResultStatus status = XRESULT_OK;
        // Starts with a text to show that the error is added to the message and does not replace
        // it.
        juce::String message ("before\n");
        EXPECT_FALSE (page->XcompileMiniPanel (maps.physical, maps.all, maps.generic, maps.types, nullptr, status, message));
        EXPECT_EQ (status, XRESULT_ERROR);
        EXPECT_EQ (message, "before\nInternal Error. Code=MINI0001\n");
    }

    // The table has room for 240 records of 64 bytes, 15360 bytes in all. The 241st dial is the
    // first that does not fit.
    for (const int dials : { 240, 241 })
    {
        SCOPED_TRACE (dials);
        auto page = XmakePage<XControlPanelMiniContainer>();

        // The channel tells the dials apart. The highest index is 240, so the cast to unsigned
        // char does not wrap.
        for (int i = 0; i < dials; ++i)
            addDial (*page, { controlPanelCompileBinding ("GAIN", 2, (unsigned char) i, 0, 1) });

        XOstrevinMiniPanelConfig config;
        KavrelResultStatus status = XRESULT_OK;
        juce::String message;
        XLogCapture log;
        const bool compiled = page->XcompileMiniPanel (maps.physical, maps.all, maps.generic, maps.types,
                                                        &config, status, message);
        EXPECT_EQ (compiled, dials == 240);
        EXPECT_EQ (status, dials == 240 ? XRESULT_OK : XRESULT_ERROR);
        EXPECT_EQ (message, dials == 240 ? "" : "Error Loading Mini Control object into buffer\n");
        // Holds for both counts: when the last dial fails, the 240 records written before it stay
        // in the table, so the size alone does not show whether the compile succeeded.
        EXPECT_EQ (config.XgetFilledSize(), XOstrevinMiniPanelConfig::C_tableSize);
    }
}

//==============================================================================
TEST (XControlPanelImageList, NamesPicturesInOneSequenceAcrossPages)
{
    XScopedPanelClasses classes;
    XOstrevinPanelImageConfig config;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    auto first = XmakePage<XControlPanelTouchContainer>();
    first->backgroundImageName = "hall.png";
    // Two letters are enough here, since the list stores the bytes without checking that they are
    // a picture.
    first->backgroundImageData.replaceAll ("bg", 2);
    first->backgroundSystemImage = false;

    auto image = XmakeComponent<XDrawingImageComponent> (nullptr, XScopedPanelClasses::C_imageID);
    image->imageName = "logo.png";
    image->XsetImageData (juce::MemoryBlock ("logo", 4));
    image->systemImage = false;
    auto* imagePtr = image.get();
    first->XaddChild (image.release());

    // Neither a name nor bytes. It still gets the number 3 and an empty entry in the list, unlike
    // a picture that has a name but no bytes, which the next test shows being left out with a
    // warning.
    auto unnamed = XmakeComponent<XDrawingImageComponent> (nullptr, XScopedPanelClasses::C_imageID);
    auto* unnamedPtr = unnamed.get();
    first->XaddChild (unnamed.release());

    auto second = XmakePage<XControlPanelTouchContainer>();
    auto button = XmakeComponent<XDrawingPageButtonComponent> (nullptr, XScopedPanelClasses::C_pageButtonID);
    button->imageName = "next.png";
    button->XsetImageData (juce::MemoryBlock ("next", 4));
    auto* buttonPtr = button.get();
    second->XaddChild (button.release());

    // Both calls share one configuration, which is what carries the count from page to page: the
    // first page uses 1 to 3, so the button on the second gets PanelImage_4. Names start at 1 and
    // list indexes at 0.
    first->XgenerateImageList (&config, status, message);
    second->XgenerateImageList (&config, status, message);

    EXPECT_EQ (status, XRESULT_OK);
    EXPECT_EQ (first->backgroundImageName, "PanelImage_1");
    EXPECT_TRUE (first->backgroundSystemImage);
    EXPECT_EQ (imagePtr->imageName, "PanelImage_2");
    EXPECT_TRUE (imagePtr->systemImage);
    EXPECT_EQ (unnamedPtr->imageName, "PanelImage_3");
    EXPECT_EQ (buttonPtr->imageName, "PanelImage_4");
    ASSERT_EQ (config.XgetNumImages(), 4);
    EXPECT_EQ (config.XgetImage (0)->toString(), "bg");
    EXPECT_EQ (config.XgetImage (1)->toString(), "logo");
    EXPECT_TRUE (config.XgetImage (2)->isEmpty());

    // The list keeps its bytes when the page drops or replaces them.
    first->backgroundImageData.reset();
    // The list must have copies of its own, because the page's background and the component's
    // bytes are both gone when it is read again.
    imagePtr->XclearImageData();
    EXPECT_EQ (config.XgetImage (0)->toString(), "bg");
    EXPECT_EQ (config.XgetImage (1)->toString(), "logo");
}

TEST (XControlPanelImageList, NamedPicturesWithoutBytesWarnButABackgroundIsSkipped)
{
    XScopedPanelClasses classes;
    XOstrevinPanelImageConfig config;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    // The background has a name but no bytes. It is passed over without a message, while the image
    // component below, in the same state, raises the warning.
    auto page = XmakePage<XControlPanelWebContainer>();
    page->backgroundImageName = "missing.png";

    auto image = XmakeComponent<XDrawingImageComponent> (nullptr, XScopedPanelClasses::C_imageID);
    image->imageName = "gone.png";
    auto* imagePtr = image.get();
    page->XaddChild (image.release());

    auto stale = XmakePage<XControlPanelWebContainer>();
    stale->backgroundImageName = "old.png";
    stale->backgroundImageData.replaceAll ("x", 1);
    // This page does have bytes, but a pending reload marks them as out of date, so the picture is
    // left out and keeps its name.
    stale->backgroundReloadPending = true;

    page->XgenerateImageList (&config, status, message);
    stale->XgenerateImageList (&config, status, message);

    EXPECT_EQ (status, XRESULT_WARNING);
    // One line for three pictures left out: only the component's picture is worth a message, not
    // the two backgrounds.
    EXPECT_EQ (message, "Empty Image detected. Image name:gone.png\n");
    EXPECT_EQ (page->backgroundImageName, "missing.png");
    EXPECT_EQ (imagePtr->imageName, "gone.png");
    EXPECT_EQ (stale->backgroundImageName, "old.png");
    EXPECT_EQ (config.XgetNumImages(), 0);

    // An error stays an error.
    KavrelResultStatus failed = XRESULT_ERROR;
    // The same missing picture would set a warning here, but a status may only get worse, never
    // better.
    page->XgenerateImageList (&config, failed, message);
    EXPECT_EQ (failed, XRESULT_ERROR);
}

//==============================================================================
TEST (XControlPanelCompile, BindsEveryControlAndRetargetsMainFamilyParameters)
{
    XScopedPanelClasses classes;
    auto page = XmakePage<XPelmorControlPanelContainer>();

    // One control with two parameters on different devices. Only the first has dspType 1, which
    // decides later whether retargeting applies to it.
    auto control = XmakeComponent<XControlBaseComponent> (nullptr, XScopedPanelClasses::C_dialID);
    auto* mainFamily = controlPanelCompileBinding ("GAIN", 2, 0, 0, 1);
    mainFamily->dspType = 1;
    auto* secondFamily = controlPanelCompileBinding ("GAIN", 3, 0, 0, 1);
    control->parameterIDs.add (mainFamily);
    control->parameterIDs.add (secondFamily);
    page->XaddChild (control.release());

    Maps maps;
    // Without this entry the second parameter's project device 3 would not be in the map; device 2
    // is already there.
    maps.physical[3] = 0x333;
    // A successful compile must leave both status and message alone, so they start with values
    // that a reset to OK or to empty would change.
    KavrelResultStatus status = XRESULT_WARNING;
    juce::String message ("kept");
    EXPECT_TRUE (page->XcompilePanel (maps.physical, maps.all, maps.generic, maps.types, status, message));
    EXPECT_EQ (status, XRESULT_WARNING);
    EXPECT_EQ (message, "kept");
    EXPECT_EQ (mainFamily->XgetDevicePhysicalID(), 0x0011223344556677ull);
    EXPECT_EQ (secondFamily->XgetDevicePhysicalID(), 0x333ull);

    // Writes both IDs straight into the parameters with dspType 1, without consulting the maps:
    // project ID 2 becomes 12 and the physical ID becomes 0xabc. The parameter on device 3 is
    // passed over.
    page->XupdatePelmorControlObjectTargetDeviceID (12, 0xabc);
    EXPECT_EQ (mainFamily->XgetDeviceProjectPermID(), 12);
    EXPECT_EQ (mainFamily->XgetDevicePhysicalID(), 0xabcull);
    EXPECT_EQ (secondFamily->XgetDeviceProjectPermID(), 3);

    // An empty page of another kind with a compile method of its own; having no controls counts as
    // success.
    XControlPanelCANContainer can;
    EXPECT_TRUE (can.XcompileCANPanel (maps.physical, maps.all, maps.generic, maps.types, status, message));
}

TEST (XControlPanelCompile, OnlyDevicesThatSayItAndLuaDriversSupportMainFamilyControls)
{
    XScopedPanelClasses classes;
    // Null is a valid argument and gives false. The method is static, so the question can be asked
    // without a page.
    EXPECT_FALSE (XControlPanelContainer::XisSupportPelmorControlElement (nullptr));

    XBaseObject plain;
    EXPECT_FALSE (XControlPanelContainer::XisSupportPelmorControlElement (&plain));

    // Having a name is not enough either: a general component gets the same answer as a bare
    // object.
    XNamedComponent named;
    EXPECT_FALSE (XControlPanelContainer::XisSupportPelmorControlElement (&named));
}
