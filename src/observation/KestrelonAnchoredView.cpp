/*
 * Wraps a host widget as a named anchor and shows the card published for it before, after or
 * instead of that widget. Private does the work: it listens to the card registry, rebuilds the
 * column and keeps the target view over the area of whatever is shown. The public widget passes on
 * its show, hide and layout events, which register the anchor while it is on screen and take it
 * out again. The host may delete its widget at any time, so content may be null.
 */
#include <kestrelon/KestrelonAnchoredView.h>

#include "observation/AnchorTapHandler.h"
#include "platform/host/HostEvents.h"
#include "platform/host/ReplaceWidget.h"
#include "platform/host/Views.h"
#include "presentation/cards/CardEmbedContentView.h"
#include "presentation/cards/CardNudgeContent.h"
#include "presentation/cards/FrameViewRegistry.h"
#include "presentation/cards/HiddenHostViews.h"
#include "support/Logger.h"
#include "targeting/AnchorActionRegistry.h"
#include "targeting/AnchorTargetUIView.h"

#include <QBoxLayout>
#include <QEvent>

namespace kestrelon {

// A QObject so that it can filter the events of the content and the card.
class KestrelonAnchoredView::Private final : public QObject {
public:
    Private(QWidget& view, const QString& identifier, std::function<void()> onTrigger, QWidget* content)
        : view_(view), identifier_(identifier), onTrigger_(std::move(onTrigger)), content_(content),
          target_(new AnchorTargetUIView(identifier, &view)), column_(new QVBoxLayout(&view)) {
        column_->setContentsMargins({});
        column_->setSpacing(0);
        if (content)
            adoptContent();
        else
            logger()->error("kestrelonView was given no widget for the anchor " + identifier);
        cards_ = FrameViewRegistry::shared().onContentChanged.connect([this](const QString& anchor) {
            if (anchor == identifier_)
                updateCard();
        });
        // Picks up a card that was published before this anchor subscribed.
        updateCard();
    }

    ~Private() override { disappear(); }

    const QString& identifier() const { return identifier_; }
    QWidget* content() const { return content_; }

    void appear() {
        if (onTrigger_)
            AnchorActionRegistry::shared().register_(identifier_, onTrigger_);
        registration_ = FrameViewRegistry::shared().registerAnchor(identifier_);
    }

    // The registration doubles as the mark of being on screen, so a second hide, or destruction
    // after a hide, does nothing.
    void disappear() {
        if (!registration_)
            return;
        AnchorActionRegistry::shared().unregister(identifier_);
        registration_.cancel();
    }

    // The target lies behind whatever stands for the anchor, and hides with it.
    void updateTarget() const {
        // Either pointer turns null when its widget is deleted, and the target is then hidden.
        // isHidden() tells whether the widget itself was hidden; isVisible() would also be false
        // while just the page around it is not shown.
        const QWidget* shown = isReplaced_ ? card_.get() : content_.get();
        if (shown)
            target_->setGeometry(shown->geometry());
        target_->setVisible(shown && !shown->isHidden());
    }

private:
    void adoptContent() {
        replaceWidget(content_, &view_);
        view_.setSizePolicy(content_->sizePolicy());
        column_->addWidget(content_);
        content_->installEventFilter(this);
        // The handler is looked up at each tap, so one that is set after this view was made still
        // hears of it. The copy lives through the call even if the handler is replaced meanwhile.
        taps_ = observeTaps(content_, [identifier = identifier_](const Tap&) {
            if (const auto handler = anchorTapHandler)
                handler(identifier);
        });
    }

    // isReplaced_ must be set before updateTarget(), which chooses between card and content by it.
    void updateCard() {
        const auto published = FrameViewRegistry::shared().lastPublishedContent(identifier_);
        isReplaced_ = published && published->card().position == CardPosition::replace;
        if (published)
            showCard(*published);
        else
            removeCard();
        updateTarget();
        // Last, for it runs the host's code.
        if (isReplaced_)
            hiddenContent_.hide({content_});
        else
            hiddenContent_.restore();
    }

    void showCard(const CardNudgeContent& published) {
        // Done just when a card is created. On a later publication the view's policy is already
        // the widened one, and saving that would lose the policy to restore.
        if (!card_) {
            card_ = new CardEmbedContentView(&view_);
            card_->installEventFilter(this);
            // A card takes all the width there is, however narrow the content.
            ownSizePolicy_ = view_.sizePolicy();
            view_.setSizePolicy(QSizePolicy::Expanding, ownSizePolicy_.verticalPolicy());
        }
        // Taken out and put in again because a new publication may change the position. Index 0
        // puts the card above the content, -1 at the end of the column.
        column_->removeWidget(card_);
        column_->insertWidget(published.card().position == CardPosition::before ? 0 : -1, card_);
        card_->setContent(published);
        card_->show();
    }

    void removeCard() {
        if (CardEmbedContentView* card = std::exchange(card_, nullptr)) {
            card->retire();
            view_.setSizePolicy(ownSizePolicy_);
        }
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // The two ToParent events arrive even while the parent is not visible, so the target
        // follows a hide or show made on a page out of sight.
        constexpr std::array followed{QEvent::Move, QEvent::Resize, QEvent::ShowToParent, QEvent::HideToParent};
        if (std::ranges::count(followed, event->type()) > 0)
            updateTarget();
        return false;
    }

    QWidget& view_;
    const QString identifier_;
    const std::function<void()> onTrigger_;
    const QPointer<QWidget> content_;
    AnchorTargetUIView* const target_;
    QVBoxLayout* const column_;

    QPointer<CardEmbedContentView> card_;
    bool isReplaced_ = false;
    HiddenHostViews hiddenContent_;
    QSizePolicy ownSizePolicy_;

    // Declared last and so destroyed first, before the members that their callbacks use.
    Subscription registration_;
    Subscription cards_;
    Subscription taps_;
};

KestrelonAnchoredView::KestrelonAnchoredView(const QString& identifier, std::function<void()> onTrigger,
                                             QWidget* content) {
    d_ = std::make_unique<Private>(*this, identifier, std::move(onTrigger), content);
    // A Show that came while d_ was still null was passed over by event(), so it is made good
    // here.
    if (isVisible())
        d_->appear();
}

KestrelonAnchoredView::~KestrelonAnchoredView() {
    // reset() empties d_ before it deletes the object, so an event that comes during the teardown
    // finds null.
    d_.reset();
}

QString KestrelonAnchoredView::identifier() const {
    return d_->identifier();
}

QWidget* KestrelonAnchoredView::content() const {
    return d_->content();
}

// d_ is null while Private is being built, and adding the target and layout can already send
// events here.
bool KestrelonAnchoredView::event(QEvent* event) {
    // Spontaneous events come from minimising and restoring, which take no page off the screen.
    if (d_ && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            d_->appear();
        else if (event->type() == QEvent::Hide)
            d_->disappear();
        else if (event->type() == QEvent::LayoutRequest)
            d_->updateTarget();
    }
    return QWidget::event(event);
}

KestrelonAnchoredView* kestrelonView(QWidget* widget, const QString& id, std::function<void()> onTrigger) {
    return new KestrelonAnchoredView(id, std::move(onTrigger), widget);
}

} // namespace kestrelon
