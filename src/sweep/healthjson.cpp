/*
 * Turns each CRecorderHealth into a flat JSON object through ToJson. Array joins these objects,
 * indented and ending with a newline, and Object prints one on a single line; every empty optional
 * becomes null.
 */
#include "sweep/healthjson.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

template <typename T>
json OrNull(const std::optional<T>& value)
{
    return value ? json(*value) : json(nullptr);
}

json ToJson(const CRecorderHealth& h)
{
    json j = json::object();
    // Names are the stored bytes; a name that is no UTF-8 is written with
    // U+FFFD for each byte that does not fit, never refused.
    j["name"] = h.entry.strName;
    j["host"] = h.entry.strIP;
    j["port"] = h.entry.nPort;
    j["reachable"] = h.bReachable;
    j["clock_offset_s"] = OrNull(h.clockOffset);
    // The names follow the order of the status array, so index 0 is power and index 3 is the disk.
    static const char* const kStatus[] = {"power", "playback", "recording", "disk"};
    for (std::size_t i = 0; i < 4; ++i)
        j[kStatus[i]] = h.status ? json((*h.status)[i]) : json(nullptr);
    j["new_failures"] = OrNull(h.newFailures);
    j["newest_picture"] = h.newestPicture ? json(h.newestPicture->Format()) : json(nullptr);
    j["newest_camera"] = OrNull(h.newestCamera);
    j["picture_age_s"] = OrNull(h.pictureAge);
    j["verdict"] = CRecorderHealth::VerdictName(h.verdict);
    j["reasons"] = json::array();
    for (const CHealthReason& r : h.reasons)
        j["reasons"].push_back(r.English());
    return j;
}

std::string Dump(const json& j, int nIndent)
{
    // An indent of -1 prints everything on one line, and 2 indents by two spaces.
    return j.dump(nIndent, ' ', false, json::error_handler_t::replace);
}

} // namespace

std::string CHealthJson::Array(const std::vector<CRecorderHealth>& results)
{
    json a = json::array();
    for (const CRecorderHealth& h : results)
        a.push_back(ToJson(h));
    return Dump(a, 2) + "\n";
}

std::string CHealthJson::Object(const CRecorderHealth& health)
{
    return Dump(ToJson(health), -1);
}
