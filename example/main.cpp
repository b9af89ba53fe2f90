#include <kestrelon/KestrelonEngagement.h>

#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* button = new QPushButton("Check out", &window);
    button->setObjectName("checkoutButton"); // Nudges point at widgets by name.
    window.resize(390, 640);
    window.show();

    auto engagement = kestrelon::KestrelonEngagementFactory::make(
        "your-api-key", kestrelon::KestrelonInitOptions{.serverUrl = "http://localhost:8000"});
    engagement->addCallback("quit", [] { QApplication::quit(); });
    engagement->boot("user-1");
    engagement->screen("Home");
    return app.exec();
}
