// The signals on which a replayrun removes what it made (its scratch folder, a trace being written) before
// the signal ends it.
#pragma once

#include <pthread.h>
#include <signal.h>

// The signals that end a process unless it handles them, and that a user or the system sends to stop one.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
// The signals of a crash: the tool's own fault, or a library's (the system's sound decoder under a tight
// memory limit). They are never blocked: one raised while blocked ends the process on the spot.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

inline sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndingSignals) sigaddset(&set, s);
    return set;
}

// Blocks the ending signals while it lives: what a handler removes is made or removed whole before the
// handler sees it.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        const sigset_t set = endingSignals();
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t old_;
};
