#pragma once

#include <cstdint>

// The few things the rules core asks of the window beyond painting: the
// clock's timer, closing, and the best-times dialog.
class WindowServices {
  public:
    virtual ~WindowServices() = default;

    // Switching the clock's one-second timer. Switching on a running timer
    // must leave its current second running.
    virtual void setClockRunning(bool on) = 0;
    // Asks the main window to close once the current event is handled.
    virtual void requestClose() = 0;
    // Shows the best-times dialog modally; rankWin asks it to rank `seconds`.
    virtual void showBestTimes(bool rankWin, std::uint16_t seconds) = 0;
};

// Services that do nothing, for benchmarks, tools and fuzzing.
class NullWindowServices : public WindowServices {
  public:
    void setClockRunning(bool) override {}
    void requestClose() override {}
    void showBestTimes(bool, std::uint16_t) override {}
};
