/*
 * Turns the command line into an `Options` value. The parser supplies defaults and handles
 * malformed command lines itself, while `parseSize` checks the one value that has a format of its
 * own and throws if it does not fit.
 */
#include "Options.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace demo {
namespace {

QSize parseSize(const QString& text) {
    // Each side has two to four digits and no leading zero, so it lies between 10 and 9999:
    // "390x800" passes, "5x800" and "0390x800" do not. `toInt` therefore cannot fail below.
    const auto match = QRegularExpression("^([1-9][0-9]{1,3})x([1-9][0-9]{1,3})$").match(text);
    if (!match.hasMatch())
        throw std::runtime_error("--size takes a width and a height, such as 390x800");
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

} // namespace

Options Options::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("An ordinary Qt app that shows guides and surveys with Kestrelon Engagement.");
    parser.addHelpOption();
    parser.addOptions({
        {"nudges", "Serve this nudge file instead of the samples.", "FILE", ":/demo/nudges.json"},
        {"show", "Show the nudge with this flagKey.", "KEY"},
        {"size", "Size of the window.", "WxH", "390x800"},
        {"dark", "Use the dark appearance."},
        {"open", "Open a deep link, such as ksn-demo://qv/preview/1.", "URL"},
        {"screenshot", "Save the window as a PNG once it has settled, and exit.", "FILE"},
        {"gallery", "Save one screenshot per nudge into a folder, and exit.", "FOLDER"},
        {"kinds", "Save a small picture of each kind of nudge into a folder, and exit.", "FOLDER"},
        {"test-user", "Be a test user, who gets the debug tools."},
        {"as-plugin", "Run the SDK as a plug-in of the analytics client."},
    });
    // Prints a message and exits the program on `--help` or an unknown option, so the code below
    // does not run then.
    parser.process(arguments);
    // Options left out give their default, or else an empty string, which `main.cpp` reads as "not
    // asked for" in the three output paths. The names must stay in the order of the struct's
    // fields, as C++ demands.
    return {
        .nudgesPath = parser.value("nudges"),
        .keyToShow = parser.value("show"),
        .size = parseSize(parser.value("size")),
        .link = QUrl(parser.value("open")),
        .screenshotPath = parser.value("screenshot"),
        .galleryPath = parser.value("gallery"),
        .kindsPath = parser.value("kinds"),
        .isDark = parser.isSet("dark"),
        .isTestUser = parser.isSet("test-user"),
        .usesPlugin = parser.isSet("as-plugin"),
    };
}

} // namespace demo
