// Empty bodies that let the library link until cards, the carousel and the markers have their own.

#include "presentation/cards/CardEmbedKeyboardDismiss.h"
#include "presentation/cards/FrameRoutedCard.h"
#include "presentation/cards/FrameViewRegistry.h"
#include "presentation/cards/InlineCard.h"
#include "presentation/carousel/CarouselNavigationController.h"
#include "presentation/carousel/CarouselViewController.h"
#include "presentation/markers/MarkerView.h"
#include "presentation/markers/PointerView.h"

namespace kestrelon {

// clang-format off
Subscription CardEmbedKeyboardDismiss::installDismissGesture(QWidget*, const std::shared_ptr<NudgeKeyboardEditingState>&) { return {}; }
// Leaves the focus as it is, wherever the tap was.
void CardEmbedKeyboardDismiss::resignIfTapOutsideTextInput(QWidget*, QPoint) {}

// The registry is created at the first call and never deleted, so references to it stay valid even
// while other statics are destroyed at exit.
FrameViewRegistry& FrameViewRegistry::shared() { static auto& registry = *new FrameViewRegistry; return registry; }
// With this answer isPlainHostView goes on to look up the widget and decides by that alone.
bool FrameViewRegistry::isRegistered(const QString&) const { return false; }

FrameRoutedCard::FrameRoutedCard(PresentationEngagement&, QString) {}
FrameRoutedCard::~FrameRoutedCard() = default;
// The result is a reference, so it needs an object that outlives the call.
const QString& FrameRoutedCard::anchor() const { static const QString none; return none; }
// The task is dropped without being run, so nothing that waits for the end of the animations hears
// from here.
void FrameRoutedCard::show(const NudgeRenderRequest&, Task) {}
// Makes publishFrameCard release the typing gate right after each show.
bool FrameRoutedCard::isPublished() const { return false; }
// Makes handleFrameCardCloseStep clear the card at once, also when the close comes from a step.
bool FrameRoutedCard::isInCloseStepGraceInterval() const { return false; }

InlineCard::InlineCard(QWidget*, const CardFormFactor&) {}
InlineCard::~InlineCard() = default;
void InlineCard::place(QWidget*, QSizeF) {}

void CarouselNavigationController::navigate(int) const {}
// The plain widget gives the window manager a view to present and to describe to screen readers.
CarouselViewController::CarouselViewController(PresentationEngagement&, const NudgeRenderRequest&) : ViewController("CarouselViewController") { setView(new QWidget); }
CarouselViewController::~CarouselViewController() = default;
// One object serves every carousel. The window manager keeps its address in the nudge's record, so
// it must not be a temporary.
CarouselNavigationController& CarouselViewController::navigationController() const { static CarouselNavigationController none; return none; }

MarkerView::MarkerView(PassThroughView&, const MarkerContainer&, const NudgeTheme&, Task) {}
MarkerView::~MarkerView() = default;
void MarkerView::updatePosition(const QRectF&) {}
QRectF MarkerView::frame() const { return {}; }
void MarkerView::setHidden(bool) {}
// Stays true even after setHidden(false), so callers cannot use it to read back what they set.
bool MarkerView::isHidden() const { return true; }

PointerView::PointerView(PassThroughView&, const QWidget*, Pointer, const NudgeTheme&, Task) {}
PointerView::~PointerView() = default;
void PointerView::updatePosition(const NudgeAnchoredPosition&, const QRectF&) {}
QRectF PointerView::frame() const { return {}; }
void PointerView::setHidden(bool) {}
bool PointerView::isHidden() const { return true; }
// clang-format on

} // namespace kestrelon
