// A piece of a test run in a child process of its own, for what may wait for ever or read without end when
// it goes wrong: the child is stopped after its time and kept to an address space, so a hang or a flood fails
// the test instead of holding or taking down the test program. What the child writes into the descriptor
// it is given comes back with how it ended.
#pragma once

#include <functional>
#include <string>

struct ChildRun {
    bool ended = false;  // exited by itself within its time
    int status = -1;     // its exit status when it did
    std::string said;    // what it wrote
};

// The status of a child whose body threw (what it threw is in what it said).
constexpr int kChildThrew = 250;
// Runs body(out) in a forked child that exits with body's result (0..255). `seconds`: its time;
// `addressSpaceBytes`: its address-space limit (0: none).
ChildRun runInChild(const std::function<int(int out)>& body, unsigned seconds = 20,
                    unsigned long long addressSpaceBytes = 1ull << 30);

// Writes text and a line end into a child's descriptor.
void sayToParent(int out, const std::string& text);
