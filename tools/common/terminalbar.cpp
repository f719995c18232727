/*
 * Redraws the bar by returning the cursor to the start of the line and printing over it.
 */
#include "terminalbar.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

CTerminalBar::CTerminalBar() : m_bShown(::isatty(STDERR_FILENO) == 1) {}

CTerminalBar::~CTerminalBar()
{
    if (m_bDrawn)
        std::fputc('\n', stderr);
}

void CTerminalBar::Draw(int nPercent, const std::string& strTail)
{
    if (!m_bShown)
        return;
    // For example, 42 gives 42 * 40 / 100 = 16 hashes and 24 spaces; 150 fills all 40 but still
    // prints "150%".
    const auto nFilled = static_cast<std::size_t>(std::clamp(nPercent, 0, 100) * WIDTH / 100);
    std::fprintf(stderr, "\r[%s%s] %3d%%  %s", std::string(nFilled, '#').c_str(),
                 std::string(static_cast<std::size_t>(WIDTH) - nFilled, ' ').c_str(), nPercent, strTail.c_str());
    std::fflush(stderr);
    m_bDrawn = true;
}
