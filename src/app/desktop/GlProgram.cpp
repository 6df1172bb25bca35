/*
 * Turns GLSL bodies into a linked program in three steps: compile the vertex stage, compile the
 * fragment stage, link. Each step that fails deletes the GL objects made so far and writes a
 * labelled one-line error. The object's own program changes only after a successful link, so a
 * failed rebuild leaves the earlier one usable. All of it needs a current GL context, the
 * destructor included.
 */
#include "app/desktop/GlProgram.h"

#include "app/desktop/Gl.h"

namespace desktop {

namespace {

/// The first non-empty line of a compile or link log, so the error stays one line.
std::string FirstLine(const std::string& log) {
  std::size_t start = log.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "no log";
  std::size_t end = log.find_first_of("\r\n", start);
  // For "\r\nbad token\nmore", start is 2 and end is 11, which gives the 9 characters "bad token".
  return log.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return FirstLine(log);
}

// Returns 0 on failure and only then writes `log`; otherwise the caller owns the shader and must
// delete it.
GLuint Compile(GLenum stage, std::string_view defines, std::string_view body, std::string& log) {
  // GLSL wants #version ahead of all other code, and nothing is inserted between the parts, so
  // `defines` must end with its own newline.
  const std::string source = std::string(GlProgram::kVersionLine) + std::string(defines) + std::string(body);
  const char* text = source.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log = ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view label, std::string_view defines, std::string_view vertexSource,
                      std::string_view fragmentSource, const std::vector<std::pair<const char*, unsigned>>& attributes,
                      std::string& error) {
  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, defines, vertexSource, log);
  if (!vertex) {
    error = std::string(label) + " vertex shader: " + log;
    return false;
  }
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, defines, fragmentSource, log);
  if (!fragment) {
    glDeleteShader(vertex);
    error = std::string(label) + " fragment shader: " + log;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Bound locations take effect at the next link, so this has to come before glLinkProgram.
  for (const auto& [name, location] : attributes) glBindAttribLocation(program, location, name);
  glLinkProgram(program);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string linkLog(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, linkLog.data());
    glDeleteProgram(program);
    error = std::string(label) + " program link: " + FirstLine(linkLog);
    return false;
  }
  // Uniform locations fetched from the old program must be looked up again after this.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace desktop
