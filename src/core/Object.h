#pragma once

namespace twintilt {

// Polymorphic root of everything that raises events, so that a handler can ask
// with dynamic_cast what its sender is.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

}  // namespace twintilt
