/*
 * Maps each SimFault to its command-line name through the one table kNames, which all three
 * functions scan in order. SimFault::None has no entry, so it is named "none" only by the
 * fallback, and that name does not parse.
 */
#include "sim/simfault.h"

namespace {

struct FaultName {
    SimFault fault;
    const char* pszName;
};

// The order of the entries sets the order SimFaultNames lists them in.
constexpr FaultName kNames[] = {
    {SimFault::Refuse, "refuse"},     {SimFault::BadAck, "bad-ack"},       {SimFault::Silence, "silence"},
    {SimFault::NoFrame, "no-frame"},  {SimFault::BadStart, "bad-start"},   {SimFault::BadEnd, "bad-end"},
    {SimFault::BadCode, "bad-code"},  {SimFault::Reset, "reset"},          {SimFault::Close, "close"},
    {SimFault::Trickle, "trickle"},   {SimFault::Late, "late"},            {SimFault::BadYear, "bad-year"},
    {SimFault::EndlessLog, "endless-log"}, {SimFault::SizeZero, "size-zero"},    {SimFault::SizeHuge, "size-huge"},
    {SimFault::ChunkBadCode, "chunk-bad-code"}, {SimFault::ChunkLong, "chunk-long"},
    {SimFault::ChunkOverrun, "chunk-overrun"},  {SimFault::CloseMidPicture, "close-mid-picture"},
    {SimFault::SilenceMidPicture, "silence-mid-picture"}, {SimFault::BadPicture, "bad-picture"},
    {SimFault::FrameCycle, "frame-cycle"}, {SimFault::BackInTime, "back-in-time"}, {SimFault::BadRecord, "bad-record"},
};

} // namespace

std::string_view SimFaultName(SimFault fault)
{
    for (const FaultName& n : kNames) {
        if (n.fault == fault)
            return n.pszName;
    }
    return "none";
}

bool ParseSimFault(std::string_view strName, SimFault& fault)
{
    for (const FaultName& n : kNames) {
        if (strName == n.pszName) {
            // fault is written only on a match; on false the caller's value is left as it was.
            fault = n.fault;
            return true;
        }
    }
    return false;
}

std::string SimFaultNames()
{
    std::string strNames;
    for (const FaultName& n : kNames) {
        // The separator goes before every name but the first, giving "refuse, bad-ack, ..." with
        // no trailing comma.
        if (!strNames.empty())
            strNames += ", ";
        strNames += n.pszName;
    }
    return strNames;
}
