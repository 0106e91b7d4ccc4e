#pragma once

#include <functional>

namespace pe {
class Node;
}

// What controls and dialogs call when they are activated or closed; the
// argument is the control or dialog itself. An empty function does nothing.
using SenderCallback = std::function<void(pe::Node* sender)>;
