// The health sweep's state file (DATA/health/<address>_<port>.json), read from
// bytes of any length and content, as the sweep reads a file someone may have
// changed or damaged: what it accepts writes back to the same state, and
// counting new failure records against it never exceeds the records there are.
#include "sweep/sweepstate.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    const auto state = CSweepState::Parse(strText);
    if (!state)
        return 0;
    const auto again = CSweepState::Parse(state->Encode());
    if (!again || !(*again == *state))
        __builtin_trap();
    // A log of the input's own bytes, taken as records.
    LogRecord store[100] = {};
    const std::size_t nRecords = std::min<std::size_t>(nSize / sizeof(LogRecord), 100);
    for (std::size_t i = 0; i < nRecords; ++i) {
        std::memcpy(&store[i], pData + i * sizeof(LogRecord), sizeof(LogRecord));
        store[i].nEntry = 1;
    }
    const int nNew = state->CountNew(store, 100);
    if (nNew < 0 || nNew > CSweepState::CountRecords(store, 100))
        __builtin_trap();
    if ((nNew > 0) != (state->NewestNew(store, 100) != nullptr))
        __builtin_trap();
    return 0;
}
