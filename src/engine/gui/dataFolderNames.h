// Names that GUI data (font descriptions, GUI files) hands to the file system must stay
// inside the data folder: no ".." component, and an absolute name only below the folder.
#pragma once

namespace strova {
namespace gui {

// False, with a log line naming it, for a name that would leave the data folder.
bool checkDataFolderName(const char* name);

}  // namespace gui
}  // namespace strova
