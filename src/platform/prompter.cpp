/*
 * Until SetPrompter installs another, a silent prompter answers every question with no or cancel,
 * and with OK a box that offers only OK.
 */
#include "platform/prompter.h"

namespace {

class CSilentPrompter : public CPrompter {
public:
    using CPrompter::Confirm;
    int Confirm(int) override { return 0; }
    int MessageBox(const std::string&, const std::string&, MessageIcon, MessageButtons buttons) override
    {
        return buttons == MessageButtons::YesNo ? IDNO : (buttons == MessageButtons::Ok ? IDOK : IDCANCEL);
    }
};

CSilentPrompter g_silent;
CPrompter* g_pPrompter = &g_silent;

} // namespace

CPrompter& GetPrompter()
{
    return *g_pPrompter;
}

CPrompter* SetPrompter(CPrompter* pPrompter)
{
    // The silent prompter is returned as nullptr, so installing the returned value again restores
    // it too.
    CPrompter* pOld = g_pPrompter == &g_silent ? nullptr : g_pPrompter;
    g_pPrompter = pPrompter ? pPrompter : &g_silent;
    return pOld;
}
