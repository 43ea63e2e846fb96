#pragma once

namespace eng {

// The game as the engine's fronts see it: told once that it has launched, then each time it goes
// to the background and comes back. The fronts call these on the main thread, between steps.
class Application {
public:
    virtual ~Application() = default;
    // Builds the first screen. Runs once per process; the engine's runtime is already up.
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

}  // namespace eng
