#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where pelorin-cli takes its dictionary from when no --dict names one: the first of these
// places that holds a file (under any case of its name, as the program finds its files).
namespace pelorin::cli {

struct DictionaryPlaces {
    // In order: Words.txt in the current folder, the data folder of the menu entry
    // ($XDG_DATA_HOME/pelorin, by default ~/.local/share/pelorin) when there is a home,
    // and the default dictionary installed with the program.
    std::vector<std::filesystem::path> candidates;
    // The installed default, which pelorin-cli only reads (empty when unknown).
    std::filesystem::path installedDefault;
};

// The places for this process: `xdgDataHome` and `home` as the environment gives them
// (nullptr when unset), the installed default relative to the running program.
DictionaryPlaces DictionaryPlacesFor(const char *xdgDataHome, const char *home,
                                     const std::filesystem::path &installedDefault);

// The first candidate that exists, or nothing.
std::optional<std::filesystem::path> FindDictionary(const DictionaryPlaces &places);

// Whether `file` is one of the lists installed with the program, the default or the wider
// one beside it (the same file, whatever the path that names it).
bool IsInstalledDefault(const DictionaryPlaces &places, const std::filesystem::path &file);

// The wider list installed beside the default (Words-full.txt), empty when unknown.
std::filesystem::path InstalledFullList(const DictionaryPlaces &places);

// The installed default dictionary for the program at `program`: `relative` to its folder.
std::filesystem::path InstalledDefaultFor(const std::filesystem::path &program,
                                          const std::filesystem::path &relative);

} // namespace pelorin::cli
