// What an evidence export hands its contact sheet: the pictures, camera by
// camera, each as its JPEG bytes with a caption. The sheet itself is a printed
// document (Qt's PDF output through the program's printed page), so it is
// made above this layer; the export only calls it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CContactSheet {
public:
    virtual ~CContactSheet() = default;

    // Starts the document at strPath; strTitle names the event.
    virtual bool Begin(const std::string& strPath, const std::string& strTitle) = 0;
    // nCount pictures of camera nCamera (1..16) follow.
    virtual void Camera(int nCamera, std::size_t nCount) = 0;
    // One picture: its bytes (they may not decode: the sheet then shows an
    // empty thumbnail) and its caption.
    virtual void Picture(std::string_view jpeg, const std::string& strCaption) = 0;
    // Ends the document; false when it could not be written.
    virtual bool Finish() = 0;
};
