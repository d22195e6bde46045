#pragma once
// Where a name leads once its symbolic links are followed. A file that is
// replaced by renaming a new one over it must be renamed over this final
// target: renamed over the name itself, it would replace the link with a plain
// file and leave the file the link points to as it was.
#include <expected>
#include <string>

namespace prelude {

// The name reached by following `path` link by link (a relative link target
// counts from the folder of the link). A name that does not exist ends the
// chain, so a dangling link leads to the name it points to; a name that cannot
// be looked at for another reason ends it too, for the caller's own use of it
// to report. The error is a chain longer than the system's own limit of links
// (a loop), as the system's text.
std::expected<std::string, std::string> link_target(const std::string& path);

}  // namespace prelude
