#include "XWidgetTestSupport.h"

#include <definitions/library/XObjectDefinition.h>
#include <model/drawing/XDrawingEllipseComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/drawing/XDrawingRectangleComponent.h>
#include <model/drawing/XDrawingWebBrowserComponent.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <model/widgets/XControlMeterComponent.h>
#include <model/widgets/XControlPresetButtonComponent.h>
#include <model/widgets/XControlTextBoxComponent.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
    XObjectDefinition& webEntriesDefinition()
    {
        static XObjectDefinition definition;
        return definition;
    }

    /** The object at X 10, Y 20, 100 x 40, F_SIZE 15 with the start colours,
        component ID id, with a definition. */
    template <class T>
    std::unique_ptr<T> webEntriesPlaced (std::unique_ptr<T> object, juce::uint16 id)
    {
        object->compX = 10;
        object->compY = 20;
        object->compWidth = 100;
        object->compHeight = 40;
        object->compFontSize = 15;
        object->compColourName = "black";
        object->compBorderColourName = "darkslategrey";
        object->compTextColourName = "white";
        static_cast<XBaseObject&> (*object).componentID = id;

        if (object->definition == nullptr)
            object->definition = &webEntriesDefinition();

        return object;
    }

    /** One generator call on fresh streams. */
    struct WebEntriesRun
    {
        bool run (XSizableComponent& object)
        {
            return object.XgenerateWebFiles (&html, &js, map, pageIndex, objectIndex);
        }

        juce::String jsText()       { return js.toUTF8(); }
        juce::String htmlText()     { return html.toUTF8(); }

        juce::MemoryOutputStream html, js;
        XWebControlHash map;
        int pageIndex = 0;
        int objectIndex = 0;
    };

    const juce::String webEntriesHead = "x:10, y:50, width:100, height:40,\n"
                              "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n";
    const juce::String webEntriesUnbound = "numParam:0,\nnonControl:false,\n"
                                 "uimax:2147483647, uimin:-2147483647, uistep:2147483647, unit:\"\", showunit:true, precision:0";

    juce::String webEntriesOpener (int index, const juce::String& type, int id)
    {
        return "G_objectList[" + juce::String (index) + "] =\n{\nobjType:\"" + type + "\", objName:\"X_" + juce::String (id) + "\", \n";
    }

    /** A maker binding whose two key getters answer as given. */
    struct WebEntriesKeyedBinding : public XDSPKavrelParameterID
    {
        WebEntriesKeyedBinding (juce::uint64 d, long long k) : device (d), key (k) {}
        unsigned long long XgetDevicePhysicalID() override  { return device; }
        long long XgenerateProxyKey() override              { return key; }
        juce::uint64 device;
        long long key;
    };

    XDSPKavrelParameterID* webEntriesGainBinding()
    {
        auto* id = XmakeKavrelBinding (1, 2, 0x0012345678ABull, 3);
        id->XsetModuleDefinitionName (juce::String ("Gain"));
        id->XsetModulePermID (12);
        id->XsetDSPParamID (1);
        id->XregenerateProxyKey();
        return id;
    }
}

