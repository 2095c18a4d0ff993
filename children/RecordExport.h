#pragma once
// Where a parent's export of a child's record goes on the desktop: a CSV file in the user's
// documents folder, named after the child and the day.
#include <cstdint>
#include <filesystem>
#include <string>

namespace letterlanes::children {

// $XDG_DOCUMENTS_DIR when it is an absolute path, else the folder user-dirs.dirs names, else
// ~/Documents; empty when there is no home folder.
std::filesystem::path DocumentsFolder();

// "letterlanes-record-Ann-2027-01-05.csv": characters of the name that could reach another folder
// or upset a file manager (separators, controls, dots, quotes...) become '_'.
std::string RecordFileName(const std::string& childName, int64_t day);

// Writes the child's CSV into `folder` (made when missing); `written` is the file's path. False
// with `error` when it cannot be read or written.
bool ExportRecordTo(const std::filesystem::path& folder, const std::string& databasePath, int child,
                    const std::string& childName, int64_t nowMs, std::filesystem::path& written, std::string& error);

// In the browser the documents folder lies in the page's memory, so a written file is handed to
// the page as a download under its own name (the page's Module.llDownload). True when the page
// took it; false elsewhere, and when the file cannot be read.
bool OfferDownload(const std::filesystem::path& file);

}  // namespace letterlanes::children
