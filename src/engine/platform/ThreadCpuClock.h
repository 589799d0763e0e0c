#pragma once
// The processor time the calling thread has used. Beside a wall clock it tells a slow frame from
// one the thread waited through: on a busy machine the wall clock also counts the other programs.

namespace engine {

// Seconds of processor time the calling thread has used since some fixed start; only differences
// mean anything. Where the system cannot tell a thread's time (the browser) it is the monotonic
// wall clock instead, so differences are still a frame's time.
[[nodiscard]] double ThreadCpuSeconds();

// Whether ThreadCpuSeconds counts the thread's processor time (false: it falls back to wall time).
[[nodiscard]] bool HasThreadCpuClock();

} // namespace engine
