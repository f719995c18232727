// One value of an INI settings file read as the operator wrote it. Qt's
// reader takes a backslash for an escape and a semicolon for the start of a
// comment, which would garble a value that holds Windows paths; this reads
// the rest of the line literally. A value in double quotes (as Qt writes one)
// loses its quotes, and \\ and \" in it stand for \ and ".
#pragma once

#include <optional>
#include <string>

// The value of strKey in group strGroup of the file; nothing when the file
// is no regular file or holds no such key. The last line of the key counts.
std::optional<std::string> ReadRawSetting(const std::string& strPath, const std::string& strGroup,
                                          const std::string& strKey);
