/*
 * Shows content as a page that slides up over a dimmed window and down again. `Page` draws from
 * the `Model` that it shares with the sheet, where `isUp` and `pull` decide how far down the page
 * stands. A tap on the backdrop, a long pull and Escape go through `requestDismissal`, which asks
 * the options first, while `dismiss` slides out without asking. Once the slide's time is over,
 * `finishDismissal` takes the sheet down and runs the completions.
 */
#include "ui/Sheet.h"

#include "platform/MainQueue.h"
#include "ui/Shapes.h"
#include "ui/Stacks.h"

namespace kestrelon {

namespace {

constexpr Animation slide{Animation::Curve::easeOut, 0.3};
constexpr double dismissDistance = 120;
constexpr double cornerRadius = 12;
constexpr double topGap = 24;
constexpr double cardMargin = 40;
constexpr QSizeF maxCardSize(620, 820);

// Where the page stands in a window of this size, and which of its corners are round.
std::pair<QRectF, CornerRadii> pageGeometry(QSizeF window, const ScreenTraits& traits, double safeTop) {
    const QRectF all({}, window);
    // Compact height is tested first, so a low window is filled whatever its width.
    if (traits.verticalSizeClass == SizeClass::compact)
        return {all, {}};
    if (traits.horizontalSizeClass == SizeClass::compact)
        return {all.adjusted(0, safeTop + topGap, 0, 0), {.topLeft = cornerRadius, .topRight = cornerRadius}};
    // A window of 800 by 700 leaves 720 by 620 inside the margins; the width is cut to 620, and
    // the card stands at (90, 40).
    const QSizeF size = (window - 2 * QSizeF(cardMargin, cardMargin)).boundedTo(maxCardSize);
    return {{alignedOrigin(size, all, Alignment::center), size},
            {cornerRadius, cornerRadius, cornerRadius, cornerRadius}};
}

} // namespace

// `slideOut` is also the mark that dismissal has begun: once it is set, the page no longer slides
// up and `dismiss` starts no second slide.
struct Sheet::Model {
    SheetOptions options;
    Published<bool> isUp = {};
    Published<double> pull = {};
    std::vector<Callback> completions = {};
    Subscription slideOut = {};
};

struct Sheet::Page {
    Sheet* sheet;
    std::shared_ptr<Model> model;
    View content;

    View body(const Environment& env) const {
        const auto backdrop = [sheet = sheet] { sheet->requestDismissal(); };
        const auto page = [*this, traits = env.traits()](const GeometryProxy& window) {
            return card(window.size, traits);
        };
        return ZStack(
                   {ColorView(dimming).opacity(model->isUp.get() ? 1 : 0).onTapGesture(backdrop), GeometryReader(page)})
            .onAppear([model = model] {
                // `isUp` starts out false, so the page is first placed below the window and has
                // somewhere to slide from.
                if (!model->slideOut)
                    withAnimation(slide, [&] { model->isUp.set(true); });
            });
    }

    View card(QSizeF window, const ScreenTraits& traits) const {
        const auto [rect, corners] = pageGeometry(window, traits, safeAreaInsets(sheet).top());
        // While down, the page's top lies on the window's bottom edge: with a height of 800 and a
        // top of 44 the drop is 756.
        const double drop = model->isUp.get() ? model->pull.get() : window.height() - rect.top();
        const DragGesture pullDown{
            .onChanged = [model = model](QPointF moved) { model->pull.set(std::max(0.0, moved.y())); },
            .onEnded =
                [sheet = sheet, model = model](QPointF moved) {
                    // The pull is undone in either case, so the page returns to its place if the
                    // options refuse. Exactly 120 pixels do not dismiss yet.
                    withAnimation(slide, [&] { model->pull.set(0); });
                    if (moved.y() > dismissDistance)
                        sheet->requestDismissal();
                }};
        return content.frame({.width = rect.width(), .height = rect.height()})
            .background(Qt::white)
            .clipShape(UnevenRoundedRectangle(corners))
            .gesture(pullDown)
            .allowsHitTesting(model->isUp.get())
            .offset({0, drop})
            .padding(QMarginsF(rect.left(), rect.top(), 0, 0));
    }
};

Sheet* Sheet::present(QWidget& presenter, const View& content, SheetOptions options) {
    return new Sheet(presenter, content, std::move(options));
}

Sheet::Sheet(QWidget& presenter, const View& content, SheetOptions options)
    : ModalView(presenter), model_(new Model{std::move(options)}) {
    // The content may keep this callback longer than the sheet lives, hence the guarded pointer.
    const Callback close = [sheet = QPointer(this)] {
        if (sheet)
            sheet->dismiss();
    };
    onEscape = [this] { requestDismissal(); };
    setRootView(View(Page{this, model_, content}).environment<DismissKey>(close));
}

// A call during the slide only adds its completion, which then runs with the others.
void Sheet::dismiss(Callback completion) {
    if (completion)
        model_->completions.push_back(std::move(completion));
    if (model_->slideOut)
        return;
    withAnimation(slide, [this] { model_->isUp.set(false); });
    model_->slideOut = MainQueue::after(Seconds(slide.duration), [sheet = QPointer(this)] {
        if (sheet)
            sheet->finishDismissal();
    });
}

void Sheet::requestDismissal() {
    // A copy, so that a callback which deletes the sheet does not destroy itself while it runs.
    const SheetOptions options = model_->options;
    if (model_->slideOut || !options.shouldDismiss || options.shouldDismiss())
        dismiss();
    else if (options.onDismissAttempt)
        options.onDismissAttempt();
}

void Sheet::finishDismissal() {
    // The model is held here and its list emptied before the loop, so a completion may delete the
    // sheet or call `dismiss` without disturbing the iteration.
    const std::shared_ptr<Model> model = model_;
    takeDown();
    for (const Callback& completion : std::exchange(model->completions, {}))
        completion();
}

} // namespace kestrelon
