// The setting pages an upload writes: any of the eight tabs that hold
// settings (Timer Recording stands for the ten programs). Scripts name them by
// their keys ("recording,timer"); the review dialog by its tick boxes.
#pragma once

#include "link/settingsimage.h"

#include <array>
#include <optional>
#include <string>

class CPageSelection {
public:
    // Every page chosen.
    CPageSelection();

    // "recording,timer": the pages of a comma-separated list of page keys;
    // nullopt for an empty list or a key no page has (strBad names it).
    static std::optional<CPageSelection> Parse(const std::string& strList, std::string& strBad);

    void Choose(int nPage, bool bChosen);
    bool Chosen(int nPage) const;
    bool Any() const;
    // Whether setting k is on a chosen page (never for the clock or anything
    // no page shows).
    bool Wants(int k) const;
    // Whether the timer programs go.
    bool Programs() const;

    // The recorder's settings after the chosen pages of file were written
    // over current.
    CSettingsImage Merged(const CSettingsImage& current, const CSettingsImage& file) const;

private:
    std::array<bool, 8> m_bChosen {};
};
