/*
 * Supplies the module definition and the parameter links that the graph tests run on. The
 * fixture's constructor loads the definition before a test body starts; graph() then takes one
 * link for each type it is given and binds an anchor parameter to the same module. The definition
 * name, module number and parameter numbers have to agree between the library text, the links and
 * that anchor.
 */
#include "XGraphViewTestSupport.h"

namespace
{
    // Each ID has to equal its value in GraphViewTestParam; the order of the entries does not
    // matter, and 12 and 13 stand before 11. Values are integers scaled by PRECISION: peq() stores
    // 9.0 dB as 90 and a Q of 1.5 as 150, so the gain limits -800 and 150 mean -80 and 15 dB.
    const char* const graphViewTestLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"832\" NAME=\"CTLW_GRAPH\" DESC=\"Graph fixtures\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"150\" D_MIN=\"-800\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Freq\" VT=\"0\" DEFAULT=\"1000\" D_MAX=\"20000\" D_MIN=\"20\" UNIT=\"Hz\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Band\" VT=\"0\" DEFAULT=\"100\" D_MAX=\"400\" D_MIN=\"1\" PRECISION=\"2\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"Bypass\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"Slope\" VT=\"0\" DEFAULT=\"1\" D_MAX=\"7\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"Type\" VT=\"0\" DEFAULT=\"1\" D_MAX=\"3\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"Angle\" VT=\"0\" DEFAULT=\"900\" D_MAX=\"1799\" D_MIN=\"0\" PRECISION=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"HPOn\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"9\" NAME=\"LPOn\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"10\" NAME=\"HPFreq\" VT=\"0\" DEFAULT=\"20\" D_MAX=\"20000\" D_MIN=\"20\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"12\" NAME=\"HPCorner\" VT=\"0\" DEFAULT=\"100\" D_MAX=\"20000\" D_MIN=\"20\" UNIT=\"Hz\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"13\" NAME=\"LPCorner\" VT=\"0\" DEFAULT=\"10000\" D_MAX=\"20000\" D_MIN=\"20\" UNIT=\"Hz\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX\"/>"
        "<DSP_PARAMETER ID=\"11\" NAME=\"LPFreq\" VT=\"0\" DEFAULT=\"20000\" D_MAX=\"20000\" D_MIN=\"20\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";

}

std::unique_ptr<XControlGraphID> XmakeGraphViewTestLink (int type)
{
    auto l = std::make_unique<XControlGraphID>();
    l->graphType = type;
    // Has to match the module number graph() gives its anchor.
    l->moduleID = 7;
    l->moduleDefinitionName = "CTLW_GRAPH";
    // One band to begin with; graph() sets the wanted count on the model after its links are in
    // place.
    l->numOfBand = 1;
    auto& ids = l->paramIDs;
    // The test module's gain is its bands': its pass and FIR filters have no
    // level of their own.
    ids[XControlGraphID::XGRAPH_PARAM_GAIN] = (type == 5 || type == 6 || type == 8) ? -1 : pGain;
    // The filters keep their corners apart from the bands' frequencies.
    ids[XControlGraphID::XGRAPH_PARAM_FREQUENCY] = type == 5 ? pHPCorner : (type == 6 ? pLPCorner : pFreq);
    ids[XControlGraphID::XGRAPH_PARAM_BAND] = pBand;
    ids[XControlGraphID::XGRAPH_PARAM_SLOPE] = pSlope;
    ids[XControlGraphID::XGRAPH_PARAM_ANGLE] = pAngle;
    ids[XControlGraphID::XGRAPH_PARAM_BYPASS] = pBypass;
    ids[XControlGraphID::XGRAPH_PARAM_FILTER_TYPE] = pType;
    // The four MODULE parameters fill the fixed roles: two switches, then two frequencies. The FIR
    // gallery picture stores 1, 1, 100 and 5000 here for its band pass.
    ids[XControlGraphID::XGRAPH_PARAM_FIXED_1] = pHPOn;
    ids[XControlGraphID::XGRAPH_PARAM_FIXED_2] = pLPOn;
    ids[XControlGraphID::XGRAPH_PARAM_FIXED_3] = pHPFreq;
    ids[XControlGraphID::XGRAPH_PARAM_FIXED_4] = pLPFreq;
    return l;
}

XGraphViewFixture::XGraphViewFixture()
{
    // The base constructor has already run at this point. A failed load is recorded but does not
    // stop the test.
    EXPECT_TRUE (scope.libraries.manager.dspLibrary.XloadLibraryText (graphViewTestLibrary));
}
