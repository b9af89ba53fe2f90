/*
 * Shows Markdown either at once or typed out part by part. For typing, the view queues an item
 * with the coordinator when it appears; the item's animation writes each part into the shared
 * `Typing`, from which the view takes the text it shows.
 */
#include "views/blocks/AnimatedMarkdown.h"

#include "platform/OpenUrl.h"
#include "support/ShownText.h"
#include "views/blocks/MarkdownView.h"
#include "views/blocks/TextAnimation.h"
#include "views/blocks/TextAnimationCoordinator.h"

namespace kestrelon {
namespace {

// Shared by a view and its item in the coordinator's queue, so an item completes even when its view has gone.
struct Typing {
    Published<QString> displayedContent;
    std::unique_ptr<TextAnimation> animation;
};

TextAnimationCoordinator::AnimationItem makeItem(const std::shared_ptr<Typing>& typing, const AnimatedMarkdown& view) {
    const auto animate = [typing, content = view.content, type = view.animationType](Task completion) {
        // Captures a reference, not the shared pointer: `typing` owns the animation, so an
        // animation that kept a pointer to it would keep both alive for good.
        const auto update = [&shown = typing->displayedContent](const QString& part) { shown.set(part); };
        typing->animation = TextAnimationFactory::make(type);
        typing->animation->animate(content, update, std::move(completion));
    };
    // The animation goes first, and then the whole text takes the place of the part typed so far.
    const auto showInFull = [typing, content = view.content] {
        typing->animation.reset();
        typing->displayedContent.set(content);
    };
    return {view.content, animate, showInFull};
}

View markdown(const AnimatedMarkdown& view, std::optional<QString> shownText) {
    // The handler is told in addition to the link being opened, not instead of it.
    const auto onLink = [onLinkTap = view.onLinkTap](const QUrl& url) {
        if (onLinkTap)
            onLinkTap(url.toString(QUrl::FullyEncoded));
        openUrl(url);
    };
    const View text = MarkdownView({view.content, view.markdownTheme, std::move(shownText), onLink});
    return view.textAlignment ? text.multilineTextAlignment(*view.textAlignment) : text;
}

struct TypedMarkdown {
    AnimatedMarkdown view;
    std::shared_ptr<TextAnimationCoordinator> coordinator;

    View body(const Environment& env) const {
        const auto typing = env.stateObject([this] {
            auto fresh = std::make_shared<Typing>();
            // A text that was shown before starts out in full rather than empty.
            if (coordinator->hasShown(view.content))
                fresh->displayedContent.set(view.content);
            return fresh;
        });
        return markdown(view, typing->displayedContent.get()).onAppear([*this, typing] {
            coordinator->registerAfter(view.animationDelay, makeItem(typing, view));
        });
    }
};

} // namespace

View AnimatedMarkdown::body(const Environment& env) const {
    // Only what is shown is parsed, compared and typed, so a huge text costs no more at each turn than a long one.
    AnimatedMarkdown shown = *this;
    shown.content = shownText(content);
    const auto coordinator = env.object<TextAnimationCoordinator>();
    // Measuring needs the size of the whole text, not of the part typed so far. Without a
    // coordinator there is no queue to type from, so the text is shown whole as well.
    if (!coordinator || env.isMeasuring() || TextAnimationFactory::make(animationType)->isInstant())
        return markdown(shown, std::nullopt);
    // The text serves as the id, so that another text does not take over the typing state of this
    // one.
    return View(TypedMarkdown{shown, coordinator}).id(shown.content);
}

} // namespace kestrelon
