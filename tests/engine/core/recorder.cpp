/*
 * Registers the recorder components under text names, each together with its base class: Recorder
 * under engine::Component, the variants under Recorder.
 */
#include "recorder.h"

// Each RankedRecorder<N> is a class of its own, so each rank takes its own line; only 1 to 9 get a
// name here.
KESTRUM_REGISTER(test::Recorder, engine::Component, "Test.Recorder")
KESTRUM_REGISTER(test::EarlyRecorder, test::Recorder, "Test.EarlyRecorder")
KESTRUM_REGISTER(test::LateRecorder, test::Recorder, "Test.LateRecorder")
KESTRUM_REGISTER(test::RankedRecorder<1>, test::Recorder, "Test.RankedRecorder1")
KESTRUM_REGISTER(test::RankedRecorder<2>, test::Recorder, "Test.RankedRecorder2")
KESTRUM_REGISTER(test::RankedRecorder<3>, test::Recorder, "Test.RankedRecorder3")
KESTRUM_REGISTER(test::RankedRecorder<4>, test::Recorder, "Test.RankedRecorder4")
KESTRUM_REGISTER(test::RankedRecorder<5>, test::Recorder, "Test.RankedRecorder5")
KESTRUM_REGISTER(test::RankedRecorder<6>, test::Recorder, "Test.RankedRecorder6")
KESTRUM_REGISTER(test::RankedRecorder<7>, test::Recorder, "Test.RankedRecorder7")
KESTRUM_REGISTER(test::RankedRecorder<8>, test::Recorder, "Test.RankedRecorder8")
KESTRUM_REGISTER(test::RankedRecorder<9>, test::Recorder, "Test.RankedRecorder9")
