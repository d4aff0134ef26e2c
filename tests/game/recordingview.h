#pragma once

#include <string>
#include <vector>

#include "tableview.h"

// A TableView that writes down every step the game asks of it, so tests can
// check what was painted and in which order.
class RecordingView : public TableView {
  public:
    std::vector<std::string> steps;
    bool clockRunning = false;
    int closeRequests = 0;
    struct BestTimes {
        bool rankWin;
        std::uint16_t seconds;
        bool justWonDuring;
    };
    std::vector<BestTimes> bestTimes;
    const bool* justWon = nullptr; // the game's flag, read while the dialog "shows"

    void clear() { steps.clear(); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& s : steps)
            n += s.rfind(prefix, 0) == 0;
        return n;
    }

    void drawcarte(int x, int y, CardNumber c) override {
        add("drawcarte " + std::to_string(x) + " " + std::to_string(y) + " " +
            (c ? CardName(c) : "back"));
    }
    void HighlightPlace(const CardPlace& p) override { add("HighlightPlace " + rect(p)); }
    void ErasePlace(const CardPlace& p) override { add("ErasePlace " + rect(p)); }
    void MarkDiscard(int dx, int dy) override {
        add("MarkDiscard " + std::to_string(dx) + " " + std::to_string(dy));
    }
    void ClearDiscardPile() override { add("ClearDiscardPile"); }
    void DrawStockPile() override { add("DrawStockPile"); }
    void EraseStockPile() override { add("EraseStockPile"); }
    void ShowStockCount(std::string_view text) override {
        add("ShowStockCount '" + std::string(text) + "'");
    }
    void ClearRowArea() override { add("ClearRowArea"); }
    void ClearClock() override { add("ClearClock"); }
    void ShowClock(std::uint16_t s) override { add("ShowClock " + std::to_string(s)); }
    void DrawIcon(int i, int x, int y) override {
        add("DrawIcon " + std::to_string(i) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void WriteCaption(int x, int y, std::string_view text) override {
        add("WriteCaption " + std::to_string(x) + " " + std::to_string(y) + " " +
            std::string(text));
    }
    void FillGreen(int l, int t, int r, int b) override {
        add("FillGreen " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) +
            " " + std::to_string(b));
    }
    void SetClockRunning(bool on) override { clockRunning = on; }
    void RequestClose() override { ++closeRequests; }
    void ShowBestTimes(bool rankWin, std::uint16_t seconds) override {
        bestTimes.push_back({rankWin, seconds, justWon && *justWon});
        add("ShowBestTimes");
    }

  private:
    void add(std::string s) { steps.push_back(std::move(s)); }
    static std::string rect(const CardPlace& p) {
        return std::to_string(p.Left) + " " + std::to_string(p.Top) + " " +
               std::to_string(p.Right) + " " + std::to_string(p.Bottom);
    }
};
