#pragma once

#include <QString>

namespace myTool {

// Waits ms milliseconds while processing the calling thread's events, so replies queued
// to this thread are delivered during the wait. Without an event dispatcher it just sleeps.
void Sleep(int ms);

// A duration as text, "hh:mm:ss" (hours grow past 24; negative counts as 0).
QString timeFormat(long long seconds);

} // namespace myTool
