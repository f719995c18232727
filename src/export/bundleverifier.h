// Checking a bundle an export made, trusting nothing in it: every file the
// manifest names is hashed again, every file of the bundle the manifest does
// not name is reported, and the manifest's signature is checked with the key
// the bundle carries. A manifest line naming an absolute path or a ".."
// component, or any symbolic link in the bundle, is itself a failure: files
// are opened level by level without following a link, so nothing outside the
// bundle is ever read.
#pragma once

#include <string>
#include <vector>

class CBundleVerifier {
public:
    struct Finding {
        enum class Kind { Changed, Missing, Added, Link, Unreadable, Manifest, Signature };
        Kind kind;
        std::string strPath; // relative to the bundle; empty for the bundle as a whole
        std::string strText; // what is wrong, in a few words
    };

    struct Result {
        bool bFound = false;       // the bundle and its manifest are there
        std::size_t nChecked = 0;  // files whose hash matched
        std::string strFingerprint; // of the key the bundle carries
        std::vector<Finding> findings;
        bool Holds() const { return bFound && findings.empty(); }
    };

    static Result Verify(const std::string& strBundle);
    static constexpr int MAX_DEPTH = 32;
};
