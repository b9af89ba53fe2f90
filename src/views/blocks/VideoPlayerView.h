#pragma once

#include "ui/View.h"

#include <QUrl>

namespace kestrelon {

// Fills what it is offered with a video file, which a click plays and pauses. It pauses when it is hidden, and stays
// an empty box if the file does not answer.
View VideoPlayerView(const QUrl& url);

} // namespace kestrelon
