#include "aud_log.h"

#include "aud_utime.h"

#include <base/core/XLogger.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

namespace
{
    const char* const audLogLevelStrings[] =
        { "None", "Critical", "Error", "Warning", "Notice", "Info", "Debug", "Verbose" };

    const char* const audLogTextLevelNames[] =
        { "No error", "Debug", "Info", "Notice", "Warning", "Error", "Critical error", "Fatal error",
          "Undefined error" };

    // The text logger's settings; nothing in the program changes them.
    struct audLogTextSettings
    {
        std::uint32_t minimumLevel;
        std::uint32_t standardErrorLevel;
        bool timestamps;
    };

    const audLogTextSettings g_log_settings { DT_LOG_WARNING, DT_LOG_WARNING, true };

    XLogLevel audLogApplicationLevel (std::uint32_t level)
    {
        if (level <= AUD_LOGLEVEL_ERROR)    return XLOG_ERROR;
        if (level == AUD_LOGLEVEL_WARNING)  return XLOG_WARNING;
        if (level <= AUD_LOGLEVEL_INFO)     return XLOG_INFO;
        return XLOG_DEBUG;
    }

    /** The formatted text, or an empty string when formatting fails. */
    std::string audLogFormat (const char* format, va_list args)
    {
        va_list measure;
        va_copy (measure, args);
        const int length = std::vsnprintf (nullptr, 0, format, measure);
        va_end (measure);

        if (length <= 0)
            return {};

        std::string text ((size_t) length + 1, '\0');
        std::vsnprintf (&text[0], text.size(), format, args);
        text.resize ((size_t) length);
        return text;
    }
}

aud_logger* aud_log_new()
{
    return new (std::nothrow) aud_logger {};
}

void aud_log_delete (aud_logger* logger)
{
    delete logger;
}

void aud_log (aud_logger* logger, std::uint32_t level, const char* format, ...)
{
    if (logger == nullptr || level > logger->threshold || format == nullptr)
        return;

    va_list args;
    va_start (args, format);
    const auto text = audLogFormat (format, args);
    va_end (args);

    if (! text.empty())
        XLogger::Xlog (audLogApplicationLevel (level), text.c_str());
}

const char* aud_loglevel_to_string (std::uint32_t level)
{
    return level <= AUD_LOGLEVEL_VERBOSE ? audLogLevelStrings[level] : "Undef";
}

void dt_log (std::uint32_t level, const char* format, ...)
{
    if (level < g_log_settings.minimumLevel || format == nullptr)
        return;

    va_list args;
    va_start (args, format);
    const auto text = audLogFormat (format, args);
    va_end (args);

    if (! text.empty())
        dt_log_str (level, text.c_str());
}

void dt_log_str (std::uint32_t level, const char* text)
{
    if (level < g_log_settings.minimumLevel || text == nullptr || text[0] == '\0')
        return;

    if (level < g_log_settings.standardErrorLevel)
        return;

    char stamp[32] = {};

    if (g_log_settings.timestamps)
    {
        // ctime's text from the month name on, cut to "Jun 30 21:49:08".
        aud_utime now {};
        aud_utime_get (&now);
        char full[26] = {};
        aud_utime_ctime (&now, full);
        std::snprintf (stamp, sizeof (stamp), "%15.15s ", full + 4);
    }

    const char* name = audLogTextLevelNames[level <= DT_LOG_UNDEFINED ? level : DT_LOG_UNDEFINED];
    const size_t length = std::strlen (text);
    const char* newline = text[length - 1] == '\n' ? "" : "\n";

    std::fprintf (stderr, "%s%s: %s%s", stamp, name, text, newline);
    std::fflush (stderr);
}
