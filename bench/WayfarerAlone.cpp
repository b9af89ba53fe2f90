// What `kestrelon-demo --screenshot FILE` does, without the SDK: the same server, screens and picture-taking.

#include "NudgeServer.h"
#include "NudgesPage.h"
#include "Screenshots.h"
#include "app/WayfarerWindow.h"
#include "app/Widgets.h"

#include <QApplication>

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    demo::applyStyle(false);
    const auto file = demo::NudgeFile::read(":/demo/nudges.json");
    const demo::NudgeServer server(file.json);
    demo::WayfarerWindow window;
    window.addScreen("Nudges", new demo::NudgesPage(file, {}));
    window.resize(390, 800);
    window.show();
    const QImage earlierPicture = window.grab().toImage();
    demo::savePng(demo::settledPicture(window), QApplication::arguments().last());
}
