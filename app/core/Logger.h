#pragma once
// The one logging call of the program. Every component logs through writeLog with a literal format and its
// component prefix ("Trade Client - ..."); any outside text goes through "%s". Lines reach standard error
// and, once openDiagnosticLog has run, the diagnostic log file. Only informational and error lines are
// written once the log is open.

#include <ace/Log_Msg.h>
#include <ace/Log_Priority.h>

#include <cstdarg>
#include <string>

#include <QString>

// Level text of a priority: "DBG", "INF", "WRN", "ERR", "CRT", empty for any other value.
inline const char* logLevelText(int priority) {
    switch (priority) {
    case LM_DEBUG:
        return "DBG";
    case LM_INFO:
        return "INF";
    case LM_WARNING:
        return "WRN";
    case LM_ERROR:
        return "ERR";
    case LM_CRITICAL:
        return "CRT";
    default:
        return "";
    }
}

// Builds "[" level " %T %t] " + format + "\n" and hands it with the arguments to ACE's logging facility,
// which expands the time of day with microseconds and the thread id.
// The facility has directives of its own where printf has length modifiers: "%l" is the source line, so
// "%lld" and "%llu" print "ld" and "lu", and "%p" is the text of errno. Formats keep to %s, %d, %u, %x,
// %c and the floating-point conversions; a 64-bit number goes in as its decimal text through "%s"
// (std::to_string(value).c_str()).
inline void writeLog(int priority, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void writeLog(int priority, const char* format, ...) {
    std::string line;
    line.reserve(32 + (format ? std::char_traits<char>::length(format) : 0));
    line += '[';
    line += logLevelText(priority);
    line += " %T %t] ";
    line += format ? format : "";
    line += '\n';
    va_list args;
    va_start(args, format);
    ACE_Log_Msg::instance()->log(line.c_str(), static_cast<ACE_Log_Priority>(priority), args);
    va_end(args);
}

// Deletes the files "diagnostic-*.log" (any case) in logDir that were created before 00:00 local time on the
// date `days` days before today. Does nothing when the folder is missing.
void purgeDiagnosticLogs(const QString& logDir, int days);

// Creates logDir (one level) when missing, opens this run's file "diagnostic-yyyyMMddhhmmss.log" readable by
// its owner only and routes every thread's informational and error lines to it. Returns the file's path, or
// an empty text when it could not be opened (lines then reach standard error only).
QString openDiagnosticLog(const QString& logDir);

// Detaches the file from the logging facility and closes it; later lines reach standard error only.
void closeDiagnosticLog();

// The path of the open log file, empty when none is open.
QString diagnosticLogPath();
