#include "cli/DictionaryPlace.h"

#include "platform/TextFile.h"

#include <system_error>

namespace fs = std::filesystem;

namespace pelorin::cli {

DictionaryPlaces DictionaryPlacesFor(const char *xdgDataHome, const char *home,
                                     const fs::path &installedDefault) {
    DictionaryPlaces places;
    places.candidates.emplace_back("Words.txt");
    // The same data folder as pelorin-start's: only an absolute XDG_DATA_HOME counts.
    if (xdgDataHome && xdgDataHome[0] == '/')
        places.candidates.push_back(fs::path(xdgDataHome) / "pelorin" / "Words.txt");
    else if (home && home[0] != '\0')
        places.candidates.push_back(fs::path(home) / ".local/share/pelorin/Words.txt");
    if (!installedDefault.empty()) {
        places.candidates.push_back(installedDefault);
        places.installedDefault = installedDefault;
    }
    return places;
}

std::optional<fs::path> FindDictionary(const DictionaryPlaces &places) {
    for (const fs::path &c : places.candidates) {
        // Anything under the name counts, a broken link or a folder too: the user meant that
        // one, and reading it says what is wrong with it instead of quietly taking another.
        std::error_code ec;
        const fs::path found = textfile::resolve(c);
        if (fs::symlink_status(found, ec).type() != fs::file_type::not_found && !ec)
            return found;
    }
    return std::nullopt;
}

bool IsInstalledDefault(const DictionaryPlaces &places, const fs::path &file) {
    if (places.installedDefault.empty())
        return false;
    const fs::path real = textfile::resolve(file);
    for (const fs::path &installed : {places.installedDefault, InstalledFullList(places)}) {
        std::error_code ec;
        if (fs::equivalent(real, installed, ec) && !ec)
            return true;
    }
    return false;
}

fs::path InstalledFullList(const DictionaryPlaces &places) {
    return places.installedDefault.empty()
               ? fs::path()
               : places.installedDefault.parent_path() / "Words-full.txt";
}

fs::path InstalledDefaultFor(const fs::path &program, const fs::path &relative) {
    if (program.empty())
        return {};
    return (program.parent_path() / relative).lexically_normal();
}

} // namespace pelorin::cli