//==============================================================================
TEST (XWebEntries, CommonHeadAndNamedLabel)
{
    XWidgetScope scope;

    struct Case { int x, y; const char* colour; const char* line1; const char* line2; };
    const Case cases[] = {
        { 10, 20, "black", "x:10, y:50, width:100, height:40,\n",
          "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n" },
        { -5, -30, "", "x:-5, y:0, width:100, height:40,\n",
          "fontSize:15, objColor:\"\", borderColor:\"darkslategrey\", textColor:\"white\",\n" },
        { 0, -40, "a\"b\\c</script>\nd", "x:0, y:-10, width:100, height:40,\n",
          "fontSize:15, objColor:\"a\\\"b\\\\c<\\/script>\\nd\", borderColor:\"darkslategrey\", textColor:\"white\",\n" },
    };

    for (const auto& c : cases)
    {
        auto named = webEntriesPlaced (XmakeComponent<XNamedComponent>(), 7);
        named->compX = c.x;
        named->compY = c.y;
        named->compColourName = juce::String::fromUTF8 (c.colour);
        named->compName = "Two\nLines";
        WebEntriesRun out;
        ASSERT_TRUE (out.run (*named));
        EXPECT_EQ (out.jsText(), juce::String (c.line1) + c.line2 + "objLabel:\"Two Lines\",\n") << c.colour;
        EXPECT_EQ (out.htmlText(), "");
        EXPECT_EQ (out.objectIndex, 0);
    }

    XLogCapture log;
    auto named = webEntriesPlaced (XmakeComponent<XNamedComponent>(), 7);
    juce::MemoryOutputStream js;
    XWebControlHash map;
    int page = 0, index = 0;
    EXPECT_FALSE (named->XgenerateWebFiles (nullptr, &js, map, page, index));
    named->definition = nullptr;
    juce::MemoryOutputStream html;
    EXPECT_FALSE (named->XgenerateWebFiles (&html, &js, map, page, index));
    EXPECT_EQ (js.getDataSize(), 0u);
    EXPECT_TRUE (log.contains ("XSizableComponent::XgenerateWebFiles: null file stream! Abort!"));
    EXPECT_TRUE (named->XgenerateWebConfigFiles (&js, map));
}

TEST (XWebEntries, ParameterLinesRangesAndTheControlHash)
{
    XWidgetScope scope;
    auto control = webEntriesPlaced (XmakeWidget<XControlTextBoxComponent> (112007), 3);
    control->parameterIDs.add (webEntriesGainBinding());

    WebEntriesRun page0;
    ASSERT_TRUE (page0.run (*control));
    EXPECT_EQ (page0.jsText(), "G_objectList[0] =\n{\nobjType:\"TextBox\", objName:\"X_3\", \n" + webEntriesHead
                               + "numParam:1,\ndevice:[0x0012345678AB],\nmodName:[\"Gain\"],\nmodType:[3],\nmodNum:[12],\n"
                                 "channel:[0],\naux:[0],\nparam:[1],\nnonControl:false,\n"
                                 "uimax:2147483647, uimin:-2147483647, uistep:2147483647, unit:\"\", showunit:true, precision:0\n};\n");

    // Shown on pages 0 and 2 (twice on 2): one DSP line, written at the first control.
    XWebControlHash map;
    for (int page : { 0, 2, 2 })
    {
        juce::MemoryOutputStream html, js;
        int pageIndex = page, index = 0;
        ASSERT_TRUE (control->XgenerateWebFiles (&html, &js, map, pageIndex, index));
        EXPECT_EQ (pageIndex, page);
    }

    auto second = webEntriesPlaced (XmakeWidget<XControlTextBoxComponent> (112007), 4);
    second->parameterIDs.add (webEntriesGainBinding());
    juce::MemoryOutputStream conf;
    EXPECT_TRUE (control->XgenerateWebConfigFiles (&conf, map));
    EXPECT_TRUE (second->XgenerateWebConfigFiles (&conf, map));
    EXPECT_EQ (conf.toUTF8(), "<DSP DEV=\"0x0012345678AB\" NAME=\"Gain\" MT=\"3\" MOD=\"12\" CH=\"0\" AUX=\"0\" PARAM=\"1\" PAGE=\"0, 2\" ></DSP>\n");
    EXPECT_TRUE (map.empty());

    // Two keys whose 32-bit string hashes collide keep a line each.
    auto pair = webEntriesPlaced (XmakeWidget<XControlTextBoxComponent> (112007), 5);
    pair->parameterIDs.add (new WebEntriesKeyedBinding (78187493547ull, -640364847914ll));
    pair->parameterIDs.add (new WebEntriesKeyedBinding (78187493547ull, 753618985779ll));
    WebEntriesRun run;
    ASSERT_TRUE (run.run (*pair));
    juce::MemoryOutputStream pairConf;
    pair->XgenerateWebConfigFiles (&pairConf, run.map);
    EXPECT_EQ (juce::StringArray::fromLines (pairConf.toUTF8()).size(), 3) << pairConf.toUTF8();

    // Range from the definition: D_STEP 5 against STEP unset, 2 and 10.
    struct StepCase { int step; int uiStep; };
    for (auto c : { StepCase { 2147483647, 5 }, StepCase { 2, 5 }, StepCase { 10, 10 } })
    {
        auto stepped = webEntriesPlaced (XmakeWidget<XControlTextBoxComponent> (112007), 6);
        ASSERT_TRUE (stepped->XaddDSPParameter (XmakeKavrelBinding (2)));
        stepped->uiStep = c.step;
        WebEntriesRun out;
        ASSERT_TRUE (out.run (*stepped));
        EXPECT_TRUE (out.jsText().contains ("max:100, min:0, step:5,\nnonControl:false,\nuimax:100, uimin:0, uistep:"
                                            + juce::String (c.uiStep) + ", unit:\"\", showunit:true, precision:0")) << out.jsText();
    }

    auto mapped = webEntriesPlaced (XmakeWidget<XControlTextBoxComponent> (112007), 6);
    ASSERT_TRUE (mapped->XaddDSPParameter (XmakeKavrelBinding (3)));
    WebEntriesRun out;
    ASSERT_TRUE (out.run (*mapped));
    EXPECT_TRUE (out.jsText().contains ("max:3, min:0, step:1,\nmapStr:true, str:[\"Off\", \"Low\", \"Mid\", \"High\"],\n")) << out.jsText();
}

