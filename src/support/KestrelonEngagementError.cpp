/*
 * Composes an error's description once, at construction, from a fixed wording for its kind and the
 * payload given with it.
 */
#include <kestrelon/KestrelonEngagementError.h>

#include <array>

namespace kestrelon {
namespace {

struct Wording {
    const char* text;
    // When false, the description leaves the payload out, though the error still keeps it.
    bool showsPayload = true;
};

// In the order of KestrelonEngagementError::Kind.
constexpr std::array wordings{
    Wording{"Network request failed: "},
    Wording{"HTTP error with status code: "},
    Wording{"JavaScript execution failed: "},
    Wording{"JavaScript error: "},
    Wording{"Promise rejected: "},
    Wording{"Handler not found: "},
    Wording{"Invalid parameters: "},
    Wording{"Failed to render nudge: "},
    Wording{"Failed to capture screen", false},
    Wording{"Failed to serialize JSON: "},
    Wording{"Unknown error: "},
    Wording{"Failed to convert data", false},
};

} // namespace

KestrelonEngagementError::KestrelonEngagementError(Kind kind, QString payload)
    : kind_(kind), payload_(std::move(payload)) {
    // The kind's value is the index, so a new kind needs a wording at the same place; `at` throws
    // when the table is too short.
    const Wording& wording = wordings.at(static_cast<size_t>(kind));
    description_ = wording.text + (wording.showsPayload ? payload_.toUtf8() : QByteArray());
}

KestrelonEngagementError KestrelonEngagementError::httpError(int statusCode) {
    // A status of 404 reads "HTTP error with status code: 404".
    return KestrelonEngagementError(Kind::httpError, QString::number(statusCode));
}

} // namespace kestrelon
