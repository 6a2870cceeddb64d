/*
 * Checks two separate log paths: a logger object whose threshold decides what reaches the captured
 * system log, and a text logger that writes stamped lines to standard error.
 */
#include <dante/kit/aud/aud_log.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

TEST (AudLog, LevelNames)
{
    EXPECT_STREQ (aud_loglevel_to_string (0), "None");
    EXPECT_STREQ (aud_loglevel_to_string (1), "Critical");
    EXPECT_STREQ (aud_loglevel_to_string (7), "Verbose");
    // 7 is the last level with a name; 8 and 9 probe just past it and must give the fallback text.
    EXPECT_STREQ (aud_loglevel_to_string (8), "Undef");
    EXPECT_STREQ (aud_loglevel_to_string (9), "Undef");
}

TEST (AudLog, EnvironmentLoggerPassesOnlyUpToItsThreshold)
{
    XLogCapture capture (XLOG_DEBUG);

    aud_log (nullptr, AUD_LOGLEVEL_CRITICAL, "nobody: %d", 1);

    aud_logger* logger = aud_log_new();
    ASSERT_NE (logger, nullptr);
    EXPECT_EQ (logger->threshold, 0u);

    // A new logger starts at threshold 0, which drops even a critical line, so a caller must raise
    // it first.
    aud_log (logger, AUD_LOGLEVEL_CRITICAL, "dropped_at_threshold_0: %d", 2);

    logger->threshold = AUD_LOGLEVEL_WARNING;
    aud_log (logger, AUD_LOGLEVEL_ERROR, "kit_error_line: %s", "passed");
    aud_log (logger, AUD_LOGLEVEL_NOTICE, "kit_notice_line");
    aud_log_delete (logger);
    aud_log_delete (nullptr);

    EXPECT_FALSE (capture.contains ("nobody"));
    EXPECT_FALSE (capture.contains ("dropped_at_threshold_0"));
    EXPECT_TRUE (capture.contains ("kit_error_line: passed"));
    EXPECT_FALSE (capture.contains ("kit_notice_line"));
}

TEST (AudLog, TextLoggerWritesWarningsAndAboveToStandardError)
{
    ::testing::internal::CaptureStderr();
    dt_log (DT_LOG_NOTICE, "%s: quiet", "dt_test");
    dt_log (DT_LOG_WARNING, "%s: null handle", "dt_test");
    dt_log_str (DT_LOG_ERROR, "ends in newline\n");
    dt_log_str (DT_LOG_FATAL, "");
    dt_log_str (DT_LOG_FATAL, nullptr);
    dt_log (12, "beyond the table");
    const std::string text = ::testing::internal::GetCapturedStderr();

    // The day is padded with a space below 10, as in "Jan  5 09:03:07 ".
    const std::string stamp = "[A-Z][a-z][a-z] [ 0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] ";
    // The match must cover the whole capture, so the notice, the empty text and the null text may
    // not leave even a bare stamp, and a text that brings its own newline gets no second one.
    const std::regex expected (stamp + "Warning: dt_test: null handle\n"
                               + stamp + "Error: ends in newline\n"
                               + stamp + "Undefined error: beyond the table\n");
    EXPECT_TRUE (std::regex_match (text, expected)) << text;
}
