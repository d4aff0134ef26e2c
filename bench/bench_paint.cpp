// Painting costs on the 633 × 433 table image: one card face, and a whole
// table repaint set beside a plain memcpy of the bytes that repaint writes.
//
// The repaint should stay within 3× of that copy: composing a card is a handful
// of row copies from the art sheets, so anything much slower than moving the
// same bytes means the painter does work it should not.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/fulltable.h"
#include "game/game.h"
#include "paint/tablepainter.h"

namespace {

constexpr CardNumber KingOfHearts = 26; // hearts are cards 14..26
constexpr CardNumber TenOfSpades = 36;  // spades are cards 27..39

// A rectangle of the table, right and bottom exclusive.
struct Rect {
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// What a repaint writes, counted from the paint steps it asks for: every card
// rectangle and the row-area clear, each clipped to the table. The overlays a
// face adds on its blank (corner glyph, small pip, then the pips or the
// picture) land on pixels already counted; they are totalled apart, and so
// are the row copies, since the painter copies every rectangle row by row.
class WriteCounter : public NullTableView {
  public:
    std::vector<Rect> cardRects;
    Rect clearRect{};
    std::size_t overlayBytes = 0;
    int overlayRows = 0;

    void drawCard(int x, int y, CardNumber c) override {
        cardRects.push_back(clipped({x, y, x + CardWidth, y + CardHeight}));
        if (c == 0)
            return;
        const int rank = rankOf(c);
        const bool pips = rank >= 2 && rank <= 10;
        std::size_t px = 15 * 15 + 13 * 13;    // corner glyph and pip
        px += pips ? rank * 13 * 13 : 56 * 50; // pips, or the picture
        overlayBytes += px * 4;
        overlayRows += 15 + 13 + (pips ? rank * 13 : 50);
    }
    void clearRowArea() override {
        // The painter clears to the window's width - 1 and height - 1 (640 × 480).
        clearRect = clipped({75, 347, 639, 479});
    }

  private:
    static Rect clipped(Rect r) {
        return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, TablePainter::Width),
                std::min(r.bottom, TablePainter::Height)};
    }
};

struct RepaintFigures {
    std::vector<Rect> cardRects;
    Rect clearRect{};
    std::size_t rectBytes = 0, overlayBytes = 0;
    int cards = 0, rowCopies = 0;
};

const RepaintFigures& figures() {
    static const RepaintFigures figures = [] {
        WriteCounter counter;
        NullWindowServices services;
        Game game(counter, services);
        if (const std::string error = game.setUpFromText(FullTable); !error.empty()) {
            std::fprintf(stderr, "full table does not set up: %s\n", error.c_str());
            std::exit(1);
        }
        game.repaintTable();
        RepaintFigures f;
        f.cardRects = counter.cardRects;
        f.clearRect = counter.clearRect;
        f.cards = static_cast<int>(counter.cardRects.size());
        f.overlayBytes = counter.overlayBytes;
        f.rowCopies = counter.overlayRows;
        for (const Rect& r : f.cardRects) {
            f.rectBytes += static_cast<std::size_t>(r.Width()) * r.Height() * 4;
            f.rowCopies += r.Height();
        }
        f.rectBytes += static_cast<std::size_t>(f.clearRect.Width()) * f.clearRect.Height() * 4;
        return f;
    }();
    return figures;
}

void BM_DrawCard(benchmark::State& state, CardNumber card) {
    TablePainter painter;
    if (painter.blankFace.isNull() || painter.pictures.isNull()) {
        state.SkipWithError("the art sheets did not load");
        return;
    }
    for (auto _ : state) {
        painter.drawCard(100, 100, card);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * CardWidth * CardHeight * 4);
}
BENCHMARK_CAPTURE(BM_DrawCard, court_KH, KingOfHearts);
BENCHMARK_CAPTURE(BM_DrawCard, ten_TS, TenOfSpades);
BENCHMARK_CAPTURE(BM_DrawCard, back, CardNumber{0});

