#pragma once

#include <QUrl>

namespace kestrelon {

// Hands the URL to the program that the system has for it, and says whether that could be done. Local files are
// refused: links come from servers, and a desktop may run the file that it is asked to open. Main thread only.
bool openUrl(const QUrl& url);

} // namespace kestrelon
