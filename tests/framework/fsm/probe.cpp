/*
 * Registers test::Probe as a StateBehaviour under the name "Test.Probe".
 */
#include "probe.h"

KESTRUM_REGISTER(test::Probe, Kestrum::Fsm2::StateBehaviour, "Test.Probe")
