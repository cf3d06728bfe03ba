#include "app/stop_signals.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t received = 0;  // a handler may only store to such a variable

void Note(int signal) {
    received = signal;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal() {
    return received;
}

}  // namespace app
