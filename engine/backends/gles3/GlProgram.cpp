/*
 * Compiles a vertex and a fragment shader, links them and wraps the program in a move-only owner.
 * Build returns either a linked program or an error naming the shader, the failing step and the
 * driver's log. Every call that reaches GL, the destructor included, needs the owning context
 * current.
 */
#include "engine/backends/gles3/GlProgram.hpp"

#include <epoxy/gl.h>

#include <utility>
#include <vector>

namespace facility {

namespace {

std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length includes the terminator and is 0 when there is no log; the one zeroed
    // char then yields an empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return {text.data()};
}

// On success the caller owns the shader and must delete it.
Result<GLuint> Compile(GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log has to be read before the shader is deleted.
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return Result<GLuint>::Error(log);
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram()
{
    if (program != 0) {
        glDeleteProgram(program);
    }
}

// Leaving 0 behind keeps the moved-from object from deleting the program.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : program(std::exchange(other.program, 0)), locations(std::move(other.locations))
{}

// The old program passes to other, whose destructor deletes it.
GlProgram& GlProgram::operator=(GlProgram&& other) noexcept
{
    std::swap(program, other.program);
    std::swap(locations, other.locations);
    return *this;
}

Result<GlProgram> GlProgram::Build(std::string_view name, const std::string& vertexSource,
                                   const std::string& fragmentSource)
{
    Result<GLuint> vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) {
        return Result<GlProgram>::Error("shader '" + std::string(name) + "' vertex stage: " + vertex.error());
    }
    Result<GLuint> fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        glDeleteShader(*vertex);
        return Result<GlProgram>::Error("shader '" + std::string(name) + "' fragment stage: " + fragment.error());
    }
    // Owns the program from here on, so the link-error return deletes it too.
    GlProgram built;
    built.program = glCreateProgram();
    glAttachShader(built.program, *vertex);
    glAttachShader(built.program, *fragment);
    glLinkProgram(built.program);
    // GL only marks an attached shader for deletion; it goes when the program does, so this is
    // fine before or after a link error.
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(built.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        return Result<GlProgram>::Error("shader '" + std::string(name) + "' link: " + InfoLog(built.program, true));
    }
    return built;
}

int GlProgram::Uniform(const char* name)
{
    const auto found = locations.find(name);
    if (found != locations.end()) {
        return found->second;
    }
    const int location = glGetUniformLocation(program, name);
    // A location of -1 is cached as well, so an unused uniform costs one GL query, not one per
    // draw. Locations stay valid because the program is never relinked.
    locations.emplace(name, location);
    return location;
}

} // namespace facility
