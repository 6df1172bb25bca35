/*
 * Puts store problems into words: why a key cannot be stored and why progress cannot be saved. An
 * empty string means there is no problem.
 */
#include "engine/store/SavedData.h"

namespace engine {

std::string KeyProblem(std::string_view key) {
  // The position counts bytes from zero: a key of 'a', 'b', NUL, 'c' reports 2.
  if (std::size_t at = key.find('\0'); at != std::string_view::npos)
    return "the key has a NUL byte at " + std::to_string(at) + " and would be cut short on disk";
  return {};
}

std::string SaveProblemText(const SaveStatus& status) {
  switch (status.problem) {
    case SaveProblem::None: return {};
    case SaveProblem::ReadOnly: return "Progress cannot be saved: the save folder is read-only.";
    case SaveProblem::DiskFull: return "Progress cannot be saved: the disk is full. Free some space to keep it.";
    case SaveProblem::DiskError: return "Progress cannot be saved: the disk reported an error.";
    case SaveProblem::InUse: return "Progress cannot be saved: another copy of the game is using the save.";
    case SaveProblem::Unavailable: return "Progress cannot be saved: the save cannot be opened.";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return {};
}

}  // namespace engine
