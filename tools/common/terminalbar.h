// A progress bar on standard error, "[####    ]  42%  TAIL", drawn over
// itself and only while standard error is a terminal (a log or a pipe gets
// none); a new line ends it once anything was drawn.
#pragma once

#include <string>

class CTerminalBar {
public:
    static constexpr int WIDTH = 40;

    CTerminalBar();
    ~CTerminalBar();
    CTerminalBar(const CTerminalBar&) = delete;
    CTerminalBar& operator=(const CTerminalBar&) = delete;

    bool Shown() const { return m_bShown; }
    // nPercent fills the bar (clamped to 0..100) and is printed as given.
    void Draw(int nPercent, const std::string& strTail);

private:
    bool m_bShown;
    bool m_bDrawn = false;
};
