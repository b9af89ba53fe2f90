#pragma once

#include "Engagement.h"
#include "NudgeFile.h"
#include "NudgeServer.h"
#include "Options.h"
#include "app/WayfarerWindow.h"

namespace demo {

// The app, its server and the SDK, wired together. What fails throws std::runtime_error with a message for the user.
class Demo {
public:
    explicit Demo(Options options);

    // These return when they are done.
    void saveScreenshot(const QString& path);
    void saveGallery(const QString& folder);
    // For each kind of nudge in the file, the first of that kind, cut to the part of the window that it changed.
    void saveKindPictures(const QString& folder);

    // Does what the options ask for, or else what the app does whenever it opens.
    void start();

private:
    void show(const QString& key);
    void waitForNudge(const QString& key, const QImage& bareApp);

    Options options_;
    NudgeFile file_;
    NudgeServer server_;
    WayfarerWindow window_;
    Engagement engagement_;
    // Goes first, so that the closing window no longer calls the SDK.
    QObject connections_;
};

} // namespace demo
