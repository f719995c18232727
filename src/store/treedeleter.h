// Deletes what the picture store holds in an event's folder, and nothing else.
//
// Removed: picture files named as the store names them (and its temporary
// files of a picture being written) in second folders, inside camera, date,
// hour, minute and second folders named as the store names them; the record
// of where the pictures came from (CProvenance) in the event folder; the clutter
// file managers leave in picture folders (Thumbs.db, desktop.ini, .DS_Store);
// symbolic links anywhere in the event, as links (never followed); the
// folders this leaves empty, and the event folder itself when it is then
// empty. Everything else stays and is named: an event saved into a folder
// that already held the operator's files, or a database entry edited to name
// another folder, never costs the operator a file of their own.
//
// Each folder is opened relative to the one above it and never through a
// symbolic link (openat with O_NOFOLLOW | O_DIRECTORY), so a folder swapped
// for a link while the deletion runs is removed as a link. A mount point is
// never entered, a bind mount of the same file system included: every folder
// must carry the mount id of the event folder (statx), and one that is the
// root of a mount is left. A folder that lacks the owner's rights for the
// deletion is given them first; nothing above the event is changed.
#pragma once

#include <string>
#include <vector>

class CTreeDeleter {
public:
    // The levels below the event folder: 1 camera, 2 date, 3 hour, 4 minute,
    // 5 second, 6 the pictures in a second folder.
    static constexpr int LEVEL_CAMERA = 1;
    static constexpr int LEVEL_PICTURE = 6;

    // Deletes the store in strFolder (absolute or relative; "/" and an empty
    // path are refused). When strFolder is itself a symbolic link the link is
    // removed. Returns what was left, each entry by its full path: entries that
    // are not the store's and folders that could not be deleted. Empty when
    // everything went, also when strFolder did not exist.
    static std::vector<std::string> DeleteTree(const std::string& strFolder);

    // Whether strName is an entry the store writes at nLevel (1..6) below a
    // folder whose store names so far are strKey (the camera, then the date,
    // hour, minute and second names run together): a picture must carry its
    // folders' date and time. Folder levels name folders, level 6 files.
    static bool IsStoreName(const std::string& strName, int nLevel, const std::string& strKey);
    // Thumbs.db, desktop.ini and .DS_Store.
    static bool IsClutter(const std::string& strName);
    // The event's provenance record, or one being written.
    static bool IsProvenanceName(const std::string& strName);

private:
    struct Walk;
};
