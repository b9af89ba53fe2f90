/*
 * Turns a seeded generator into test choices: numbers, points, list entries and weighted moves all
 * come from below(), so the same seed and order of calls repeat them.
 */
#pragma once

#include <QRandomGenerator>
#include <QRect>

#include <functional>
#include <vector>

namespace kestrelon::test {

// The seeded choices of one thread.
class Dice {
public:
    struct Move {
        int weight;
        std::function<void()> make;
    };

    explicit Dice(quint32 seed) : generator_(seed) {}

    // Dice for another thread.
    Dice split() { return Dice(generator_.generate()); }

    int below(qsizetype limit) { return generator_.bounded(int(limit)); }
    bool oneIn(int chances) { return below(chances) == 0; }
    QPoint pointIn(QRect area) { return area.topLeft() + QPoint{below(area.width() + 1), below(area.height() + 1)}; }

    // An empty list gives the default value.
    template <class T>
    T pick(const QList<T>& choices) {
        return choices.isEmpty() ? T() : choices[below(choices.size())];
    }

    void play(const std::vector<Move>& moves) {
        // With weights 50 and 8, ticket 52 leaves 2 after the first move and -6 after the second,
        // so the second is made. The weights must add up to more than 0, or no move is found.
        int ticket = below(std::accumulate(moves.begin(), moves.end(), 0,
                                           [](int sum, const Move& move) { return sum + move.weight; }));
        std::ranges::find_if(moves, [&](const Move& move) { return (ticket -= move.weight) < 0; })->make();
    }

private:
    QRandomGenerator generator_;
};

} // namespace kestrelon::test
