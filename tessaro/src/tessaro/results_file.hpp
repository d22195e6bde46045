#pragma once
// The results file, which appears under its name only when the match has
// ended: the results are written to a file beside it and renamed over it, so
// a match that is closed or fails before its end leaves the previous results
// as they were, and whoever waits for the file finds it whole. A symbolic link
// stays a link: the file it leads to is the one replaced. A name that leads to
// no regular file (a device such as /dev/null, a pipe) is opened at once and
// written in place.
#include "prelude/file.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

class ResultsFile {
 public:
  // Written in place: an open file (a test's, or a device).
  ResultsFile(prelude::File file);  // NOLINT(google-explicit-constructor): an open file is one
  // Checks that the file can be made beside the file `path` leads to
  // (creating and removing it), or opens a device at once; the failure is the
  // system's reason.
  static std::expected<ResultsFile, std::string> create(const std::string& path);

  ResultsFile(ResultsFile&&) noexcept;
  ResultsFile& operator=(ResultsFile&&) noexcept;
  // Removes the file beside it when the results were not committed.
  ~ResultsFile();

  // The file to write the results into.
  std::expected<prelude::File, std::string> open();
  // Once the results are written and closed: renames them over the target.
  // On a failure the file beside it is removed.
  std::optional<std::string> commit();
  // Writes the whole text and commits it. On a failure (a full disk, say)
  // nothing is left beside the target, which keeps its previous results: the
  // caller may end the process at once, and no destructor would remove it then.
  std::optional<std::string> write(std::string_view text);

  // The name the results were given, as messages name it; empty for an open
  // file handed in.
  const std::string& name() const { return name_; }

 private:
  ResultsFile() = default;
  void remove_pending();

  std::optional<prelude::File> direct_;
  std::string name_;
  std::string target_;   // where the links of the name lead; empty when written in place
  std::string pending_;  // the file beside it, once opened
};

}  // namespace tessaro
