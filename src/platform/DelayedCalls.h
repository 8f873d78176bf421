#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace twintilt {

class Object;

// Calls a named method of an object after a delay on scaled time (paused while the time scale is
// 0). The name identifies the call for cancelling; the callable does the work.
class DelayedCalls {
public:
    void Invoke(Object* target, std::string_view methodName, float delaySeconds, std::function<void()> call);
    void CancelInvoke(Object* target, std::string_view methodName);
    [[nodiscard]] bool IsInvoking(Object* target, std::string_view methodName) const;
    // Runs the calls that fall due; calls added while running wait for the next advance.
    void Advance(float deltaTime);

private:
    struct Pending {
        Object* target;
        std::string name;
        float remaining;
        std::function<void()> call;
        bool cancelled;
    };
    std::vector<Pending> pending;
    std::vector<Pending> due;
};

}  // namespace twintilt
