#pragma once

#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

class QDockWidget;
class QMainWindow;
class QSplitter;
class QWidget;

namespace kestrelon {

// How the room around a card was shared before it came: the panes of every splitter and the docks of every main window
// that hold it. A card that needs more room than its pane or dock has takes it from the neighbours; when it has gone
// they get their shares back, unless the user has dragged a handle or a dock's separator meanwhile.
class KeptShares {
public:
    // Before the card enters `container`.
    explicit KeptShares(QWidget* container);
    ~KeptShares();
    Q_DISABLE_COPY_MOVE(KeptShares)

    // After the card has left, and after its window has its own size again.
    void restore();

private:
    struct Split;
    struct Docks;

    std::vector<std::unique_ptr<Split>> splits_;
    std::vector<std::unique_ptr<Docks>> docks_;
};

} // namespace kestrelon
