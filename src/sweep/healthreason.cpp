/*
 * Renders a reason through the string table: the bare text when there are no arguments, otherwise
 * formatted with at most the first two.
 */
#include "sweep/healthreason.h"

std::string CHealthReason::Text(Language lang) const
{
    switch (args.size()) {
    case 0: return std::string(CStringTable::Load(nId, lang));
    case 1: return CStringTable::Format(nId, lang, {args[0]});
    default: return CStringTable::Format(nId, lang, {args[0], args[1]});
    }
}
