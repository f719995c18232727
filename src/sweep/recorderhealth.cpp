/*
 * Maps a verdict to its JSON word and its string-table id; any value other than RED and AMBER
 * gives green's.
 */
#include "sweep/recorderhealth.h"

const char* CRecorderHealth::VerdictName(Verdict verdict)
{
    switch (verdict) {
    case RED: return "red";
    case AMBER: return "amber";
    default: return "green";
    }
}

int CRecorderHealth::VerdictTextId(Verdict verdict)
{
    switch (verdict) {
    case RED: return 2215;
    case AMBER: return 2216;
    default: return 2217;
    }
}
