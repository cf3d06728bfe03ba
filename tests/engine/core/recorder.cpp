#include "recorder.h"

KESTRUM_REGISTER(test::Recorder, engine::Component, "Test.Recorder")
KESTRUM_REGISTER(test::EarlyRecorder, test::Recorder, "Test.EarlyRecorder")
KESTRUM_REGISTER(test::LateRecorder, test::Recorder, "Test.LateRecorder")
