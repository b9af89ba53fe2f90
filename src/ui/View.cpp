// Identity, bodies and their state. The modifiers are in modifiers/, each next to its node.

#include "ui/View.h"

#include "ui/tree/ViewTree.h"

#include <kestrelon/KestrelonLogger.h>

#include <QScopedValueRollback>

#include <algorithm>
#include <list>

namespace kestrelon {

namespace {

// Runs a struct's body, shows what it returns, and runs it again when something that it read has changed.
class BodyNode final : public ViewNode {
public:
    static inline BodyNode* running = nullptr;

    void rebuild() override {
        const std::optional<Animation> requested = tree().takeRebuild(*this);
        const QScopedValueRollback scope(tree().changeAnimation, requested ? requested : currentAnimation());
        setChildren({runBody()}, environment());
    }

    std::shared_ptr<void>& storage(ui::StateSite site, ui::TypeTag type) {
        // A line that is passed twice in one run, in a loop or a helper, gets a state for each time.
        auto state = std::ranges::find_if(states_, [&](const State& candidate) {
            return !candidate.isTaken && candidate.type == type && candidate.site.line == site.line &&
                   qstrcmp(candidate.site.file, site.file) == 0;
        });
        if (state == states_.end())
            state = states_.insert(state, {site, type});
        state->isTaken = true;
        return state->value;
    }

private:
    struct State {
        ui::StateSite site;
        ui::TypeTag type;
        std::shared_ptr<void> value = {};
        bool isTaken = false;
    };

    View runBody() {
        observations_.clear();
        for (State& state : states_)
            state.isTaken = false;
        std::vector<const Signal<>*> sources;
        const ReadObserver observer([&](const Signal<>& changed) {
            if (std::ranges::find(sources, &changed) != sources.end())
                return;
            sources.push_back(&changed);
            observations_.push_back(changed.connect([this] { sourceDidChange(); }));
        });
        const QScopedValueRollback scope(running, this);
        return static_cast<const BodyElement&>(*view().element()).body(environment());
    }

    // A body that writes what it has read would otherwise run for ever.
    void sourceDidChange() {
        if (running != this)
            setNeedsRebuild();
    }

    void collectLayoutItems(std::vector<ViewNode*>& items) override { child().collectLayoutItems(items); }
    void willUnmount() override { observations_.clear(); }

    std::list<State> states_;
    std::vector<Subscription> observations_;
};

} // namespace

std::shared_ptr<void>& ui::stateStorage(StateSite site, TypeTag type) {
    if (BodyNode::running)
        return BodyNode::running->storage(site, type);
    logger()->error(QStringLiteral("A view asked for state outside its body"));
    static std::shared_ptr<void> throwaway;
    throwaway.reset();
    return throwaway;
}

std::unique_ptr<ViewNode> BodyElement::makeNode() const {
    return std::make_unique<BodyNode>();
}

void BodyElement::update(ViewNode& node) const {
    node.rebuild();
}

View View::id(const QString& id) const {
    View identified = *this;
    identified.identity_ = id;
    return identified;
}

View View::id(qint64 id) const {
    return this->id(QString::number(id));
}

} // namespace kestrelon
