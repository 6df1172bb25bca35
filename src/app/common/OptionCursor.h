#pragma once
// Walks a command line option by option, for the runner and the desktop game alike.
#include <optional>
#include <string>

namespace app {

/// One option at a time: "--name value" and "--name=value" read the same.
class OptionCursor {
 public:
  OptionCursor(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  /// Moves to the next argument; false after the last.
  bool Next() {
    if (++index_ >= argc_) return false;
    name_ = argv_[index_];
    inlineValue_.reset();
    if (name_.rfind("--", 0) == 0)
      if (auto equals = name_.find('='); equals != std::string::npos) {
        inlineValue_ = name_.substr(equals + 1);
        name_.resize(equals);
      }
    return true;
  }
  /// The option's name, without an inline value.
  const std::string& name() const { return name_; }
  /// For an option that takes no value: false, with the message, when one was given after '='.
  bool Flag(std::string& error) const {
    if (!inlineValue_) return true;
    error = "option " + name_ + " takes no value";
    return false;
  }
  /// The option's value, after '=' or as the next argument; false, with the message, when there is none.
  bool Value(std::string& out, std::string& error) {
    if (inlineValue_) {
      out = *inlineValue_;
      return true;
    }
    if (index_ + 1 >= argc_) {
      error = "option " + name_ + " needs a value";
      return false;
    }
    out = argv_[++index_];
    return true;
  }

 private:
  int argc_;
  const char* const* argv_;
  int index_ = 0;
  std::string name_;
  std::optional<std::string> inlineValue_;
};

}  // namespace app
