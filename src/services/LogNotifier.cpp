/*
 * Answers each notification request with one log line and keeps no ids or timers, so nothing is
 * shown later and a repeating request is logged once, not daily.
 */
#include "services/LogNotifier.h"

#include <fmt/format.h>

#include "framework/LDebug.h"

using VantorFramework::LDebug;

void LogNotifier::SendNotification(int id, std::int64_t delayMs, const std::string& title, const std::string& message,
                                   const NotificationPresentation&) {
    LDebug::Log(fmt::format("reminder {} in {} ms (no notification service): {} — {}", id, delayMs, title, message));
}

void LogNotifier::SendRepeatingNotification(int id, std::int64_t delayMs, std::int64_t intervalMs, const std::string& title,
                                            const std::string& message, const NotificationPresentation&) {
    LDebug::Log(fmt::format("reminder {} in {} ms, then every {} ms (no notification service): {} — {}", id, delayMs,
                            intervalMs, title, message));
}

// Since no ids are remembered, this line appears even for a reminder that was never sent.
void LogNotifier::CancelNotification(int id) { LDebug::Log(fmt::format("reminder {} cancelled", id)); }
