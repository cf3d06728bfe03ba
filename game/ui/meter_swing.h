#pragma once

namespace Client {

// The swing clock shared by the timing meters: `markerTime` advances by `delta` × `speed` and stays in
// [0, 2) for a positive speed; the returned fraction runs 0 → 1 → 0 over one period of 2.
float AdvanceSwing(float& markerTime, float delta, float speed);

}  // namespace Client
