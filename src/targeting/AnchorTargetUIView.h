#pragma once

#include <QWidget>

namespace kestrelon {

// An invisible, untouchable view that makes its place findable by an identifier. The identifier is not its object
// name, so the host's own findChild() never meets it.
class AnchorTargetUIView final : public QWidget {
    Q_OBJECT

public:
    // Starts with an empty frame.
    explicit AnchorTargetUIView(QString identifier, QWidget* parent = nullptr);

    const QString& identifier() const { return identifier_; }

private:
    QString identifier_;
};

} // namespace kestrelon
