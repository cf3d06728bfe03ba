#pragma once

namespace app {

// SIGTERM and SIGINT ask the run to stop: the frame under way finishes, then the program shuts down as on
// any other exit (focus loss, flush, report). Caught before SDL starts, which then keeps its own handlers out.
void CatchStopSignals();
// The stop signal received, or 0.
int StopSignal();

}  // namespace app
