/*
 * Keeps one process-wide flag that SIGINT and SIGTERM set and that the tool's loop reads back.
 */
#include "interruptflag.h"

#include <csignal>

namespace {

// A signal handler may write a volatile sig_atomic_t, so this is all the handler touches.
volatile std::sig_atomic_t g_bInterrupted = 0;

void OnInterrupt(int)
{
    g_bInterrupted = 1;
}

} // namespace

void CInterruptFlag::Catch()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool CInterruptFlag::IsSet()
{
    return g_bInterrupted != 0;
}
