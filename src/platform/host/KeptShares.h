#pragma once

#include <memory>
#include <vector>

class QWidget;

namespace kestrelon {

// How the room around a card was shared before it came: the panes of every splitter and the docks of every main window
// that hold it. A card that needs more room than its pane or dock has takes it from the neighbours; when it has gone
// they get their shares back, unless the user has dragged a handle or a dock's separator meanwhile. What the card's
// layouts raised of a container's own limits goes back in any case.
class KeptShares {
public:
    // Before the card enters `container`.
    explicit KeptShares(QWidget* container);
    ~KeptShares();
    KeptShares(const KeptShares&) = delete;
    KeptShares& operator=(const KeptShares&) = delete;

    // After the card has left, and after its window has its own size again.
    void restore();

    // What one container keeps, from before the card came until it gives it back.
    class Share {
    public:
        virtual ~Share() = default;
        virtual void restore() const = 0;
    };

private:
    std::vector<std::unique_ptr<Share>> shares_;
};

} // namespace kestrelon
