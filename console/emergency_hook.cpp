// The one emergency hook a program sets: its last work when it is ended
// from outside its own flow.
#include "console/console.h"

namespace console {

namespace {
EmergencyHook emergency_hook = nullptr;
}  // namespace

void set_emergency_hook(EmergencyHook hook) { emergency_hook = hook; }

void run_emergency_hook(int sig) {
    const EmergencyHook hook = emergency_hook;
    emergency_hook = nullptr;
    if (hook != nullptr) hook(sig);
}

}  // namespace console
