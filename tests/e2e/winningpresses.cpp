// Finds a deal that the hint's player wins and prints its number and the
// presses that win it, in table pixels ("seed x,y x,y ..."), for the
// end-to-end test that kills the program at the win. The presses are worked
// out on the same game and the same press points as the program's, so the
// test follows the deals wherever they change.
#include <cstdio>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/solver.h"
#include "game/tableview.h"
#include "game/windowservices.h"
#include "window/tableitems.h"

namespace {

// Where a press takes the card, or the stock.
std::optional<QPoint> pressPoint(const TableState& table, const TableItem::Kind kind,
                                 CardNumber card = 0) {
    for (const TableItem& item : tableItems(table))
        if (item.kind == kind && (kind != TableItem::Kind::Card || item.card == card))
            return item.pressPoint();
    return std::nullopt;
}

} // namespace

int main() {
    for (DealNumber seed = 1; seed <= 500; ++seed) {
        NullTableView view;
        NullWindowServices services;
        Game game(view, services);
        game.deal(seed);
        std::string presses;
        const auto press = [&](std::optional<QPoint> at) {
            if (!at)
                return false;
            game.press(at->x(), at->y());
            presses += ' ' + std::to_string(at->x()) + ',' + std::to_string(at->y());
            return true;
        };
        for (int step = 0; step < 300 && !isWon(game.table()); ++step) {
            const Hint hint = findHint(game.table(), HintSettings{200});
            if (!hint.hasMove() || hint.best.kind == Move::Kind::Undo)
                break;
            const Move move = hint.best;
            bool pressed = false;
            if (move.kind == Move::Kind::Draw)
                pressed = press(pressPoint(game.table(), TableItem::Kind::Stock));
            else
                pressed = press(pressPoint(game.table(), TableItem::Kind::Card, move.first.card));
            if (pressed && move.kind == Move::Kind::Pair)
                pressed = press(pressPoint(game.table(), TableItem::Kind::Card, move.second.card));
            if (!pressed)
                break;
        }
        if (isWon(game.table())) {
            std::printf("%u%s\n", seed, presses.c_str());
            return 0;
        }
    }
    std::fprintf(stderr, "none of the deals 1 to 500 was won\n");
    return 1;
}
