#pragma once

#include "ui/ViewNode.h"

namespace kestrelon::ui {

struct SafeAreaInsetsKey {
    using Value = QMarginsF;
    static Value defaultValue() { return {}; }
};

// Holds the hosting view's root view, and the environment that the window gives it.
class RootNode final : public ViewNode {
public:
    void setView(const View& view);
    void setTraits(const ScreenTraits& traits);
    void setSafeAreaInsets(const QMarginsF& insets);
    void setLayoutDirection(Qt::LayoutDirection direction);

private:
    void rebuild() override;
    void updateEnvironment();
    void makeEnvironment();

    View view_;
    ScreenTraits traits_;
    QMarginsF safeAreaInsets_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    Environment environment_;
    bool hasEnvironment_ = false;
};

} // namespace kestrelon::ui
