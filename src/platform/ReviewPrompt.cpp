/*
 * Answers a request for a review prompt with one informational log line.
 */
#include "platform/ReviewPrompt.h"

#include "platform/SystemLog.h"

namespace kestrelon {

void requestReviewPrompt() {
    writeSystemLog(QtInfoMsg, "A review prompt was requested, but this system has no store to show one");
}

} // namespace kestrelon
