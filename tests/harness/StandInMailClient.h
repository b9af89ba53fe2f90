#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <map>

namespace kestrelon::test {

// While it exists, the desktop's only mail client is a real program on PATH that records its arguments and then runs
// the shell command `ending`. Attachments land in its folder and go with it.
class StandInMailClient {
public:
    explicit StandInMailClient(const QByteArray& ending = "exit 0") {
        setEnding(ending);
        write("mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=stand-in.desktop;\n");
        for (const char* name : {"PATH", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
            savedEnvironment_[name] = qgetenv(name);
            qputenv(name, QFile::encodeName(folder_.path()));
        }
    }

    ~StandInMailClient() {
        for (const auto& [name, value] : savedEnvironment_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    void setEnding(const QByteArray& ending) const {
        write("xdg-email", R"(#!/bin/sh
PATH=/usr/bin:/bin
cd "$TMPDIR" && printf '%s\0' "$@" > partial && mv partial arguments
)" + ending);
        QFile::setPermissions(path("xdg-email"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

    void write(const QString& name, const QByteArray& content) const {
        if (QFile file(path(name)); file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    // Of the last run; empty before the first.
    QStringList arguments() const { return contentOf(path("arguments")).split(QChar(0), Qt::SkipEmptyParts); }
    QString valueOf(const QString& option) const { return arguments().value(arguments().indexOf(option) + 1); }
    QString attachment() const { return contentOf(valueOf("--attach")); }
    QUrl link() const { return arguments().value(arguments().size() - 1); }
    QString body() const { return QUrlQuery(link()).queryItemValue("body", QUrl::FullyDecoded).remove('\r'); }

private:
    static QString contentOf(const QString& path) {
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return QString::fromUtf8(bytes.constData(), bytes.size());
    }

    QTemporaryDir folder_;
    std::map<const char*, QByteArray> savedEnvironment_;
};

} // namespace kestrelon::test