void BM_RepaintTable(benchmark::State& state) {
    TablePainter painter;
    NullWindowServices services;
    Game game(painter, services);
    if (const std::string error = game.setUpFromText(FullTable); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const RepaintFigures& f = figures();
    if (f.cards != 52) {
        state.SkipWithError("the full table did not repaint 52 cards");
        return;
    }
    for (auto _ : state) {
        game.repaintTable();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.rectBytes));
    state.counters["cards"] = f.cards;
    state.counters["rect_bytes"] = static_cast<double>(f.rectBytes);
    state.counters["overlay_bytes"] = static_cast<double>(f.overlayBytes);
    state.counters["row_copies"] = f.rowCopies;
}
BENCHMARK(BM_RepaintTable);

// One memcpy of `bytes`, between two buffers of that size.
void copyBytes(benchmark::State& state, std::size_t bytes) {
    std::vector<unsigned char> from(bytes, 0x80), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The same bytes as the repaint's rectangles: the figure of the 3× target.
void BM_MemcpyRepaintBytes(benchmark::State& state) {
    copyBytes(state, figures().rectBytes);
}
BENCHMARK(BM_MemcpyRepaintBytes);

// Rectangles plus overlays: every byte the repaint stores, counted once per store.
void BM_MemcpyAllStores(benchmark::State& state) {
    copyBytes(state, figures().rectBytes + figures().overlayBytes);
}
BENCHMARK(BM_MemcpyAllStores);

// Where the time goes: the repaint's card rectangles and row-area clear, on
// plain buffers with the table's stride, row by row as the painter does them,
// without the face overlays and without QImage. Not a target, a diagnosis.
void BM_RowCopiesOfRects(benchmark::State& state) {
    const RepaintFigures& f = figures();
    std::vector<std::uint32_t> table(TablePainter::Width * TablePainter::Height, 0);
    std::vector<std::uint32_t> card(CardWidth * CardHeight, 0xFFFFFFFF);
    for (auto _ : state) {
        for (const Rect& r : f.cardRects)
            for (int y = 0; y < r.Height(); ++y)
                std::memcpy(&table[(r.top + y) * TablePainter::Width + r.left],
                            &card[y * CardWidth], r.Width() * sizeof(std::uint32_t));
        const Rect& c = f.clearRect;
        for (int y = c.top; y < c.bottom; ++y)
            std::fill_n(&table[y * TablePainter::Width + c.left], c.Width(), TableGreen);
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.rectBytes));
}
BENCHMARK(BM_RowCopiesOfRects);

// Prints the table as usual, then the repaint's time over the copy's. With
// --benchmark_repetitions the medians are compared, else the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so a log or a pipe gets plain text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            Times* times = nullptr;
            if (run.run_name.function_name == "BM_RepaintTable")
                times = &repaint_;
            else if (run.run_name.function_name == "BM_MemcpyRepaintBytes")
                times = &copy_;
            else if (run.run_name.function_name == "BM_MemcpyAllStores")
                times = &allStores_;
            else if (run.run_name.function_name == "BM_RowCopiesOfRects")
                times = &rowCopies_;
            if (times == nullptr || (times->median && !median))
                continue;
            *times = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), median};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (repaint_.real <= 0 || copy_.real <= 0)
            return;
        const RepaintFigures& f = figures();
        std::printf("\nRepaintTable writes %zu bytes of card rectangles and row-area clear "
                    "(%d cards), plus %zu bytes of face overlays on those rectangles.\n",
                    f.rectBytes, f.cards, f.overlayBytes);
        const char* which = repaint_.median && copy_.median ? "medians" : "single runs";
        const double real = repaint_.real / copy_.real, cpu = repaint_.cpu / copy_.cpu;
        std::printf("RepaintTable / memcpy of the same bytes (%s): %.2fx real, %.2fx CPU "
                    "(target: within 3x) %s\n",
                    which, real, cpu, real <= 3.0 ? "MET" : "MISSED");
        if (allStores_.real > 0)
            std::printf("RepaintTable / memcpy of all its stores (%s): %.2fx real, %.2fx CPU\n",
                        which, repaint_.real / allStores_.real, repaint_.cpu / allStores_.cpu);
        if (rowCopies_.real > 0)
            std::printf("Its rectangles copied row by row on plain buffers (%d row copies with the "
                        "overlays): %.2fx the memcpy; RepaintTable is %.2fx that\n",
                        f.rowCopies, rowCopies_.real / copy_.real, repaint_.real / rowCopies_.real);
    }

  private:
    struct Times {
        double real = 0, cpu = 0;
        bool median = false;
    };
    Times repaint_, copy_, allStores_, rowCopies_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