TEST (XWebEntries, WidgetEntriesAndBlocks)
{
    XWidgetScope scope;
    using Make = std::function<std::unique_ptr<XSizableComponent>()>;
    struct Case { const char* what; int index; Make make; juce::String js; juce::String html; };

    const juce::String ledBlock5 = "   <div class=\"XLedObject\" id=\"X_5_Obj\" >\n"
                                   "   <div class=\"XLedOnMask\" id=\"X_5_OnMask\"></div>\n"
                                   "   <div class=\"XLedOffMask\" id=\"X_5_OffMask\"></div>\n"
                                   "   <div class=\"XLedValueHolder\" id=\"X_5_ValueHolder\">\n"
                                   "   <input class=\"XLedValue\" id=\"X_5_Value\" type=\"text\" ></div>\n"
                                   "   <div class=\"XControlOff\" id=\"X_5_Off\"></div>\n   </div>\n";

    const Case cases[] = {
        { "led", 0, [] {
              auto led = webEntriesPlaced (XmakeWidget<XControlLedComponent> (112006), 5);
              led->reverse = true;
              led->threshold = -20;
              led->ledColour = "lime";
              return std::unique_ptr<XSizableComponent> (std::move (led)); },
          webEntriesOpener (0, "Led", 5) + webEntriesHead + webEntriesUnbound + ",\nreverse:true, threshold:-20, ledColor:\"lime\"\n\n};\n",
          "   <!-- Led -->\n" + ledBlock5 },
        { "text box", 2, [] { return std::unique_ptr<XSizableComponent> (webEntriesPlaced (XmakeWidget<XControlTextBoxComponent> (112007), 5)); },
          webEntriesOpener (2, "TextBox", 5) + webEntriesHead + webEntriesUnbound + "\n};\n",
          "   <!-- Text Box -->\n" + ledBlock5 },
        { "meter type 4", 0, [] {
              auto meter = webEntriesPlaced (XmakeWidget<XControlMeterComponent> (112003), 9);
              meter->meterType = 4;
              meter->ledColour = "lime";
              meter->ledOffColour = "";
              return std::unique_ptr<XSizableComponent> (std::move (meter)); },
          webEntriesOpener (0, "HorizontalPeakMeter", 9) + webEntriesHead + webEntriesUnbound + ",\nobjLEDColor:\"lime\", objLEDOffColor:\"\"\n};\n",
          "   <!-- Horizontal Meter -->\n"
          "   <div class=\"XHorizontalMeterObject\" id=\"X_9_Obj\" >\n"
          "   <div class=\"XHorizontalMeterScale\" id=\"X_9_Scale\"></div>\n"
          "   <div class=\"XHorizontalMeterMask\" id=\"X_9_Mask\"></div>\n"
          "   <div class=\"XHorizontalMeterOffMask\" id=\"X_9_OffMask\"></div>\n"
          "   <div class=\"XHorizontalMeterPeak\" id=\"X_9_Peak\"></div>\n"
          "   <div class=\"XHorizontalMeterValueHolder\" id=\"X_9_ValueHolder\">\n"
          "   <input class=\"XHorizontalMeterValue\" id=\"X_9_Value\" type=\"text\" readonly></div>\n"
          "   <div class=\"XControlOff\" id=\"X_9_Off\"></div>\n   </div>\n" },
        { "meter type 0", 0, [] {
              auto meter = webEntriesPlaced (XmakeWidget<XControlMeterComponent> (112003), 9);
              meter->meterType = 0;
              return std::unique_ptr<XSizableComponent> (std::move (meter)); },
          webEntriesOpener (0, "", 9) + webEntriesHead + webEntriesUnbound + ",\nobjLEDColor:\"\", objLEDOffColor:\"\"\n};\n", "" },
        { "colour toggle button", 3, [] {
              auto button = webEntriesPlaced (XmakeWidget<XControlButtonComponent> (112005), 12);
              button->buttonType = 5;
              button->offText = "Mic\nOff";
              button->onText = "Mic On";
              button->offColour = "Gray";
              button->reverse = false;
              return std::unique_ptr<XSizableComponent> (std::move (button)); },
          webEntriesOpener (3, "ToggleColorButton", 12) + webEntriesHead + webEntriesUnbound
              + ",\nobjLabel:\"Mic Off\", objOnLabel:\"Mic On\", objOffColor:\"Gray\", reverse:false\n\n};\n",
          "   <!-- Toggle Button -->\n"
          "   <div class=\"XButtonObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XButtonOffMask\" id=\"X_12_OffMask\"></div>\n"
          "   <div class=\"XButtonName\" id=\"X_12_Name\"></div>\n"
          "   <div class=\"XButtonAction\" id=\"X_12_Action\"></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n   </div>\n" },
        { "image action button", 0, [] {
              auto button = webEntriesPlaced (XmakeWidget<XControlButtonComponent> (112005), 1);
              button->buttonType = 7;
              button->offImageName = "Play.png";
              button->offText = "Play";
              button->actionValue = 3;
              return std::unique_ptr<XSizableComponent> (std::move (button)); },
          webEntriesOpener (0, "ActionImageButton", 1) + webEntriesHead + webEntriesUnbound + ",\nimage:\"Play.png\",\nobjLabel:\"Play\", actionValue:3\n\n};\n",
          "   <!-- Action Button -->\n"
          "   <div class=\"XButtonObject\" id=\"X_1_Obj\" >\n"
          "   <div class=\"XButtonOffMask\" id=\"X_1_OffMask\"></div>\n"
          "   <div class=\"XButtonName\" id=\"X_1_Name\"></div>\n"
          "   <div class=\"XButtonAction\" id=\"X_1_Action\"></div>\n"
          "   <div class=\"XControlOff\" id=\"X_1_Off\"></div>\n   </div>\n" },
        { "compact dial, non-controllable", 3, [] {
              auto dial = webEntriesPlaced (XmakeWidget<XControlDialComponent> (112000), 12);
              dial->dialType = 8;
              dial->nonControllable = true;
              return std::unique_ptr<XSizableComponent> (std::move (dial)); },
          webEntriesOpener (3, "CompactDial", 12) + webEntriesHead + webEntriesUnbound.replace ("nonControl:false", "nonControl:true") + "\n};\n",
          "   <!-- Text Dial -->\n"
          "   <div class=\"XDialObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XDialThumb\" id=\"X_12_Thumb\" ></div>\n"
          "   <div class=\"XDialIndicator\" id=\"X_12_Indicator\" ></div>\n"
          "   <div class=\"XDialValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XDialValue\" id=\"X_12_Value\" type=\"text\" readonly></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n   </div>\n" },
        { "option dial, non-controllable", 0, [] {
              auto dial = webEntriesPlaced (XmakeWidget<XControlDialComponent> (112000), 12);
              dial->dialType = 7;
              dial->nonControllable = true;
              return std::unique_ptr<XSizableComponent> (std::move (dial)); },
          webEntriesOpener (0, "OptionDial", 12) + webEntriesHead + webEntriesUnbound.replace ("nonControl:false", "nonControl:true") + "\n};\n",
          "   <!-- Option Dial -->\n"
          "   <div class=\"XOptionObject\" id=\"X_12_Obj\" >\n"
          "   <select class=\"XOptionSelect\" id=\"X_12_Select\" disabled></select>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n   </div>\n" },
        { "simple round dial", 0, [] {
              auto dial = webEntriesPlaced (XmakeWidget<XControlDialComponent> (112000), 7);
              dial->dialType = 11;
              dial->railColour = "R";
              return std::unique_ptr<XSizableComponent> (std::move (dial)); },
          webEntriesOpener (0, "SimpleDial", 7) + webEntriesHead + webEntriesUnbound + ",\nobjKnobColor:\"\", objRailColor:\"R\"\n};\n",
          "   <!-- Simple Round Dial -->\n"
          "   <div class=\"XDialObject\" id=\"X_7_Obj\" >\n"
          "   <div class=\"XDialSimpleRotateThumb\" id=\"X_7_RotateThumb\" >\n"
          "        <div class=\"XDialSimpleRotateMark\" id=\"X_7_RotateMark\" ></div>\n</div>\n"
          "   <div class=\"XDialUp\" id=\"X_7_Up\" ></div>\n"
          "   <div class=\"XDialDown\" id=\"X_7_Down\" ></div>\n"
          "   <div class=\"XDialValueHolder\" id=\"X_7_ValueHolder\">\n"
          "   <input class=\"XDialValue\" id=\"X_7_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_7_Off\"></div>\n   </div>\n" },
        { "horizontal simple slider", 0, [] {
              auto dial = webEntriesPlaced (XmakeWidget<XControlDialComponent> (112000), 7);
              dial->dialType = 10;
              return std::unique_ptr<XSizableComponent> (std::move (dial)); },
          webEntriesOpener (0, "HorizontalSimpleSlider", 7) + webEntriesHead + webEntriesUnbound + ",\nobjKnobColor:\"\", objRailColor:\"\"\n};\n",
          "   <!-- Horizontal Simple Slider -->\n"
          "   <div class=\"XHorizontalSliderObject\" id=\"X_7_Obj\" >\n"
          "   <div class=\"XHorizontalSliderSlit\" id=\"X_7_Slit\"></div>\n"
          "   <div class=\"XHorizontalSimpleSliderThumb\" id=\"X_7_Thumb\"></div>\n"
          "   <div class=\"XHorizontalSliderValueHolder\" id=\"X_7_ValueHolder\">\n"
          "   <input class=\"XHorizontalSliderValue\" id=\"X_7_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_7_Off\"></div>\n   </div>\n" },
        { "up down scale dial", 0, [] {
              auto dial = webEntriesPlaced (XmakeWidget<XControlDialComponent> (112000), 0);
              dial->dialType = 6;
              return std::unique_ptr<XSizableComponent> (std::move (dial)); },
          webEntriesOpener (0, "UpDownScaleDial", 0) + webEntriesHead + webEntriesUnbound + "\n};\n",
          "   <!-- Up Down Scale Dial -->\n"
          "   <div class=\"XDialObject\" id=\"X_0_Obj\" >\n"
          "   <div class=\"XDialUp\" id=\"X_0_Up\" ></div>\n"
          "   <div class=\"XDialDown\" id=\"X_0_Down\" ></div>\n"
          "   <div class=\"XDial1X\" id=\"X_0_1X\" ></div>\n"
          "   <div class=\"XDial5X\" id=\"X_0_5X\" ></div>\n"
          "   <div class=\"XDial10X\" id=\"X_0_10X\" ></div>\n"
          "   <div class=\"XDialValueHolder\" id=\"X_0_ValueHolder\">\n"
          "   <input class=\"XDialValue\" id=\"X_0_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_0_Off\"></div>\n   </div>\n" },
        { "rectangle", 3, [] {
              auto rectangle = webEntriesPlaced (XmakeComponent<XDrawingRectangleComponent> (nullptr, 70011), 7);
              rectangle->lineThickness = 2;
              return std::unique_ptr<XSizableComponent> (std::move (rectangle)); },
          webEntriesOpener (3, "Rectangle", 7) + webEntriesHead + "lineThickness:2\n\n};\n",
          "   <!-- Rectangle -->\n   <div class=\"XRectangleObject\" id=\"X_7_Obj\" ></div>\n" },
        { "filled ellipse 101 x 40", 0, [] {
              auto ellipse = webEntriesPlaced (XmakeComponent<XDrawingEllipseComponent> (nullptr, 70017), 8);
              ellipse->compWidth = 101;
              ellipse->fillArea = true;
              return std::unique_ptr<XSizableComponent> (std::move (ellipse)); },
          webEntriesOpener (0, "SolidEllipse", 8) + webEntriesHead.replace ("width:100", "width:101") + "lineThickness:1, halfWidth:50, halfHeight:20\n\n};\n",
          "   <!-- Ellipse -->\n   <div class=\"XEllipseObject\" id=\"X_8_Obj\" ></div>\n" },
        { "label", 1, [] {
              auto label = webEntriesPlaced (XmakeComponent<XDrawingLabelComponent> (nullptr, 112100), 4);
              label->labelText = "A\r\nB";
              return std::unique_ptr<XSizableComponent> (std::move (label)); },
          webEntriesOpener (1, "Label", 4) + webEntriesHead + "objLabel:\"A\\r B\", labelText:\"A\\r B\"\n};\n",
          "   <!-- Label -->\n   <div class=\"XLabelObject\" id=\"X_4_Obj\" >\n"
          "   <div class=\"XLabelName\" id=\"X_4_Name\"></div>\n   </div>\n" },
        { "text page button", 0, [] {
              auto button = webEntriesPlaced (XmakeComponent<XDrawingPageButtonComponent> (nullptr, 112016), 2);
              button->buttonType = 1;
              button->buttonLabel = "Go";
              button->pageName = "Main Hall";
              return std::unique_ptr<XSizableComponent> (std::move (button)); },
          webEntriesOpener (0, "PageButton", 2) + webEntriesHead + "objLabel:\"Go\", page:\"cgi/XLogin.php?PAGE=Main_Hall.html\"\n\n};\n",
          "   <!-- Page Button -->\n   <div class=\"XButtonObject\" id=\"X_2_Obj\" >\n"
          "   <div class=\"XButtonName\" id=\"X_2_Name\"></div>\n"
          "   <div class=\"XButtonAction\" id=\"X_2_Action\"></div>\n   </div>\n" },
        { "web browser writes nothing", 0, [] {
              return std::unique_ptr<XSizableComponent> (webEntriesPlaced (XmakeComponent<XDrawingWebBrowserComponent>(), 2)); },
          "", "" },
    };

    for (const auto& c : cases)
    {
        auto object = c.make();
        WebEntriesRun out;
        out.objectIndex = c.index;
        ASSERT_TRUE (out.run (*object)) << c.what;
        EXPECT_EQ (out.jsText(), c.js) << c.what;
        EXPECT_EQ (out.htmlText(), c.html) << c.what;
        EXPECT_EQ (out.objectIndex, c.index + (c.js.isEmpty() ? 0 : 1)) << c.what;
    }
}

