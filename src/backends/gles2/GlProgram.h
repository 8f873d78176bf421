#pragma once

#include <string>

namespace twintilt {

// A linked GLSL ES 1.00 program. Attributes are bound to fixed slots before linking:
// aPosition = 0, aUv = 1, aColor = 2. Needs a current GL ES 2 context for its whole life.
class GlProgram {
public:
    static constexpr unsigned kPosition = 0;
    static constexpr unsigned kUv = 1;
    static constexpr unsigned kColor = 2;

    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's log in `error`.
    [[nodiscard]] bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
                             std::string& error);
    void Use() const;
    // -1 when the program has no such active uniform.
    [[nodiscard]] int Uniform(const char* name) const;
    [[nodiscard]] unsigned Id() const { return program; }

private:
    unsigned program = 0;
};

}  // namespace twintilt
