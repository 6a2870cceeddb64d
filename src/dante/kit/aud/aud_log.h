#pragma once

#include <cstdint>

//==============================================================================
/**
    The kit's two diagnostic channels.

    An environment's logger (aud_log) passes a message only when its level does
    not exceed the logger's threshold; the threshold of a new logger is 0, so
    every kit message (levels 1 "Critical" to 7 "Verbose") is dropped without
    being formatted. A message that does pass goes to the application's log.

    The process-wide text logger (dt_log) writes messages of level 4 "Warning"
    and above to standard error, one time-stamped line each; its levels run the
    other way (higher is more severe).

    Kit thread only; nothing is locked.
*/
struct aud_logger
{
    std::uint32_t threshold;    ///< the highest level passed; 0 drops everything
};

/** The levels of aud_log. */
enum : std::uint32_t
{
    AUD_LOGLEVEL_NONE     = 0,
    AUD_LOGLEVEL_CRITICAL = 1,
    AUD_LOGLEVEL_ERROR    = 2,
    AUD_LOGLEVEL_WARNING  = 3,
    AUD_LOGLEVEL_NOTICE   = 4,
    AUD_LOGLEVEL_INFO     = 5,
    AUD_LOGLEVEL_DEBUG    = 6,
    AUD_LOGLEVEL_VERBOSE  = 7
};

/** A new logger with threshold 0, or null when memory is short. */
aud_logger* aud_log_new();

/** Frees the logger; null is ignored. */
void aud_log_delete (aud_logger* logger);

/** Logs through logger when it exists and level does not exceed its threshold. */
void aud_log (aud_logger* logger, std::uint32_t level, const char* format, ...)
    __attribute__ ((format (printf, 3, 4)));

/** "None", "Critical" ... "Verbose"; "Undef" above 7. */
const char* aud_loglevel_to_string (std::uint32_t level);

//==============================================================================
/** The levels of dt_log. */
enum : std::uint32_t
{
    DT_LOG_NO_ERROR  = 0,
    DT_LOG_DEBUG     = 1,
    DT_LOG_INFO      = 2,
    DT_LOG_NOTICE    = 3,
    DT_LOG_WARNING   = 4,
    DT_LOG_ERROR     = 5,
    DT_LOG_CRITICAL  = 6,
    DT_LOG_FATAL     = 7,
    DT_LOG_UNDEFINED = 8
};

/** Formats the message and hands it to dt_log_str; levels below 4 are dropped
    before formatting. */
void dt_log (std::uint32_t level, const char* format, ...) __attribute__ ((format (printf, 2, 3)));

/** Writes one line to standard error for levels 4 and above: the local time as
    "Jun 30 21:49:08", a space, the level's name, ": ", the text, and a newline
    unless the text ends with one. A null or empty text writes nothing. */
void dt_log_str (std::uint32_t level, const char* text);
