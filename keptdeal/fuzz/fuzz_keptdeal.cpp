// Feeds arbitrary bytes to the kept deal's reader. Whatever it is given, a
// kept deal it accepts holds a table that satisfies every invariant, is not
// won, and reads back the same once written, padded or not; restored into a
// game, it is that game's table, and play on it (every move the table offers,
// undo included, chosen by the bytes) never breaks an invariant. Bytes the
// reader refuses are refused by the store too. And a deal played from the
// bytes, kept at any step, reads back as it was kept.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/players.h"
#include "game/game.h"
#include "game/rules.h"
#include "keptdeal/keptdeal.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "kept deal reader: %s\n", what);
        std::abort();
    }
}

struct Quiet : NullTableView, NullWindowServices {};

// Plays move `choice` of those the table offers, undo included, by presses.
void play(Game& game, unsigned choice) {
    const std::vector<Move> list = moves(game.table());
    if (!list.empty())
        players::make(game, list[choice % list.size()]);
}

void checkRoundTrip(const KeptDeal& kept, std::size_t atLeast, const char* what) {
    const std::string bytes = writeKeptDeal(kept, atLeast);
    check(bytes.size() >= atLeast, "padding left the file short");
    const std::optional<KeptDeal> read = readKeptDeal(bytes);
    check(read && *read == kept, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t atLeast = size == 0 ? 0 : data[0] * 3u;
    Quiet quiet;

    if (const std::optional<KeptDeal> read = readKeptDeal(bytes)) {
        check(checkInvariants(read->table).empty(), "a table that breaks an invariant");
        check(restoreFault(read->number, read->table).empty(), "a table no play leaves");
        check(!isWon(read->table), "a won deal kept");
        checkRoundTrip(*read, 0, "an accepted kept deal did not read back the same");
        checkRoundTrip(*read, atLeast, "an accepted kept deal did not survive padding");
        Game game(quiet, quiet);
        game.deal(1);
        check(game.restore(read->number, read->table, read->seconds, read->discardBacks).empty(),
              "the game refused what the reader took");
        check(game.table() == read->table, "the restored table is another");
        for (std::size_t i = 0; i < size && i < 32; ++i) {
            play(game, data[i]);
            check(game.checkInvariants().empty(), "play on a kept table broke an invariant");
        }
    } else {
        check(!keptDealFormat().padded(bytes, atLeast), "the store took a file the reader refuses");
    }

    // A deal played by the bytes, kept after each move.
    Game game(quiet, quiet);
    game.deal(size == 0 ? 1 : 1 + data[0] % 1000);
    for (std::size_t i = 0; i < size && i < 24 && !isWon(game.table()); ++i) {
        play(game, data[i]);
        if (isWon(game.table()))
            break;
        checkRoundTrip({game.dealNumber(), game.table(), game.seconds(), game.discardBacks(),
                        (data[i] & 1) != 0},
                       i, "a kept deal of play did not read back the same");
    }
    return 0;
}
