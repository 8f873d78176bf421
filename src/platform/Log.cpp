/*
 * Forwards each line to the Device with its level, without filtering or storing anything here.
 */
#include "platform/Log.h"

#include "platform/Device.h"

namespace twintilt {

void Log::Info(std::string_view text) const { output->WriteLog(LogLevel::Info, text); }
void Log::Warning(std::string_view text) const { output->WriteLog(LogLevel::Warning, text); }
void Log::Error(std::string_view text) const { output->WriteLog(LogLevel::Error, text); }

}  // namespace twintilt
