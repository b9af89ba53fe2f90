/*
 * Starts the demo, with a display or without. `main` chooses the platform, creates the application
 * and parses the options, and `run` then does one job: save pictures and return, or open the app
 * and stay in the event loop. A std::runtime_error from either step becomes a message and exit
 * code 1.
 */
#include "Demo.h"
#include "app/Widgets.h"

#include <QApplication>

#include <iostream>

namespace {

bool hasDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform that is set decides alone. After `main` has set "offscreen", the second call, in
    // `run`, still answers false.
    if (!platform.isEmpty())
        return !platform.startsWith("offscreen");
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int run(demo::Options options) {
    if (!hasDisplay() && options.screenshotPath.isEmpty() && options.galleryPath.isEmpty() &&
        options.kindsPath.isEmpty()) {
        std::cout << "There is no display, so the demo takes a screenshot of each nudge instead." << std::endl;
        options.galleryPath = QCoreApplication::applicationDirPath() + "/../screenshots";
    }
    demo::applyStyle(options.isDark);
    demo::Demo demo(options);
    if (!options.screenshotPath.isEmpty()) {
        demo.saveScreenshot(options.screenshotPath);
    } else if (!options.galleryPath.isEmpty()) {
        demo.saveGallery(options.galleryPath);
    } else if (!options.kindsPath.isEmpty()) {
        demo.saveKindPictures(options.kindsPath);
    } else {
        demo.start();
        // Runs inside this function, so that `demo` lives as long as the event loop.
        return QApplication::exec();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads the variable while the application object is constructed, so it has to be set
    // before.
    if (!hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    QApplication::setApplicationName("kestrelon-demo");
    QApplication::setApplicationVersion("1.0");
    try {
        return run(demo::Options::parse(QApplication::arguments()));
    } catch (const std::runtime_error& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}
