#include "XPelmorLuaDriverUpload.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <network/pelmor/service/XPelmorService.h>

#include <memory>

juce::Array<juce::uint32> XPelmorLuaDriverUpload::XparseDriverList (const juce::String& list, const char* caller)
{
    juce::Array<juce::uint32> numbers;

    for (auto& part : juce::StringArray::fromTokens (list, " \n\r\t", {}))
    {
        if (part.isEmpty())
            continue;

        if (! part.containsOnly ("0123456789") || part.length() > 10 || part.getLargeIntValue() > 0xFFFFFFFFll)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": invalid Lua device driver number " + part.quoted());
            continue;
        }

        numbers.add ((juce::uint32) part.getLargeIntValue());
    }

    return numbers;
}

const char* const XPelmorLuaDriverUpload::C_dataFolder = "/root/data/LuaDriverCache/";

void XPelmorLuaDriverUpload::XuploadDrivers (XDeviceID* device, const juce::String& list, const char* folder, const char* caller)
{
    for (auto number : XparseDriverList (list, caller))
    {
        unsigned char* data = nullptr;
        juce::uint32 size = 0;

        if (! XUtility::XloadDataFromFile (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (number), &data, size))
            continue;

        const std::unique_ptr<unsigned char[]> owned (data);
        const auto path = juce::String (folder) + XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (number);

        if (! XPelmorService::XgetInstance()->XloadDeviceFile (device, path, owned.get(), size))
            XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": error updating Lua device driver definition!");
    }
}
