#include "presentation/markers/Ornament.h"

#include "platform/Localization.h"
#include "platform/host/PassThroughView.h"
#include "platform/host/Views.h"
#include "ui/HostingView.h"
#include "ui/Ui.h"
#include "ui/tree/FocusHistory.h"
#include "ui/tree/ViewTree.h"

namespace kestrelon {
namespace {

// Beyond any window; it keeps a wild size or offset within a widget's integer frame.
constexpr double reach = 100'000;

int wholePoints(double value, double least) {
    return qRound(std::clamp(value, least, reach));
}

View touchAreaView(const Task& onTap) {
    if (!onTap)
        return EmptyView();
    return Button(onTap, ColorView(Qt::transparent).contentShape()).accessibilityLabel(localized("More information"));
}

} // namespace

Ornament::Ornament(PassThroughView& container, const QWidget* sibling, const Task& onTap)
    : picture_(new HostingView), touchArea_(new HostingView(touchAreaView(onTap))) {
    setUserInteractionEnabled(picture_, false);
    picture_->setFocusPolicy(Qt::NoFocus);
    touchArea_->setFocusPolicy(onTap ? Qt::TabFocus : Qt::NoFocus);
    // Until the sign knows what it opens, Escape leaves it, and goes no further: it is not the host's key while the
    // sign has the focus.
    if (onTap)
        touchArea_->onEscape = [area = touchArea_] {
            if (area)
                ui::giveFocusToHost(*area->window());
        };
    setTag(touchArea_, nudgeContainerTag);
    setFrame({});
    container.insertSubviewBelow(picture_, sibling);
    container.insertSubviewBelow(touchArea_, sibling);
}

// Deleted later, since the tap that is being delivered may be what ends the nudge.
Ornament::~Ornament() {
    for (HostingView* view : {picture_, touchArea_}) {
        if (!view)
            continue;
        view->setRootView({});
        discard(view);
    }
}

QWidget* Ornament::touchArea() const {
    return touchArea_;
}

void Ornament::setOpens(HostingView* view) {
    if (!touchArea_ || !touchArea_->onEscape)
        return;
    touchArea_->accessibleRole = ScreenReaderRole::button;
    touchArea_->spokenName = [view = QPointer(view)] {
        return view ? spokenSummary(view->tree().elements()) : QString();
    };
    touchArea_->onEscape = [view = QPointer(view), area = touchArea_] {
        if (view && view->onEscape)
            view->onEscape();
        else if (area)
            ui::giveFocusToHost(*area->window());
    };
}

void Ornament::setHidden(bool isHidden) {
    for (HostingView* view : {picture_, touchArea_})
        if (view)
            view->setHidden(isHidden);
}

bool Ornament::isHidden() const {
    return !touchArea_ || touchArea_->isHidden();
}

void Ornament::setContent(const View& content, double overhang) {
    overhang_ = wholePoints(overhang, 0);
    if (picture_)
        picture_->setRootView(content.accessibilityHidden().padding(overhang_));
    setFrame(frame_);
}

void Ornament::setFrame(const QRectF& frame) {
    frame_ = frame;
    if (!picture_ || !touchArea_)
        return;
    const QRect whole(wholePoints(frame.x(), -reach), wholePoints(frame.y(), -reach), wholePoints(frame.width(), 0),
                      wholePoints(frame.height(), 0));
    touchArea_->setGeometry(whole);
    picture_->setGeometry(whole + (QMargins() + overhang_));
}

} // namespace kestrelon
