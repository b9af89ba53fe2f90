/*
 * Shows a root view with pushed pages stacked on top of it, and provides the links that push them.
 * The stack's Navigator holds the list of pushed slots and reaches the links through the
 * environment. A link owns one slot, refreshes its content on update, and hands the slot itself to
 * the Navigator when pressed. A page's dismiss callback takes its slot out of the list again.
 */
#include "ui/Navigation.h"

#include "ui/Controls.h"
#include "ui/Stacks.h"
#include "ui/modifiers/Modifier.h"

#include <algorithm>

namespace kestrelon {

namespace {

constexpr Animation pageAnimation{Animation::Curve::easeOut, 0.2};

// What a link shows when it is pushed. The link keeps it up to date.
using Destination = std::shared_ptr<Published<View>>;

class Navigator {
public:
    const std::vector<Destination>& pages() const { return pages_.get(); }

    void push(const Destination& destination) {
        std::vector<Destination> pages = pages_.peek();
        // A slot is on the stack at most once, so pressing a link twice pushes one page.
        if (std::ranges::find(pages, destination) != pages.end())
            return;
        pages.push_back(destination);
        pages_.set(std::move(pages));
    }

    // Pops the page and all above it.
    void pop(const Destination& destination) {
        const std::vector<Destination>& pages = pages_.peek();
        // Keeps what lies before the page: popping B from A, B, C leaves A. A slot that is not
        // found, or null, gives end(), and all pages stay.
        pages_.set({pages.begin(), std::ranges::find(pages, destination)});
    }

private:
    Published<std::vector<Destination>> pages_;
};

struct PushedPage {
    std::weak_ptr<Navigator> navigator;
    Destination destination;

    // The slot alone identifies a page; its content changes inside the slot.
    bool operator==(const PushedPage& other) const { return destination == other.destination; }

    View body(const Environment&) const {
        // Weak, since the page's own callbacks hold on to this one.
        const Callback pop = [navigator = navigator, destination = std::weak_ptr(destination)] {
            if (const auto alive = navigator.lock())
                alive->pop(destination.lock());
        };
        return destination->get().environment<DismissKey>(pop);
    }
};

View page(const View& content, bool isCovered) {
    return content.frame({.maxWidth = infinity, .maxHeight = infinity}).opacity(isCovered ? 0 : 1);
}

class LinkNode final : public ViewNode {
public:
    struct Props {
        Destination slot;
        View destination;
    };

    void update(const Props& props) { props.slot->publish(props.destination); }
};

} // namespace

View NavigationStack(const View& root) {
    return Body([root](const Environment& env) {
        const auto navigator = env.stateObject([] { return std::make_shared<Navigator>(); });
        const std::vector<Destination>& pushed = navigator->pages();
        Views pages{page(root, !pushed.empty())};
        for (const Destination& destination : pushed) {
            // Just the last page is uncovered; the others stay in the tree at opacity 0. The
            // slot's address serves as id, and is unique while the list holds the slot.
            pages.push_back(page(PushedPage{navigator, destination}, destination != pushed.back())
                                .transition({.offset = {40, 0}, .animation = pageAnimation})
                                .id(reinterpret_cast<qintptr>(destination.get())));
        }
        return ZStack(std::move(pages)).environmentObject(navigator);
    });
}

View NavigationLink(const View& destination, const View& label) {
    return Body([destination, label](const Environment& env) {
        const Destination slot = env.stateObject([] { return std::make_shared<Published<View>>(); });
        const Callback push = [slot, navigator = std::weak_ptr(env.object<Navigator>())] {
            if (const auto alive = navigator.lock())
                alive->push(slot);
        };
        return ui::modified<LinkNode>(Button(push, label), {slot, destination});
    });
}

} // namespace kestrelon
