// What several benchmark areas set up alike: the processors their threads may
// use, and pictures placed in a store as the store names them.
#pragma once

#include "sim/simclock.h"

#include <string>

// Every processor again, for the areas whose recorder is another machine (the
// program starts with all its threads on one).
void UseEveryProcessor();

// A hard link to strSource where the store keeps camera nCamera's picture of
// time t below the event folder strEvent (its folders made as needed). The
// picture's path, or an empty string when it could not be made.
std::string LinkStoredPicture(const std::string& strEvent, const SimDateTime& t, int nCamera,
                              const std::string& strSource);
