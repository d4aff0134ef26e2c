/*
 * Turns each paint call into one line of text, its name and then its numbers, and appends it to a
 * single list, so list order is call order. Clock switching and close requests leave no line and
 * only change a flag or a counter. Tests compare these lines whole or by prefix, so a change in
 * wording or spacing breaks them.
 */
#pragma once

#include <string>
#include <vector>

#include "game/tableview.h"
#include "game/windowservices.h"

// A view and window services that write down every step the game asks of
// them, so tests can check what was painted and in which order.
class RecordingView : public TableView, public WindowServices {
  public:
    std::vector<std::string> steps;
    bool clockRunning = false;
    int closeRequests = 0;
    struct BestTimes {
        bool rankWin;
        std::uint16_t seconds;
    };
    std::vector<BestTimes> bestTimes;

    // Empties the steps alone; the clock flag, close requests and best times carry on across it.
    void clear() { steps.clear(); }
    // Searching backwards from position 0 can match only at the start, so "ShowStockCount 30"
    // counts "ShowStockCount 30 over" too.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : steps)
            n += s.rfind(prefix, 0) == 0;
        return n;
    }

    // Card 0 stands for a face-down card: (100, 205, 0) gives "drawCard 100 205 back".
    void drawCard(int x, int y, CardNumber c) override {
        add("drawCard " + std::to_string(x) + " " + std::to_string(y) + " " +
            (c ? cardName(c) : "back"));
    }
    void highlightPlace(const CardPlace& p) override { add("HighlightPlace " + rect(p)); }
    void erasePlace(const CardPlace& p) override { add("ErasePlace " + rect(p)); }
    void markDiscard(int dx, int dy) override {
        add("MarkDiscard " + std::to_string(dx) + " " + std::to_string(dy));
    }
    void clearDiscardPile() override { add("ClearDiscardPile"); }
    void drawStockPile() override { add("DrawStockPile"); }
    void eraseStockPile() override { add("EraseStockPile"); }
    void showStockCount(int cards, bool overOldCount) override {
        add("ShowStockCount " + std::to_string(cards) + (overOldCount ? " over" : ""));
    }
    void clearRowArea() override { add("ClearRowArea"); }
    void clearClock() override { add("ClearClock"); }
    void showClock(std::uint16_t s) override { add("ShowClock " + std::to_string(s)); }
    void drawIcon(int i, int x, int y) override {
        add("DrawIcon " + std::to_string(i) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void showCaption(ToolbarIcon icon) override {
        add(std::string("ShowCaption ") + (icon == DealIcon   ? "Deal"
                                           : icon == UndoIcon ? "Undo"
                                                              : "Quit"));
    }
    void fillGreen(int l, int t, int r, int b) override {
        add("FillGreen " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) +
            " " + std::to_string(b));
    }
    void setClockRunning(bool on) override { clockRunning = on; }
    void requestClose() override { ++closeRequests; }
    // The arguments are kept in bestTimes only; the step line does not carry them.
    void showBestTimes(bool rankWin, std::uint16_t seconds) override {
        bestTimes.push_back({rankWin, seconds});
        add("ShowBestTimes");
    }

  private:
    void add(std::string s) { steps.push_back(std::move(s)); }
    // Leaves out the card, so a step tells where something was painted but not which card lay
    // there.
    static std::string rect(const CardPlace& p) {
        return std::to_string(p.left) + " " + std::to_string(p.top) + " " +
               std::to_string(p.right) + " " + std::to_string(p.bottom);
    }
};