TEST (XWebEntries, PresetButtonsAndFailedHeads)
{
    XWidgetScope scope;
    XLogCapture log;

    auto loose = webEntriesPlaced (XmakeWidget<XControlPresetButtonComponent> (112012), 40);
    WebEntriesRun skipped;
    EXPECT_TRUE (skipped.run (*loose));
    EXPECT_EQ (skipped.jsText(), "");
    EXPECT_EQ (skipped.objectIndex, 0);
    EXPECT_TRUE (log.contains ("preset button 40"));

    auto preset = webEntriesPlaced (XmakeWidget<XControlPresetButtonComponent> (112012), 41);
    preset->parameterIDs.add (webEntriesGainBinding());
    preset->toAllDevices = true;
    preset->allDeviceIDs = { 18, 0x0012345678ABull };
    preset->presetName = "Sh\"ow";
    preset->presetID = 1000;
    WebEntriesRun out;
    ASSERT_TRUE (out.run (*preset));
    EXPECT_TRUE (out.jsText().endsWith ("precision:0,\ntoAllDevice:true, deviceList:[0x000000000012, 0x0012345678AB],\n"
                                        "presetID:1000, presetNameString:\"Sh\\\"ow\"\n\n};\n")) << out.jsText();
    EXPECT_EQ (out.htmlText(), "   <!-- Preset Button -->\n"
                               "   <div class=\"XPresetObject\" id=\"X_41_Obj\" >\n"
                               "   <div class=\"XPresetNumber\" id=\"X_41_Number\"></div>\n"
                               "   <div class=\"XPresetName\" id=\"X_41_Name\"></div>\n"
                               "   <div class=\"XPresetAction\" id=\"X_41_Action\"></div>\n   </div>\n");

    // A widget whose webEntriesHead fails keeps its opener and type line and the advanced index.
    auto led = webEntriesPlaced (XmakeWidget<XControlLedComponent> (112006), 5);
    led->definition = nullptr;
    WebEntriesRun failed;
    EXPECT_FALSE (failed.run (*led));
    EXPECT_EQ (failed.jsText(), webEntriesOpener (0, "Led", 5));
    EXPECT_EQ (failed.htmlText(), "");
    EXPECT_EQ (failed.objectIndex, 1);
}

TEST (XWebEntries, DeviceIDsBeyondJavaScriptNumbersAreQuoted)
{
    EXPECT_EQ (XWebText::XjsDeviceID (0), "0x000000000000");
    EXPECT_EQ (XWebText::XjsDeviceID (1ull << 53), "0x20000000000000");
    EXPECT_EQ (XWebText::XjsDeviceID ((1ull << 53) + 1), "\"0x20000000000001\"");
    EXPECT_EQ (XWebText::XjsString ("plain text"), "plain text");
    EXPECT_EQ (XWebText::XjsString (juce::String::fromUTF8 ("a\xe2\x80\xa8" "b'")), "a\\u2028b\\'");
    EXPECT_EQ (XWebText::XurlComponent ("Main_Hall.html"), "Main_Hall.html");
    EXPECT_EQ (XWebText::XurlComponent ("a b&c"), "a%20b%26c");
}
