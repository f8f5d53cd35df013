// The frame clock's state; see Time.h.
#include "platform/core/Time.h"

#include <stdexcept>

namespace Platform {
namespace {

// Keeps one process-wide clock that game code reads through static getters. BeginFrame stores the
// step and adds it to the elapsed time, SetInFixedStep switches which step DeltaTime reports, and
// EndFrame counts the frame once it is over.
struct Clock {
    float deltaTime = Time::HeadlessFrameStep;
    float fixedDeltaTime = Time::DefaultFixedDeltaTime;
    int frameCount = 0;
    double timeSinceStart = 0.0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

Clock clock;

}  // namespace

float Time::DeltaTime() {
    return clock.inFixedStep ? clock.fixedDeltaTime : clock.deltaTime;
}
float Time::FixedDeltaTime() {
    return clock.fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated test so that NaN is refused too; seconds <= 0 would let it through.
    if (!(seconds > 0.0f))
        throw std::invalid_argument("Time::SetFixedDeltaTime: the physics step must be positive");
    clock.fixedDeltaTime = seconds;
}

int Time::FrameCount() {
    return clock.frameCount;
}
float Time::TimeSinceStart() {
    return static_cast<float>(clock.timeSinceStart);
}
double Time::TimeSinceStartPrecise() {
    return clock.timeSinceStart;
}
int Time::TargetFrameRate() {
    return clock.targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    clock.targetFrameRate = framesPerSecond <= 0 ? -1 : framesPerSecond;
}
bool Time::InFixedStep() {
    return clock.inFixedStep;
}

void Time::Reset() {
    clock = Clock{};
}

void Time::BeginFrame(float step) {
    clock.deltaTime = step;
    // Summed in double: past 524288 s a float sum would no longer move when 1/60 s is added.
    clock.timeSinceStart += static_cast<double>(step);
}

void Time::SetInFixedStep(bool inFixedStep) {
    clock.inFixedStep = inFixedStep;
}
void Time::EndFrame() {
    ++clock.frameCount;
}

}  // namespace Platform
