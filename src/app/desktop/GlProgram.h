#pragma once
// A linked GL shader program built from GLSL bodies that carry no version line of their own.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop {

/// One vertex + fragment program. The sources get the version line and the defines prepended, so moving to
/// GLES 3.0 means changing kVersionLine only.
class GlProgram {
 public:
  /// Prepended to every source; "#version 300 es" plus a precision line on a phone.
  static constexpr std::string_view kVersionLine = "#version 330 core\n";

  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; `attributes` fixes the vertex inputs' locations (name, location). On failure false with
  /// a one-line message naming `label` and the first line of the compiler's log.
  bool Build(std::string_view label, std::string_view defines, std::string_view vertexSource,
             std::string_view fragmentSource, const std::vector<std::pair<const char*, unsigned>>& attributes,
             std::string& error);
  void Use() const;
  /// -1 when the program has no such active uniform (GL ignores sets to -1).
  int Uniform(const char* name) const;
  unsigned id() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace desktop
