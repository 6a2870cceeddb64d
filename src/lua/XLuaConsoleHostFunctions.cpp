// The host functions of the Lua timer, the sleep, the driver console and the
// user-interface objects of the driven device.

#include "XLuaConsoleHostFunctions.h"

#include "XLuaDeviceDriverManager.h"
#include "XLuaHostCall.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/utilities/XUtility.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>

namespace
{
    using XLuaConsoleResults = XLuaHostCall::XResults;

    /** The identifier of the user-interface object name of processor's
        device, as the DSP proxies file it. */
    void xLuaConsoleMakeObjectID (const XLuaDeviceDriverProcessor& processor, const juce::String& name,
                                  XDSPGenericParameterID& id)
    {
        // Both XUIUpdateRequest and XUIGetStatus build their ids here, so that a name used in
        // either call leads to the same object. The proxy key is regenerated last, once the device
        // ID and the name are in place.
        XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (&id);
        id.XsetDevicePhysicalID ((unsigned long long) XUtility::XconvertStringToIPAddress (processor.XgetDeviceAddress()));
        id.XreplaceKeyAttr (0, name);
        id.XregenerateProxyKey();
    }
}

// Answers false only for wrong arguments or an unknown processor. An interval that is refused
// still answers true, and the script's user learns of it from the driver console alone.
int XLuaConsoleHostFunctions::XStartTimer (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaConsoleResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nn"))
            return results.XaddBoolean (false);

        const int interval = XLuaHostCall::XtoInteger (s, 2);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        // The negative case is tested first because it would also pass the minimum test and get
        // the wrong message. In both refused cases XstartLuaTimer is not called, so this call
        // leaves a timer set earlier as it was.
        if (interval < 0)
            processor->XConsoleLog ("*** Warning *** XStartTimer called with negative interval. Ignored!");
        else if (interval < XLuaDeviceDriverProcessor::C_minimumTimerInterval)
            processor->XConsoleLog ("*** Warning *** XStartTimer inteval cannot be smaller than min interval : "
                                    + juce::String (XLuaDeviceDriverProcessor::C_minimumTimerInterval)
                                    + ". Timer ignored!");
        else
            processor->XstartLuaTimer (interval);

        results.XaddBoolean (true);
    });
}

int XLuaConsoleHostFunctions::XStopTimer (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaConsoleResults& results)
    {
        // XgetCallingProcessor is asked only when the first argument is a number; otherwise the
        // processor stays null and the script gets false.
        auto* processor = XLuaHostCall::XisNumber (s, 1)
                            ? XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1)) : nullptr;

        if (processor != nullptr)
            processor->XstopLuaTimer();

        // True means that the processor was found, not that a timer was running.
        results.XaddBoolean (processor != nullptr);
    });
}

int XLuaConsoleHostFunctions::XSleep (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaConsoleResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nn"))
            return results.XaddBoolean (false);

        int milliseconds = XLuaHostCall::XtoInteger (s, 2);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        // A driver that sleeps holds up only itself, and not for long.
        const int limit = processor->XgetLimits().sleepMs;

        // A sleep that is too long is shortened, not refused: with a limit of 1000, a request for
        // 5000 writes the error to the console, sleeps 1000 ms and still answers true.
        if (milliseconds > limit)
        {
            processor->XConsoleLog ("*** Error *** XSleep of " + juce::String (milliseconds)
                                    + " ms is longer than the limit of " + juce::String (limit)
                                    + " ms; sleeping " + juce::String (limit) + " ms\n");
            milliseconds = limit;
        }

        processor->XsleepFor (milliseconds);
        results.XaddBoolean (true);
    });
}

int XLuaConsoleHostFunctions::XConsoleLog (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaConsoleResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nt"))
            return results.XaddBoolean (false);

        // Console text is read as UTF-8, unlike the object names and values below, which are read
        // as Latin-1.
        const auto text = XLuaHostCall::XtoUTF8Text (s, 2);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        // The two modes are independent: the text can go to the driver's console, the application
        // log, both or neither. The script gets true in each case, so it cannot tell from the
        // result whether the text was kept.
        if (XLuaDeviceDriverManager::C_debugMode)
            processor->XConsoleLog (text);

        if (XLuaDeviceDriverManager::C_kavrelDesignerLogMode)
            XLogger::Xlog (XLOG_ERROR, "Lua Log : " + text);

        results.XaddBoolean (true);
    });
}

int XLuaConsoleHostFunctions::XUIUpdateRequest (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaConsoleResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nt"))
            return results.XaddBoolean (false);

        const auto name = XLuaHostCall::XtoLatin1Text (s, 2);
        // The value is the third argument, which the "nt" pattern above does not cover. It is
        // taken as text, so listeners receive a var holding a string even when the script means a
        // number.
        const auto valueText = XLuaHostCall::XtoLatin1Text (s, 3);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        XDSPGenericParameterID id;
        xLuaConsoleMakeObjectID (*processor, name, id);

        // A proxy made from this id sends later writes back to this driver.
        id.protocolID = processor->XgetDefinitionID();

        juce::var value (valueText);
        // The listeners share one id and one value by reference, so a change made by one is seen
        // by those called after it. Both are locals, so the listeners must be done with them when
        // XtellListeners returns. The true asks for a live counterpart where there is none.
        processor->XtellListeners ([&id, &value] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverDataUpdated (&id, value, true); });
        results.XaddBoolean (true);
    });
}

// Fetches a value by asking the listeners to fill in a shared variable. Failure is reported as an
// empty text, not as false, so the script always gets a string.
int XLuaConsoleHostFunctions::XUIGetStatus (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaConsoleResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nt"))
            return results.XaddText ({});

        const auto name = XLuaHostCall::XtoLatin1Text (s, 2);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddText ({});

        XDSPGenericParameterID id;
        xLuaConsoleMakeObjectID (*processor, name, id);

        // Stays void if no listener knows the object, and toString then gives an empty text. The
        // script therefore cannot tell an unknown object from one whose value is empty. If several
        // listeners fill it in, the last one called wins.
        juce::var value;
        processor->XtellListeners ([&id, &value] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverDataGetState (&id, value); });
        results.XaddText (value.toString());
    });
}
