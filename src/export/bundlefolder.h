// The folder an export writes: made hidden beside its destination
// (".NAME.partial-XXXXXX"), filled with files that are each created new
// (never through a link, never over another file) and hashed as they are
// written, then given the destination's name in one rename that never
// replaces anything. Until then, discarding it removes all that was written.
#pragma once

#include <string>
#include <string_view>

class CBundleFolder {
public:
    CBundleFolder() = default;
    ~CBundleFolder();
    CBundleFolder(const CBundleFolder&) = delete;
    CBundleFolder& operator=(const CBundleFolder&) = delete;

    // Makes the hidden folder beside strDestination, which must not exist.
    bool Create(const std::string& strDestination, std::string& strError);
    // Writes a new file at a relative path (its folders made as needed);
    // the hex SHA-256 of the bytes in strHash. The path's components must
    // be plain names.
    bool Write(const std::string& strRelative, std::string_view bytes, std::string& strHash, std::string& strError);
    // The full path of a relative one inside the folder (for writers that
    // open files themselves).
    std::string PathOf(const std::string& strRelative) const;
    // Makes the folders a relative file path needs.
    bool MakeFoldersFor(const std::string& strRelative, std::string& strError);
    // Gives the folder the destination's name; false when the destination has
    // appeared meanwhile or the rename fails.
    bool Publish(std::string& strError);
    // Removes the folder and everything in it (nothing once published).
    void Discard();

    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
    std::string m_strDestination;
    bool m_bPublished = false;
};
